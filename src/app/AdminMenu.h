// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's items of the start-up and administration part of the
// program: choosing, creating and backing up catalogues, the control lock
// and the grid lock, the permission window, the categories report,
// deleting every song, the help, web and update items, the printer choice
// and the Exit button. Each handler is a short route to the class that does
// the work (mainmenu::, locks::, DeleteAllSongs, the windows).

#include "platform/ui/MenuWiring.h"

namespace corvane {

class frmMusic;

class AdminMenu final : public MenuRouter {
public:
    explicit AdminMenu(frmMusic &main) : w(main) { }
    void wire(MenuWiring &wiring) override;

    void mnuFileDeleteDemoData_Click();
    void mnuFileOpenDBinFolder_Click();
    void mnuFileLock_Click();
    void mnuSetupPermissions_Click();
    void mnuSetupLock_Click();
    // Backup, restore and maintenance share one window, which needs the
    // catalogue closed: the main window is unloaded while it is up.
    void showBackup();

private:
    frmMusic &w;
};

} // namespace corvane
