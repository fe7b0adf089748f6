// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/frmRep.h"

#include "app/shared/AppState.h"
#include "app/shared/MainWindowLink.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "reports/frmcrep.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>

namespace corvane {

namespace {

} // namespace

// Lists the saved report layouts and lets the user open one, start a new one or delete one. The
// choice travels to the designer in the shared reportname: openDesigner() takes no argument, so
// callers set or clear that text first. List1 and m_entries are filled and cleared together,
// because a row number in the one is used as an index into the other.
ReportNamesKept &reportNames()
{
    return keptState<ReportNamesKept>();
}

frmRep::frmRep()
{
    setObjectName(QStringLiteral("frmRep"));
    setWindowTitle(QStringLiteral("Custom Reports Screen"));
    build();
}

void frmRep::build()
{
    QWidget *b = body();
    auto *grid = new QGridLayout(b);
    lbl1 = named(new QLabel(QStringLiteral("Saved Reports Listing (dbl-click to choose a report layout to use) or "
                                           "click NEW report below"),
                            b),
                 "lbl1");
    List1 = named(new QListWidget(b), "List1");
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setMinimumSize(525, 250);
    cmdDelete = named(new QPushButton(QStringLiteral("&Delete a report from above list"), b), "cmdDelete");
    cmdCreate = named(new QPushButton(QStringLiteral("Create &New Report or Printout"), b), "cmdCreate");
    grid->addWidget(lbl1, 0, 0, 1, 3);
    grid->addWidget(List1, 1, 0, 1, 3);
    grid->addWidget(cmdDelete, 2, 0);
    grid->addWidget(cmdCreate, 2, 2);
    setTabOrder(List1, cmdDelete);
    setTabOrder(cmdDelete, cmdCreate);

    mnuFile = named(menuBar()->addMenu(QStringLiteral("&File")), "mnuFile");
    mnuFileExit = named(mnuFile->addAction(QStringLiteral("E&xit back one level")), "mnuFileExit");
    mnuSpecial = named(menuBar()->addMenu(QStringLiteral("Special Reports")), "mnuSpecial");
    mnuSpecialAlbumsCount = named(mnuSpecial->addAction(QStringLiteral("Count the number of albums in this database")),
                                  "mnuSpecialAlbumsCount");

    // The signal's item is dropped; the slot goes by List1's current row instead.
    connect(List1, &QListWidget::itemDoubleClicked, this, &frmRep::List1_DblClick);
    connect(cmdCreate, &QPushButton::clicked, this, &frmRep::cmdCreate_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmRep::cmdDelete_Click);
    connect(mnuFileExit, &QAction::triggered, this, &frmRep::mnufileexit_Click);
    connect(mnuSpecialAlbumsCount, &QAction::triggered, this, &frmRep::mnuSpecialAlbumsCount_Click);
}

void frmRep::Form_Load()
{
    // The pointer is null when no main window is loaded, and then there is nothing to hide.
    if (MainWindowLink *main = loadedMainWindow())
        main->hideWindow();
    reportNames().reportname.clear();
    listreports();
}

void frmRep::Form_Activate()
{
    // listreports() only appends, so both lists are emptied first. Otherwise the entries from
    // Form_Load, or from the last activation, would appear twice.
    List1->clear();
    m_entries.clear();
    listreports();
}

void frmRep::Form_Unload(int &cancel)
{
    (void)cancel;
    showMainWindow();
}

void frmRep::listreports()
{
    const AppState &s = state();
    const reports::ReportListing listing = reports::listReports(services().programFolder, s.dbbase);
    for (const reports::ReportListEntry &e : listing.entries) {
        m_entries << e;
        List1->addItem(e.itemText());
    }
    // Told after the loop, so the layouts found before a failure are still listed.
    if (!listing.failure.isEmpty())
        say(listing.failure);
}

void frmRep::List1_DblClick()
{
    const int row = List1->currentRow();
    // currentRow() is -1 when no row is current.
    if (row < 0 || row >= m_entries.size())
        return;
    // The whole item text is handed over here, whereas deletion goes by the entry's layoutName.
    reportNames().reportname = m_entries[row].itemText();
    openDesigner();
}

void frmRep::cmdCreate_Click()
{
    // An empty name is what tells the designer to start a new report; a name left from an earlier
    // choice would open that layout.
    reportNames().reportname.clear();
    openDesigner();
}

void frmRep::openDesigner()
{
    Step at;
    try {
        // The step number reaches the user as "line=" in the message below.
        at = 50;
        // Always a freshly loaded designer: one left loaded and hidden would
        // keep another layout's boxes and name.
        frmcrep::unloadLeftOver();
        // The designer's load closes this window while it is visible.
        if (!Forms::show<frmcrep>())
            return; // the designer closed itself, and this window is back
        // This window stays loaded and hidden while the designer is up: a
        // hide after the designer closed it loads it again, unseen.
        Forms::hide(Forms::get<frmRep>());
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("error in program   list1.dblclick  ") + e.description() + QStringLiteral(" code=")
            + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(at.erl()));
    }
}

void frmRep::cmdDelete_Click()
{
    const int row = List1->currentRow();
    // In Qt a row can be current without being selected, so both are checked before anything is
    // deleted.
    if (row < 0 || row >= m_entries.size() || !List1->item(row)->isSelected()) {
        say(QStringLiteral("error in selection "));
        return;
    }
    // A copy, not a reference: Form_Activate empties m_entries, and it can run when the input box
    // gives the focus back.
    const reports::ReportListEntry entry = m_entries[row];
    const QString answer = services().dialogs->inputBox(
        QStringLiteral("If you are sure you want to delete this report then type the word   yes  and press OK or hit "
                       "<ENTER>"));
    // Letter case is ignored but blanks are not: "YES" deletes, "yes " does not. A cancelled box
    // that gives an empty text counts as a no.
    if (answer.toLower() != QLatin1String("yes")) {
        say(QStringLiteral("NOT deleted"));
        return;
    }
    try {
        reports::deleteReport(services().programFolder, entry.layoutName);
        // Reached only when the deletion did not throw; after a failure the list stays as it was.
        List1->clear();
        m_entries.clear();
        listreports();
        doEvents();
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("program error   in frmREP.click   ") + e.description());
    }
}

void frmRep::mnufileexit_Click()
{
    showMainWindow();
    Forms::unload(this);
}

void frmRep::mnuSpecialAlbumsCount_Click()
{
    say(QStringLiteral("Click Create New Report below and then on the menu (top of the next window see SPECIAL "
                       "REPORTS)"));
}

} // namespace corvane
