// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/PlaylistDatabaseCommands.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/OpenCatalog.h"
#include "app/shared/PlaylistLogin.h"
#include "platform/core/DateText.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Forms.h"
#include "playlists/PlaylistDatabase.h"
#include "playlists/PlaylistKept.h"

#include <QAction>
#include <QScopeGuard>

#include <optional>

namespace corvane::playlists {

namespace {

// The answer of an input box without its surrounding blanks; nothing on
// Cancel.
std::optional<QString> ask(const QString &prompt, const QString &preset = {})
{
    // Cancel and an empty answer stay distinct: an empty note is accepted, for example, while
    // Cancel ends the log-in.
    const std::optional<QString> answer = services().dialogs->askText(prompt, {}, preset);
    if (!answer)
        return std::nullopt;
    return answer->trimmed();
}

// The message that names a show field the playlist table lacks (the user
// field has always been called "[showid]" there).
QString missingFieldMessage(const QString &field)
{
    const QString shown = field == QLatin1String("showdj") ? QStringLiteral("showid") : field;
    return QStringLiteral("Playlist.mdb database was missing the catagory called [") + shown
           + QStringLiteral("]  I will try to create that category");
}

FormGuard guardOf(MainWindowLink &main)
{
    return FormGuard(qobject_cast<Form *>(main.window()));
}

} // namespace

PlaylistDatabaseCommands::PlaylistDatabaseCommands(MainWindowLink &main, dao::DataControl *data2, QAction *loginItem)
    : m_main(main), m_data2(data2), m_loginItem(loginItem)
{
}

QString PlaylistDatabaseCommands::connect() const
{
    // A copy of a catalogue with a password keeps that password.
    return state().dbpassword.isEmpty() ? QStringLiteral("Access") : catalogConnect();
}

// --- log-in and log-out --------------------------------------------------------

void PlaylistDatabaseCommands::mnuPlaylistLoginout_Click()
{
    // A stored user name is what marks someone as logged in, so the one menu item serves as a
    // switch between log-in and log-out.
    if (!playlistLogin().playlistuser.isEmpty()) {
        clearPlaylistLogin();
        if (m_loginItem)
            m_loginItem->setText(QStringLiteral("Log your name into the playlist"));
        return;
    }
    logIn();
}

// The answers and the database are made ready first; the log-in is in force
// only once every step is done, so a Cancel or an error leaves nobody logged
// in and F8 never copies into a database the log-in did not open.
void PlaylistDatabaseCommands::logIn()
{
    FormGuard alive = guardOf(m_main);
    // Kept because the item's text changes before the log-in is certain, and has to be put back if
    // it is abandoned.
    const QString captionBefore = m_loginItem ? m_loginItem->text() : QString();
    bool loggedIn = false;
    // Runs on every way out, by return or after an error, and undoes the menu text and the opened
    // control unless loggedIn was set. It is declared after alive, which it reads, so it runs
    // before that guard is destroyed.
    const auto abandon = qScopeGuard([&] {
        if (loggedIn || !alive)
            return;
        if (m_loginItem)
            m_loginItem->setText(captionBefore);
        if (m_data2)
            m_data2->close();
    });
    // Collects the answers privately until the end. The export limit is the exception: askLimit
    // stores it at once, and a later Cancel or error does not take it back.
    Show show;
    Step at;
    try {
        at = 200;
        const std::optional<QString> user = ask(QStringLiteral("Enter your username for the playlist"));
        // The name becomes part of the limit file's name.
        if (!user || user->isEmpty() || !isUsableUserName(*user))
            return;
        show.user = *user;
        // The answers may have been given while the window was closing, so the guard is tested
        // before the menu item or the control is touched.
        if (askShow(at, show) == Asked::Cancelled || !alive)
            return;
        at = 225;
        if (m_loginItem)
            m_loginItem->setText(QStringLiteral("CLICK to log out:") + show.user);
        if (askLimit(at, show.user) == Asked::Cancelled || !alive)
            return;

        at = 400;
        const QString path = playlistDatabasePath();
        // A database just made holds no songs of this show, so only an existing one is counted.
        if (!textfile::exists(path))
            create(at, path);
        else
            openAndCount(at, path, show);
        if (!alive)
            return;
        // Needed after both branches: it adds the show fields that are lacking and leaves the
        // control open on the table that F8 writes to.
        fieldStep(at, path);
        if (!alive)
            return;

        PlaylistLogin &login = playlistLogin();
        login.playlistuser = show.user;
        login.playlistdate = show.date;
        login.playlistnote = show.note;
        login.playlistcount = show.count;
        // The show's name is kept here and not in the login record; the copy command reads it from
        // the same slot.
        state().sql[4] = show.name;
        // Set before the caption and the message, so an error in those no longer undoes the
        // log-in.
        loggedIn = true;
        m_main.DBGrid1().setCaption(QStringLiteral("Logged into playlist-->") + show.user
                                    + QStringLiteral(" Select any item and press F8 to add item"));
        say(QStringLiteral("You are now logged into the playlist as ") + show.user
            + QStringLiteral(" After you click on any song just click F8 key to add it to the playlist database"));
    } catch (...) {
        const Error e = currentError();
        setHourglass(false);
        reportError(QStringLiteral("frmmusic.mnuPlaylistLogInOut.click"), e, at, QStringLiteral("-"));
    }
}

PlaylistDatabaseCommands::Asked PlaylistDatabaseCommands::askShow(Step &at, Show &show)
{
    // The marker belongs to logIn, so its error report names the question reached here. Show is
    // filled as answers are accepted; after a Cancel it may be half filled and the caller drops
    // it.
    at = 205;
    for (;;) {
        const std::optional<QString> name =
            ask(QStringLiteral("Enter the name of your show like Sarah and Tom Miller wedding reception or playlist "
                               "name like 70s music favorites  (no apostrophes allowed)"));
        if (!name)
            return Asked::Cancelled;
        if (name->isEmpty())
            continue;
        if (name->contains(QLatin1Char('\''))) {
            say(QStringLiteral("Sorry  apostrophe's  '  are not allowed in the name "));
            continue;
        }
        show.name = *name;
        break;
    }

    // Asked and read in the user's own short date pattern, so day and month
    // never swap on the way to the stored "YYYYMMDD".
    const QString pattern = datetext::currentShortDatePattern();
    for (;;) {
        at = 206;
        // Today's date is offered as the preset, so pressing OK accepts it.
        const std::optional<QString> day =
            ask(QStringLiteral("Enter the Date of your show  (optional) ") + pattern + QStringLiteral(" format"),
                datetext::shortDate(services().clock->today()));
        if (!day)
            return Asked::Cancelled;
        if (day->isEmpty())
            continue;
        at = 210;
        // With the pattern d/M/yyyy, 14/3/2020 is stored as "20200314". The one fixed form lets
        // showSongCount compare dates as texts.
        const std::optional<QString> date = showDateFromAnswer(*day, pattern);
        if (!date) {
            say(QStringLiteral("invalid date ") + *day);
            continue;
        }
        show.date = *date;
        break;
    }

    at = 220;
    for (;;) {
        const std::optional<QString> note = ask(QStringLiteral("Enter a short note about this show (optional)"));
        if (!note)
            return Asked::Cancelled;
        // An empty note passes; the copy command later puts "-" in its place.
        if (note->contains(QLatin1Char('\''))) {
            say(QStringLiteral("Sorry apostrophe's are not allowed in the name of the show"));
            continue;
        }
        show.note = *note;
        return Asked::Answered;
    }
}

PlaylistDatabaseCommands::Asked PlaylistDatabaseCommands::askLimit(Step &at, const QString &user)
{
    // The limit passes from the user's file to the kept value, is offered as the preset, and goes
    // back to both once answered. The copy command reads the kept value, not the file.
    PlaylistKept &k = kept();
    at = 240;
    // Without a limit file the last limit of this run is offered.
    if (const std::optional<QString> limit = mainfiles::firstItem(limitFilePath(user)))
        k.playlistwidth = *limit;
    at = 250;
    // A kept value that is empty or does not begin with a number is offered as a plain "0", which
    // means no limit.
    if (val(k.playlistwidth) == 0)
        k.playlistwidth = QStringLiteral("0");
    const std::optional<QString> answer = ask(
        QStringLiteral("OPTIONAL: Currently the limit on the number of characters to export in each column is listed "
                       "below (0=unlimited) Change it if you like or leave it 0 for unlimited (default setting). The "
                       "maximum in general should be 255 at this time."),
        k.playlistwidth);
    if (!answer)
        return Asked::Cancelled;
    // "300" is kept as "255" and a text without a number as "0", so the file and the copy get a
    // whole number from 0 to 255.
    k.playlistwidth = limitFromAnswer(*answer);
    at = 260;
    textfile::writeLines(limitFilePath(user), {k.playlistwidth});
    return Asked::Answered;
}

void PlaylistDatabaseCommands::create(Step &at, const QString &path)
{
    at = 1000;
    say(QStringLiteral("playlist database does not exist.  I will create one now"));
    at = 1015;
    say(QStringLiteral("Please allow 5-60 seconds to set your new playlist database. A NEW box will display when it "
                       "is done."));
    {
        // This block ends before "Created" is shown, so the wait pointer is gone when the message
        // box opens.
        Hourglass hourglass;
        // The database already open behind the main window is used where there is one; otherwise
        // the catalogue is opened just for the copy. The shared pointer holds it until the copy is
        // done.
        std::shared_ptr<dao::Database> catalogue = m_main.frmData().database();
        if (!catalogue || !catalogue->isOpen())
            catalogue = openCatalog(true);
        createPlaylistDatabase(*catalogue, path, catalogConnect());
    }
    doEvents();
    at = 1025;
    say(QStringLiteral("Created"));
}

void PlaylistDatabaseCommands::openAndCount(Step &at, const QString &path, Show &show)
{
    at = 450;
    Hourglass hourglass;
    // File and password are set before the refresh, which opens the database with them.
    m_data2->setDatabaseName(path);
    m_data2->setConnect(connect());
    m_data2->refresh();
    doEvents();
    dao::Recordset *rs = m_data2->recordset();
    at = 451;
    // Both being true at once means the table has no rows; a blank one is then added, as in a
    // newly made database.
    if (rs->bof() && rs->eof()) {
        rs->addNew();
        rs->update();
    }
    // Gives the fields the steps 452, 453 and 454, so a report tells which one was being looked
    // for. Only these three are checked because the count query compares them; shownote and
    // showcount are left to the field step.
    int line = 452;
    for (const char *field : {"showdj", "showdate", "showname"}) {
        at = line++;
        if (rs->fieldIndex(QString::fromLatin1(field)) < 0) {
            // A table without its show fields: the field step adds them.
            hourglass.release();
            say(missingFieldMessage(QString::fromLatin1(field)));
            m_data2->close();
            return;
        }
    }
    at = 455;
    // The count is where the numbering goes on: with 6 songs stored, the next copy is numbered
    // "0007".
    show.count = showSongCount(*m_data2->database(), show.user, show.date, show.name);
    at = 456;
    doEvents();
    at = 460;
    hourglass.release();
    m_main.DBGrid1().setCaption(QStringLiteral("Logged into playlist-->") + show.user);
    say(QStringLiteral("You are now logged into the playlist as ") + show.user);
}

void PlaylistDatabaseCommands::fieldStep(Step &at, const QString &path)
{
    at = 1040;
    // The control lets go of the file first, as the fields are added through a separate handle.
    m_data2->close();
    doEvents();
    at = 1050;
    {
        Hourglass hourglass;
        std::shared_ptr<dao::Database> db = dao::Database::open(path, connect());
        at = 1055;
        appendShowFields(*db);
        at = 1095;
        // Closed before the control opens the file again.
        db->close();
    }
    at = 2000;
    m_data2->setDatabaseName(path);
    m_data2->setConnect(connect());
    // Opened only after the fields are in place, so the recordset has them when the copy command
    // sets them by name.
    m_data2->setRecordSource(QStringLiteral("select * from [music]"));
    m_data2->refresh();
}

// --- the copy (F8) ----------------------------------------------------------------

void PlaylistDatabaseCommands::mnuPlaylistCopy_Click()
{
    // A reference to the shared login record: the changed note and the raised count below last
    // beyond this call.
    PlaylistLogin &login = playlistLogin();
    if (login.playlistuser.isEmpty()) {
        say(QStringLiteral("You need to log into the playlist first on the PLAYLIST MENTU login/logout"));
        return;
    }
    if (m_main.DBGrid1().row() < 0) {
        say(QStringLiteral("NOTHING SELECTED. Please click in a box in the search grid below to select a song to copy "
                           "to the playlist."));
        return;
    }
    FormGuard alive = guardOf(m_main);
    const AppState &s = state();
    // Declared outside the try so that the handler can cancel a row left half filled.
    dao::Recordset *into = nullptr;
    Step at;
    try {
        at = 100;
        dao::Recordset *song = m_main.frmData().recordset();
        into = m_data2 ? m_data2->recordset() : nullptr;
        if (!song || !into)
            throw runtimeError(err::ObjectVariableNotSet);
        QStringList categories;
        // Category names count from 1: with a fieldcount of 3 the entries 1, 2 and 3 are taken,
        // and entry 0 is not.
        for (int i = 1; i <= s.fieldcount; ++i)
            categories << s.fieldname[i];
        // Begins the row that copySongValues fills; nothing is stored until the update below.
        into->addNew();
        const QString summary = copySongValues(*song, *into, categories, int(val(kept().playlistwidth)));
        at = 300;
        // Changed in the login itself, so later songs of this log-in carry the "-" too.
        if (login.playlistnote.isEmpty())
            login.playlistnote = QStringLiteral("-");
        // The show fields are set after the song's values. If the open catalogue has categories of
        // the same names, as a playlist database does, the values of this log-in replace the
        // copied ones.
        into->setValue(QStringLiteral("showdj"), login.playlistuser);
        into->setValue(QStringLiteral("showdate"), login.playlistdate);
        into->setValue(QStringLiteral("shownote"), login.playlistnote);
        into->setValue(QStringLiteral("showname"), s.sql[4]);
        // The count holds the songs stored so far, so 6 gives "0007". It is raised only after the
        // update.
        into->setValue(QStringLiteral("showcount"), showCountText(login.playlistcount + 1));
        into->update();
        // Counted once stored: a save that failed leaves no gap in the numbers.
        ++login.playlistcount;
        doEvents();
        if (!alive)
            return;
        m_main.DBGrid1().setCaption(QStringLiteral("added to playlist database: ") + summary);
    } catch (...) {
        // Taken before the clean-up, which can raise and swallow an error of its own.
        const Error e = currentError();
        try {
            // A row begun but not stored is given up, so the next copy starts from no pending
            // edit.
            if (into && into->editMode() != dao::Recordset::dbEditNone)
                into->cancelUpdate();
        } catch (const Error &) {
            // the row was never begun
        }
        // At step 100 this error means the result set has no current song, which calls for a hint
        // and not a report. The same number at step 300 is reported like other errors.
        if (at.is(e, dao::jeterr::NoCurrentRecord, 100)) {
            say(QStringLiteral("No song selected from the grid. Select a song from the grid first"));
            return;
        }
        reportError(QStringLiteral("frmmusic.mnuPlaylistCopy.click"), e, at, QStringLiteral("-"));
    }
}

// --- showing the playlist database ------------------------------------------------

// The main window is unloaded and loaded again on playlist.mdb in the
// catalogue's folder. Once it is unloaded this object (owned by it) is not
// used again.
void PlaylistDatabaseCommands::mnuPlaylistDisplay_Click()
{
    MainWindowLink &main = m_main;
    Step at;
    try {
        at = 0;
        // Checked before anything is unloaded, so without a playlist database the main window
        // stays as it is.
        if (!textfile::exists(playlistDatabasePath())) {
            say(QStringLiteral("go to file OPEN and open the database called playlist.mdb"));
            return;
        }
        FormGuard alive = guardOf(main);
        at = 200;
        // Pending events run first and may close the window; the guard then stops the unload.
        doEvents();
        if (!alive)
            return;
        at = 212;
        // Refused while the controls are locked: then the old catalogue stays
        // shown and nothing names the playlist database.
        if (!main.unloadWindow())
            return;
        AppState &s = state();
        // Only the name is set, as the database lies in the catalogue's folder; dropping the last
        // four characters leaves "playlist" as the base name. All three entries are set before the
        // window is loaded again.
        s.dbfile = QStringLiteral("playlist.mdb");
        s.dbbase = s.dbfile.left(s.dbfile.size() - 4);
        s.ini[31] = s.dbfile;
        showMainWindow();
    } catch (...) {
        // Uses only locals from here on, since the error may come after the unload, when the
        // members are gone.
        const Error e = currentError();
        say(QStringLiteral("error loading playlist  frmmusic.mnuplaylistdisplay    ") + e.description()
            + QStringLiteral(" code$=") + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(at.erl()));
    }
}

void PlaylistDatabaseCommands::mnuPlaylistReadme_Click()
{
    say(QStringLiteral("This is under testing at this time and will not necessarily be a free upgrade in this "
                       "software. This playlist is used for DJ's to have a detailed listing of song information for a "
                       "radio show or dance function.  It is UNDER BETA TESTING AT THIS TIME"));
}

} // namespace corvane::playlists
