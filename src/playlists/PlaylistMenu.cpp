// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/PlaylistMenu.h"

#include "platform/core/Services.h"

namespace corvane::playlists {

namespace {

void playlistsNotYet()
{
    say(QStringLiteral("The playlists are not available yet."));
}

} // namespace

void PlaylistMenu::wire(MenuWiring &m)
{
    m.on("mnuplaylisttext", playlistsNotYet);
    m.on("mnuM3uAddSelectedSongtoplaylist", playlistsNotYet);
    m.inert("mnuPlaylistfutureref"); // a heading
}

} // namespace corvane::playlists
