// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AdminMenu.h"

#include "app/Backup.h"
#include "app/CategoriesReport.h"
#include "app/DeleteAllSongs.h"
#include "app/Locks.h"
#include "app/MainMenuCommands.h"
#include "app/frmMusic.h"
#include "app/frmNewDB.h"
#include "app/frmOpenDB.h"
#include "app/frmPermissions.h"
#include "app/shared/AppState.h"
#include "app/shared/PermissionFlags.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/grid/DBGrid.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace corvane {

// Ties each menu item or button name to a lambda; nothing runs until the item is chosen. Most of
// the lambdas hold this object's pointer, so it must outlive the wiring. The names are plain
// strings that the compiler cannot check, so renaming a control means changing its string here
// too. Several names may share one route: four of them lead to showBackup().
void AdminMenu::wire(MenuWiring &m)
{
    // Handed to mainmenu::download as a callback, so that code can close the main window without
    // knowing its class. The lambdas below capture it by value because this local is gone once
    // wire() returns.
    const auto unloadMain = [this] { Forms::unload(&w); };
    // File
    m.on("mnuFileDeleteDemoData", [this] { mnuFileDeleteDemoData_Click(); });
    m.on("mnuFileOpenDBinFolder", [this] { mnuFileOpenDBinFolder_Click(); });
    m.on("mnuOpen", [this] { w.openAnotherCatalogue(/*endOnCancel=*/false); });
    m.on("mnuNewDatabase", [] { Forms::show<frmNewDB>(); });
    m.on("mnuFileImport", [] { mainmenu::fileImport(); });
    m.on("mnuFileLock", [this] { mnuFileLock_Click(); });
    m.on("mnuBackupRestoremenu", [this] { showBackup(); });
    m.on("mnuFileExit", [this] { w.mnufileexit_Click(); });
    m.on("cmdExit2", [this] { w.cmdExit2_Click(); });
    // Add/Import
    m.on("mnuAddHelp", [] { mainmenu::addHelp(); });
    // Setup/Backup/Maint.
    m.on("mnuPrintoutsChange", [] { mainmenu::choosePrinter(); });
    m.on("mnusetupbackuphere", [this] { showBackup(); });
    m.on("mnuSetupRestore", [this] { showBackup(); });
    m.on("mnuBackupCopy", [this] { showBackup(); });
    m.on("mnuViewFields", [] { CategoriesReport::writeAndOpen(); });
    m.on("mnuSetupPermissions", [this] { mnuSetupPermissions_Click(); });
    m.on("mnuSetupRestorePrevious", [] { mainmenu::restorePrevious(); });
    // Changing Data
    m.on("mnuChangeother", [] { mainmenu::changeOther(); });
    // Grid Options
    m.on("mnuSetupLock", [this] { mnuSetupLock_Click(); });
    // Help/Order/Upgrades
    m.on("mnuHelpGeneral", [this] { w.mnuHelpGeneral_Click(); });
    m.on("mnuHelpSort", [] { mainmenu::helpSort(); });
    m.on("mnuHelpUpgrade", [] { mainmenu::helpUpgrade(); });
    m.on("mnuHelpDownload", [unloadMain] { mainmenu::download(/*full=*/false, unloadMain); });
    m.on("mnuHelpInstFull", [unloadMain] { mainmenu::download(/*full=*/true, unloadMain); });
    m.on("mnuHelpWhereInstalled", [] { mainmenu::whereInstalled(); });
    m.on("mnuFeedback", [] { mainmenu::feedback(); });
    m.on("mnuViewData", [] { CategoriesReport::writeAndOpen(); });
    m.on("mnuHelpTelephonenumbers", [] { mainmenu::supportNumbers(); });
    m.on("mnuhelpwebsite", [] { mainmenu::website(); });
    m.on("mnuOpenFolder", [] { mainmenu::openProgramFolder(); });
    m.on("mnuHelpAbout", [] { mainmenu::about(); });
}

// The Backup window is put up before the main window is unloaded, and doEvents() then lets the
// pending window events run before control goes back to the menu.
void AdminMenu::showBackup()
{
    Forms::show<Backup>();
    Forms::unload(&w);
    doEvents();
}

// The grid's own allowDelete state is passed along, so the grid lock, which switches that flag in
// mnuSetupLock_Click, also has a say in deleting every song. The callback lets the routine unload
// the main window at the moment it chooses.
void AdminMenu::mnuFileDeleteDemoData_Click()
{
    DeleteAllSongs::run(w.DBGrid1->allowDelete(), [this] { Forms::unload(&w); });
}

void AdminMenu::mnuFileOpenDBinFolder_Click()
{
    Forms::show<frmOpenDB>();
    Forms::unload(&w);
}

void AdminMenu::mnuFileLock_Click()
{
    // The lock code gets callbacks instead of the window itself: one hides the locked controls,
    // the other closes the program. Both refer to this object, and the struct lives only as long
    // as this call.
    locks::ControlLockWindow window;
    window.hideLockedSet = [this] { w.hideLockedSet(); };
    window.unloadAndEnd = [this] {
        // The main window is unloaded first, so its own closing steps run before the program is
        // ended.
        Forms::unload(&w);
        services().programEnd->end();
    };
    locks::controlLockItem(frmMusic::kept().lockword, window);
}

void AdminMenu::mnuSetupPermissions_Click()
{
    // The flags protect only together with the control lock: while it is
    // on, only who knows its password may change them.
    if (!locks::lockPasswordGiven(frmMusic::kept().lockword,
                                  QStringLiteral("The controls are locked. Enter the password of the lock to change "
                                                 "the permissions of this computer")))
        return;
    try {
        // The main window is hidden here, not unloaded, so its state stays in memory while the
        // permissions are changed. If the permission window does not come up, the main window
        // stays visible.
        if (Forms::show<frmPermissions>())
            Forms::hide(&w);
    } catch (const Error &e) {
        say(QStringLiteral("Program Error   in   form.Music.Menu.Setup.Permissions    ") + e.description());
    }
}

void AdminMenu::mnuSetupLock_Click()
{
    try {
        // The new state is worked out as a whole from the grid's present allowUpdate flag and the
        // permissions, and only then applied. Choosing the item again therefore toggles the lock,
        // with no separate flag kept here. An empty result means no change may be made.
        const auto change = locks::gridLockChange(w.DBGrid1->allowUpdate(), state().perms);
        if (!change) {
            // The answer is not used, since the handler returns either way; the call is made for
            // what it does itself.
            permissions::allowed(permissions::Command::GridLockItem);
            return;
        }
        w.DBGrid1->setAllowUpdate(change->allowUpdate);
        w.DBGrid1->setMarqueeStyle(change->marqueeStyle);
        w.DBGrid1->setAllowDelete(change->allowDelete);
        w.cmdDelete->setVisible(change->cmdDeleteVisible);
        w.lblHelp->setText(change->help);
        // The layout steps that follow a later load of this run read the
        // lock from here; they must see the state the user chose last.
        frmMusic::kept().gridlocktext = change->lock ? QStringLiteral("LOCKED") : QString();
        // The file is written after the grid and the kept text have been set, and the menu caption
        // changes only once the write has come back without an exception.
        locks::writeGridLockFile(change->fileLine);
        w.menuItem(QStringLiteral("mnuSetupLock"))->setText(change->caption);
    } catch (...) {
        // The exception is fetched inside the handler, while it is still the current one; this way
        // exceptions of other types also end up as a message with a description.
        const Error e = currentError();
        say(locks::gridLockErrorMessage(e.description()));
    }
}

} // namespace corvane
