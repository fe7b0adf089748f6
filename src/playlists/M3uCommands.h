// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The M3u part of the main window's Playlist menu: adding the song selected
// in the result grid to the current list (F12, in the grid or as the item's
// shortcut), saving the current list under a name, opening the current list
// and the folder of saved lists, and clearing the current list.
//
// Owned by the playlists' router of one main window; the files are those
// of M3uList.h. Nothing is kept between commands.

namespace corvane {

class MainWindowLink;

namespace playlists {

class M3uCommands {
public:
    explicit M3uCommands(MainWindowLink &main) : m_main(main) { }

    void mnuM3uplaylistabout_Click();
    void mnuM3uviewcurrent_Click();
    void mnuM3uAddSelectedSongtoplaylist_Click();
    void mnuM3uSave_Click();
    void mnuM3uEditOlder_Click();
    void mnuM3uPlaylistViewAll_Click();
    void mnuM3uclear_Click();

private:
    MainWindowLink &m_main;
};

} // namespace playlists
} // namespace corvane
