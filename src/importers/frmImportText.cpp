// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/frmImportText.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/MakerInfo.h"
#include "importers/TextImportRun.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/ui/LongRun.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvane {

namespace {

// Builds a four-tab wizard and carries a text file through it: choose and read the file, match its
// fields to categories, then import. The handlers do little themselves; they pass the shared state
// from wizard() to the import functions and show what comes back. The order matters: reading fills
// List1, cmdSet_Click records matches for its entries, and cmdFinalImport_Click runs on the state
// built up that way. m_importing keeps the window from closing during the run. The small helpers
// create a control, store it in its member and name it in one call.
template <class T> T *control(QWidget *parent, T *&member, const char *name)
{
    member = new T(parent);
    member->setObjectName(QString::fromLatin1(name));
    return member;
}

// Wrapping is switched on for every label because the instructions on the match tab are longer
// than the tab is wide.
QLabel *label(QWidget *parent, QLabel *&member, const char *name, const QString &text)
{
    control(parent, member, name)->setText(text);
    member->setWordWrap(true);
    return member;
}

// Returns the button so that the call can sit inside addWidget.
QPushButton *button(QWidget *parent, QPushButton *&member, const char *name, const QString &caption)
{
    control(parent, member, name)->setText(caption);
    return member;
}

} // namespace

// Returns a reference, so what one handler changes in the state is there for the next one.
importers::TextImportState &frmImportText::wizard()
{
    return keptState<importers::TextImportState>();
}

frmImportText::frmImportText()
{
    setObjectName(QStringLiteral("frmImportText"));
    setWindowTitle(QStringLiteral("Text File Import (use at own risk)"));
    buildMenus();
    auto *outer = new QVBoxLayout(body());
    control(body(), SSTab1, "SSTab1");
    // The order of these calls fixes the tab numbers used elsewhere: 2 is the match tab that opens
    // after reading, and 3 is the import tab that refreshes its summary.
    SSTab1->addTab(startTab(), QStringLiteral("1. Getting Started"));
    SSTab1->addTab(fileTab(), QStringLiteral("2. Select Text File"));
    SSTab1->addTab(matchTab(), QStringLiteral("3. Match Data"));
    SSTab1->addTab(importTab(), QStringLiteral("4. Import"));
    SSTab1->setCurrentIndex(0);
    outer->addWidget(SSTab1);
    resize(760, 560);

    // The connections come after the tabs, since the functions that build the tabs also create the
    // buttons and lists connected here.
    connect(cmdSelectFile, &QPushButton::clicked, this, [this] { cmdSelectFile_Click(); });
    connect(cmdRead, &QPushButton::clicked, this, [this] { cmdRead_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    connect(cmdSet, &QPushButton::clicked, this, [this] { cmdSet_Click(); });
    // Connected last of all to the tab widget: adding the first tab already changes the current
    // index, and SSTab1_Click shouldn't run while the window is being built.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
    connect(cmdFinalImport, &QPushButton::clicked, this, [this] { cmdFinalImport_Click(); });
}

QWidget *frmImportText::startTab()
{
    // Made without a parent; addTab takes ownership of the page, as it does for the other three.
    auto *tab = new QWidget;
    auto *l = new QVBoxLayout(tab);
    l->addWidget(label(tab, Label4, "Label4", QStringLiteral("Read this help section first")));
    control(tab, txtStart, "txtStart");
    txtStart->setReadOnly(true);
    l->addWidget(txtStart, 1);
    return tab;
}

QWidget *frmImportText::fileTab()
{
    auto *tab = new QWidget;
    auto *l = new QVBoxLayout(tab);
    l->addWidget(button(tab, cmdSelectFile, "cmdSelectFile", QStringLiteral("Click to select a text file to import")));
    control(tab, Text1, "Text1");
    Text1->setText(QStringLiteral("Click the button above to select the TEXT file to import from."));
    Text1->setReadOnly(true);
    l->addWidget(Text1);
    // Its click handler is the reading, which the file button runs.
    l->addWidget(button(tab, cmdRead, "cmdRead", QStringLiteral("Step 1. Open the text file")));
    // Hidden but still connected, so the reading stays in one handler, which cmdSelectFile_Click
    // calls directly.
    cmdRead->hide();
    l->addStretch();
    return tab;
}

QWidget *frmImportText::matchTab()
{
    auto *tab = new QWidget;
    auto *l = new QVBoxLayout(tab);
    l->addWidget(label(tab, Label5, "Label5",
                       QStringLiteral("Step  1.  Double-click a category below to see some of the sample data within "
                                      "that category or field.")));
    auto *lists = new QHBoxLayout;
    lists->addWidget(control(tab, List1, "List1"), 1);
    auto *samples = new QVBoxLayout;
    samples->addWidget(label(tab, Label1, "Label1", QStringLiteral("Sample data for (not selected)")));
    samples->addWidget(control(tab, List2, "List2"), 1);
    lists->addLayout(samples, 1);
    l->addLayout(lists, 2);
    l->addWidget(label(tab, Label2, "Label2",
                       QStringLiteral("Step 2. Click the box below to select where the data should be imported into "
                                      "your current database.  PRESS SET button to lock in that setting")));
    auto *set = new QHBoxLayout;
    control(tab, Combo1, "Combo1");
    // Not editable, so the text passed on by cmdSet_Click is either an entry added in Form_Load or
    // empty when none is selected.
    Combo1->setEditable(false);
    set->addWidget(Combo1, 1);
    set->addWidget(button(tab, cmdSet, "cmdSet", QStringLiteral("Set")));
    l->addLayout(set);
    l->addWidget(label(tab, Label6, "Label6",
                       QStringLiteral("This TEXT data will be imported into this current database category")));
    l->addWidget(control(tab, List3, "List3"), 1);
    return tab;
}

QWidget *frmImportText::importTab()
{
    auto *tab = new QWidget;
    auto *l = new QVBoxLayout(tab);
    l->addWidget(label(tab, Label3, "Label3", QStringLiteral("Current Data to import")));
    // For display: the import works from the wizard state and doesn't read this box.
    control(tab, txtFinal, "txtFinal");
    l->addWidget(txtFinal, 1);
    l->addWidget(button(tab, cmdFinalImport, "cmdFinalImport", QStringLiteral("Start Final Import")));
    return tab;
}

void frmImportText::buildMenus()
{
    const auto item = [this](QMenu *menu, QAction *&member, const char *name, const char *caption, auto handler) {
        member = menu->addAction(QString::fromLatin1(caption));
        member->setObjectName(QString::fromLatin1(name));
        connect(member, &QAction::triggered, this, handler);
    };
    // Returns the menu so that it can be passed straight to item, which adds the action to it.
    const auto menu = [this](const char *name, const char *caption) {
        QMenu *m = menuBar()->addMenu(QString::fromLatin1(caption));
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    item(menu("mnuExit", "E&xit"), mnuExit1, "mnuExit1", "Exit", [this] { mnuExit1_Click(); });
    item(menu("mnuVideos", "Video Tutorials"), mnuvideoonline, "mnuvideoonline",
         "online video tutorial about text importing", [this] { mnuvideoonline_Click(); });
    item(menu("mnuImport", "Help"), mnuImportNoText, "mnuImportNoText", "I have a program that can't export to text",
         [this] { mnuImportNoText_Click(); });
}

// The whole text is gathered before the box is touched, so a failed read leaves the box as it was.
// The error itself goes to Form_Load, which knows how to treat a missing file.
void frmImportText::loadHelpText()
{
    const QString help = QDir(services().programFolder).filePath(QStringLiteral("txtimp.txt"));
    QString text;
    for (const QString &line : textfile::readLines(help))
        text += line + QLatin1Char('\n');
    txtStart->setPlainText(text);
}

void frmImportText::Form_Load()
{
    Step at;
    try {
        at = 0;
        List1->clear();
        at = 100;
        txtStart->clear();
        // The inner try keeps a missing help file from stopping the load: the user is told and the
        // category box is still filled. Any other error is thrown on to the outer handler.
        try {
            loadHelpText();
        } catch (const Error &e) {
            if (e.number() != err::FileNotFound)
                throw;
            say(QStringLiteral("missing a file called txtimp.txt located in ")
                + QDir::toNativeSeparators(services().programFolder)
                + QStringLiteral(" Please try re-installing the latest CORVANE program update from ") + maker::webSite()
                + QStringLiteral(" to enable the help text to show in the first box on the screen after this."));
        }
        at = 200;
        Combo1->clear();
        Combo1->addItem(QStringLiteral("DO NOT IMPORT"));
        const AppState &s = state();
        // Category names count from 1, and the fixed entry takes position 0, so name i lands at
        // position i. With a fieldcount of 3 the box holds four entries.
        for (int i = 1; i <= s.fieldcount; ++i)
            Combo1->addItem(s.fieldname[size_t(i)]);
        // Adding entries to an empty box selects the first one; this undoes that, so no category
        // looks chosen before the user picks one.
        Combo1->setCurrentIndex(-1);
        at = 300;
        List1->clear();
        List2->clear();
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("error on TEXT IMPORT LOAD SECTION  ERROR=") + e.description());
    }
}

void frmImportText::Form_QueryUnload(int &cancel, int unloadMode)
{
    (void)unloadMode;
    // The import still uses this window, so closing has to wait until the flag is cleared.
    if (!m_importing)
        return;
    say(QStringLiteral("Please wait: the import is still running."));
    cancel = 1;
}

void frmImportText::Form_Unload(int &cancel)
{
    (void)cancel;
    showMainWindow();
}

void frmImportText::cmdSelectFile_Click()
{
    const FileDialogResult chosen = services().dialogs->openFile(FileDialogRequest{});
    // A cancelled dialog is passed on as an empty name, so chooseTextFile handles both cases.
    const QString name = chosen.cancelled ? QString() : chosen.fileName;
    // Anything but Read leaves the lists and the current tab as they are.
    if (importers::chooseTextFile(wizard(), name) != importers::FileChoice::Read)
        return;
    // The lines shown here belong to the fields of the file read before.
    List3->clear();
    cmdRead_Click();
    SSTab1->setCurrentIndex(2);
}

void frmImportText::cmdRead_Click()
{
    // No value means there are no fields to show, and List1 then keeps its entries.
    if (const std::optional<QStringList> fields = importers::readTextFile(wizard())) {
        List1->clear();
        List1->addItems(*fields);
    }
}

void frmImportText::List1_DblClick()
{
    try {
        // Fetched before List2 is cleared, so an error leaves the earlier samples in place.
        const QStringList samples = importers::textSamples(wizard(), List1->currentRow());
        List2->clear();
        List2->addItems(samples);
    } catch (...) {
        say(QStringLiteral("error displaying sample data in list box #2 ") + currentError().description());
    }
}

void frmImportText::cmdSet_Click()
{
    const int entry = List1->currentRow();
    // With nothing selected currentRow() is -1 and there is no item to ask for its text;
    // setTextMatch then gets -1 and an empty text.
    const QString entryText = entry >= 0 ? List1->item(entry)->text() : QString();
    // A line is added only if setTextMatch returns one.
    if (const std::optional<QString> line = importers::setTextMatch(wizard(), entry, entryText, Combo1->currentText()))
        List3->addItem(*line);
}

void frmImportText::SSTab1_Click()
{
    // Rebuilt each time the import tab is entered, so it takes in matches set since the last
    // visit.
    if (SSTab1->currentIndex() == 3)
        txtFinal->setPlainText(importers::textMatchSummary(wizard()));
}

void frmImportText::cmdFinalImport_Click()
{
    if (LongRun::refuse())
        return;
    // The run shows the hourglass itself, but not while it asks for the batch
    // ID; its step is the window's caption, which keeps the last count.
    LongRun run(this, LongRun::Pointer::AsIs);
    run.progress().setDisplay([this](const Progress &p) {
        if (!p.step().isEmpty())
            setWindowTitle(p.step());
    });
    m_importing = true;
    // Runs also when importTextFile throws, so the window can be closed again after a failed
    // import.
    const auto done = qScopeGuard([this] { m_importing = false; });
    importers::importTextFile(wizard(), mainWindow().frmData(), run.progress());
}

void frmImportText::mnuExit1_Click()
{
    Forms::unload(this);
}

void frmImportText::mnuvideoonline_Click()
{
    try {
        // Lives inside the try block, so it is gone before the catch block reports an error.
        Hourglass wait;
        openThroughDesktop(maker::webSite() + QStringLiteral("/flash.htm"));
    } catch (...) {
        reportError(QStringLiteral("frmmusic.Menuvideoonline.click"), currentError(), 0, QStringLiteral("-"));
    }
}

void frmImportText::mnuImportNoText_Click()
{
    services().dialogs->msgBox(
        QStringLiteral("Most programs can save or export their lists as text: look for Export, Save As or Print to "
                       "file and choose tab delimited, comma separated (CSV) or text. If yours cannot, print its "
                       "list to a file, or copy the rows into a spreadsheet and save them as tab delimited text; "
                       "then import that file here."),
        Buttons::OK, Icon::Information);
}

} // namespace corvane
