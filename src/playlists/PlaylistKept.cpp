// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/PlaylistKept.h"

#include "platform/ui/Forms.h"

namespace corvane::playlists {

// Hands out the run-wide PlaylistKept by reference, so callers change it in place.
PlaylistKept &kept()
{
    return keptState<PlaylistKept>();
}

} // namespace corvane::playlists
