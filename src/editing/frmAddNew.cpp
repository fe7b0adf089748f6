// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/frmAddNew.h"

#include "app/shared/AppState.h"
#include "editing/QuestionSets.h"
#include "editing/frmAdd.h"
#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace corvane {

namespace {

// Lets the user build the list of questions asked for a new item out of the categories of the open
// catalogue. Form_Load fills List1 from the application state and List2 through
// entry::chooserQuestions; after that the buttons and double clicks change only the rows of List2,
// whose order is the asking order. The question file is written in one place, cmdExit_Click, which
// collects the rows through questions(). Loading and saving both take their path from
// questionListPath, so they work on the same file.
template <class T> T *named(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Asks the state for the path on each call, so the name follows the catalogue that is open at that
// moment.
QString questionListPath()
{
    return state().catalogFile(QStringLiteral("_addnew.txt"));
}

} // namespace

frmAddNew::frmAddNew()
{
    setWindowTitle(QStringLiteral("Select fields/categories to ask when adding a new item"));
    buildControls();
}

void frmAddNew::buildControls()
{
    QWidget *b = body();
    auto *grid = new QGridLayout(b);
    List1 = named(new QListWidget(b), "List1");
    List2 = named(new QListWidget(b), "List2");
    cmdAdd = named(new QPushButton(QStringLiteral("Add >>>>"), b), "cmdAdd");
    cmdRemove = named(new QPushButton(QStringLiteral("<<Remove"), b), "cmdRemove");
    Command1 = named(new QPushButton(QStringLiteral("<<Remove ALL from above box"), b), "Command1");
    cmdExit = named(new QPushButton(QStringLiteral("Exit"), b), "cmdExit");
    Label1 = named(new QLabel(QStringLiteral(
                                  "Select the item in the box on the left (list of database fields) and press Add "
                                  "button to add it to the right side (the questions that will be asked when you "
                                  "add new records.   Click the Remove button to remove an item from the right "
                                  "window and it will not be asked when adding records"),
                              b),
                   "Label1");
    Label1->setWordWrap(true);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdRemove);
    buttons->addStretch(1);
    grid->addWidget(Label1, 0, 0, 1, 3);
    grid->addWidget(List1, 1, 0, 2, 1);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(List2, 1, 2);
    grid->addWidget(Command1, 2, 2);
    grid->addWidget(cmdExit, 3, 1);
    grid->setRowStretch(1, 1);
    resize(620, 460);

    connect(cmdAdd, &QPushButton::clicked, this, &frmAddNew::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmAddNew::cmdRemove_Click);
    connect(Command1, &QPushButton::clicked, this, &frmAddNew::Command1_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmAddNew::cmdExit_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    connect(List2, &QListWidget::itemDoubleClicked, this, [this] { List2_DblClick(); });
}

void frmAddNew::Form_Load()
{
    QStringList categories;
    const AppState &s = state();
    // The category names count from 1, so the loop runs up to and including fieldcount and leaves
    // slot 0 alone.
    for (int i = 1; i <= s.fieldcount; ++i)
        categories.append(s.fieldname[i]);
    List1->addItems(categories);
    // List1 is already filled here, so a question list that cannot be read is reported and the
    // window still opens with its categories.
    try {
        List2->addItems(entry::chooserQuestions(questionListPath(), categories));
    } catch (const Error &e) {
        say(QStringLiteral("program error frmaddnew.load ") + e.description());
    }
}

QStringList frmAddNew::questions() const
{
    QStringList out;
    for (int i = 0; i < List2->count(); ++i)
        out.append(List2->item(i)->text());
    return out;
}

void frmAddNew::cmdAdd_Click()
{
    // Only a category of the left-hand list can become a question.
    const QListWidgetItem *chosen = List1->currentItem();
    // A list can keep a current item that is no longer selected, so both are checked; without a
    // selection the button does nothing.
    if (!chosen || !chosen->isSelected())
        return;
    const QString category = chosen->text();
    // A category may be asked only once. The text must match exactly; a match is selected to show
    // where it already stands, and nothing is added.
    for (int i = 0; i < List2->count(); ++i) {
        if (List2->item(i)->text() == category) {
            List2->setCurrentRow(i);
            say(QStringLiteral("already in the list"));
            return;
        }
    }
    // The selection goes to the row that was last before the add. With three questions lastBefore
    // is 2, the new one lands in row 3 and row 2 is selected; with an empty list it is -1 and no
    // row is selected.
    const int lastBefore = List2->count() - 1;
    List2->addItem(category);
    if (lastBefore >= 0)
        List2->setCurrentRow(lastBefore);
}

void frmAddNew::List1_DblClick()
{
    cmdAdd_Click();
}

void frmAddNew::cmdRemove_Click()
{
    const int row = List2->currentRow();
    // A row of -1 means there is no current item; it must be tested first, because item(-1) gives
    // a null pointer.
    if (row < 0 || !List2->item(row)->isSelected()) {
        say(QStringLiteral("you need to select an item first in the box on the right"));
        return;
    }
    // takeItem only detaches the item and hands its ownership to the caller, so it has to be
    // deleted here.
    delete List2->takeItem(row);
}

void frmAddNew::List2_DblClick()
{
    cmdRemove_Click();
}

void frmAddNew::Command1_Click()
{
    // Empties the box alone; the saved list stays as it is until Exit writes the empty one.
    List2->clear();
    doEvents();
}

void frmAddNew::cmdExit_Click()
{
    try {
        // Saving comes before any window changes: if it fails, the return keeps the chooser open
        // with its list intact.
        entry::saveQuestionList(questionListPath(), questions());
    } catch (const Error &e) {
        say(QStringLiteral("error frmaddnew.click ") + e.description());
        return;
    }
    Forms::show<frmAdd>();
    Forms::unload(this);
}

void frmAddNew::Form_Unload(int &cancel)
{
    (void)cancel;
    Forms::show<frmAdd>();
    say(QStringLiteral("Click add new songs button to refresh the categories"));
}

} // namespace corvane
