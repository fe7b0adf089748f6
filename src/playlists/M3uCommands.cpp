// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/M3uCommands.h"

#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowLink.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/core/ValueText.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Forms.h"
#include "playlists/M3uList.h"
#include "playlists/PlaylistFiles.h"

#include <QDir>

namespace corvane::playlists {

// Carries out the M3u menu commands against two things they share: the current list file and the
// recordset behind the result grid. Adding writes the song under the recordset's current row to
// the file and then moves on one row; saving copies that file under a name the user gives. Paths,
// name checks and file writing are left to the functions of M3uList.h. The handlers that work on
// the recordset or the disk themselves keep a Step marker and catch what is thrown, so a failure
// ends in a report that tells how far they came. Saving and editing both finish by opening the
// folder of saved lists.
void M3uCommands::mnuM3uplaylistabout_Click()
{
    say(QStringLiteral("The options under this menu item will help you create M3u playlists.  Choose the option you "
                       "want from the Playlist Menu after you click OK"));
}

void M3uCommands::mnuM3uviewcurrent_Click()
{
    viewPlaylistFile(currentM3uPath(),
                     QStringLiteral("no M3u playlist to view.  Add songs using F12 key on a selected song to add to "
                                    "M3u list"),
                     QStringLiteral("frmmusic.mnutextplaylistview.click"));
}

void M3uCommands::mnuM3uAddSelectedSongtoplaylist_Click()
{
    // A row below 0 means no cell is selected, so nothing is read from the recordset and the list
    // stays as it is.
    if (m_main.DBGrid1().row() < 0) {
        say(QStringLiteral("NOTHING SELECTED. Please click in a box in the search grid below to select a song to copy "
                           "to the M3U playlist."));
        return;
    }
    // The window can close while doEvents runs below; m_main must not be used once this guard
    // tests false.
    FormGuard alive(qobject_cast<Form *>(m_main.window()));
    Step at;
    try {
        at = 100;
        dao::Recordset *rs = m_main.frmData().recordset();
        // Thrown here so that the handler below reports a missing recordset as step 100 like other
        // failures.
        if (!rs)
            throw runtimeError(err::ObjectVariableNotSet);
        // Stays -1 until a field matches and the loop stops at the first match: for the fields
        // Title, Artist, Location it ends as 2. The name is compared in lower case.
        int location = -1;
        for (int i = 0; i < rs->fieldCount() && location < 0; ++i)
            if (rs->field(i).name.toLower() == QLatin1String("location"))
                location = i;
        if (location < 0) {
            say(QStringLiteral(
                "sorry, you need to have a category called LOCATION displaying on the search results grid.  Go to "
                "the MENU and GRID OPTIONS to display that category.  IF the category does not exist then go to "
                "setup/maint menu and add a field called location. Then add import songs to your database.  Then "
                "you can create M3u playlists to play in your favorite media player"));
            return;
        }
        at = 150;
        // Trimming comes before the check, so a location of blanks only becomes empty and is
        // refused.
        const QString path = valueText(rs->value(location), ValueFormat::Program).trimmed();
        if (!isUsableSongPath(path)) {
            say(QStringLiteral(
                "There is no filename like   nameofsong.mp3 within this item in the database. Choose a different "
                "song or add/import mp3 or wav songs into the database first.  MAKE sure you have a field called "
                "LOCATION created in your database (see grid settings above to see if you have that) and if you do "
                "not then GO TO setup/maint and add a field called LOCATION. Then add mp3 or WAV SONGS to your "
                "database to use with this M3u playlist function"));
            return;
        }
        at = 160;
        // Written before the row moves: when the append throws, the same song is still current for
        // the next try.
        addToCurrentList(path);
        at = 170;
        // The next press adds the next song.
        if (!rs->eof()) {
            rs->moveNext();
            // Only the recordset has moved so far; this brings the grid's selection along.
            m_main.DBGrid1().syncToRecordset();
            doEvents();
            if (!alive)
                return;
        }
        at = 180;
        // The path was read before the move, so the caption names the song just added and not the
        // one now selected. A path of 80 characters is shown whole, one of 81 as its first 80 and
        // three dots.
        m_main.DBGrid1().setCaption(QStringLiteral("ADDED TO PLAYLIST ")
                                    + (path.size() <= 80 ? path : path.left(80) + QStringLiteral("...")));
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("frmmusic.mnuplaylistTEXT.click"), e, at, QStringLiteral("-"));
    }
}

void M3uCommands::mnuM3uSave_Click()
{
    // The refused name is kept here and offered again in the next round, so the user can correct
    // it. Both texts are declared outside the try because the handler names fileName too.
    QString previous;
    QString fileName;
    Step at;
    try {
        for (;;) {
            at = 1;
            const QString name =
                services()
                    .dialogs
                    ->inputBox(
                        QStringLiteral("What do you want to name the playlist      example: My favorite seventies "
                                       "music    (no punctuation or apostrophes allowed in playlist name)  or "
                                       "leave blank to exit this option."),
                        {}, previous)
                    .trimmed();
            if (name.isEmpty()) {
                say(QStringLiteral("no name. playlist not saved"));
                return;
            }
            previous = name;
            at = 2;
            fileName = listFileName(name);
            // The suffix counts towards the limit: 251 plain letters make a file name of 255 and
            // pass, 252 are refused.
            if (name.size() > 255 || isTooLongForAFile(fileName)) {
                say(QStringLiteral("too long. try again"));
                continue;
            }
            // The list stays inside the folder of lists.
            if (!isUsableListName(name)) {
                say(QStringLiteral("This name cannot be used for a list: ") + name);
                continue;
            }
            at = 5;
            if (textfile::exists(savedListPath(fileName))
                && !askYes(QStringLiteral("Already exists under that name, would you like to REPLACE it with the "
                                          "current playlist?"))) {
                // After a No the box offers the name with its suffix, such as "Rock.m3u";
                // listFileName leaves that as it is, so accepting it does not double the ending.
                previous = fileName;
                continue;
            }
            break;
        }
        at = 10;
        saveCurrentList(fileName);
        at = 20;
        say(QStringLiteral("playlist created. I will now open the folder with all your playlists in it"));
    } catch (...) {
        // Taken first, before the message box opens. The return below keeps the folder from
        // opening after a failed save.
        const Error e = currentError();
        say(QStringLiteral("ERROR playlist filename is ") + savedListPath(fileName));
        reportError(QStringLiteral("frmmusic.mnuplaylistTEXT.click"), e, at, QStringLiteral("-"));
        return;
    }
    // Outside the try, since this handler reports its own errors; a failure to open the folder is
    // not reported as a failed save.
    mnuM3uPlaylistViewAll_Click();
}

void M3uCommands::mnuM3uEditOlder_Click()
{
    say(QStringLiteral("In the folder that will display next.  click the RIGHT mouse button on your mouse and choose "
                       "OPEN WITH   then CHOOSE PROGRAM then pick NOTEPAD to edit that playlist"));
    mnuM3uPlaylistViewAll_Click();
}

void M3uCommands::mnuM3uPlaylistViewAll_Click()
{
    Step at;
    try {
        at = 10;
        // Made here as well as on saving, so the desktop has a folder to open before the first
        // list is saved. mkpath also succeeds when the folder exists.
        if (!QDir().mkpath(m3uFolder()))
            throw textfile::openError(m3uFolder(), true);
        at = 11;
        openThroughDesktop(m3uFolder());
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("frmmusic.mnuViewData.click"), e, at, QStringLiteral("-"));
    }
}

void M3uCommands::mnuM3uclear_Click()
{
    deletePlaylistFile(currentM3uPath(), QStringLiteral("M3u playlist deleted"), QStringLiteral("cleared"));
}

} // namespace corvane::playlists
