// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's menu items of the start-up and administration part of
// the program: choosing the catalogue, the locks, the permission window, the
// categories report, deleting every song, the help, web and update items and
// the printer choice. Each handler is a short route to the class that does
// the work; items whose windows are still to come say so.
#include "app/frmMusic.h"

#include "app/shared/AppState.h"
#include "app/CategoriesReport.h"
#include "app/DeleteAllSongs.h"
#include "app/shared/ErrorReport.h"
#include "app/Locks.h"
#include "app/MainMenuCommands.h"
#include "app/shared/PermissionFlags.h"
#include "app/frmOpenDB.h"
#include "app/frmPermissions.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace corvane {

namespace {

// Refuses a command under the permission flags; true when it may run.
bool permitted(permissions::Command command)
{
    // An empty result from the refusal check means the command may run. Otherwise the result holds
    // the text to show, so the user has already been told why by the time a caller sees false and
    // simply returns.
    if (const auto refused = permissions::refusal(command, state().perms)) {
        say(*refused);
        return false;
    }
    return true;
}

} // namespace

// Ties each menu item to its handler. An item that is left out here gets neither the kHandledItem
// mark nor a slot from this method, so a new handler needs its own line below.
void frmMusic::connectMenuItems()
{
    // The helper marks and connects in one step, so an item connected through it also carries the
    // mark. The slots take no argument, and Qt drops the checked flag that triggered sends.
    const auto on = [this](QAction *item, void (frmMusic::*slot)()) {
        item->setProperty(kHandledItem, true);
        connect(item, &QAction::triggered, this, slot);
    };
    on(mnuFileDeleteDemoData, &frmMusic::mnuFileDeleteDemoData_Click);
    on(mnuFileOpenDBinFolder, &frmMusic::mnuFileOpenDBinFolder_Click);
    on(mnuFileDetailedReports, &frmMusic::mnuFileDetailedReports_Click);
    on(cmdPrintGrid, &frmMusic::cmdPrintGrid_Click);
    on(mnuFileSimpleCDSleeve, &frmMusic::mnuFileSimpleCDSleeve_Click);
    on(mnuFileImport, &frmMusic::mnuFileImport_Click);
    on(mnuFileLock, &frmMusic::mnuFileLock_Click);
    on(mnuAddHelp, &frmMusic::mnuAddHelp_Click);
    on(mnuAddManGet, &frmMusic::mnuAddManGet_Click);
    on(mnuImportText, &frmMusic::mnuImportText_Click);
    on(mnuReportsScreen, &frmMusic::mnuReportsScreen_Click);
    on(mnuPrintCDSleeveLayout, &frmMusic::mnuPrintCDSleeveLayout_Click);
    on(mnuPrintSimpleGrid, &frmMusic::mnuPrintSimpleGrid_Click);
    on(mnuPrintoutsChange, &frmMusic::mnuPrintoutsChange_Click);
    on(mnuViewFields, &frmMusic::mnuViewFields_Click);
    on(mnuSetupPermissions, &frmMusic::mnuSetupPermissions_Click);
    on(mnuSetupRestorePrevious, &frmMusic::mnuSetupRestorePrevious_Click);
    on(mnuChangeother, &frmMusic::mnuChangeother_Click);
    on(mnuSetupLock, &frmMusic::mnuSetupLock_Click);
    on(mnuHelpSort, &frmMusic::mnuHelpSort_Click);
    on(mnuHelpUpgrade, &frmMusic::mnuHelpUpgrade_Click);
    on(mnuHelpDownload, &frmMusic::mnuHelpDownload_Click);
    on(mnuHelpInstFull, &frmMusic::mnuHelpInstFull_Click);
    on(mnuHelpWhereInstalled, &frmMusic::mnuHelpWhereInstalled_Click);
    on(mnuFeedback, &frmMusic::mnuFeedback_Click);
    on(mnuViewData, &frmMusic::mnuViewData_Click);
    on(mnuHelpTelephonenumbers, &frmMusic::mnuHelpTelephonenumbers_Click);
    on(mnuhelpwebsite, &frmMusic::mnuhelpwebsite_Click);
    on(mnuOpenFolder, &frmMusic::mnuOpenFolder_Click);
    on(mnuHelpAbout, &frmMusic::mnuHelpAbout_Click);
    // cmdRep is a push button, not an action, so it cannot go through the helper. It is connected
    // by its clicked signal and does not get the mark.
    connect(cmdRep, &QPushButton::clicked, this, &frmMusic::cmdRep_Click);
}

// --- File ---

void frmMusic::mnuFileDeleteDemoData_Click()
{
    // The grid's present delete setting goes along as the permission to delete, so a locked grid
    // also affects this command. Unloading this window is handed over as a callback, which leaves
    // the moment for it to the called routine.
    DeleteAllSongs::run(DBGrid1->allowDelete(), [this] { Forms::unload(this); });
}

void frmMusic::mnuFileOpenDBinFolder_Click()
{
    // The catalogue window is shown first and this one unloaded last, so no member is used after
    // the unload.
    Forms::show<frmOpenDB>();
    Forms::unload(this);
}

void frmMusic::mnuFileDetailedReports_Click()
{
    mnuReportsScreen_Click();
}

// Shared route of the quick-print, simple sleeve, sleeve layout and simple grid items. Whichever
// of them was chosen, the closing message carries the caption of cmdPrintGrid.
void frmMusic::cmdPrintGrid_Click()
{
    try {
        const dao::Recordset *rs = frmData->recordset();
        // The null test must come first because the others use the pointer. A recordset that is at
        // its beginning and its end at once holds no rows: with one row or more, at most one of
        // the two is true.
        if (!rs || (rs->bof() && rs->eof())) {
            say(QStringLiteral("nothing in the search grid to print"));
            return;
        }
        // The quick-print window is still to come; the main window stays.
        mainmenu::notAvailable(cmdPrintGrid->text());
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("frmmusic.cmdPrintGrid"), e, 0, QStringLiteral("-"));
    }
}

void frmMusic::mnuFileSimpleCDSleeve_Click()
{
    cmdPrintGrid_Click();
}

void frmMusic::mnuFileImport_Click()
{
    mainmenu::fileImport();
}

void frmMusic::mnuFileLock_Click()
{
    // The lock routine reaches the main window only through these two callbacks. They capture
    // this, while the struct itself lives on the stack until the handler returns.
    locks::ControlLockWindow window;
    window.hideLockedSet = [this] { hideLockedSet(); };
    // The window is unloaded before the program is ended, so its unload steps run while the
    // services are still there.
    window.unloadAndEnd = [this] {
        Forms::unload(this);
        services().programEnd->end();
    };
    locks::controlLockItem(kept().lockword, window);
}

// --- Add/Import ---

void frmMusic::mnuAddHelp_Click()
{
    mainmenu::addHelp();
}

void frmMusic::mnuAddManGet_Click()
{
    if (!permitted(permissions::Command::Import))
        return;
    // The message about the missing window follows only when the explanation returns true; on
    // false the command ends quietly.
    if (mainmenu::cdLookupByArtistExplained())
        mainmenu::notAvailable(mnuAddManGet->text());
}

void frmMusic::mnuImportText_Click()
{
    if (!permitted(permissions::Command::Import))
        return;
    mainmenu::textImportWarning();
    mainmenu::notAvailable(mnuImportText->text());
}

// --- Print/Export ---

void frmMusic::mnuReportsScreen_Click()
{
    // The detailed reports item and the cmdRep button also end here, so the caption shown is that
    // of mnuReportsScreen for all three.
    mainmenu::notAvailable(mnuReportsScreen->text());
}

void frmMusic::cmdRep_Click()
{
    mnuReportsScreen_Click();
}

void frmMusic::mnuPrintCDSleeveLayout_Click()
{
    cmdPrintGrid_Click();
}

void frmMusic::mnuPrintSimpleGrid_Click()
{
    cmdPrintGrid_Click();
}

// --- Setup/Backup/Maint. ---

void frmMusic::mnuPrintoutsChange_Click()
{
    mainmenu::choosePrinter();
}

void frmMusic::mnuViewFields_Click()
{
    mnuViewData_Click();
}

void frmMusic::mnuSetupPermissions_Click()
{
    try {
        // The main window is hidden only after the permission window reports that it was shown. If
        // showing it fails or throws an Error, the main window stays visible and the user is not
        // left without one.
        if (Forms::show<frmPermissions>())
            Forms::hide(this);
    } catch (const Error &e) {
        say(QStringLiteral("Program Error   in   form.Music.Menu.Setup.Permissions    ") + e.description());
    }
}

void frmMusic::mnuSetupRestorePrevious_Click()
{
    mainmenu::restorePrevious();
}

// --- Changing Data ---

void frmMusic::mnuChangeother_Click()
{
    mainmenu::changeOther();
}

// --- Grid Options ---

void frmMusic::mnuSetupLock_Click()
{
    try {
        // The new lock state is worked out from the grid's present update setting and the
        // permission flags, and nothing is changed yet. An empty result means no change is
        // allowed; permitted is then called just for its message, and its return value is not
        // needed.
        const auto change = locks::gridLockChange(DBGrid1->allowUpdate(), state().perms);
        if (!change) {
            permitted(permissions::Command::GridLockItem);
            return;
        }
        // The whole change is computed beforehand, so the grid, the delete button and the help
        // text are set from one consistent result.
        DBGrid1->setAllowUpdate(change->allowUpdate);
        DBGrid1->setMarqueeStyle(change->marqueeStyle);
        DBGrid1->setAllowDelete(change->allowDelete);
        cmdDelete->setVisible(change->cmdDeleteVisible);
        lblHelp->setText(change->help);
        // The layout steps that follow a later load of this run read the
        // lock from here; they must see the state the user chose last.
        kept().gridlocktext = change->lock ? QStringLiteral("LOCKED") : QString();
        // The kept text is already set when the file is written, so an error while writing still
        // leaves later layout steps with the state the grid now has.
        locks::writeGridLockFile(change->fileLine);
        mnuSetupLock->setText(change->caption);
    } catch (...) {
        const Error e = currentError();
        say(locks::gridLockErrorMessage(e.description()));
    }
}

// --- Help/Order/Upgrades ---

void frmMusic::mnuHelpSort_Click()
{
    mainmenu::helpSort();
}

void frmMusic::mnuHelpUpgrade_Click()
{
    mainmenu::helpUpgrade();
}

void frmMusic::mnuHelpDownload_Click()
{
    // This item and the full installation item share one routine and differ only in the flag. Both
    // pass the unloading of this window as a callback.
    mainmenu::download(/*full=*/false, [this] { Forms::unload(this); });
}

void frmMusic::mnuHelpInstFull_Click()
{
    mainmenu::download(/*full=*/true, [this] { Forms::unload(this); });
}

void frmMusic::mnuHelpWhereInstalled_Click()
{
    mainmenu::whereInstalled();
}

void frmMusic::mnuFeedback_Click()
{
    mainmenu::feedback();
}

void frmMusic::mnuViewData_Click()
{
    CategoriesReport::writeAndOpen();
}

void frmMusic::mnuHelpTelephonenumbers_Click()
{
    mainmenu::supportNumbers();
}

void frmMusic::mnuhelpwebsite_Click()
{
    mainmenu::website();
}

void frmMusic::mnuOpenFolder_Click()
{
    mainmenu::openProgramFolder();
}

void frmMusic::mnuHelpAbout_Click()
{
    mainmenu::about();
}

// --- the permission flags ---

void frmMusic::applyRights(const permissions::WindowRights &rights)
{
    // Each of these three rights is optional. An unset one leaves the grid as it is, which differs
    // from a right set to false: that one switches the setting off.
    if (rights.allowUpdate)
        DBGrid1->setAllowUpdate(*rights.allowUpdate);
    if (rights.allowDelete)
        DBGrid1->setAllowDelete(*rights.allowDelete);
    if (rights.marqueeStyle)
        DBGrid1->setMarqueeStyle(*rights.marqueeStyle);
    // The keys are object names, looked up among all descendants of this window, first as button,
    // then as menu, then as action. A name that matches none is skipped. An entry with false for a
    // button's name, for example, hides that button and the two later lookups are not tried.
    for (auto it = rights.shown.cbegin(); it != rights.shown.cend(); ++it) {
        if (auto *button = findChild<QPushButton *>(it.key()))
            button->setVisible(it.value());
        else if (auto *menu = findChild<QMenu *>(it.key()))
            menu->menuAction()->setVisible(it.value());
        else if (auto *item = findChild<QAction *>(it.key()))
            item->setVisible(it.value());
    }
}

// Combines the permission flags with the locks kept for this run and applies the outcome through
// applyRights. It reads the grid's update setting, so the layout must have set that before this
// call.
void frmMusic::applyPermissionsAfterLayout()
{
    const frmMusicKept &k = kept();
    // Only the exact text LOCKED counts as a grid lock, the same text mnuSetupLock_Click stores;
    // empty text means unlocked. With gridlocktext empty and a lockword present, the last two
    // arguments are false and true.
    applyRights(permissions::rightsAfterLayout(state().perms, DBGrid1->allowUpdate(),
                                               k.gridlocktext == QStringLiteral("LOCKED"), !k.lockword.isEmpty()));
}

} // namespace corvane
