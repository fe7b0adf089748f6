// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's Playlist menu: the simple text playlist (F7 in the
// grid), the M3u lists (F12), the playlist database with its log-in (F8)
// and the drag list. The playlists are not part of the program yet: the
// items the grid's keys also reach say so; the heading of the database part
// does nothing; the others get the main window's "not available" answer.
// Fill in the handlers as the playlists come; the grid's F7 and F12 run the
// first two items.

#include "platform/ui/MenuWiring.h"

namespace corvane::playlists {

class PlaylistMenu final : public MenuRouter {
public:
    void wire(MenuWiring &wiring) override;
};

} // namespace corvane::playlists
