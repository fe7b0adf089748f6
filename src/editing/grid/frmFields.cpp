// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/grid/frmFields.h"

#include "app/shared/AppState.h"
#include "app/shared/MainWindowLink.h"
#include "editing/grid/FieldOrder.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace corvane {

namespace {

// Lets the user choose and order the grid's categories in two lists and stores the right-hand list
// as the display order. Form_Load fills both lists, the button handlers edit only List2, and both
// ways out go through saveAndLeave, which writes the order file and removes stored grid layout
// files. The handlers share two flags: changed decides whether one layout file goes at save time,
// and m_leaving stops the unload handler from saving a second time after Save and Exit. A failed
// load sets m_loadFailed, the one case in which an empty choice may be left behind.
QPushButton *button(QWidget *parent, QPushButton *&member, const char *name, const char *text)
{
    member = new QPushButton(QString::fromUtf8(text), parent);
    member->setObjectName(QString::fromUtf8(name));
    return member;
}

// Numbers in error messages keep a leading place for the sign: 5 becomes " 5", 0 becomes " 0" and
// -3 stays "-3".
QString numberText(int n)
{
    return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n);
}

} // namespace

frmFields::frmFields()
{
    setObjectName(QStringLiteral("frmFields"));
    setWindowTitle(QStringLiteral("Database Fields/Categories to use in the program Search and Reports Sections"));
    QWidget *b = body();
    List1 = new QListWidget(b);
    List1->setObjectName(QStringLiteral("List1"));
    List2 = new QListWidget(b);
    List2->setObjectName(QStringLiteral("List2"));
    button(b, cmdAdd, "cmdAdd", "Add >>>>");
    button(b, cmdRemove, "cmdRemove", "<<Remove");
    button(b, cmdUp, "cmdUp", "Move Up");
    button(b, cmdDown, "cmdDown", "Move Down");
    button(b, cmdClear, "cmdClear", "Clear All Above");
    button(b, cmdExit, "cmdExit", "Save and Exit");
    Label1 = new QLabel(b);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    // The categories on the left, the chosen ones on the right, the
    // commands between them; the instructions below.
    auto *commands = new QVBoxLayout;
    commands->addWidget(cmdAdd);
    commands->addWidget(cmdRemove);
    commands->addSpacing(cmdAdd->sizeHint().height());
    commands->addWidget(cmdUp);
    commands->addWidget(cmdDown);
    commands->addStretch(1);
    commands->addWidget(cmdExit);
    auto *chosen = new QVBoxLayout;
    chosen->addWidget(List2, 1);
    chosen->addWidget(cmdClear, 0, Qt::AlignLeft);
    auto *lists = new QHBoxLayout;
    lists->addWidget(List1, 1);
    lists->addLayout(commands);
    lists->addLayout(chosen, 1);
    auto *all = new QVBoxLayout(b);
    all->addLayout(lists, 1);
    all->addWidget(Label1);
    resize(600, 480);
    Label1->setText(QStringLiteral(
        "Select the item in the box on the left (list of database fields) and press Add button to add it to the right "
        "side in the ORDER that you want it to display in the SEARCH GRID.  Click the Remove button to remove an item "
        "from the right window and it will not show up in the Search Grid. THIS will NOT delete data by changing what "
        "displays on the search screen."));

    mnuExit = menuBar()->addMenu(QStringLiteral("E&xit Back"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    mnuExitBackMain = mnuExit->addAction(QStringLiteral("&Exit Back to main screen"));
    mnuExitBackMain->setObjectName(QStringLiteral("mnuExitBackMain"));
    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpGrid = mnuHelp->addAction(QStringLiteral("Help with grid selections"));
    mnuHelpGrid->setObjectName(QStringLiteral("mnuHelpGrid"));

    // A double-click runs the same handler as the button beside the list. The handlers take no
    // item and read the list's current row instead, so both routes obey the same checks.
    connect(cmdAdd, &QPushButton::clicked, this, &frmFields::cmdAdd_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, &frmFields::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmFields::cmdRemove_Click);
    connect(List2, &QListWidget::itemDoubleClicked, this, &frmFields::cmdRemove_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmFields::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmFields::cmdDown_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmFields::cmdClear_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmFields::cmdExit_Click);
    connect(mnuExitBackMain, &QAction::triggered, this, &frmFields::mnuExitBackMain_Click);
    connect(mnuHelpGrid, &QAction::triggered, this, &frmFields::mnuHelpGrid_Click);
}

frmFields::~frmFields() = default;

// Resets the flags as well as the lists, so a form that is loaded again starts with nothing
// changed and may be left again.
void frmFields::Form_Load()
{
    changed.clear();
    m_loadFailed = false;
    m_leaving = false;
    List1->clear();
    List2->clear();
    doEvents();
    try {
        QStringList categories;
        try {
            categories = gridedit::readTableCategories();
        } catch (...) {
            // Keep what was listed before the failure (the first 100).
            for (int i = 1; i <= state().fieldcount; ++i)
                List1->addItem(state().fieldname[i]);
            // Rethrown so that the outer handler still reports the error and marks the load as
            // failed; List2 then stays empty because its fill is skipped.
            throw;
        }
        List1->addItems(categories);
        List2->addItems(gridedit::readChosenCategories(categories));
    } catch (...) {
        const Error e = currentError();
        m_loadFailed = true;
        say(QStringLiteral("frmfields.load   program error  error$=") + e.description() + QStringLiteral(" err=")
            + numberText(e.number()));
    }
}

void frmFields::cmdAdd_Click()
{
    // An item can be current without being selected, for example after the list merely got the
    // keyboard focus, so both are tested.
    QListWidgetItem *picked = List1->currentItem();
    if (!picked || !picked->isSelected() || picked->text().isEmpty())
        return; // nothing selected: nothing to add
    const QString text = picked->text();
    for (int i = 0; i < List2->count(); ++i) {
        // The selection moves along with the search. On a duplicate it stops there, so the user
        // sees the entry already present; otherwise it ends on the last earlier entry, not on the
        // one added below.
        List2->setCurrentRow(i);
        if (List2->item(i)->text() == text) {
            say(QStringLiteral("already in the list"));
            return;
        }
    }
    List2->addItem(text);
    changed = QStringLiteral("YES");
}

void frmFields::cmdRemove_Click()
{
    const int row = List2->currentRow();
    if (row < 0 || !List2->item(row)->isSelected()) {
        say(QStringLiteral("you need to select an item first in the box on the right"));
        return;
    }
    // takeItem hands the item over to the caller, so it has to be deleted here. Removing the last
    // entry is allowed; saveAndLeave is what refuses an empty list.
    delete List2->takeItem(row);
    changed = QStringLiteral("YES");
}

// Swaps the selected entry with its neighbour, step being -1 for up and 1 for down. Only the texts
// change places, and the selection then follows the moved text, so repeated clicks carry one entry
// along: from row 2, step -1 exchanges rows 2 and 1 and selects row 1. At either end of the list
// it returns with nothing changed.
void frmFields::move(int step)
{
    try {
        const int row = List2->currentRow();
        if (row < 0 || !List2->item(row)->isSelected()) {
            say(QStringLiteral("Please click an item in the above box to move and then you can click this button"));
            return;
        }
        const int other = row + step;
        if (other < 0 || other >= List2->count())
            return;
        const QString here = List2->item(row)->text();
        List2->item(row)->setText(List2->item(other)->text());
        List2->item(other)->setText(here);
        List2->setCurrentRow(other);
    } catch (...) {
        say(QStringLiteral("error in moving up/down ") + currentError().description());
        return;
    }
    // The layout file goes at once because a move does not set changed, so saveAndLeave would not
    // remove it for a move alone. A failure here is ignored and the move stands.
    try {
        gridedit::removeCatalogueFile(QStringLiteral("_col.txt"));
    } catch (...) {
    }
}

void frmFields::cmdUp_Click()
{
    move(-1);
}

void frmFields::cmdDown_Click()
{
    move(1);
}

// Need not set changed: an empty list is never written, so a save after this must follow at least
// one Add, which sets it.
void frmFields::cmdClear_Click()
{
    List2->clear();
}

// Returns true when the window may close. An empty choice is refused with a message, except after
// a failed load, where it closes without touching any file. Entries present after a failed load
// are saved in the usual way.
bool frmFields::saveAndLeave()
{
    if (List2->count() == 0) {
        if (m_loadFailed)
            return true; // nothing could be read: leave the order file as it is
        say(QStringLiteral(
            "YOU NEED TO SELECT AT LEAST one category from the box on the Left side before you can exit this screen"));
        return false;
    }
    try {
        QStringList chosen;
        for (int i = 0; i < List2->count(); ++i)
            chosen << List2->item(i)->text();
        // The order file is written before the layout files are removed. If a removal then fails,
        // the new order is already stored, but the window stays open and the user can try again.
        gridedit::writeChosenCategories(chosen);
        doEvents();
        if (changed == QLatin1String("YES"))
            gridedit::removeCatalogueFile(QStringLiteral("_col.txt"));
        doEvents();
        gridedit::removeCatalogueFile(QStringLiteral("_gridx_col.grx"));
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("program error     frmfields.cmdexit.click   ") + e.description()
            + QStringLiteral(" err number=") + numberText(e.number()));
        return false;
    }
    return true;
}

// Sets m_leaving only after a successful save and before the unload, so Form_QueryUnload lets the
// form go without saving or showing the main window again.
void frmFields::cmdExit_Click()
{
    if (m_leaving || !saveAndLeave())
        return;
    m_leaving = true;
    // The form may be gone by the time showMainWindow returns, so the guard is tested before this
    // is used again.
    FormGuard alive(this);
    showMainWindow();
    if (alive)
        Forms::unload(this);
}

void frmFields::mnuExitBackMain_Click()
{
    cmdExit_Click();
}

// Covers closing by other means than the button: the same save runs, and a refusal sets cancel to
// 1 to keep the window open.
void frmFields::Form_QueryUnload(int &cancel, int /*unloadMode*/)
{
    if (m_leaving)
        return;
    if (!saveAndLeave()) {
        cancel = 1;
        return;
    }
    m_leaving = true;
    showMainWindow();
}

void frmFields::mnuHelpGrid_Click()
{
    say(QStringLiteral("This section allows you to choose the items you want and their order on the main search grid")
        + QStringLiteral("\r\n")
        + QStringLiteral("Double-click an item to move it from left to right or right to left boxes.  Box on the right "
                         "is what will display.  Box on the left are your categories in the database to choose from"));
}

} // namespace corvane
