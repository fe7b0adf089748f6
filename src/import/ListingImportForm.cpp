// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ListingImportForm.h"

#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/MakerInfo.h"
#include "app/shared/NotAvailable.h"
#include "app/shared/OpenCatalog.h"
#include "platform/core/Numbers.h"
#include "platform/core/Progress.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/LongRun.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvane {

namespace {

// Builds a listing import window from its ListingWindowKind and carries entries from the listing's
// list to the chosen one. Entries copied to List2 are what an import run reads back through the
// ImportWindow methods. Long commands go through runInWindow(), which publishes the run's Progress
// in m_progress; while that is set, Exit, the close box and stopAndLeave() only cancel the run and
// leave a flag. runInWindow() acts on the flag once the work has returned, so the window is not
// unloaded by these paths while its own command is still on the stack.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &tooltip = {})
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tooltip);
    return b;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

} // namespace

// m_kind is a reference, so the record that listingWindow() returns must outlive the window.
// lblfilename, cmdClear and chkDup stay null where the kind lacks them; code that uses them has to
// test first.
ListingImportForm::ListingImportForm(const QString &window) : m_kind(listingWindow(window))
{
    setObjectName(m_kind.window);
    setWindowTitle(m_kind.caption);
    QWidget *b = body();
    auto *layout = new QVBoxLayout(b);

    if (m_kind.hasFileLabel) {
        lblfilename = label(b, "lblfilename", listingtext::kFileLabel);
        layout->addWidget(lblfilename);
    }

    auto *middle = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    Command2 = button(b, "Command2", m_kind.readerCaption, m_kind.readerTooltip);
    cmdimportfields = button(b, "cmdimportfields", m_kind.setupCaption, m_kind.setupTooltip);
    left->addWidget(Command2);
    left->addWidget(cmdimportfields);
    left->addStretch();
    middle->addLayout(left);

    fr1 = new QGroupBox(b);
    fr1->setObjectName(QStringLiteral("fr1"));
    auto *lists = new QHBoxLayout(fr1);
    auto *col1 = new QVBoxLayout;
    col1->addWidget(label(fr1, "Label3", listingtext::kTitleListings));
    List1 = new QListWidget(fr1);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1->setToolTip(m_kind.list1Tooltip);
    col1->addWidget(List1);
    lists->addLayout(col1);
    auto *col2 = new QVBoxLayout;
    col2->addStretch();
    col2->addWidget(label(fr1, "Label5", m_kind.addLabel));
    Command1 = button(fr1, "Command1", listingtext::kAdd);
    col2->addWidget(Command1);
    if (m_kind.hasClear) {
        cmdClear = button(fr1, "cmdClear", listingtext::kClear);
        col2->addWidget(cmdClear);
    }
    col2->addStretch();
    lists->addLayout(col2);
    auto *col3 = new QVBoxLayout;
    col3->addWidget(label(fr1, "Label4", m_kind.list2Label));
    List2 = new QListWidget(fr1);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setSelectionMode(QAbstractItemView::SingleSelection);
    col3->addWidget(List2);
    lists->addLayout(col3);
    middle->addWidget(fr1, 1);
    layout->addLayout(middle, 1);

    lblHelp = label(b, "lblHelp", m_kind.helpText);
    lblHelp->setWordWrap(true);
    // A label does not paint its own background by default; without this the yellow set below
    // would not show.
    lblHelp->setAutoFillBackground(true);
    QPalette yellow = lblHelp->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    lblHelp->setPalette(yellow);
    layout->addWidget(lblHelp);

    fr2 = new QGroupBox(b);
    fr2->setObjectName(QStringLiteral("fr2"));
    auto *options = new QVBoxLayout(fr2);
    if (m_kind.hasDuplicateCheck) {
        chkDup = checkBox(fr2, "chkDup", listingtext::kDuplicateCaption);
        options->addWidget(chkDup);
    }
    chkAsk = checkBox(fr2, "chkAsk", m_kind.askCaption);
    options->addWidget(chkAsk);
    cmdImport = button(fr2, "cmdImport", listingtext::kStartCaption);
    options->addWidget(cmdImport, 0, Qt::AlignLeft);
    layout->addWidget(fr2);

    Data1 = new dao::DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    Data2 = new dao::DataControl(this);
    Data2->setObjectName(QStringLiteral("Data2"));

    // The empty names passed to addMenu() and addItem() are replaced at once by the kind's own
    // object names.
    mnuFile = addMenu("", QStringLiteral("&File"));
    mnuFile->setObjectName(m_kind.fileMenu);
    mnuExit = addItem(mnuFile, "", m_kind.exitCaption);
    mnuExit->setObjectName(m_kind.exitItem);
    resize(760, 560);

    // The lambdas call the handlers at click time, so a member's override of Command2_Click() or
    // cmdImport_Click() is reached although the connection is made in the base constructor.
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(cmdimportfields, &QPushButton::clicked, this, [this] { cmdimportfields_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    if (cmdClear)
        connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdImport, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
    connect(mnuExit, &QAction::triggered, this, [this] { mnuExit_Click(); });
}

ListingImportForm::~ListingImportForm() = default;

// Inserts at the Start button's own position, which pushes the button down. With chkDup and chkAsk
// present the button is at 2: a first option takes 2, a second takes 3, so options keep the order
// of the calls and Start stays below them.
void ListingImportForm::addOption(QWidget *option)
{
    option->setParent(fr2);
    auto *options = static_cast<QVBoxLayout *>(fr2->layout());
    options->insertWidget(options->indexOf(cmdImport), option);
}

QMenu *ListingImportForm::addMenu(const char *name, const QString &caption)
{
    QMenu *m = menuBar()->addMenu(caption);
    m->setObjectName(QLatin1String(name));
    return m;
}

QAction *ListingImportForm::addItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    return a;
}

void ListingImportForm::Form_Load()
{
    bindCatalogueAtLoad(0);
}

void ListingImportForm::bindCatalogueAtLoad(int line)
{
    // A failure is reported here and goes no further, so the load itself carries on without the
    // catalogue.
    try {
        bindToCatalog(*Data1);
        Data1->setRecordSource(QStringLiteral("music"));
        Data1->refresh();
        cmdImport->hide();
    } catch (...) {
        const Error e = currentError();
        say(m_kind.loadError + e.description() + QStringLiteral(" line#=") + blankLed(line));
    }
}

void ListingImportForm::Command2_Click()
{
    notAvailable(Command2->text());
}

void ListingImportForm::cmdImport_Click()
{
    notAvailable(cmdImport->text());
}

// After every entry that does not sort after it, found by halving: a
// listing's thousands of entries do not come in alphabetical order.
void ListingImportForm::addSorted(QListWidget *list, const QString &text)
{
    // The list must already be sorted by the same comparison. Adding "b" to "A", "b", "C": mid 1
    // compares equal, so low becomes 2; mid 2 is greater, so high becomes 2; the new entry goes in
    // at 2, after its equal.
    int low = 0;
    int high = list->count();
    while (low < high) {
        const int mid = low + (high - low) / 2;
        if (list->item(mid)->text().compare(text, Qt::CaseInsensitive) > 0)
            high = mid;
        else
            low = mid + 1;
    }
    list->insertItem(low, text);
}

void ListingImportForm::Command1_Click()
{
    // Walks the rows from the top, whatever order they were selected in. List1 keeps its entries
    // and selection, so a second press adds the same entries again.
    const int n = List1->count();
    for (int i = 0; i < n; ++i)
        if (List1->item(i)->isSelected())
            addSorted(List2, List1->item(i)->text());
}

// The double-click has just selected the entry under the pointer: every
// entry selected now is copied, as ">>" copies them.
void ListingImportForm::List1_DblClick()
{
    Command1_Click();
}

void ListingImportForm::cmdClear_Click()
{
    List2->clear();
}

void ListingImportForm::cmdimportfields_Click()
{
    showMapping();
    if (m_kind.setupHides)
        Forms::hide(this);
}

// Hides the window whatever setupHides says, unlike the setup button.
void ListingImportForm::showMappingWindow()
{
    showMapping();
    Forms::hide(this);
}

void ListingImportForm::mnuExit_Click()
{
    // Unloading now would pull the window from under the running command; runInWindow() calls
    // leaveByExit() when the work returns.
    if (m_progress) {
        // A run is going on: it stops at its next row, then the window goes.
        m_exitAfterRun = true;
        m_progress->cancel();
        return;
    }
    leaveByExit();
}

// Leaves without the grid refresh that Exit may do, both at once and after a run.
void ListingImportForm::stopAndLeave()
{
    if (m_progress) {
        m_closeAfterRun = true;
        m_progress->cancel();
        return;
    }
    Forms::unload(this);
}

void ListingImportForm::leaveByExit()
{
    if (m_kind.exitRefreshesGrid) {
        // The main window may not be loaded; the refresh is then skipped. It comes before the
        // unload, whose Form_Unload() brings the main window back.
        if (MainWindowLink *main = loadedMainWindow())
            main->DBGrid1().refresh();
    }
    Forms::unload(this);
}

void ListingImportForm::mnuWhereFrom_Click()
{
    Step at;
    Hourglass busy;
    try {
        openThroughDesktop(maker::webSite() + m_kind.webPath);
    } catch (...) {
        // Ends the hourglass before the error is reported rather than when the method returns.
        busy.release();
        const Error e = currentError();
        reportError(m_kind.window.toLower() + QStringLiteral(".mnuwherefrom_click"), e, at,
                    listingtext::kWebError);
    }
}

void ListingImportForm::Form_QueryUnload(int &cancel, int unloadMode)
{
    (void)unloadMode;
    if (!m_progress)
        return;
    // Closing while a run goes on: the run stops at its next row and the
    // window closes when it has.
    if (!m_exitAfterRun)
        m_closeAfterRun = true;
    // The unload is refused for now. If Exit was chosen earlier, its flag alone stays set, so the
    // grid refresh is not lost.
    m_progress->cancel();
    cancel = 1;
}

void ListingImportForm::Form_Unload(int &cancel)
{
    (void)cancel;
    Data1->close();
    Data2->close();
    showMainWindow();
}

ImportRun::Outcome ListingImportForm::runImport(ImportRunConfig config, ImportSource &source)
{
    // Stays Cancelled when runInWindow() refuses to start and the work is never called. Being a
    // local, it can still be returned after the window has been unloaded.
    ImportRun::Outcome outcome = ImportRun::Outcome::Cancelled;
    runInWindow(false, QStringLiteral("Please wait: an import is still running."), [&](Progress &progress) {
        // A window without the duplicate box runs with that choice off.
        const ImportChoices choices{chkDup && chkDup->isChecked(), chkAsk->isChecked()};
        ImportRun importRun(std::move(config), *this, source, choices, progress);
        outcome = importRun.run();
    });
    return outcome;
}

bool ListingImportForm::runInWindow(bool hourglass, const QString &refusal, const std::function<void(Progress &)> &work)
{
    if (LongRun::refuse(refusal))
        return false;
    // The window takes input during the work, so it may be gone afterwards; no member may be
    // touched before this guard has been tested.
    FormGuard alive(this);
    {
        // The window keeps its input: Exit and the close box must reach it.
        LongRun run(nullptr, hourglass ? LongRun::Pointer::Hourglass : LongRun::Pointer::AsIs);
        m_progress = &run.progress();
        // Clears m_progress on every way out of the block, an exception included. Declared after
        // run, it is destroyed first, so m_progress does not outlive the Progress it points to.
        // The QPointer covers a window destroyed meanwhile.
        struct Forget {
            QPointer<ListingImportForm> form;
            ~Forget()
            {
                if (form)
                    form->m_progress = nullptr;
            }
        } forget{this};
        cmdImport->setEnabled(false);
        Command2->setEnabled(false);
        work(run.progress());
    }
    if (!alive)
        return false;
    cmdImport->setEnabled(true);
    Command2->setEnabled(true);
    // Exit is tested first, so it wins when the close box was used before it and both flags are
    // set. m_progress is already null here, so Form_QueryUnload() lets the unload through.
    if (m_exitAfterRun) {
        m_exitAfterRun = false;
        leaveByExit();
        return false;
    }
    if (m_closeAfterRun) {
        m_closeAfterRun = false;
        // Unloads with the close box's mode; false tells the caller that the window is leaving.
        Forms::unload(this, vbFormControlMenu);
        return false;
    }
    return true;
}

int ListingImportForm::entryCount() const
{
    return List2->count();
}

QString ListingImportForm::entry(int index) const
{
    const QListWidgetItem *item = List2->item(index);
    // An index outside the list has no item and gives an empty string.
    return item ? item->text() : QString();
}

int ListingImportForm::selectedEntry() const
{
    return List2->currentRow();
}

void ListingImportForm::selectEntry(int index)
{
    // Selection and current row are separate in a list widget, so both are cleared;
    // selectedEntry() then returns -1.
    if (index < 0) {
        List2->clearSelection();
        List2->setCurrentRow(-1);
        return;
    }
    List2->setCurrentRow(index);
}

void ListingImportForm::setHelp(const QString &text)
{
    lblHelp->setText(text);
}

dao::DataControl &ListingImportForm::catalogue()
{
    return *Data1;
}

} // namespace corvane
