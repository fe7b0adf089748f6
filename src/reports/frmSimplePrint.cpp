// SPDX-License-Identifier: GPL-3.0-or-later
// The quick print window: its controls, its opening, the usage tips, the
// help texts and its closing. Column editing and the layout files are in
// frmSimplePrintColumns.cpp, the caption in frmSimplePrintCaption.cpp,
// fonts, wrapping and printing in frmSimplePrintPrint.cpp.
#include "reports/frmSimplePrint.h"

#include "app/shared/AppState.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "app/shared/MainWindowLink.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace corvane {

namespace {

// Builds the quick print window, fills it from the main window's search when it opens, and brings
// the main window back when it closes. The constructor creates the controls first and then m_data,
// which works on the two data controls. Form_Load takes the main window's query, opens it through
// m_data and then applies the saved layout, the category lists and the caption, in that order. The
// query text is also kept in the shared state's sql[0], where the error message reads it. Any of
// these steps can end with the window unloaded, so a guard is asked before the window is touched
// again.
const QString CrLf = QStringLiteral("\r\n");

const QString DragTip = QStringLiteral(
    "Options: Click and hold down the mouse between columns to drag them to the left (more closed) or to the right "
    "(more open)");
const QString RightClickTip = QStringLiteral("Right-mouse click to move columns to the left or right by one location");

// member is a reference to the window's own pointer, which is set here. The call must therefore
// come before the layout or a connect uses that pointer. The parent owns the control and deletes
// it.
QPushButton *button(QWidget *parent, QPushButton *&member, const char *name, const char *text)
{
    member = new QPushButton(QString::fromUtf8(text), parent);
    member->setObjectName(QString::fromUtf8(name));
    return member;
}

QComboBox *combo(QWidget *parent, QComboBox *&member, const char *name)
{
    member = new QComboBox(parent);
    member->setObjectName(QString::fromUtf8(name));
    member->setEditable(false);
    // The lists are still empty when the window is built, so this floor keeps them usable. With
    // AdjustToContents they grow later to fit the longest category.
    member->setMinimumWidth(180);
    member->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return member;
}

QLabel *label(QWidget *parent, QLabel *&member, const char *name, const char *text)
{
    member = new QLabel(QString::fromUtf8(text), parent);
    member->setObjectName(QString::fromUtf8(name));
    return member;
}

// A row of controls, each as wide as its text, the rest of the row empty.
QHBoxLayout *row(std::initializer_list<QWidget *> items)
{
    auto *h = new QHBoxLayout;
    for (QWidget *item : items)
        h->addWidget(item);
    // The stretch takes the spare width. A widget added to the returned row afterwards lands to
    // the right of it, at the far edge.
    h->addStretch(1);
    return h;
}

} // namespace

frmSimplePrint::frmSimplePrint()
{
    setObjectName(QStringLiteral("frmSimplePrint"));
    setWindowTitle(QStringLiteral("Simple Print Window"));
    resize(900, 640);
    build();
    buildMenus();
    // Must follow build(), which creates Data1 and Data2; before that both pointers lead nowhere.
    // The controls are children of the window, so Qt deletes them after the window's members,
    // m_data among them, are gone.
    m_data = std::make_unique<reports::SimplePrintData>(*Data1, *Data2);
}

frmSimplePrint::~frmSimplePrint() = default;

void frmSimplePrint::build()
{
    QWidget *b = body();
    Data1 = new dao::DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data1->setConnect(QStringLiteral("Access 2000;"));
    Data2 = new dao::DataControl(this);
    Data2->setObjectName(QStringLiteral("Data2"));
    Data2->setConnect(QStringLiteral("Access 2000;"));

    // The caption half above the grid, the data half below it; every row
    // as wide as its texts, the grid taking the room that is left.
    label(b, lblhow, "lblhow", "Add/Edit Caption (optional)");
    // Qt's tab order follows the order of creation, so the controls are created in the order they
    // stand in the window. Moving one of these calls moves its place in the tab order too.
    combo(b, Combo2, "Combo2");
    button(b, cmdAddTitle, "cmdAddTitle", "Add");
    cmdAddTitle->setToolTip(QStringLiteral("Click to ADD this to the TITLE"));
    button(b, cmdClearTitle, "cmdClearTitle", "Clear");
    button(b, cmdAlign, "cmdAlign", "Align");
    cmdAlign->setToolTip(QStringLiteral("Align text in the caption"));
    button(b, cmdChangeCfont, "cmdChangeCfont", "Font");

    grid1 = new DBGrid(b);
    grid1->setObjectName(QStringLiteral("grid1"));
    // The grid is tied to Data1 before that has any query; the rows come when Form_Load opens the
    // data.
    grid1->setDataSource(Data1);
    // A printout's grid: its cells are laid out, never edited.
    grid1->setAllowUpdate(false);
    grid1->setAllowDelete(false);

    label(b, Label1, "Label1", "Edit Data Section");
    combo(b, Combo3, "Combo3");
    button(b, cmdAddField, "cmdAddField", "Add");
    combo(b, Combo1, "Combo1");
    button(b, cmdRem, "cmdRem", "Remove");
    cmdRem->setToolTip(QStringLiteral("ONLY removes the category from the report (not the database)"));
    chkwraptext = new QCheckBox(QStringLiteral("Print ALL data in each column"), b);
    chkwraptext->setObjectName(QStringLiteral("chkwraptext"));
    chkwraptext->setToolTip(QStringLiteral("When you want ALL the data per column to print and not get cut off.  "
                                           "Wraps data to the next line as many lines as needed."));
    button(b, cmdFont, "cmdFont", "Font");
    button(b, cmdSaveThis, "cmdSaveThis", "Save the layout");
    button(b, cmdRemove, "cmdRemove", "Remove all layout formatting");
    button(b, cmdPrint, "cmdPrint", "PRINT");

    auto *all = new QVBoxLayout(b);
    all->addWidget(lblhow);
    auto *caption = new QGridLayout;
    caption->addWidget(Combo2, 0, 0);
    caption->addWidget(cmdAddTitle, 0, 1);
    caption->addWidget(cmdClearTitle, 0, 2);
    caption->addWidget(cmdAlign, 1, 1);
    caption->addWidget(cmdChangeCfont, 1, 2);
    // Column 3 holds no control. It takes the spare width, so the caption's controls stay together
    // at the left.
    caption->setColumnStretch(3, 1);
    all->addLayout(caption);
    all->addWidget(grid1, 1);
    all->addWidget(Label1);
    all->addLayout(row({Combo3, cmdAddField, Combo1, cmdRem, chkwraptext}));
    auto *commands = row({cmdFont, cmdSaveThis, cmdRemove});
    // Added after the stretch that row() puts at the end, so PRINT stands alone at the right edge,
    // away from the layout buttons.
    commands->addWidget(cmdPrint);
    all->addLayout(commands);

    // This signal also comes when code fills or clears the list, not just on a user's choice, so
    // the tip keeps up with the current entry. The lambda drops the index, which the slot does not
    // take.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this](int) { Combo1_Click(); });
    connect(cmdAddField, &QPushButton::clicked, this, &frmSimplePrint::cmdAddField_Click);
    connect(cmdRem, &QPushButton::clicked, this, &frmSimplePrint::cmdRem_Click);
    // clicked comes from the user and not from setChecked(), so code can set the box without
    // running the handler.
    connect(chkwraptext, &QCheckBox::clicked, this, &frmSimplePrint::chkwraptext_Click);
    connect(cmdFont, &QPushButton::clicked, this, &frmSimplePrint::cmdFont_Click);
    connect(cmdSaveThis, &QPushButton::clicked, this, &frmSimplePrint::cmdSaveThis_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmSimplePrint::cmdRemove_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmSimplePrint::cmdPrint_Click);
    connect(cmdAddTitle, &QPushButton::clicked, this, &frmSimplePrint::cmdAddTitle_Click);
    connect(cmdAlign, &QPushButton::clicked, this, &frmSimplePrint::cmdAlign_Click);
    connect(cmdChangeCfont, &QPushButton::clicked, this, &frmSimplePrint::cmdChangeCfont_Click);
    connect(cmdClearTitle, &QPushButton::clicked, this, &frmSimplePrint::cmdClearTitle_Click);
    connect(grid1, &DBGrid::click, this, &frmSimplePrint::grid1_Click);
    connect(grid1, &DBGrid::headClick, this, &frmSimplePrint::grid1_HeadClick);
    connect(grid1, &DBGrid::mouseDown, this, &frmSimplePrint::grid1_MouseDown);
}

void frmSimplePrint::buildMenus()
{
    mnufile = menuBar()->addMenu(QStringLiteral("&File"));
    mnufile->setObjectName(QStringLiteral("mnufile"));
    mnufileexit = mnufile->addAction(QStringLiteral("E&xit"));
    mnufileexit->setObjectName(QStringLiteral("mnufileexit"));
    mnuHelp = menuBar()->addMenu(QStringLiteral("Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpStart = mnuHelp->addAction(QStringLiteral("Getting Started"));
    mnuHelpStart->setObjectName(QStringLiteral("mnuHelpStart"));
    mnuaddcat = mnuHelp->addAction(QStringLiteral("How to a category to this printout"));
    mnuaddcat->setObjectName(QStringLiteral("mnuaddcat"));

    // The grid's pop-up menu, not on the menu bar.
    mnuRC = new QMenu(QStringLiteral("Options"), this);
    mnuRC->setObjectName(QStringLiteral("mnuRC"));
    mnuRCLeft = mnuRC->addAction(QStringLiteral("Move to the left"));
    mnuRCLeft->setObjectName(QStringLiteral("mnuRCLeft"));
    mnuRCRight = mnuRC->addAction(QStringLiteral("Move to the right"));
    mnuRCRight->setObjectName(QStringLiteral("mnuRCRight"));
    mnuRCDEL = mnuRC->addAction(QStringLiteral("Delete this column"));
    mnuRCDEL->setObjectName(QStringLiteral("mnuRCDEL"));
    mnuRCDEL->setVisible(false); // never shown, no action

    connect(mnufileexit, &QAction::triggered, this, &frmSimplePrint::mnufileexit_Click);
    connect(mnuHelpStart, &QAction::triggered, this, &frmSimplePrint::mnuHelpStart_Click);
    connect(mnuaddcat, &QAction::triggered, this, &frmSimplePrint::mnuaddcat_Click);
    connect(mnuRCLeft, &QAction::triggered, this, &frmSimplePrint::mnuRCLeft_Click);
    connect(mnuRCRight, &QAction::triggered, this, &frmSimplePrint::mnuRCRight_Click);
}

// The reference points into m_data and is good only as long as that object lives. m_data exists
// from the constructor on, but it holds this search only after Form_Load has opened it.
const reports::SimplePrintQuery &frmSimplePrint::query() const
{
    return m_data->query();
}

// Worked out anew at each call, so the names follow the catalogue that is open at that moment.
reports::SimplePrintFiles frmSimplePrint::files() const
{
    return reports::SimplePrintFiles::in(services().programFolder, state().dbbase);
}

void frmSimplePrint::Form_Load()
{
    // Tells later whether the window still exists, since a call below may unload it while this
    // method is running.
    FormGuard alive(this);
    AppState &s = state();
    // Both start afresh with each load: no caption template is carried over, and the usage tips
    // are counted from the first click again.
    titletemplate.clear();
    tipcount = 0;
    try {
        const dao::DataControl &main = mainWindow().frmData();
        // Stored before anything can be opened, so a failure further down can show the query it
        // happened with.
        s.sql[0] = main.recordSource();
        // Without a search nothing is opened and the lists stay unfilled, but the window is not
        // unloaded here.
        if (s.sql[0].isEmpty()) {
            say(QStringLiteral("no search data on main search grid. Search first then come to this screen."));
            return;
        }
        QStringList categories;
        // fieldname counts from 1: with a fieldcount of 3 the names are taken from places 1, 2 and
        // 3, and place 0 is passed over.
        for (int i = 1; i <= s.fieldcount; ++i)
            categories << s.fieldname[i];
        using Opened = reports::SimplePrintData::Opened;
        // m_data gets the main window's query, database and connection, and the names of the
        // layout files, so a saved layout can have its say in what is opened. Each outcome but
        // Opened leaves the method at once.
        switch (m_data->open(s.sql[0], main.databaseName(), main.connect(), files(), categories)) {
        case Opened::NoSearch:
            return;
        case Opened::Refused:
            // The engine runs one SELECT and nothing else.
            say(QStringLiteral("SORRY ; is not a valid search item for a query"));
            Forms::unload(this);
            return;
        case Opened::NoDataFile:
            say(QStringLiteral("SIMPLEPRINT.datafile not found err 200"));
            Forms::unload(this);
            return;
        case Opened::Opened:
            break;
        }
        // The text is read back from m_data, since the query it settled on need not be the one
        // handed in. From here on sql[0] holds the query this window works with.
        s.sql[0] = m_data->query().text();
        loadlayout();
        // loadlayout() can end with the window closed. Its controls would then be gone, and
        // filling the lists below would touch deleted objects.
        if (!alive)
            return;
        fillCombo1();
        // Emptied first, so loading the same window a second time does not list the categories
        // twice.
        Combo3->clear();
        Combo2->clear();
        Combo3->addItems(categories);
        Combo2->addItems(categories);
        // With no categories the index is -1, Qt's value for no choice; index 0 exists only in a
        // filled list.
        Combo3->setCurrentIndex(Combo3->count() > 0 ? 0 : -1);
        Combo2->setCurrentIndex(Combo2->count() > 0 ? 0 : -1);
        loadtitle();
    } catch (...) {
        // The error is taken before say() opens a message, while the exception is still being
        // handled. sql[0] is the main window's query or, if the failure came after the opening,
        // the one read back from m_data.
        const Error e = currentError();
        say(QStringLiteral("PROGRAM error in form load SIMPLEPRINT ") + e.description()
            + QStringLiteral("  Please relay this message to ") + maker::supportEmail()
            + QStringLiteral("   QRY=") + s.sql[0]);
        // The failure may have come after the window was already unloaded; a second unload must
        // not be given a dead pointer.
        if (alive)
            Forms::unload(this);
    }
}

void frmSimplePrint::Form_Unload(int &cancel)
{
    (void)cancel;
    // Every unload comes through here, the failed openings in Form_Load included, so none of them
    // has to show the main window itself. cancel is left as it is: closing is not refused.
    showMainWindow();
}

void frmSimplePrint::mnufileexit_Click()
{
    // Nothing else is needed, because Form_Unload brings the main window back.
    Forms::unload(this);
}

void frmSimplePrint::mnuHelpStart_Click()
{
    say(QStringLiteral(
            "Start by searching on the main search grid when you start the program. Then click on a column like TRACK "
            "NUMBER to sort the data. Then you come to this screen to do the printout format. Right-mouse click on "
            "each column you wish to remove from your report. Then put your mouse between the columns,click on the "
            "divider line and drag the column to the width you like. Then change any font size or colors. ")
        + QStringLiteral(
            "Press the save layout button. Then click PRINT to print your data according to your preferences.  It "
            "will use this layout each time you use the quick print function.  Note:It only uses categories that "
            "show on the main search grid.")
        + CrLf + DragTip + CrLf + RightClickTip + CrLf + CrLf
        + QStringLiteral("A good option for the caption or title is to put the ID in that and make the font large to "
                         "read better"));
}

void frmSimplePrint::mnuaddcat_Click()
{
    say(QStringLiteral(
        "This quick print takes the categories from the main search grid. You need to add the category to the main "
        "search grid (under GRID OPTIONS) to see it within this report.  AFTER you add it to the search grid and "
        "perform a search, then you need to click the remove formatting button at the bottom of this page and it "
        "will then show the new category"));
}

void frmSimplePrint::Combo1_Click()
{
    // With an empty list currentText() is empty as well, and the tip then names no category. With
    // "Artist" chosen it reads "Remove Artist from the report below".
    cmdRem->setToolTip(QStringLiteral("Remove ") + Combo1->currentText() + QStringLiteral(" from the report below"));
}

void frmSimplePrint::grid1_Click()
{
    // The tips come with the first two clicks after each opening.
    ++tipcount;
    // The count is raised before the test: clicks one and two give 1 and 2 and show the tips, the
    // third gives 3 and stays silent. Form_Load sets it back to 0.
    if (tipcount < 3)
        say(DragTip + CrLf + CrLf + RightClickTip + CrLf + CrLf + QStringLiteral("or click the column name to SORT it"));
}

void frmSimplePrint::grid1_HeadClick(int colIndex)
{
    (void)colIndex; // the printout keeps the sort it was opened with
}

} // namespace corvane
