// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lower part of the main window's Playlist menu: logging a show into
// the playlist database and out again, copying the song selected in the
// result grid into it (F8), showing the playlist database in the main
// window, and the note on what the playlist is for.
//
// Owned by the playlists' router of one main window; it works on that
// window's result grid, its data control Data2 (which the log-in points at
// playlist.mdb and the copy adds its rows through) and the log-in item
// whose caption shows who is logged in. The log-in itself (user, show, date,
// note, count) is run-wide (app/shared/PlaylistLogin.h): every unload of the
// main window clears it. The column limit is kept for the whole run
// (PlaylistKept).

#include <QPointer>
#include <QString>

class QAction;

namespace dao {
class DataControl;
class Database;
} // namespace dao

namespace corvane {

class MainWindowLink;
class Step;

namespace playlists {

class PlaylistDatabaseCommands {
public:
    PlaylistDatabaseCommands(MainWindowLink &main, dao::DataControl *data2, QAction *loginItem);

    void mnuPlaylistLoginout_Click();
    void mnuPlaylistCopy_Click();
    void mnuPlaylistDisplay_Click();
    void mnuPlaylistReadme_Click();

private:
    // What a log-in collects before it is in force.
    struct Show {
        QString user, name, date, note;
        qint32 count = 0;
    };
    enum class Asked { Answered, Cancelled };
    void logIn();
    Asked askShow(Step &at, Show &show);
    Asked askLimit(Step &at, const QString &user);
    // The creation of playlist.mdb; the log-in goes on with the field step.
    void create(Step &at, const QString &path);
    // Opens the table through Data2, adds the blank row an empty table gets,
    // and counts the show's songs (none when the table lacks show fields).
    void openAndCount(Step &at, const QString &path, Show &show);
    // Appends the show fields the table lacks and points Data2 at the whole
    // table.
    void fieldStep(Step &at, const QString &path);
    QString connect() const;

    MainWindowLink &m_main;
    QPointer<dao::DataControl> m_data2;
    QPointer<QAction> m_loginItem;
};

} // namespace playlists
} // namespace corvane
