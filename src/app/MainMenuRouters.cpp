// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainMenuRouters.h"

#include "app/AdminMenu.h"
#include "app/frmMusic.h"
#include "audio/AudioMenu.h"
#include "editing/EditMenu.h"
#include "import/ImportMenu.h"
#include "importers/ImportersMenu.h"
#include "playlists/PlaylistMenu.h"
#include "reports/ReportsMenu.h"

namespace corvane {

std::vector<std::unique_ptr<MenuRouter>> mainMenuRouters(frmMusic &main)
{
    std::vector<std::unique_ptr<MenuRouter>> routers;
    routers.push_back(std::make_unique<AdminMenu>(main));                        // start-up and administration
    routers.push_back(std::make_unique<gridedit::EditMenu>(main.link(), &main, [] {  // editing and categories
        reports::ReportsMenu::showQuickPrint(); // the album's paper list
        return true;
    }));
    routers.push_back(std::make_unique<import::ImportMenu>(main.link()));        // listing imports
    routers.push_back(std::make_unique<reports::ReportsMenu>(main.link()));      // reports and exports
    routers.push_back(std::make_unique<audio::AudioMenu>());                     // audio files and CDs
    routers.push_back(std::make_unique<importers::ImportersMenu>());             // further imports
    routers.push_back(std::make_unique<playlists::PlaylistMenu>(main.link()));              // playlists
    return routers;
}

} // namespace corvane
