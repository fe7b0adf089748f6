// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shared/PlaylistLogin.h"

#include "app/shared/AppState.h"

namespace corvane {

// Holds the run's single playlist login in a function-local static and clears it together with
// query slot 4.
PlaylistLogin &playlistLogin()
{
    static PlaylistLogin login;
    return login;
}

void clearPlaylistLogin()
{
    playlistLogin() = PlaylistLogin{};
    state().sql[4].clear();
}

} // namespace corvane
