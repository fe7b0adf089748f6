// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's Playlist menu: the simple text playlist (F7 in the
// grid), the M3u lists (F12), and the playlist database with its log-in,
// the copy (F8) and its display; and the dragging of the drag image. The
// router owns the command objects of one main window; each item goes to the
// command of the same name.

#include "platform/ui/MenuWiring.h"

#include <memory>

namespace corvane {

class MainWindowLink;

namespace playlists {

class M3uCommands;
class PlaylistDatabaseCommands;
class TextPlaylistCommands;

class PlaylistMenu final : public MenuRouter {
public:
    explicit PlaylistMenu(MainWindowLink &main);
    ~PlaylistMenu() override;
    void wire(MenuWiring &wiring) override;

private:
    MainWindowLink &m_main;
    std::unique_ptr<TextPlaylistCommands> m_text;
    std::unique_ptr<M3uCommands> m_m3u;
    std::unique_ptr<PlaylistDatabaseCommands> m_database;
};

} // namespace playlists
} // namespace corvane
