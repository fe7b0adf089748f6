// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/frmcrep.h"
#include "app/shared/OpenCatalog.h"

#include "app/shared/AppState.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/DateText.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/LongRun.h"
#include "platform/ui/HelpViewer.h"
#include "reports/ReportCategories.h"
#include "reports/ReportFiles.h"
#include "reports/ReportList.h"
#include "reports/ReportLoad.h"
#include "reports/ReportPreview.h"
#include "reports/ReportQuery.h"
#include "reports/ReportSave.h"
#include "reports/frmRep.h"
#include "reports/frmxdji.h"
#include "reports/frmxwedj.h"
#include "reports/DjExportSpec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace corvane {

using namespace reports;

namespace {

// Runs the report designer: it turns the window's controls into a report design, previews the
// design as a query result in DBGrid1, and saves, prints or exports it. Form_Load starts a new
// design, or splits the stored report name, reads its .lay file and previews the report at once.
// For a preview, design() collects the controls, runReportQuery fills Data1, and importcol lays
// the .grd column formats over the result. The report's names live outside the form in
// reportNames(), and layoutloaded tells whether the boxes came from a file. Where events are
// processed before more work follows, a FormGuard is tested first.
const QString kNewReportCaption = QStringLiteral("Create/Edit/Print Reports     NEW REPORT");
const QString kYes = QStringLiteral("YES");

// A selected of -1 leaves the box without a choice, and currentText() then gives an empty text.
void fill(QComboBox *box, const QStringList &items, int selected)
{
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(selected);
}

// Copies the list into plain data, so that the category functions can work without the widget. Qt
// keeps the current row and the selection apart; a current row that is not selected counts as no
// choice and gives -1.
ChosenCategories chosenOf(const QListWidget *list)
{
    ChosenCategories c;
    for (int i = 0; i < list->count(); ++i)
        c.items << list->item(i)->text();
    const QListWidgetItem *current = list->currentItem();
    c.selected = current && current->isSelected() ? list->currentRow() : -1;
    return c;
}

// The way back from chosenOf. The rows are rebuilt only when the texts differ, so an action that
// changed nothing leaves them alone and only the selection is set again.
void showChosen(QListWidget *list, const ChosenCategories &c)
{
    QStringList now;
    for (int i = 0; i < list->count(); ++i)
        now << list->item(i)->text();
    if (now != c.items) {
        list->clear();
        list->addItems(c.items);
    }
    if (c.selected >= 0) {
        list->setCurrentRow(c.selected);
    } else {
        // Clears both the highlight and the current row, so that chosenOf reads back -1.
        list->clearSelection();
        list->setCurrentRow(-1);
    }
}

} // namespace

frmcrep::frmcrep()
{
    setObjectName(QStringLiteral("frmcrep"));
    setWindowTitle(QStringLiteral("Create/Edit Report Layout"));
    build();
}

frmcrep::~frmcrep() = default;

// Creates the controls first, then the menus, then the connections, because connect needs objects
// that already exist. The arrays kJoinBox, kCategoryBox and kOperatorBox hold indexes into combos
// and decide which box serves which filter.
void frmcrep::build()
{
    QWidget *b = body();
    auto *outer = new QVBoxLayout(b);

    // The categories: the catalogue's on the left, the report's on the right.
    Label1 = named(new QLabel(QStringLiteral(
                                  "Select the categories (fields) in the left box and then press the Add button to "
                                  "add it to the right side list in the ORDER that you want it to display in your "
                                  "printout.  Click the Remove button to remove an item from the right window and "
                                  "it will not show up in the printout."),
                              b),
                   QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    outer->addWidget(Label1);
    auto *lists = new QHBoxLayout;
    List1 = named(new QListWidget(b), QStringLiteral("List1"));
    List2 = named(new QListWidget(b), QStringLiteral("List2"));
    for (QListWidget *l : {List1, List2}) {
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setMinimumHeight(108);
    }
    cmdAdd = named(new QPushButton(QStringLiteral("Add >>>>"), b), QStringLiteral("cmdAdd"));
    cmdRemove = named(new QPushButton(QStringLiteral("<<Remove"), b), QStringLiteral("cmdRemove"));
    Command1 = named(new QPushButton(QStringLiteral("MoveUp"), b), QStringLiteral("Command1"));
    Command2 = named(new QPushButton(QStringLiteral("Move Down"), b), QStringLiteral("Command2"));
    auto *addRemove = new QVBoxLayout;
    addRemove->addWidget(cmdAdd);
    addRemove->addWidget(cmdRemove);
    addRemove->addStretch();
    auto *moves = new QVBoxLayout;
    moves->addWidget(Command1);
    moves->addWidget(Command2);
    moves->addStretch();
    lists->addWidget(List1, 3);
    lists->addLayout(addRemove);
    lists->addWidget(List2, 3);
    lists->addLayout(moves);
    outer->addLayout(lists);

    auto *grid = new QGridLayout;
    // The current grid row; it is raised together with the last widget placed on a row, so a new
    // widget has to go in before that one.
    int r = 0;
    // The byte arrays passed in below are temporaries that live until the end of the call, by
    // which time the label has its own copy of the text.
    auto label = [&](const char *text) { return new QLabel(QString::fromUtf8(text), b); };
    txtTitle = named(new QLineEdit(kTitlePrompt, b), QStringLiteral("txtTitle"));
    grid->addWidget(label("Report Title"), r, 0);
    grid->addWidget(txtTitle, r++, 1, 1, 5);
    // Counts from 1 so that combos[n] carries the object name "Combo" followed by n.
    for (int box = 1; box <= 14; ++box)
        combos[box] = named(new QComboBox(b), QStringLiteral("Combo%1").arg(box));
    // The index counts from 0 and the object names from 1: txt[0] is named txt1.
    for (int f = 0; f < 4; ++f)
        txt[f] = named(new QLineEdit(b), QStringLiteral("txt%1").arg(f + 1));
    for (int s = 1; s <= 3; ++s) {
        grid->addWidget(label(QStringLiteral("Sort option %1").arg(s).toUtf8().constData()), r, 0);
        grid->addWidget(combos[s], r++, 1, 1, 2);
    }
    grid->addWidget(label("Category"), r, 1);
    grid->addWidget(label("Limit"), r, 2);
    grid->addWidget(label("Value"), r++, 3);
    // Four filters have three joins between them. Filter 1 (f = 0) has none above it, while f = 1
    // first places combos[kJoinBox[0]] on a row of its own and then its own three fields on the
    // next.
    for (int f = 0; f < 4; ++f) {
        if (f > 0)
            grid->addWidget(combos[kJoinBox[f - 1]], r++, 0);
        grid->addWidget(label(QStringLiteral("Filter %1").arg(f + 1).toUtf8().constData()), r, 0);
        grid->addWidget(combos[kCategoryBox[f]], r, 1);
        grid->addWidget(combos[kOperatorBox[f]], r, 2);
        grid->addWidget(txt[f], r++, 3, 1, 3);
    }
    chkPage = named(new QCheckBox(QStringLiteral("Number Each Page"), b), QStringLiteral("chkPage"));
    chkDuplicate = named(new QCheckBox(QStringLiteral("No Duplicates (like album titles only)"), b),
                         QStringLiteral("chkDuplicate"));
    chkwraptext = named(new QCheckBox(QStringLiteral("Print all data in each column"), b),
                        QStringLiteral("chkwraptext"));
    chkwraptext->setToolTip(QStringLiteral("If a column has a lot of data clicking this box will display the extra "
                                           "information on the next line"));
    grid->addWidget(chkPage, r, 0);
    grid->addWidget(chkDuplicate, r, 1, 1, 2);
    grid->addWidget(chkwraptext, r++, 3, 1, 3);
    outer->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    lblItem = named(new QLabel(QStringLiteral("#"), b), QStringLiteral("lblItem"));
    lblnumbersongs = named(new QLabel(QStringLiteral("# of songs"), b), QStringLiteral("lblnumbersongs"));
    cmdProcess = named(new QPushButton(QStringLiteral("&Preview Report Results"), b), QStringLiteral("cmdProcess"));
    cmdSave = named(new QPushButton(QStringLiteral("&Save as NEW layout"), b), QStringLiteral("cmdSave"));
    cmdSaveThis = named(new QPushButton(QStringLiteral("Save layout changes"), b), QStringLiteral("cmdSaveThis"));
    cmdPrint = named(new QPushButton(QStringLiteral("&Print"), b), QStringLiteral("cmdPrint"));
    cmdPrint->setToolTip(QStringLiteral("Click for preview for SINGLE COLUMN (1 row of data per line) reports"));
    cmdFont = named(new QPushButton(QStringLiteral("Font Sizes"), b), QStringLiteral("cmdFont"));
    cmdExport2 = named(new QPushButton(QStringLiteral("Export"), b), QStringLiteral("cmdExport2"));
    cmdExit = named(new QPushButton(QStringLiteral("Exit"), b), QStringLiteral("cmdExit"));
    cmdCol = named(new QPushButton(QStringLiteral("Print Special 3 cols wide"), b), QStringLiteral("cmdCol"));
    cmdCol->setVisible(false);
    buttons->addWidget(lblItem);
    for (QPushButton *p : {cmdProcess, cmdSave, cmdSaveThis, cmdPrint, cmdFont, cmdExport2, cmdExit, cmdCol})
        buttons->addWidget(p);
    buttons->addWidget(lblnumbersongs);
    outer->addLayout(buttons);

    Data1 = named(new dao::DataControl(this), QStringLiteral("Data1"));
    Data2 = named(new dao::DataControl(this), QStringLiteral("Data2"));
    // The multi-column printout reads the report query, which may sort on a
    // Memo category.
    Data2->setMemoLimits(false);
    DBGrid1 = named(new DBGrid(b), QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(Data1);
    DBGrid1->setMinimumHeight(200);
    outer->addWidget(DBGrid1, 1);
    CMDialog1 = named(new CommonDialog(this), QStringLiteral("CMDialog1"));
    dia1 = named(new CommonDialog(this), QStringLiteral("dia1"));
    rtb1 = named(new QTextEdit(b), QStringLiteral("rtb1"));
    rtb1->setFont(QFont(QStringLiteral("Courier New")));
    rtb1->setVisible(false);

    buildMenus();

    connect(cmdProcess, &QPushButton::clicked, this, &frmcrep::cmdProcess_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmcrep::cmdAdd_Click);
    connect(cmdRemove, &QPushButton::clicked, this, &frmcrep::cmdRemove_Click);
    connect(Command1, &QPushButton::clicked, this, &frmcrep::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmcrep::Command2_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, &frmcrep::List1_DblClick);
    connect(List2, &QListWidget::itemDoubleClicked, this, &frmcrep::List2_DblClick);
    // activated is emitted only when the user chooses an entry, so filling the boxes from code
    // does not run followCategory and replace operators just loaded.
    connect(Combo4, &QComboBox::activated, this, &frmcrep::Combo4_Click);
    connect(Combo5, &QComboBox::activated, this, &frmcrep::Combo5_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmcrep::cmdSave_Click);
    connect(cmdSaveThis, &QPushButton::clicked, this, &frmcrep::cmdSaveThis_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmcrep::cmdExit_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmcrep::cmdPrint_Click);
    connect(cmdFont, &QPushButton::clicked, this, &frmcrep::cmdFont_Click);
    connect(cmdExport2, &QPushButton::clicked, this, &frmcrep::cmdExport2_Click);
    connect(cmdCol, &QPushButton::clicked, this, &frmcrep::cmdCol_Click);
    // Unticking "Number Each Page" takes the page numbers off the printout.
    connect(chkPage, &QCheckBox::toggled, this, [this](bool on) {
        // Ticking the box does nothing here: the header is set by the next preview, in
        // cmdProcess_Click.
        if (!on)
            DBGrid1->printInfo().setPageHeader({});
    });
}

void frmcrep::buildMenus()
{
    auto menu = [this](const char *caption, const char *name) {
        return named(menuBar()->addMenu(QString::fromUtf8(caption)), QString::fromUtf8(name));
    };
    // Takes the caption as a QString where menu takes plain text, because two of the captions are
    // put together at run time from the djsites names.
    auto item = [](QMenu *m, const QString &caption, const char *name) {
        return named(m->addAction(caption), QString::fromUtf8(name));
    };
    mnuFile = menu("&File", "mnuFile");
    mnufileexit = item(mnuFile, QStringLiteral("E&xit this screen"), "mnufileexit");
    mnuExport = menu("&Export", "mnuExport");
    mnuExportDJI = item(mnuExport, QStringLiteral("Export to ") + djsites::djiName() + QStringLiteral(" format"),
                        "mnuExportDJI");
    mnuExportWeDJ = item(mnuExport, QStringLiteral("Export to ") + djsites::wedjName() + QStringLiteral(" format"),
                         "mnuExportWeDJ");
    mnuFileExcel = item(mnuExport, QStringLiteral("Export to Excel Format "), "mnuFileExcel");
    mnuFileExportText2 =
        item(mnuExport, QStringLiteral("Export report results to a | delimited text file"), "mnuFileExportText2");
    mnuExportText =
        item(mnuExport, QStringLiteral("Export report results to TAB or other delimited format"), "mnuExportText");
    mnuFileExportHTML = item(mnuExport, QStringLiteral("Export to HTML web page"), "mnuFileExportHTML");
    mnuEXPText = item(mnuExport, QStringLiteral("Export to regular TEXT file"), "mnuEXPText");
    mnuPrint = menu("&Printing multi-column", "mnuPrint");
    mnuPrintRegular = item(mnuPrint, QStringLiteral("Print Regular 1 record per line"), "mnuPrintRegular");
    mnuPrint3col =
        item(mnuPrint, QStringLiteral("Print 2 or 3 columns wide (multi-column printout)"), "mnuPrint3col");
    mnuSpecialReports = menu("Special Reports", "mnuSpecialReports");
    mnuSpecialCountAlbums = item(mnuSpecialReports, QStringLiteral("Count the number of albums"),
                                 "mnuSpecialCountAlbums");
    mnuHelp = menu("&Help", "mnuHelp");
    mnuHelpCreate = item(mnuHelp, QStringLiteral("Help with creating reports"), "mnuHelpCreate");
    mnuHelpWedj = item(mnuHelp, QStringLiteral("Help with exporting to wedj.txt files"), "mnuHelpWedj");
    mnuHelpDJIExport =
        item(mnuHelp, QStringLiteral("Help with exporting to DJ Intelligence files"), "mnuHelpDJIExport");
    mnuHelpTopHits = item(mnuHelp, QStringLiteral("How to create a TOP HITS only report"), "mnuHelpTopHits");

    connect(mnufileexit, &QAction::triggered, this, &frmcrep::mnufileexit_Click);
    connect(mnuHelpCreate, &QAction::triggered, this, &frmcrep::mnuHelpCreate_Click);
    connect(mnuFileExcel, &QAction::triggered, this, &frmcrep::mnuFileExcel_Click);
    connect(mnuFileExportText2, &QAction::triggered, this, &frmcrep::mnuFileExportText2_Click);
    connect(mnuExportText, &QAction::triggered, this, &frmcrep::mnuExportText_Click);
    connect(mnuFileExportHTML, &QAction::triggered, this, &frmcrep::mnuFileExportHTML_Click);
    connect(mnuEXPText, &QAction::triggered, this, &frmcrep::mnuEXPText_Click);
    connect(mnuPrintRegular, &QAction::triggered, this, &frmcrep::mnuPrintRegular_Click);
    connect(mnuPrint3col, &QAction::triggered, this, &frmcrep::mnuPrint3col_Click);
    connect(mnuSpecialCountAlbums, &QAction::triggered, this, &frmcrep::mnuSpecialCountAlbums_Click);
    connect(mnuHelpWedj, &QAction::triggered, this, &frmcrep::mnuHelpWedj_Click);
    connect(mnuHelpDJIExport, &QAction::triggered, this, &frmcrep::mnuHelpDJIExport_Click);
    connect(mnuHelpTopHits, &QAction::triggered, this, &frmcrep::mnuHelpTopHits_Click);
    connect(mnuExportDJI, &QAction::triggered, this, &frmcrep::mnuExportDJI_Click);
    connect(mnuExportWeDJ, &QAction::triggered, this, &frmcrep::mnuExportWeDJ_Click);
}

// --- opening a layout ---

void frmcrep::Form_Load()
{
    // The load processes events at several points, and the form can be closed during them; alive
    // is tested before the steps that follow. The step number in at is what the error message
    // gives as the line.
    FormGuard alive(this);
    ReportNamesKept &names = reportNames();
    const AppState &s = state();
    Step at;
    try {
        at = 1;
        // The layout list gives way while the designer is open; showLayoutList brings it back.
        if (frmRep *list = Forms::find<frmRep>(); list && list->isVisible())
            Forms::unload(list);
        at = 2;
        doEvents();
        if (!alive)
            return;
        at = 3;
        // Both controls need the catalogue before the preview at step 9 can run a query through
        // Data1.
        bindToCatalog(*Data1);
        bindToCatalog(*Data2);
        at = 4;
        doEvents();
        if (!alive)
            return;

        std::optional<LayoutFile> layout;
        // An empty report name means a new report: no file is read, layoutloaded is not set, and
        // the operator boxes start with the general list and no choice.
        if (names.reportname.isEmpty()) {
            at = 5;
            names.reportdesc.clear();
            setWindowTitle(kNewReportCaption);
            for (int box : kOperatorBox)
                fill(combos[box], startingOperators(), -1);
        } else {
            at = 6;
            // The stored name holds more than the layout's name. The split replaces both shared
            // names with its parts, so the file paths further down are built from the layout name
            // alone. A name that does not split raises an error, which ends the load with a
            // message.
            const std::optional<ReportNameParts> parts = splitReportName(names.reportname, s.dbbase);
            if (!parts)
                throw runtimeError(err::InvalidProcedureCall);
            names.reportdesc = parts->description;
            names.reportname = parts->layoutName;
            // Kept in the label too, because importcol falls back on it when the shared name is
            // empty, and both save methods hand it to the saver.
            lblItem->setText(names.reportname);
            doEvents();
            if (!alive)
                return;
            setWindowTitle(designerCaption(names.reportdesc));
            at = 7;
            const QString path = layoutFile(services().programFolder, names.reportname, QStringLiteral(".lay"));
            if (!textfile::exists(path)) {
                say(QStringLiteral(
                    "Sorry but it seems the file containing the .lay file (a layout file for this report) is missing "
                    "from this folder. If you copied the data from another computer you missed the .lay files.  Copy "
                    "the .lay from your other computer to fix this OR delete that report and re-create it for this "
                    "computer."));
                // Without its layout file there is no design to show, so the form unloads itself
                // and returns at once, before the steps below touch its controls.
                Forms::unload(this);
                return;
            }
            layout = readLayoutFile(path);
            // A description inside the file wins over the one split from the report name.
            if (layout->description)
                names.reportdesc = *layout->description;
            // Set only once the file has been read without an error. From here on getcombolist
            // keeps the loaded entries of the boxes, and followCategory leaves the operator lists
            // alone.
            layoutloaded = kYes;
        }
        // For a new report layout is empty, and designerContents supplies the starting values, so
        // both cases fill the controls through the same lines.
        const DesignerContents contents = designerContents(layout, s);
        List2->addItems(contents.chosen);
        txtTitle->setText(contents.title);
        for (int f = 0; f < 4; ++f)
            txt[f]->setText(contents.values[f]);
        chkPage->setChecked(contents.pages);
        chkDuplicate->setChecked(contents.noDuplicates);
        chkwraptext->setChecked(contents.wrapText);
        for (int box : kJoinBox)
            fill(combos[box], contents.boxes[box], contents.selected[box]);
        // For a stored report, the boxes below the first join box hold only the file's own entries
        // for now, with the first one chosen, or none if the file gave none. getcombolist reads
        // these entries back at step 9 and puts the categories after them.
        if (layout)
            for (int box = 1; box < kJoinBox[0]; ++box)
                fill(combos[box], layout->boxes[box], layout->boxes[box].isEmpty() ? -1 : 0);

        at = 8;
        const QString editFile = QDir(services().programFolder).filePath(QStringLiteral("edit.txt"));
        if (textfile::exists(editFile)) {
            textfile::checkReadable(editFile);
            say(QStringLiteral("this will open an existing layout file soon reading EDIT.TXT file "));
            return;
        }

        at = 9;
        // The lists and boxes must be complete before the preview, because design() reads the
        // texts the boxes show at that moment.
        getfieldlist();
        getcombolist();
        // A stored report is previewed as part of the load; a new one waits for the user to press
        // the preview button.
        if (!names.reportname.isEmpty()) {
            cmdProcess_Click();
            if (!alive)
                return;
            importcol();
        }
        at = 10;
        doEvents();
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("program error in module  FORMCREP.form.load ") + e.description()
            + QStringLiteral(" at line ") + blankLed(at.erl()) + QStringLiteral(" error code is ")
            + blankLed(e.number()));
    }
}

void frmcrep::getfieldlist()
{
    const AppState &s = state();
    for (int i = 1; i <= s.fieldcount; ++i)
        List1->addItem(s.fieldname[i]);
    // Starts without a choice, so pressing Add straight away passes no category to addCategory.
    List1->setCurrentRow(-1);
}

void frmcrep::getcombolist()
{
    try {
        // The boxes as the load left them, with every category after them.
        std::optional<LayoutFile> layout;
        // Rebuilds a layout from what the boxes hold, so that designerContents sees the file's
        // entries again. Only boxes 1 to kJoinBox[0] - 1 take part; the join boxes were finished
        // in Form_Load. A new report passes no layout and gets the default contents.
        if (layoutloaded == kYes) {
            layout.emplace();
            for (int box = 1; box < kJoinBox[0]; ++box)
                for (int i = 0; i < combos[box]->count(); ++i)
                    layout->boxes[box] << combos[box]->itemText(i);
        }
        const DesignerContents contents = designerContents(layout, state());
        for (int box = 1; box < kJoinBox[0]; ++box)
            fill(combos[box], contents.boxes[box], contents.selected[box]);
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("error in get combo list ") + e.description());
    }
}

// Closes a designer that is still open without bringing up the layout list: the flag makes
// Form_Unload skip it. If the unload is refused, the flag is taken back, so that a later normal
// close shows the list again. After a successful unload the pointer is not used any more.
void frmcrep::unloadLeftOver()
{
    frmcrep *left = Forms::find<frmcrep>();
    if (!left)
        return;
    left->m_quietUnload = true;
    if (!Forms::unload(left))
        left->m_quietUnload = false;
}

void frmcrep::Form_Unload(int &cancel)
{
    (void)cancel;
    // A normal close leads back to the layout list; only unloadLeftOver sets the flag that
    // prevents this.
    if (!m_quietUnload)
        showLayoutList();
}

void frmcrep::showLayoutList()
{
    Forms::show<frmRep>();
}

void frmcrep::Form_KeyDown(int &keyCode, int shift)
{
    (void)shift;
    if (keyCode == 112) // F1
        mnuHelpCreate_Click();
}

// --- the DJ service exports ---

void frmcrep::mnuExportDJI_Click()
{
    handOff([] { Forms::show<frmxdji>(); });
}

void frmcrep::mnuExportWeDJ_Click()
{
    handOff([] { Forms::show<frmxwedj>(); });
}

// The shared path of both service exports: it makes sure Data1 has a current result, then shows
// the export window that the caller's function opens. Both cmdProcess_Click and doEvents can let
// the form be closed, so alive is tested after each.
void frmcrep::handOff(void (*showExport)())
{
    FormGuard alive(this);
    // A report never previewed hands over every song; a previewed one runs
    // again, which makes its query the current one.
    const QString source = Data1->recordSource();
    // The comparison ignores case, so the text set two lines below also matches. A second export
    // without a preview in between therefore takes this branch again and hands over the full list
    // once more.
    if (source.isEmpty() || source.compare(QStringLiteral("select * from music"), Qt::CaseInsensitive) == 0) {
        Data1->setRecordSource(QStringLiteral("Select * from MUSIC"));
        Data1->refresh();
    } else {
        cmdProcess_Click();
    }
    if (!alive)
        return;
    doEvents();
    if (!alive)
        return;
    // The export window comes up before this one goes. The designer is hidden rather than
    // unloaded, so its controls and its result are still there afterwards.
    showExport();
    Forms::hide(this);
}

void frmcrep::mnufileexit_Click()
{
    showLayoutList();
    Forms::unload(this);
}

void frmcrep::cmdExit_Click()
{
    showLayoutList();
    Forms::unload(this);
}

// --- the category lists ---

void frmcrep::cmdAdd_Click()
{
    // The change is made on a copy of the list: addCategory edits it and returns a message if
    // there is something to tell. The copy is shown before the message, so the list already has
    // its final state while the message is up.
    ChosenCategories c = chosenOf(List2);
    const QListWidgetItem *left = List1->currentItem();
    std::optional<QString> chosen;
    // A row that is current but not highlighted is no choice; addCategory then gets an empty
    // optional and not an old category.
    if (left && left->isSelected())
        chosen = left->text();
    const QString message = addCategory(c, chosen);
    showChosen(List2, c);
    if (!message.isEmpty())
        say(message);
}

void frmcrep::cmdRemove_Click()
{
    // Works like cmdAdd_Click, but needs only the right-hand list, since the category to remove is
    // the one selected there.
    ChosenCategories c = chosenOf(List2);
    const QString message = removeCategory(c);
    showChosen(List2, c);
    if (!message.isEmpty())
        say(message);
}

void frmcrep::Command1_Click()
{
    moveChosen(moveCategoryUp, QStringLiteral("listmove error list2.listindex     "));
}

void frmcrep::Command2_Click()
{
    moveChosen(moveCategoryDown, QStringLiteral("listmove error DOWN list2.listindex     "));
}

// Serves both move buttons; they differ only in the function that reorders the copy and in the
// text put before an error. showChosen then selects whatever row the function left in c.selected.
void frmcrep::moveChosen(void (*move)(ChosenCategories &), const QString &failure)
{
    try {
        ChosenCategories c = chosenOf(List2);
        move(c);
        showChosen(List2, c);
    } catch (...) {
        say(failure + currentError().description());
    }
}

void frmcrep::List1_DblClick()
{
    cmdAdd_Click();
}

void frmcrep::List2_DblClick()
{
    cmdRemove_Click();
}

// --- the operator lists of filters 1 and 2 ---

void frmcrep::Combo4_Click()
{
    followCategory(0);
}

void frmcrep::Combo5_Click()
{
    followCategory(1);
}

// filter counts from 0, so Combo4 passes 0 for filter 1. After a layout has been loaded nothing
// happens, so the operators that came with the file are not replaced when the user picks another
// category.
void frmcrep::followCategory(int filter)
{
    if (layoutloaded == kYes)
        return;
    QComboBox *ops = combos[kOperatorBox[filter]];
    try {
        const QString category = combos[kCategoryBox[filter]]->currentText();
        const AppState &s = state();
        for (int i = 1; i <= s.fieldcount; ++i) {
            // The name has to match exactly, capitals included. If no category matches, or its
            // type has no operator list, the box keeps what it had.
            if (s.fieldname[i] != category)
                continue;
            if (const auto list = operatorListFor(s.fieldtype[i], filter == 0))
                fill(ops, *list, 0);
        }
        // Only a box that is still empty brings up the message; entries left from an earlier
        // category do not.
        if (ops->count() == 0)
            say(emptyOperatorListMessage(filter == 0, maker::supportEmail()));
    } catch (...) {
        say(QStringLiteral("PROGRAM ERROR in SECTION 3443  ") + currentError().description());
    }
}

// --- the preview ---

ReportDesign frmcrep::design() const
{
    // Reads the controls as they stand and changes none of them. The preview and the saver both
    // call it, so a save takes the settings of that moment, including changes made since the last
    // preview.
    ReportDesign d;
    d.title = txtTitle->text();
    for (int i = 0; i < List2->count(); ++i)
        d.categories << List2->item(i)->text();
    d.sort1 = Combo1->currentText();
    d.sort2 = Combo2->currentText();
    d.sort3 = Combo3->currentText();
    for (int f = 0; f < 4; ++f)
        d.filters[f] = {combos[kCategoryBox[f]]->currentText(), combos[kOperatorBox[f]]->currentText(),
                        txt[f]->text()};
    // The joins lie between the filters: joins[0] comes from the box placed between filters 1 and
    // 2, joins[2] from the one between filters 3 and 4.
    for (int j = 0; j < 3; ++j)
        d.joins[j] = combos[kJoinBox[j]]->currentText();
    d.pages = chkPage->isChecked();
    d.noDuplicates = chkDuplicate->isChecked();
    d.wrapText = chkwraptext->isChecked();
    return d;
}

void frmcrep::cmdProcess_Click()
{
    FormGuard alive(this);
    Step at;
    try {
        at = 10;
        // Without a category there is nothing to query; returning here leaves the earlier result
        // in the grid.
        if (List2->count() == 0) {
            say(noCategoriesMessage());
            return;
        }
        List2->setCurrentRow(0);
        at = 30;
        // The doubled backslashes keep \t and \p in the header as two-character codes for the
        // grid's printing, not as real control characters. The date is that of the preview, not of
        // the printing.
        if (chkPage->isChecked())
            DBGrid1->printInfo().setPageHeader(datetext::shortDate(services().clock->today())
                                               + QStringLiteral("\\t\\tPage \\p"));
        at = 50;
        // One command at a time: the window takes no input while the query
        // runs, except at the preview's one event point.
        LongRun run(this);
        // Dropped before the new query runs, so that a save after this preview takes the columns
        // from the grid through gridColumns(), unless they have been set again.
        m_reportColumns.reset();
        const PreviewResult r = runReportQuery(design(), *Data1, state(), &run.progress());
        // The form can be closed at the preview's event point, so this test comes before the
        // result is put in any control.
        if (!alive)
            return;
        run.end();
        // Once the filters have been checked, the returned values replace the text of filters 1
        // and 2, even if the result is then refused; filters 3 and 4 keep what was typed.
        if (r.checked) {
            List2->setCurrentRow(List2->count() - 1);
            txt[0]->setText(r.filterValues[0]);
            txt[1]->setText(r.filterValues[1]);
        }
        if (r.outcome != PreviewResult::Outcome::Shown) {
            say(r.message);
            // A negative focusFilter means that no filter is to blame. alive is tested again
            // because the form can be closed while the message is up.
            if (r.focusFilter >= 0 && alive)
                txt[r.focusFilter]->setFocus();
            return;
        }
        // Set only for a result that is shown, so a refused preview leaves the earlier query text
        // and song count in place.
        m_queryBeforeOrder = r.queryBeforeOrder;
        lblnumbersongs->setText(r.countCaption);
        at = 999;
        // Comes after the query, since it formats the columns the result has, and before the loop
        // below, since it can give a column another data field and the loop matches on those
        // fields.
        importcol();
        at = 1000;
        const AppState &s = state();
        // Gives a column check boxes when its category has type "1". This does not depend on the
        // .grd file, so a report without saved formats gets them too.
        for (int c = 0; c < DBGrid1->columnCount(); ++c)
            for (int i = 1; i <= s.fieldcount; ++i)
                if (DBGrid1->columns(c).dataField() == s.fieldname[i] && s.fieldtype[i] == QLatin1String("1"))
                    DBGrid1->columns(c).setPresentation(PresentCheckBox);
    } catch (...) {
        say(previewErrorMessage(at.erl(), currentError()));
    }
}

// --- the column formats ---

void frmcrep::importcol()
{
    ReportNamesKept &names = reportNames();
    if (names.reportname.isEmpty())
        names.reportname = lblItem->text();
    const QString base = layoutBase(services().programFolder, state().dbbase, names.reportname);
    // Only the file name of base is used; layoutFile puts the program folder before it and the
    // ending after it.
    const ColumnFileRead file =
        readColumnFile(layoutFile(services().programFolder, QFileInfo(base).fileName(), QStringLiteral(".grd")));
    // Without a .grd file the columns stay as the query made them, and no message appears.
    if (!file.found)
        return;
    // Tells the handler how far the import got: 5 while the columns are formatted, 6 for the row
    // height, or the step the reader recorded with its own error.
    int step = 5;
    try {
        for (int k = 0; k < file.columns.size(); ++k) {
            const ColumnFormat &f = file.columns[k];
            DBGridColumn &col = DBGrid1->columns(k); // error 9 past the grid's last column
            // A width below kHiddenBelow stands for a hidden column. The width is set all the
            // same, so that it is there for a later save to write back.
            if (f.width < kHiddenBelow)
                col.setVisible(false);
            col.setWidth(f.width);
            // Format k goes to column k and brings its field along, so the position in the file
            // decides where a category appears.
            col.setDataField(f.dataField);
            if (val(f.typeCode) == 1)
                col.setPresentation(PresentCheckBox);
            col.setFont({f.fontName, f.fontSize, f.bold});
            col.setBackColor(f.backColor);
            col.setForeColor(f.foreColor);
        }
        // An error met while reading is raised only now, so the columns read before it are already
        // formatted; the row height is then skipped.
        if (file.error) {
            step = file.errorStep;
            throw *file.error;
        }
        step = 6;
        // Relies on the reader giving a row height whenever it found the file and reported no
        // error.
        DBGrid1->setRowHeight(*file.rowHeight);
    } catch (...) {
        const Error e = currentError();
        // Too few grid columns for the saved formats can only show up at step 5. The step test
        // keeps that advice away from an error of the same number raised while reading the file or
        // setting the row height.
        if (e.number() == err::SubscriptOutOfRange && step == 5)
            say(QStringLiteral("program error   importcol sub     ") + e.description()
                + QStringLiteral("   YOU MAY HAVE CHANGED THE CATEGORIES THAT THIS REPORT USES.  PLEASE DELETE THE "
                                 "REPORT AND RE-CREATE IT"));
        else
            say(QStringLiteral("program error importing columns in frmcrep.form   importcol sub    ")
                + e.description() + QStringLiteral(" err=") + blankLed(e.number()) + QStringLiteral(" line=")
                + blankLed(step));
    }
}

// --- saving ---

QList<ColumnFormat> frmcrep::gridColumns() const
{
    // Collects the formats by column index, the same order in which importcol applies them again.
    QList<ColumnFormat> out;
    for (int c = 0; c < DBGrid1->columnCount(); ++c) {
        const DBGridColumn &col = DBGrid1->columns(c);
        ColumnFormat f;
        f.width = col.width();
        f.dataField = col.dataField();
        f.fontName = col.font().name;
        f.fontSize = col.font().size;
        f.bold = col.font().bold;
        f.backColor = col.backColor();
        f.foreColor = col.foreColor();
        out << f;
    }
    return out;
}

ReportSaver frmcrep::saver()
{
    // Made anew for each save. Both functions passed in hold this, so the form has to exist for as
    // long as the saver may call them.
    return ReportSaver(
        services().programFolder, state(),
        [this] {
            // Filled when the saver asks for it, not when the saver is made. The design comes from
            // the controls as they are then, while the query is the text last put in sql[0], which
            // need not reflect controls changed since.
            LayoutSnapshot s;
            s.design = design();
            s.query = state().sql[0];
            s.rowHeight = DBGrid1->rowHeight();
            // Columns kept in m_reportColumns win over those in the grid; each preview that gets
            // as far as its query clears them.
            s.columns = m_reportColumns ? *m_reportColumns : gridColumns();
            return s;
        },
        [this](bool busy) {
            // Called with true and later with false, this blocks the grid and shows the wait
            // pointer, then undoes both.
            DBGrid1->setEnabled(!busy);
            setHourglass(busy);
        });
}

bool frmcrep::cmdSaveThis_Click()
{
    ReportNamesKept &shared = reportNames();
    // The saver works on a local copy of the names. Only the description and the window caption
    // are taken back, so saving changes leaves the report name and its label as they were.
    LayoutNames names{shared.reportname, shared.reportdesc, lblItem->text(), windowTitle(), {}};
    const bool written = saver().saveLayoutChanges(names);
    shared.reportdesc = names.reportdesc;
    setWindowTitle(names.caption);
    return written;
}

void frmcrep::cmdSave_Click()
{
    ReportNamesKept &shared = reportNames();
    LayoutNames names{shared.reportname, shared.reportdesc, lblItem->text(), windowTitle(), {}};
    // Lets the saver put new names on the window while the save is still going on; the lines after
    // the call set the final ones once more.
    names.show = [this](const LayoutNames &now) {
        lblItem->setText(now.lblItem);
        setWindowTitle(now.caption);
    };
    saver().saveAsNewLayout(names);
    // Here the report name is taken back as well, so the window goes on with the new layout and a
    // later cmdSaveThis_Click starts from its name.
    shared.reportname = names.reportname;
    shared.reportdesc = names.reportdesc;
    lblItem->setText(names.lblItem);
    setWindowTitle(names.caption);
}

} // namespace corvane
