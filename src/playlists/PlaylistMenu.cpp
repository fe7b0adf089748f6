// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/PlaylistMenu.h"

#include "platform/core/Services.h"
#include "platform/db/Dao.h"
#include "playlists/PlaylistDatabaseCommands.h"

namespace corvane::playlists {

namespace {

void playlistsNotYet()
{
    say(QStringLiteral("The playlists are not available yet."));
}

} // namespace

PlaylistMenu::PlaylistMenu(MainWindowLink &main) : m_main(main) {}

PlaylistMenu::~PlaylistMenu() = default;

void PlaylistMenu::wire(MenuWiring &m)
{
    m_database = std::make_unique<PlaylistDatabaseCommands>(
        m_main, m.control<dao::DataControl>(QStringLiteral("Data2")), m.item(QStringLiteral("mnuPlaylistLoginout")));
    PlaylistDatabaseCommands *db = m_database.get();
    m.inert("mnuPlaylistfutureref"); // a heading
    m.on("mnuPlaylistLoginout", [db] { db->mnuPlaylistLoginout_Click(); });
    m.on("mnuPlaylistCopy", [db] { db->mnuPlaylistCopy_Click(); });
    m.on("mnuPlaylistDisplay", [db] { db->mnuPlaylistDisplay_Click(); });
    m.on("mnuPlaylistReadme", [db] { db->mnuPlaylistReadme_Click(); });

    m.on("mnuplaylisttext", playlistsNotYet);
    m.on("mnuM3uAddSelectedSongtoplaylist", playlistsNotYet);
}

} // namespace corvane::playlists
