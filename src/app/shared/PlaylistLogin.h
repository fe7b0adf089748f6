// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Who is logged into the playlist for the rest of the run: the user, the
// show's date and note and the number of songs copied so far (the show's
// name is query slot 4 of the run-wide state). An empty user means nobody is
// logged in. The playlist log-in item sets these; every unload of the main
// window clears them.

#include <QString>

namespace corvane {

struct PlaylistLogin {
    QString playlistuser;
    QString playlistdate;
    QString playlistnote;
    qint32 playlistcount = 0; // songs of the show stored so far
};

PlaylistLogin &playlistLogin();

// Nobody logged in: the four values and the show name emptied.
void clearPlaylistLogin();

} // namespace corvane
