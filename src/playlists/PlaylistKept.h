// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The playlist values of the main window that outlive its unload: they are
// kept for the whole run of the program.

#include "playlists/TextPlaylist.h"

#include <QString>

namespace corvane::playlists {

struct PlaylistKept {
    // The column limit of the copy into the playlist database, as the last
    // log-in set it (read as a number the lenient way; 0 no limit).
    QString playlistwidth;
    // The simple text playlist's column width and categories, as its
    // settings were last loaded; an empty first category: not loaded. The
    // text playlist keeps its own width, so a log-in never changes it.
    QString textplaylistwidth;
    TextPlaylistFields textplaylistfields{};
};

PlaylistKept &kept();

} // namespace corvane::playlists
