// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar of the main window and the grid's two pop-up menus, built
// from their table (MainMenuTable), and their connection: the search's
// router and every other part's router (MainMenuRouters) connect the items
// they own; what nobody connected says it is not available yet.
#include "app/frmMusic.h"

#include "app/MainMenuRouters.h"
#include "app/MainMenuTable.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/NotAvailable.h"
#include "platform/ui/MenuWiring.h"
#include "search/SearchMenu.h"

#include <QAction>
#include <QMenu>

namespace corvane {

void frmMusic::buildMenus()
{
    corvane::buildMenus(this, mainMenuTable());
    const auto menu = [this](const char *name) { return findChild<QMenu *>(QString::fromLatin1(name)); };
    mnuFile = menu("mnuFile");
    mnuImport = menu("mnuImport");
    mnuReports = menu("mnuReports");
    Maintenance = menu("Maintenance");
    mnuChanging = menu("mnuChanging");
    mnuGrid = menu("mnuGrid");
    mnuPlaylist = menu("mnuPlaylist");
    mnuHelp = menu("mnuHelp");
    mnuRC = menu("mnuRC");
    mnucolorbox = menu("mnucolorbox");

    search::SearchMenu::Hooks hooks;
    hooks.alive = [guard = FormGuard(this)] { return bool(guard); };
    hooks.afterLayout = [this] { applyPermissionsAfterLayout(); };
    hooks.maximizeWindow = [this] {
        showMaximized();
        Form_Resize();
    };
    m_search = std::make_unique<search::SearchMenu>(link(), this, hooks);
    m_routers = mainMenuRouters(*this);

    MenuWiring wiring(this);
    m_search->wire(wiring);
    for (const auto &router : m_routers)
        router->wire(wiring);
    wiring.offerTheRest(&notAvailable);
}

QAction *frmMusic::menuItem(const QString &objectName) const
{
    return MenuWiring(const_cast<frmMusic *>(this)).item(objectName);
}

} // namespace corvane
