// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's life cycle: the load (opening the catalogue, applying the
// permission, lock and size files), the activation, resizing, the close
// refusal, the unload and File > Exit.
#include "app/frmMusic.h"

#include "app/AccessCatalogue.h"
#include "app/SettingsMigration.h"
#include "app/getfields.h"
#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/MakerInfo.h"
#include "app/shared/OpenCatalog.h"
#include "app/shared/PermissionFlags.h"
#include "app/shared/PlaylistLogin.h"
#include "editing/frmAddField.h"
#include "platform/core/DateText.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "search/MusicSearch.h"
#include "search/SearchKept.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace corvane {

namespace {

// Unloads a window of another part of the program when it is loaded,
// without needing its class.
void unloadIfLoaded(const char *name)
{
    // Forms are matched by object name, so the text must equal the name the form gives itself. A
    // form that is not loaded is simply not found.
    for (Form *f : Forms::loaded())
        if (f->objectName() == QLatin1String(name))
            Forms::unload(f);
}

} // namespace

// The load is a loop over numbered stretches: next names the case to run, -1 ends it, and at
// records the finer step reached. The catch block reads the step and the error and either picks
// the case to resume at or gives up. For example, a missing grid lock file at step 60 sets next to
// 90 and the load goes on. Message boxes and doEvents can let the window be unloaded, so alive is
// tested after them before members are used again.
void frmMusic::Form_Load()
{
    FormGuard alive(this);
    AppState &s = state();
    frmMusicKept &k = kept();
    Step at;
    int next = 0;
    while (next >= 0) {
        try {
            switch (next) {
            case 0:
                at = 0;
                doEvents();
                if (!alive)
                    return;
                show();
                at = 1;
                // Cleared before the file is read, so a catalogue without a _p.txt file starts
                // with no flags and not with those of the catalogue opened before it.
                s.perms.clear();
                restoreDesignSwitches();
                at = 2;
                search::kept().clearsearchflag = textfile::exists(programFile(QStringLiteral("clearsearch.txt"))) ? 1 : 0;
                at = 5;
                if (const auto p = mainfiles::firstItem(s.catalogFile(QStringLiteral("_p.txt")))) {
                    s.perms = *p;
                    at = 10;
                    applyPermissionFlags();
                }
                next = 50;
                break;
            case 50:
                at = 50;
                // The file itself is the mark that the message was shown; the date is only its
                // content. It is written after the message, and when writing fails the handler
                // goes on at 51, so the message comes again at the next load.
                if (!textfile::exists(programFile(QStringLiteral("firsttime.txt")))) {
                    say(QStringLiteral("If this is your first time using the software, PLEASE take a few minutes to "
                                       "read the HELP section on each page to get a feel for what it does. This is "
                                       "a one time message."));
                    if (!alive)
                        return;
                    textfile::appendLines(programFile(QStringLiteral("firsttime.txt")),
                                          {services().clock->today().toString(QStringLiteral("MM-dd-yyyy"))});
                }
                next = 51;
                break;
            case 51:
                at = 51;
                if (s.ini[32].isEmpty()) {
                    fixfiles();
                    if (!alive)
                        return;
                }
                DBGrid1->setCaption(s.dbfile + QStringLiteral(":  Click on a column name to sort it."));
                next = 60;
                break;
            case 60: {
                at = 60;
                QAction *gridLockItem = menuItem(QStringLiteral("mnuSetupLock"));
                gridLockItem->setText(QStringLiteral("LOCK Grid so no edits/deletes can be made"));
                // The -R- flag is tested first, and the lock file is not even read when it is set.
                // This branch turns off deleting only; updating stays as applyPermissionFlags left
                // it, while the Locked branch turns off both.
                if (s.perms.contains(QStringLiteral("-R-"))) {
                    gridLockItem->setText(QStringLiteral("Grid is locked as Read-Only permissions are in effect"));
                    DBGrid1->setAllowDelete(false);
                } else if (const auto item = mainfiles::firstItem(mainfiles::gridLockFile())) {
                    k.scratchtext = *item;
                    // Only this exact word locks the grid. Other content leaves the grid's
                    // switches and the menu text as they are.
                    if (k.scratchtext == QStringLiteral("Locked")) {
                        // Read again in applyPermissionsAfterLayout, so a grid layout loaded later
                        // does not undo the lock.
                        k.gridlocktext = QStringLiteral("LOCKED");
                        DBGrid1->setAllowDelete(false);
                        DBGrid1->setAllowUpdate(false);
                        gridLockItem->setText(QStringLiteral("UNLOCK Grid so you can EDIT/Delete data"));
                    }
                }
                next = 90;
                break;
            }
            case 90:
                at = 90;
                if (!readCategories())
                    return; // the window was unloaded or replaced on the way
                at = 93;
                if (const auto word = mainfiles::firstItem(mainfiles::controlLockFile())) {
                    // From here on Form_QueryUnload refuses to unload the window, and
                    // Link::controlsLocked answers true.
                    k.lockword = *word;
                    hideLockedSet();
                }
                at = 95;
                setWindowTitle(QStringLiteral("CVX Main Search Screen - Vornel Software v") + s.version);
                // The select without a filter: step 101 gives it to frmData, so the window opens
                // on all the rows of MUSIC.
                s.sql[0] = s.selectlist + QStringLiteral(" FROM MUSIC");
                at = 97;
                // Step 60 may have left the word of the grid lock file here. Without the clearing,
                // step 98 would take that word for a width whenever there is no _id.txt.
                k.scratchtext.clear();
                if (const auto width = mainfiles::firstItem(s.catalogFile(QStringLiteral("_id.txt"))))
                    k.scratchtext = *width;
                next = 98;
                break;
            case 98:
                at = 98;
                if (!k.scratchtext.isEmpty()) {
                    // A width past the 16-bit numbers is none the padding can
                    // take: the padding stays as it was.
                    const double width = val(k.scratchtext);
                    // The range is tested on the double, because converting a value that does not
                    // fit into qint16 is undefined in C++. "12.7" becomes 12, while "40000" is
                    // passed over.
                    if (width > -32769.0 && width < 32768.0)
                        s.idpad = qint16(width);
                }
                at = 100;
                bindToCatalog(*frmData);
                at = 101;
                if (!s.sql[0].isEmpty())
                    frmData->setRecordSource(s.sql[0]);
                at = 102;
                // A missing file brings only a message; the refresh below still tries to open it,
                // and its error decides in the catch block how the load goes on.
                if (!textfile::exists(s.catalogPath())) {
                    say(QStringLiteral("can't seem to get access to the database file located at ") + s.catalogPath()
                        + QStringLiteral("  I will try again."));
                    if (!alive)
                        return;
                }
                at = 106;
                // Opens what the lines above set up, so the binding to the catalogue and the
                // record source both have to be in place before it.
                frmData->refresh();
                next = 200;
                break;
            case 200:
                at = 200;
                // Both ends at once mean that the set has no rows; one of them alone is only a
                // position before the first or after the last row.
                if (dao::Recordset *rs = frmData->recordset(); rs && rs->bof() && rs->eof()) {
                    // An empty catalogue: no search has run yet, so there is
                    // nothing to try again with "*" (the category box is
                    // not even filled); the count line says so.
                    lblNumberSongs->setText(QStringLiteral("ZERO SONGS"));
                } else {
                    numbersongs();
                }
                if (!alive)
                    return;
                setHourglass(false);
                doEvents();
                if (!alive)
                    return;
                at = 202;
                // Cleared before it is filled, because case 200 can run a second time after a
                // NoCurrentRecord error and would otherwise double the entries.
                Combo3->clear();
                Combo3->addItems({QStringLiteral("contains"), QStringLiteral("=")});
                Combo3->setCurrentIndex(0);
                at = 203;
                fillSortBoxes();
                at = 290;
                doEvents();
                if (!alive)
                    return;
                getsearchorder();
                if (!alive)
                    return;
                next = 310;
                break;
            case 310:
                at = 310;
                // The window is shown and its events are run before it is sized: Qt knows the
                // width of the frame only once the window is on the screen, and restoreWindowSize
                // needs that width to centre it.
                show();
                doEvents();
                if (!alive)
                    return;
                restoreWindowSize();
                next = 350;
                break;
            case 350:
                at = 350;
                // Reached also when step 310 failed, since the handler resumes here. From now on
                // Form_Unload may write the size file and remember the window's place.
                m_sizeApplied = true;
                if (!isMaximized())
                    Form_Resize();
                at = 400;
                importcol();
                doEvents();
                if (!alive)
                    return;
                at = 600;
                setHourglass(false);
                next = -1;
                break;
            }
        } catch (...) {
            const Error e = currentError();
            // Comes before anything else in the handler: when the window is gone, the error has
            // nothing left to act on.
            if (!alive)
                return;
            setHourglass(false);
            const int n = e.number();
            // Whatever goes wrong around the first-use message, the load goes on without it. The
            // other tests here look at the error number as well, apart from the one for step 310.
            if (at == 50) {
                next = 51;
            } else if (at.is(e, err::FileNotFound, 5) || at.is(e, err::InputPastEndOfFile, 5)) {
                // A missing or empty permission file counts as a catalogue without flags.
                next = 50;
            } else if (at.is(e, err::FileNotFound, 60)) {
                next = 90;
            } else if (at.is(e, err::PermissionDenied, 60)) {
                const Answer a = services().dialogs->msgBox(
                    QStringLiteral(" the file GRID.TXT is in use. try to open again?"), Buttons::OKCancel);
                // OK runs case 60 again from its start, which also sets the menu text anew. Cancel
                // goes on without reading the lock file.
                next = a == Answer::OK ? 60 : 90;
            } else if (at == 310) {
                // No size file, or one that cannot be used, leaves the window at the size it has.
                next = 350;
            } else if (at.is(e, err::FileNotFound, 97)) {
                next = 98;
            } else {
                // The two messages that follow only add advice. They do not choose the next step;
                // the error number does that further down.
                if (at == 100)
                    say(QStringLiteral("program error I can't find the database or load it into memory please call ")
                        + maker::supportEmail() + QLatin1Char(' ') + maker::supportPhone());
                if (at.is(e, 713, 106))
                    say(QStringLiteral("ERROR 713 in line 106  RE-INSTALL THE SOFTWARE to fix this at ")
                        + maker::webSite() + QStringLiteral("/download.htm"));
                if (!alive)
                    return;
                if (n == dao::jeterr::NoCurrentRecord) {
                    // An empty catalogue stays empty: the count line says so.
                    next = 200;
                } else if (n == dao::jeterr::CannotOpen) {
                    say(QStringLiteral("database is possibly corrupted. restart computer and try again or call for "
                                       "support"));
                    // Ends the load with the window still open. m_sizeApplied is set at step 350,
                    // so a load that ends earlier also keeps Form_Unload from overwriting the
                    // saved size.
                    return;
                } else {
                    reportError(QStringLiteral("frmmusic.form.load"), e, at, QStringLiteral("-"));
                    return;
                }
            }
        }
    }
}

// Step 90: the categories reader, then what it asks of this window. False
// when the load must end here because the window is gone or replaced.
bool frmMusic::readCategories()
{
    FormGuard alive(this);
    offerAccessConversion();
    if (!alive)
        return false;
    // The answer is carried out in a fixed order: the entries of box 2, the grid, and then where
    // the load goes from here.
    const CategoryReadResult r = getfields();
    if (!alive)
        return false;
    // Without a list the box keeps the entries it has; a list, even an empty one, replaces them.
    if (r.combo2) {
        Combo2->clear();
        Combo2->addItems(*r.combo2);
    }
    if (r.selectFirstCombo2 && Combo2->count() > 0)
        Combo2->setCurrentIndex(0);
    if (r.hideGrid)
        DBGrid1->setVisible(false);
    switch (r.next) {
    case CategoryReadResult::Next::GoOn:
        return true;
    case CategoryReadResult::Next::MissingId:
        // The category editor takes over; its load unloads this window.
        Forms::show<frmAddField>();
        // Showing the editor may already have unloaded this window, and then there is nothing left
        // to unload.
        if (alive)
            Forms::unload(this);
        return false;
    case CategoryReadResult::Next::DefaultOrder:
        // A fresh main window reads the order file just written. While the
        // controls are locked the window cannot be unloaded: it reads the
        // new file itself.
        if (kept().lockword.isEmpty() && Forms::unload(this)) {
            Forms::show<frmMusic>();
            return false;
        }
        // Also reached when the unload was refused. The method starts over and runs getfields
        // again; if the window is gone it answers false instead.
        return alive && readCategories();
    case CategoryReadResult::Next::ChooseAnother:
        // Cancel in the file dialog ends the program: there is no usable
        // catalogue to go back to.
        openAnotherCatalogue(/*endOnCancel=*/true);
        // A chosen catalogue reloads the window. When that took this window away the answer is
        // false, and the old Form_Load stops without touching it.
        return bool(alive);
    }
    return true;
}

void frmMusic::applyPermissionFlags()
{
    // At this point only the flags count: the lock files have not been read yet.
    applyRights(permissions::rightsAtLoad(state().perms));
}

// Weighs more than the step at load: besides the flags it takes the grid's present update switch,
// the grid lock and the control lock, since a loaded layout can come after all of them.
void frmMusic::applyPermissionsAfterLayout()
{
    const frmMusicKept &k = kept();
    applyRights(permissions::rightsAfterLayout(state().perms, DBGrid1->allowUpdate(),
                                               k.gridlocktext == QStringLiteral("LOCKED"), !k.lockword.isEmpty()));
}

void frmMusic::applyRights(const permissions::WindowRights &rights)
{
    // An empty optional means that the flags say nothing about this switch, so it keeps its value.
    if (rights.allowUpdate)
        DBGrid1->setAllowUpdate(*rights.allowUpdate);
    if (rights.allowDelete)
        DBGrid1->setAllowDelete(*rights.allowDelete);
    if (rights.marqueeStyle)
        DBGrid1->setMarqueeStyle(*rights.marqueeStyle);
    // Each name is tried as a button, then as a menu, then as a single item, and the first match
    // is used. A name that matches none of them is passed over.
    for (auto it = rights.shown.cbegin(); it != rights.shown.cend(); ++it) {
        if (auto *button = findChild<QPushButton *>(it.key()))
            button->setVisible(it.value());
        else if (auto *menu = findChild<QMenu *>(it.key()))
            menu->menuAction()->setVisible(it.value());
        else if (auto *item = findChild<QAction *>(it.key()))
            item->setVisible(it.value());
    }
}

// What the permission flags and the control lock take away comes back at
// every load, so a catalogue opened after a restricted one starts afresh.
void frmMusic::restoreDesignSwitches()
{
    DBGrid1->setAllowUpdate(true);
    DBGrid1->setAllowDelete(true);
    for (QPushButton *b : {cmdDelete, cmdRep, Command1, cmdExit2})
        b->setVisible(true);
    // A menu is shown or hidden in the bar through its action; setVisible on the QMenu itself
    // would pop it up as a window of its own.
    for (QMenu *m : {mnuImport, mnuReports, mnuChanging, Maintenance, mnuGrid, mnuPlaylist, mnuHelp})
        m->menuAction()->setVisible(true);
    mnuRC->menuAction()->setVisible(true);
    // Undoes the disabling in hideLockedSet, which is what keeps the pop-up menu away while the
    // controls are locked.
    mnuRC->setEnabled(true);
    // The result of menuItem is used without a test, so each name must be one of the menu table;
    // an item renamed there has to be renamed here too.
    for (const char *item : {"mnuNewDatabase", "mnuBackupRestoremenu", "mnuBackupCopy", "mnuImportRPM",
                             "mnuImportPromo", "mnuImportConnectDB", "mnuAddField", "mnuEditDuplicatethisitem",
                             "mnuFileDeleteDemoData", "mnuFileOpenDBinFolder", "mnuOpen", "cmdPrintGrid",
                             "mnuFileImport", "mnuFileExit", "mnuAddManual", "mnuAddManGet", "mnuImportText",
                             "mnuAddMP3", "mnuImportMMS", "mnuImportERG", "mnuImportTM", "mnuImportXmix",
                             "mnuImportMDBdatabase"})
        menuItem(QString::fromLatin1(item))->setVisible(true);
}

// All that is taken away here is given back by restoreDesignSwitches at the next load, so a menu,
// item or button added to this set has to be added there too. The lock takes away fewer items than
// that method restores, as the permission flags can hide others.
void frmMusic::hideLockedSet()
{
    for (QMenu *m : {mnuImport, mnuReports, mnuChanging, Maintenance, mnuGrid, mnuPlaylist, mnuHelp})
        m->menuAction()->setVisible(false);
    // The grid's pop-up menu is never in the menu bar: hidden means it does
    // not pop up.
    mnuRC->menuAction()->setVisible(false);
    mnuRC->setEnabled(false);
    for (QPushButton *b : {cmdDelete, cmdRep, Command1, cmdExit2})
        b->setVisible(false);
    for (const char *item : {"mnuFileDeleteDemoData", "mnuFileOpenDBinFolder", "mnuOpen", "mnuNewDatabase",
                             "cmdPrintGrid", "mnuFileImport", "mnuBackupRestoremenu", "mnuFileExit"})
        menuItem(QString::fromLatin1(item))->setVisible(false);
    DBGrid1->setAllowUpdate(false);
    DBGrid1->setAllowDelete(false);
}

void frmMusic::fillSortBoxes()
{
    const AppState &s = state();
    Combo4->clear();
    Combo5->clear();
    Combo4->addItem(QStringLiteral("sort option 1"));
    Combo5->addItem(QStringLiteral("sort option 2"));
    // Only fields of type "10" can be sorted by, and the lists start at index 1. With three fields
    // of types "10", "1" and "10", each box gets its prompt and two names. The prompt keeps index
    // 0, so a chosen field is always at 1 or above.
    for (int i = 1; i <= s.fieldcount; ++i) {
        if (s.fieldtype[i] == QStringLiteral("10")) {
            Combo4->addItem(s.fieldname[i]);
            Combo5->addItem(s.fieldname[i]);
        }
    }
    search::selectEntry(Combo4, 0); // runs Combo4_Click, which hides Combo5
    Combo5->setCurrentIndex(0);
}

int frmMusic::widthTwips() const
{
    return twipsFromPixels(frameGeometry().width());
}

int frmMusic::heightTwips() const
{
    return twipsFromPixels(frameGeometry().height());
}

mainfiles::WindowSize frmMusic::keptSize() const
{
    const QRect inside = geometry();
    return {isMaximized(), twipsFromPixels(inside.width()), twipsFromPixels(inside.height()),
            twipsFromPixels(inside.top())};
}

void frmMusic::restoreWindowSize()
{
    const QString file = programFile(QStringLiteral("winset.txt"));
    // Raised as a failed opening would be, so the handler in Form_Load sees it at step 310 and
    // goes on at 350.
    if (!textfile::exists(file))
        throw runtimeError(err::FileNotFound);
    mainfiles::WindowSize now = keptSize();
    // The present size goes in as the starting value with the maximized mark off, so a maximized
    // window now does not by itself make the result maximized.
    now.maximized = false;
    const mainfiles::WindowSize size = mainfiles::applyWinset(textfile::readItems(file), now);
    if (size.maximized) {
        showMaximized();
        // Tells the next Form_Activate that this maximizing came from the size file, otherwise it
        // would set the window back to normal at once.
        m_maximizedByLoad = true;
        return;
    }
    // The inside, as it was saved. The size file keeps no left edge: a
    // reload in the same run puts the window back where it was, a new run
    // centres it across the screen.
    const int width = pixelsFromTwips(size.width);
    int left = geometry().left();
    if (kept().place) {
        left = kept().place->x();
    } else if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // The frame is counted in, so the whole window is centred and not just its inside. On a
        // 1920 pixel screen with an inside of 960 and a frame of 16, (1920 - 960 - 16) / 2 gives
        // 472, plus half the frame gives 480. For a window wider than the screen max keeps the
        // first part at 0, so it starts at the left edge.
        const int frame = std::max(0, frameGeometry().width() - geometry().width());
        left = area.left() + std::max(0, (area.width() - width - frame) / 2) + frame / 2;
    }
    // setGeometry places the inside of the window, the same rectangle keptSize measures. Using
    // move here would place the frame and let the window drift at each reload.
    setGeometry(left, pixelsFromTwips(size.top), width, pixelsFromTwips(size.height));
    holdPlace(geometry().topLeft());
}

// Uses the same loop of numbered cases as Form_Load. It runs at each activation, so what should
// happen once needs a flag of its own. Two errors are passed over: a refused focus at step 230
// resumes at 300, and a missing field file at 310 resumes at 600.
void frmMusic::Form_Activate()
{
    FormGuard alive(this);
    AppState &s = state();
    frmMusicKept &k = kept();
    Step at;
    int next = 10;
    while (next >= 0) {
        try {
            switch (next) {
            case 10:
                at = 10;
                lblHelp->setText(QStringLiteral("Enter Item to search in box above and PRESS ENTER"));
                at = 15;
                unloadIfLoaded("frmSimplePrint");
                doEvents();
                if (!alive)
                    return;
                at = 100;
                unloadIfLoaded("frmxwedj");
                unloadIfLoaded("frmxdji");
                at = 105;
                setHourglass(false);
                at = 110;
                // A window the user maximized returns to its normal size;
                // one the size file maximized stays so.
                if (s.maxflag == 1)
                    showMaximized();
                else if (isMaximized() && !m_maximizedByLoad)
                    showNormal();
                // The mark holds for one activation. At the next one a maximized window goes back
                // to normal unless maxflag is 1.
                m_maximizedByLoad = false;
                doEvents();
                if (!alive)
                    return;
                at = 120;
                if (!s.backupReminderShown) {
                    const auto last = mainfiles::firstItem(s.catalogFile(QStringLiteral(".bkp")));
                    // Set before the message is shown, because closing a message box activates
                    // this window again and would bring the reminder a second time. The mark is in
                    // the shared state and not in the window, so a reload does not repeat it
                    // either.
                    s.backupReminderShown = true;
                    switch (mainfiles::backupReminder(last, services().clock->today(),
                                                      services().shortDatePattern)) {
                    case mainfiles::BackupReminder::Overdue:
                        say(QStringLiteral("It has been over 30 days since you backed up the database on this "
                                           "computer.  Go to setup/backup/maint maintenance menu to do a backup to "
                                           "hard drive so you don't lose data"));
                        break;
                    case mainfiles::BackupReminder::Suggest:
                        say(QStringLiteral("It is suggested to do regular backups of your database to avoid losing "
                                           "any data. To do a backup simply go to setup/backup/maint maintenance "
                                           "menu to do a backup to hard drive."));
                        break;
                    case mainfiles::BackupReminder::Nothing:
                        break;
                    }
                    if (!alive)
                        return;
                }
                next = 130;
                break;
            case 130:
                at = 130;
                setHourglass(false);
                at = 200;
                DBGrid1->setCaption(QStringLiteral("Database: ") + s.ini[99] + QStringLiteral(" \\ ") + s.dbfile);
                // The stored copy is what Link::gridCaption gives to the other windows, even after
                // the grid's own caption has changed.
                k.gridcaption = DBGrid1->caption();
                at = 230;
                if (txtC->isVisible() && txtC->isEnabled())
                    txtC->setFocus();
                doEvents();
                if (!alive)
                    return;
                at = 300;
                setHourglass(false);
                at = 310;
                // The file name contains dbfile, so catalogues with different file names keep
                // their own field.
                if (const auto f4 = mainfiles::firstItem(programFile(s.dbfile + QStringLiteral("_pfld.txt"))))
                    search::kept().f4field = *f4;
                next = 600;
                break;
            case 600:
                at = 600;
                setHourglass(false);
                next = -1;
                break;
            }
        } catch (...) {
            const Error e = currentError();
            if (!alive)
                return;
            setHourglass(false);
            if (at.is(e, err::InvalidProcedureCall, 230)) {
                next = 300;
            } else if (at.is(e, err::FileNotFound, 310)) {
                next = 600;
            } else {
                say(QStringLiteral("error"));
                reportError(QStringLiteral("frmmusic.form.activate"), e, at, QStringLiteral("-"));
                return;
            }
        }
    }
}

void frmMusic::Form_Resize()
{
    Step at;
    try {
        at = 50;
        if (state().maxflag == 1 && !isMaximized())
            showMaximized();
        at = 100;
        // A hidden or minimized window is not corrected; its size is not one the user works with.
        if (!isVisible())
            return;
        at = 110;
        if (isMinimized())
            return;
        at = 120;
        // The new width lies above the limit, so the resize event caused by the correction passes
        // this test and does not correct again. At 15 twips to the pixel, the limit of 3075 is 205
        // pixels and 3100 is about 207.
        if (widthTwips() < 3075) {
            // Never narrower than the search area needs: the window's layout
            // holds it at its smallest size that shows every control whole.
            const QRect frame = frameGeometry();
            // The limit is on the window with its frame but resize sets the inside, so the frame
            // is taken off both measures. The height is set to 3100 twips as well, whatever it
            // was.
            resize(pixelsFromTwips(3100) - (frame.width() - width()), pixelsFromTwips(3100) - (frame.height() - height()));
            return;
        }
        // The grid takes the window's width and the height below the search
        // area through the window's layout.
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("frmmusic.form.resize"), e, at,
                    QStringLiteral("me.width = ") + QString::number(widthTwips()) + QStringLiteral(" me.height=")
                        + QString::number(heightTwips()));
    }
}

void frmMusic::Form_QueryUnload(int &cancel, int /*unloadMode*/)
{
    // This is the refusal that mnufileexit_Click, closeEvent and readCategories allow for when
    // they test the answer of Forms::unload.
    if (!kept().lockword.isEmpty()) {
        say(QStringLiteral("Sorry close this program only using the FILE MENU"));
        cancel = 1;
    }
}

void frmMusic::Form_Unload(int & /*cancel*/)
{
    playlistLogin().playlistuser.clear();
    // Measured once at the start, so the place, the size file and the last test all speak of the
    // same state of the window.
    const mainfiles::WindowSize size = keptSize();
    // The corner of a maximized window is no place to return to, and before step 350 the window
    // has not yet been put where the user had it.
    if (!size.maximized && m_sizeApplied)
        kept().place = geometry().topLeft();
    try {
        // A window unloaded before its load reached the size file (a
        // catalogue handed to the category editor) has not the user's size:
        // the size file keeps what it holds.
        if (m_sizeApplied)
            textfile::writeLines(programFile(QStringLiteral("winset.txt")), mainfiles::winsetLines(size));
    } catch (const Error &) {
        // A folder that cannot be written keeps the old size file; the
        // window closes all the same.
    }
    if (!size.maximized)
        unloadIfLoaded("frmSimplePrint");
    clearPlaylistLogin();
}

void frmMusic::closeEvent(QCloseEvent *event)
{
    // Ignored at the start, so Qt does not close the window by itself: it goes only through
    // Forms::unload, and a refusal leaves it open. A window that is not loaded, or already
    // unloaded, takes the ordinary way of Form.
    event->ignore();
    if (!isLoaded() || isUnloaded()) {
        Form::closeEvent(event);
        return;
    }
    // The program end closes the open catalogues.
    if (Forms::unload(this, vbFormControlMenu))
        services().programEnd->end();
}

// Closes the result set, then the data control, then unloads the window, and ends the program
// last. When the unload is refused the program goes on running.
void frmMusic::mnufileexit_Click()
{
    FormGuard alive(this);
    try {
        // There is no result set when nothing was bound, for instance after a load that failed
        // early.
        if (dao::Recordset *rs = frmData->recordset())
            rs->close();
        frmData->close();
        doEvents();
        if (!alive)
            return;
        if (!Forms::unload(this))
            return;
        // The window is already unloaded here, so this line uses only the shared services and no
        // member.
        services().programEnd->end();
    } catch (const Error &e) {
        say(QStringLiteral("FILE EXIT ERROR ") + e.description());
    }
}

} // namespace corvane
