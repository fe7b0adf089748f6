// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The simple text playlist part of the main window's Playlist menu: adding
// the song selected in the result grid as one line of playlist.txt (F7 in
// the grid; the first time it asks for the column width and the
// categories), opening and deleting the playlist, and forgetting its
// settings.
//
// Owned by the playlists' router of one main window; the settings in use
// are kept for the whole run (PlaylistKept), the files are those of
// TextPlaylist.h.

namespace corvane {

class MainWindowLink;
class Step;

namespace playlists {

class TextPlaylistCommands {
public:
    explicit TextPlaylistCommands(MainWindowLink &main) : m_main(main) { }

    void mnuplaylisttext_Click();
    void mnuTextPlaylistView_Click();
    void mnuTextDelete_Click();
    void mnuClearPlaylistSettingsTextDb_Click();

private:
    // The settings questions of the first use; false when the window went
    // away meanwhile.
    bool askSettings(Step &at);

    MainWindowLink &m_main;
};

} // namespace playlists
} // namespace corvane
