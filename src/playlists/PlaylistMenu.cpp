// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/PlaylistMenu.h"

#include "platform/db/Dao.h"
#include "playlists/DragImage.h"
#include "playlists/M3uCommands.h"
#include "playlists/PlaylistDatabaseCommands.h"
#include "playlists/TextPlaylistCommands.h"

#include <QLabel>

namespace corvane::playlists {

PlaylistMenu::PlaylistMenu(MainWindowLink &main)
    : m_main(main), m_text(std::make_unique<TextPlaylistCommands>(main)), m_m3u(std::make_unique<M3uCommands>(main))
{
}

PlaylistMenu::~PlaylistMenu() = default;

void PlaylistMenu::wire(MenuWiring &m)
{
    // The simple text playlist; the grid's F7 runs its first item.
    TextPlaylistCommands *text = m_text.get();
    m.on("mnuplaylisttext", [text] { text->mnuplaylisttext_Click(); });
    m.on("mnuTextPlaylistView", [text] { text->mnuTextPlaylistView_Click(); });
    m.on("mnuTextDelete", [text] { text->mnuTextDelete_Click(); });
    m.on("mnuClearPlaylistSettingsTextDb", [text] { text->mnuClearPlaylistSettingsTextDb_Click(); });

    // The M3u lists; the grid's F12 runs the item of the same key.
    M3uCommands *m3u = m_m3u.get();
    m.on("mnuM3uplaylistabout", [m3u] { m3u->mnuM3uplaylistabout_Click(); });
    m.on("mnuM3uviewcurrent", [m3u] { m3u->mnuM3uviewcurrent_Click(); });
    m.on("mnuM3uAddSelectedSongtoplaylist", [m3u] { m3u->mnuM3uAddSelectedSongtoplaylist_Click(); });
    m.on("mnuM3uSave", [m3u] { m3u->mnuM3uSave_Click(); });
    m.on("mnuM3uEditOlder", [m3u] { m3u->mnuM3uEditOlder_Click(); });
    m.on("mnuM3uPlaylistViewAll", [m3u] { m3u->mnuM3uPlaylistViewAll_Click(); });
    m.on("mnuM3uclear", [m3u] { m3u->mnuM3uclear_Click(); });

    // The playlist database.
    m_database = std::make_unique<PlaylistDatabaseCommands>(
        m_main, m.control<dao::DataControl>(QStringLiteral("Data2")), m.item(QStringLiteral("mnuPlaylistLoginout")));
    PlaylistDatabaseCommands *db = m_database.get();
    m.inert("mnuPlaylistfutureref"); // a heading
    m.on("mnuPlaylistLoginout", [db] { db->mnuPlaylistLoginout_Click(); });
    m.on("mnuPlaylistCopy", [db] { db->mnuPlaylistCopy_Click(); });
    m.on("mnuPlaylistDisplay", [db] { db->mnuPlaylistDisplay_Click(); });
    m.on("mnuPlaylistReadme", [db] { db->mnuPlaylistReadme_Click(); });

    // Dragging the drag image hands its song's file to another program.
    new DragImage(m.control<QLabel>(QStringLiteral("img1")));
}

} // namespace corvane::playlists
