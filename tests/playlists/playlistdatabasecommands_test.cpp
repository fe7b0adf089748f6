// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist database from the main window: logging a show in and out,
// F8 copying the selected song into playlist.mdb, and showing the playlist
// database in the main window.

#include "support/forms/MainWindowFixture.h"

#include "app/shared/PlaylistLogin.h"
#include "playlists/PlaylistKept.h"

#include <QAction>
#include <QDir>
#include <QFile>

using namespace corvane;
using namespace corvane::test;

namespace {

// The text the log-in item carries until somebody logs in, and again once the main window is
// rebuilt. After a log-out the item reads "Log your name into the playlist" instead, so this
// constant does not fit there.
const QString kDesignCaption = QStringLiteral("Log your name into the Playlist");
// The message that ends a finished log-in. DJ Mike is part of the text, so only tests that log in
// under that exact name can compare against it.
const QString kFinalMessage = QStringLiteral(
    "You are now logged into the playlist as DJ Mike After you click on any song just click F8 key to add it to "
    "the playlist database");

class PlaylistDatabaseTest : public ShownMainWindowTest {
protected:
    // After a first search in an earlier run: searches say nothing.
    PlaylistDatabaseTest() { env.write(QStringLiteral("firsts.txt"), "01-01-2026\r\n"); }

    // Looks the item up through w on every call, so a test that replaces the window must also set
    // w before using this again.
    QAction *item(const char *name) { return w->menuItem(QString::fromLatin1(name)); }
    // Built from ini[99] at each call, so a test that moves the catalogue to another folder gets
    // the path in the new folder.
    QString playlist() const { return QDir(state().ini[99]).filePath(QStringLiteral("playlist.mdb")); }

    // The log-in with every answer given.
    void logIn(const QString &user = QStringLiteral("DJ Mike"), const QString &show = QStringLiteral("Friday mix"),
               const QString &date = QStringLiteral("12/17/2026"), const QString &note = QStringLiteral("club"),
               const QString &limit = QStringLiteral("0"))
    {
        // The answers have to be queued before the trigger, in the order the prompts come up:
        // user, show, date, note, limit. The second text is wording from the prompt the answer
        // belongs to.
        env.dialogs.input(user, QStringLiteral("username"))
            .input(show, QStringLiteral("name of your show"))
            .input(date, QStringLiteral("Date of your show"))
            .input(note, QStringLiteral("short note"))
            .input(limit, QStringLiteral("limit on the number of characters"));
        item("mnuPlaylistLoginout")->trigger();
        env.processEvents();
    }
    // Needs somebody to be logged in. Otherwise the same item starts a log-in, with no answers
    // queued for its prompts.
    void logOut() { item("mnuPlaylistLoginout")->trigger(); }
    // F8 on a row of the result grid.
    void copy(int row)
    {
        // F8 works on the selected row, so the row must already be in the grid and be picked
        // before the item is triggered.
        pick(row, QStringLiteral("Song_Title"));
        item("mnuPlaylistCopy")->trigger();
        env.processEvents();
    }
    // Reads one field of the copied songs, in the order of their numbers. The default condition
    // leaves out the blank row, which has no showcount. Numbers are stored as text padded with
    // zeros ("0002" before "0010"), so sorting as text is also sorting by number.
    QStringList stored(const QString &field, const QString &where = QStringLiteral("[showcount] Is Not Null"))
    {
        // The sort order is appended to the condition, so a caller's where must be a complete
        // condition without an ORDER BY of its own.
        return test::values(playlist(), field, where + QStringLiteral(" ORDER BY [showcount]"));
    }
};

TEST_F(PlaylistDatabaseTest, CancelAtAnyPromptOrAnUnusableNameLeavesNobodyLoggedIn)
{
    // Four answers for five prompts: the fifth, the limit, is only ever cancelled here.
    const QString answers[] = {QStringLiteral("DJ Mike"), QStringLiteral("Friday mix"), QStringLiteral("12/17/2026"),
                               QStringLiteral("club")};
    for (int cancelAt = 0; cancelAt <= 4; ++cancelAt) {
        SCOPED_TRACE(cancelAt);
        // With cancelAt 2, for example, the user and the show are answered and the date prompt is
        // cancelled.
        for (int i = 0; i < cancelAt; ++i)
            env.dialogs.input(answers[i]);
        env.dialogs.cancelInput();
        item("mnuPlaylistLoginout")->trigger();
        EXPECT_TRUE(playlistLogin().playlistuser.isEmpty());
        // sql[4] holds the show name, which is kept apart from the other log-in values and so
        // needs its own check.
        EXPECT_TRUE(state().sql[4].isEmpty());
        EXPECT_EQ(item("mnuPlaylistLoginout")->text(), kDesignCaption);
        // Holds even when the last prompt is cancelled: neither the database nor the limit file is
        // written until all five prompts are answered.
        EXPECT_FALSE(QFile::exists(playlist()));
        EXPECT_FALSE(env.exists(QStringLiteral("limit_DJ Mike.txt")));
        // Shows that the log-in really got as far as the cancelled prompt, and that no answer is
        // left over for the next pass.
        env.dialogs.expectAllUsed();
    }
    // An empty name, or one that cannot be part of the limit file's name,
    // ends the log-in at once.
    for (const char *user : {"  ", "../x", "a/b", "con:"}) {
        SCOPED_TRACE(user);
        env.dialogs.clear();
        env.dialogs.input(QString::fromUtf8(user));
        item("mnuPlaylistLoginout")->trigger();
        // Only the name prompt appears: the name is refused without a message and without asking
        // again.
        EXPECT_EQ(env.dialogs.shown().size(), 1);
        EXPECT_TRUE(playlistLogin().playlistuser.isEmpty());
    }
    // F8 then still needs a log-in.
    env.dialogs.clear();
    copy(0);
    EXPECT_EQ(env.dialogs.lastMessage(),
              QStringLiteral("You need to log into the playlist first on the PLAYLIST MENTU login/logout"));
}

TEST_F(PlaylistDatabaseTest, FirstLogInCreatesThePlaylistDatabaseWithOneBlankRowAndTheShowFields)
{
    // Taken before the log-in, as the new playlist table must have exactly these categories
    // followed by the show fields.
    const QStringList before = categories(catalogue());
    logIn();
    EXPECT_EQ(env.dialogs.messages(),
              (QStringList{"playlist database does not exist.  I will create one now",
                           "Please allow 5-60 seconds to set your new playlist database. A NEW box will display when "
                           "it is done.",
                           "Created", kFinalMessage}));
    // Each entry is name:type:size. Type 10 is a text field, so showcount is text as well, ten
    // characters at most.
    const QStringList showFields{"showdj:10:100", "showdate:10:25", "shownote:10:100", "showname:10:100",
                                 "showcount:10:10"};
    EXPECT_EQ(categories(playlist()), before + showFields);
    // The catalogue's structure is copied but not its songs: the playlist holds one blank row
    // while the catalogue still has all of its own.
    EXPECT_EQ(songCount(playlist()), 1);
    EXPECT_EQ(songCount(catalogue()), demo::demoSongCount());
    const PlaylistLogin &login = playlistLogin();
    EXPECT_EQ(login.playlistuser, QStringLiteral("DJ Mike"));
    // The date typed as 12/17/2026 is kept as year, month, day without separators, whatever
    // pattern it was typed in.
    EXPECT_EQ(login.playlistdate, QStringLiteral("20261217"));
    EXPECT_EQ(login.playlistnote, QStringLiteral("club"));
    // The blank row has no number and must not count as a song, or the first copy would become
    // 0002.
    EXPECT_EQ(login.playlistcount, 0);
    EXPECT_EQ(state().sql[4], QStringLiteral("Friday mix"));
    EXPECT_EQ(item("mnuPlaylistLoginout")->text(), QStringLiteral("CLICK to log out:DJ Mike"));
    EXPECT_EQ(w->DBGrid1->caption(),
              QStringLiteral("Logged into playlist-->DJ Mike Select any item and press F8 to add item"));
    EXPECT_EQ(w->Data2->recordSource(), QStringLiteral("select * from [music]"));
    EXPECT_EQ(w->Data2->databaseName(), playlist());
    EXPECT_EQ(env.read(QStringLiteral("limit_DJ Mike.txt")), QByteArray("0\r\n"));

    // Logging in again to an existing database says two things.
    logOut();
    // Drops the messages of the first log-in so that the list below holds those of the second
    // alone.
    env.dialogs.clear();
    logIn();
    EXPECT_EQ(env.dialogs.messages(), (QStringList{"You are now logged into the playlist as DJ Mike", kFinalMessage}));
    // The blank row is added only to an empty table, so a second log-in does not add another.
    EXPECT_EQ(songCount(playlist()), 1);
}

TEST_F(PlaylistDatabaseTest, PromptsAskAgainWhereTheAnswerCannotBeUsed)
{
    // Eleven answers for five questions. The user name takes one and may contain an apostrophe;
    // the show takes three (empty, apostrophe, good); the date four (empty, month 13, day 45,
    // good); the note two (apostrophe, then empty, which is accepted); the limit one.
    env.dialogs.input(QStringLiteral("  O'Brien  "))
        .input(QString())
        .input(QStringLiteral("Tom's party"))
        .input(QStringLiteral(" Friday mix "))
        .input(QString())
        .input(QStringLiteral("13/1/2026"))
        .input(QStringLiteral("1/45/2026"))
        .input(QStringLiteral("12/31/2004"))
        .input(QStringLiteral("it's late"))
        .input(QString())
        .input(QString());
    item("mnuPlaylistLoginout")->trigger();
    const QList<Shown> &shown = env.dialogs.shown();
    // Guards the index below: a log-in that stopped early would leave too few dialogs.
    ASSERT_GE(shown.size(), 6);
    EXPECT_EQ(shown[1].text, QStringLiteral("Enter the name of your show like Sarah and Tom Miller wedding reception "
                                            "or playlist name like 70s music favorites  (no apostrophes allowed)"));
    QStringList asked;
    // Messages are in the same list as prompts, so both the kind and the opening words are needed
    // to pick out the date prompts.
    for (const Shown &s : shown)
        if (s.kind == QLatin1String("inputbox") && s.text.startsWith(QStringLiteral("Enter the Date")))
            asked << s.text + QLatin1Char('|') + s.preset;
    EXPECT_EQ(asked.first(), QStringLiteral("Enter the Date of your show  (optional) M/D/YYYY format|12/17/2026"));
    EXPECT_EQ(asked.size(), 4);
    const QStringList messages = env.dialogs.messages();
    // The empty show and the empty date are asked again without a message, so they leave no entry.
    // The fourth entry comes from the note, and the fifth shows that creating the database starts
    // only after the prompts.
    EXPECT_EQ(messages.mid(0, 5),
              (QStringList{"Sorry  apostrophe's  '  are not allowed in the name ", "invalid date 13/1/2026",
                           "invalid date 1/45/2026", "Sorry apostrophe's are not allowed in the name of the show",
                           "playlist database does not exist.  I will create one now"}));
    const PlaylistLogin &login = playlistLogin();
    EXPECT_EQ(login.playlistuser, QStringLiteral("O'Brien"));
    // The blanks around the typed name are gone, as they are from the user name above.
    EXPECT_EQ(state().sql[4], QStringLiteral("Friday mix"));
    EXPECT_EQ(login.playlistdate, QStringLiteral("20041231"));
    EXPECT_TRUE(login.playlistnote.isEmpty());
    EXPECT_EQ(env.read(QStringLiteral("limit_O'Brien.txt")), QByteArray("0\r\n"));
}

TEST_F(PlaylistDatabaseTest, TheDateIsReadInTheUsersOwnPattern)
{
    // The pattern must be set before the log-in, which uses it for the prompt, for the preset and
    // for reading the answer.
    env.setDatePatterns(QStringLiteral("DD.MM.YYYY"), QStringLiteral("HH:mm:ss"));
    env.dialogs.input(QStringLiteral("DJ Mike"))
        .input(QStringLiteral("Friday mix"))
        .input(QStringLiteral("12.31.2004"))
        .input(QStringLiteral("02.03.2026"))
        .input(QString())
        .input(QString());
    item("mnuPlaylistLoginout")->trigger();
    EXPECT_EQ(env.dialogs.shown()[2].text, QStringLiteral("Enter the Date of your show  (optional) DD.MM.YYYY format"));
    EXPECT_EQ(env.dialogs.shown()[2].preset, QStringLiteral("17.12.2026"));
    EXPECT_TRUE(env.dialogs.messages().contains(QStringLiteral("invalid date 12.31.2004")));
    // Tells the two readings apart: 02.03.2026 is 2 March here, while month first would give
    // 20260203. In the same way 12.31.2004 was refused because there is no month 31.
    EXPECT_EQ(playlistLogin().playlistdate, QStringLiteral("20260302"));
}

TEST_F(PlaylistDatabaseTest, TheLimitComesFromTheUsersFileElseFromThisRunsLastLogIn)
{
    // The steps depend on their order, since each one leaves a limit file and a last limit behind.
    // Answers are cut to whole numbers and held between 0 and 255: 12.7 gives 12, 300 gives 255,
    // -5 gives 0, and an empty answer gives 0. In the third step Ann is offered 12 from her own
    // file although Bob's 255 was the last limit, while Dee, who has no file, is offered Cid's 40.
    struct Step {
        const char *user;
        const char *answer;
        const char *offered;
        const char *kept;
    } steps[] = {
        {"Ann", "12.7", "0", "12"},   // no file, nothing yet this run
        {"Bob", "300", "12", "255"},  // no file: the last log-in's limit
        {"Ann", "12abc", "12", "12"}, // her own file
        {"Bob", "-5", "255", "0"},    {"Cid", "0.5", "0", "0"}, {"Cid", "40", "0", "40"}, {"Dee", "", "40", "0"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::string(s.user) + " " + s.answer);
        env.dialogs.clear();
        logIn(QString::fromUtf8(s.user), QStringLiteral("Show"), QStringLiteral("1/2/2026"), QString(),
              QString::fromUtf8(s.answer));
        // The limit is the fifth dialog, because four accepted answers come before it and no
        // message does. The list is cleared at the start of each step to keep that index right.
        const Shown &limit = env.dialogs.shown()[4];
        EXPECT_TRUE(limit.text.startsWith(QStringLiteral("OPTIONAL: Currently the limit")));
        EXPECT_EQ(limit.preset, QString::fromUtf8(s.offered));
        EXPECT_EQ(playlists::kept().playlistwidth, QString::fromUtf8(s.kept));
        EXPECT_EQ(env.read(QStringLiteral("limit_") + QString::fromUtf8(s.user) + QStringLiteral(".txt")),
                  QByteArray(s.kept) + "\r\n");
        EXPECT_EQ(playlistLogin().playlistuser, QString::fromUtf8(s.user));
        // Without this the next step's trigger would log the user out instead of asking for a new
        // one.
        logOut();
    }
}

TEST_F(PlaylistDatabaseTest, ATableWithoutTheUserFieldIsRepairedAndKeepsItsRows)
{
    {
        // A playlist table that already has showdate and showname but lacks showdj, shownote and
        // showcount. The second row gives only its first two values.
        auto db = TestCatalogue(playlist())
                      .fields({fld("ID", dao::dbText, 15), fld("Song_Title", dao::dbText, 100),
                               fld("showdate", dao::dbText, 25), fld("showname", dao::dbText, 100)})
                      .row({"X1", "Kept one", "20040101", "Old show"})
                      .row({"X2", "Kept two"})
                      .create();
        // The file has to be closed before the log-in opens it and changes its table.
        db->close();
    }
    logIn();
    EXPECT_EQ(env.dialogs.messages(),
              (QStringList{"Playlist.mdb database was missing the catagory called [showid]  I will try to create "
                           "that category",
                           kFinalMessage}));
    // The missing fields are added at the end. Those already there keep their place and are not
    // added twice.
    EXPECT_EQ(categories(playlist()), (QStringList{"ID:10:15", "Song_Title:10:100", "showdate:10:25", "showname:10:100",
                                                   "showdj:10:100", "shownote:10:100", "showcount:10:10"}));
    // Exactly the two old rows: a table that has rows gets no blank one.
    EXPECT_EQ(test::values(playlist(), QStringLiteral("Song_Title")), (QStringList{"Kept one", "Kept two"}));
    EXPECT_EQ(playlistLogin().playlistuser, QStringLiteral("DJ Mike"));
}

TEST_F(PlaylistDatabaseTest, AnEmptyPlaylistTableGetsOneBlankRowAtLogIn)
{
    // This first round is only there to have the playlist database created; the block below then
    // empties its table.
    logIn();
    logOut();
    {
        auto db = dao::Database::open(playlist());
        db->execute(QStringLiteral("DELETE * FROM MUSIC"));
        db->close();
    }
    logIn();
    EXPECT_EQ(songCount(playlist()), 1);
    EXPECT_EQ(playlistLogin().playlistcount, 0);
}

TEST_F(PlaylistDatabaseTest, SongsAreNumberedWithinTheirShowAcrossLogInsAndLogOutClearsEverything)
{
    search(QStringLiteral("Artist"), QStringLiteral("e"));
    // Rows 0 to 7 are copied below, so fewer than eight hits would make the test meaningless.
    ASSERT_GE(w->DBGrid1->rowCount(), 8);
    logIn();
    for (int row = 0; row < 7; ++row)
        copy(row);
    EXPECT_EQ(playlistLogin().playlistcount, 7);

    logOut();
    // A reference to the shared log-in state, not a copy: the checks after the later log-ins read
    // through it and see the new values.
    const PlaylistLogin &login = playlistLogin();
    EXPECT_TRUE(login.playlistuser.isEmpty() && login.playlistdate.isEmpty() && login.playlistnote.isEmpty());
    EXPECT_EQ(login.playlistcount, 0);
    EXPECT_TRUE(state().sql[4].isEmpty());
    EXPECT_EQ(item("mnuPlaylistLoginout")->text(), QStringLiteral("Log your name into the playlist"));

    // The same user, date and show (letter case aside) go on at 8; another show starts at 1.
    logIn(QStringLiteral("dj mike"), QStringLiteral("FRIDAY MIX"));
    // The count is taken up from the rows already stored for this user, date and show, since the
    // log-out had set it to 0.
    EXPECT_EQ(login.playlistcount, 7);
    copy(7);
    logOut();
    logIn(QStringLiteral("DJ Mike"), QStringLiteral("Saturday mix"));
    EXPECT_EQ(login.playlistcount, 0);
    copy(0);
    // Nine songs: 0001 to 0008 of the Friday show and the 0001 of the Saturday show, which sorts
    // next to the other 0001.
    EXPECT_EQ(stored(QStringLiteral("showcount")),
              (QStringList{"0001", "0001", "0002", "0003", "0004", "0005", "0006", "0007", "0008"}));
    // Letter case is ignored when looking for the show, but the row is stored with the spelling of
    // the current log-in.
    EXPECT_EQ(stored(QStringLiteral("showname"), QStringLiteral("[showcount] = '0008'")),
              QStringList{QStringLiteral("FRIDAY MIX")});
    EXPECT_EQ(stored(QStringLiteral("showdj"), QStringLiteral("[showcount] = '0008'")),
              QStringList{QStringLiteral("dj mike")});
    // Seven, one and one copied songs make nine, and the blank row makes ten.
    EXPECT_EQ(songCount(playlist()), 10); // with the blank row
}

TEST_F(PlaylistDatabaseTest, CopyNeedsASelectedRowAndSaysWhatItCopied)
{
    logIn(QStringLiteral("DJ Mike"), QStringLiteral("Friday mix"), QStringLiteral("12/17/2026"), QString());
    // A search without hits leaves no row to select. The menu item is then triggered directly,
    // because copy() would try to pick a row first.
    search(QStringLiteral("Artist"), QStringLiteral("nobody at all"));
    env.dialogs.clear();
    item("mnuPlaylistCopy")->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("NOTHING SELECTED. Please click in a box in the search grid "
                                                        "below to select a song to copy to the playlist."));
    EXPECT_EQ(songCount(playlist()), 1);

    search(QStringLiteral("Song_Title"), QStringLiteral("Glass Avenue"));
    env.dialogs.clear();
    copy(0);
    EXPECT_TRUE(env.dialogs.shown().isEmpty()); // a copy asks and tells nothing
    const QString caption = w->DBGrid1->caption();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("added to playlist database:  DJ0"))) << caption.toStdString();
    EXPECT_TRUE(caption.contains(QStringLiteral(" Glass Avenue ")));
    // The fixed words up to the colon are 27 characters long, so at least 50 more must follow
    // them.
    EXPECT_GE(caption.size(), 27 + 50);
    // An empty note is stored as "-" and stays "-" for the show.
    EXPECT_EQ(stored(QStringLiteral("shownote")), QStringList{QStringLiteral("-")});
    // The log-in leaves an empty note empty; it is the first copy that turns it into "-", in
    // memory as well as in the row.
    EXPECT_EQ(playlistLogin().playlistnote, QStringLiteral("-"));
    EXPECT_EQ(stored(QStringLiteral("Song_Title")), QStringList{QStringLiteral("Glass Avenue")});
    EXPECT_EQ(stored(QStringLiteral("showdate")), QStringList{QStringLiteral("20261217")});
}

TEST_F(PlaylistDatabaseTest, TheLimitCutsTextsOnlyAndNullsStayNull)
{
    // Longer than the limit of 5 used below, and changed before the searches so that the copied
    // row carries it.
    setSongValue(QStringLiteral("Glass Avenue"), QStringLiteral("Album Title"), QString(80, QLatin1Char('a')));
    // The limit also serves as the show name, so each pass can find its own row with showname =
    // '0' or '5'. A limit of 0 means no cutting; 5 turns the 80 letters into five and "Glass
    // Avenue" into "Glass".
    struct Case {
        const char *limit;
        QString album;
        const char *title;
    } cases[] = {{"0", QString(80, QLatin1Char('a')), "Glass Avenue"}, {"5", QStringLiteral("aaaaa"), "Glass"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.limit);
        logIn(QStringLiteral("DJ Mike"), QString::fromUtf8(c.limit), QStringLiteral("12/17/2026"), QString(),
              QString::fromUtf8(c.limit));
        search(QStringLiteral("Song_Title"), QStringLiteral("Glass Avenue"));
        copy(0);
        const QString where = QStringLiteral("[showname] = '") + QString::fromUtf8(c.limit) + QLatin1Char('\'');
        EXPECT_EQ(stored(QStringLiteral("Album Title"), where), QStringList{c.album});
        EXPECT_EQ(stored(QStringLiteral("Song_Title"), where), QStringList{QString::fromUtf8(c.title)});
        // Compared with the catalogue's own value in both passes: BPM and dateadded must come
        // through unchanged even under the limit of 5.
        EXPECT_EQ(stored(QStringLiteral("BPM"), where),
                  test::values(catalogue(), QStringLiteral("BPM"), QStringLiteral("[Song_Title] = 'Glass Avenue'")));
        EXPECT_EQ(
            stored(QStringLiteral("dateadded"), where),
            test::values(catalogue(), QStringLiteral("dateadded"), QStringLiteral("[Song_Title] = 'Glass Avenue'")));
        // A Null must arrive as Null and not as an empty text, which the reader would not show as
        // <null>.
        EXPECT_EQ(stored(QStringLiteral("location"), where), QStringList{QStringLiteral("<null>")});
        logOut();
    }
}

TEST_F(PlaylistDatabaseTest, ACategoryTheQueryDoesNotSelectIsNotCopied)
{
    logIn();
    // Song_Title has to stay in the query because copy() selects a cell in that column. Artist is
    // used only in the condition.
    w->frmData->setRecordSource(
        QStringLiteral("SELECT [ID], [Song_Title] FROM MUSIC WHERE [Artist] = 'Marisol Vance'"));
    // The new query takes effect with the refresh, so it has to come before the copy.
    w->frmData->refresh();
    env.processEvents();
    copy(0);
    const QStringList artists = stored(QStringLiteral("Artist"));
    // The songs found do have an artist, yet the stored field is Null: the copy takes its values
    // from the query's result and does not go back to the catalogue for the rest.
    EXPECT_EQ(artists, QStringList{QStringLiteral("<null>")});
    EXPECT_EQ(stored(QStringLiteral("Song_Title")).size(), 1);
    EXPECT_NE(stored(QStringLiteral("Song_Title")).first(), QStringLiteral("<null>"));
}

TEST_F(PlaylistDatabaseTest, ACatalogueOfSixtyCategoriesCopiesTheSixtieth)
{
    // The window goes first so that it does not hold the old catalogue while its files are
    // replaced. From here until it is set again, w must not be used.
    Forms::destroyAll();
    // The two other files go with the old catalogue's categories and would not match the new ones.
    for (const char *file : {"music.mdb", "music_fieldord.txt", "music_gridx_col.grx"})
        QFile::remove(env.path(QString::fromLatin1(file)));
    QList<dao::FieldInfo> fields{fld("ID", dao::dbText, 15), fld("Song_Title", dao::dbText, 100)};
    QVariantList song{"S1", "Only song"};
    // Starts at 3 because ID and Song_Title are the first two, which makes Cat60 the sixtieth
    // category and v60 its value.
    for (int i = 3; i <= 60; ++i) {
        fields << fld(QStringLiteral("Cat%1").arg(i), dao::dbText, 20);
        song << QStringLiteral("v%1").arg(i);
    }
    TestCatalogue(catalogue()).fields(fields).row(song).create()->close();
    Forms::show<frmMusic>();
    env.processEvents();
    w = Forms::find<frmMusic>();
    ASSERT_NE(w, nullptr);
    // Whatever opening the new window has shown must not mix with the answers queued for the
    // log-in.
    env.dialogs.clear();
    logIn();
    w->Command9->click();
    copy(0);
    // The last category is checked together with an early one, so a copy that stops short of the
    // end is told apart from one that fails altogether.
    EXPECT_EQ(stored(QStringLiteral("Cat60")), QStringList{QStringLiteral("v60")});
    EXPECT_EQ(stored(QStringLiteral("Cat3")), QStringList{QStringLiteral("v3")});
}

TEST_F(PlaylistDatabaseTest, ShowingItWithoutAPlaylistDatabaseInTheCatalogueFolderChangesNothing)
{
    // One in the program folder is not the catalogue's.
    state().ini[99] = env.path(QStringLiteral("shows"));
    // QFile::copy does not create folders, so this one must exist first.
    QDir().mkpath(state().ini[99]);
    QFile::copy(catalogue(), QDir(state().ini[99]).filePath(QStringLiteral("music.mdb")));
    // The only playlist.mdb lies in the program folder, while ini[99] names another. Only the
    // folder in ini[99] may be searched.
    QFile::copy(catalogue(), env.path(QStringLiteral("playlist.mdb")));
    item("mnuPlaylistDisplay")->trigger();
    env.processEvents();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("go to file OPEN and open the database called playlist.mdb"));
    // The same window is still open, so the refusal comes before anything is closed or switched.
    EXPECT_EQ(Forms::find<frmMusic>(), w);
    EXPECT_EQ(state().dbfile, QStringLiteral("music.mdb"));
}

TEST_F(PlaylistDatabaseTest, ShowingItWhileTheControlsAreLockedChangesNothing)
{
    logIn();
    env.dialogs.clear();
    // The lock word is kept outside any one window, so the test clears it again at its end; left
    // set, it could reach later tests.
    frmMusic::kept().lockword = QStringLiteral("locked");
    // Copies, because the check is that the refused command leaves both settings as they were.
    const QString ini31 = state().ini[31], ini99 = state().ini[99];
    item("mnuPlaylistDisplay")->trigger();
    env.processEvents();
    EXPECT_EQ(env.dialogs.messages(), QStringList{QStringLiteral("Sorry close this program only using the FILE MENU")});
    EXPECT_EQ(Forms::find<frmMusic>(), w);
    EXPECT_EQ(state().dbfile, QStringLiteral("music.mdb"));
    EXPECT_EQ(state().dbbase, QStringLiteral("music"));
    EXPECT_EQ(state().ini[31], ini31);
    EXPECT_EQ(state().ini[99], ini99);
    // The log-in survives a refusal, whereas a real switch to the playlist database ends it.
    EXPECT_EQ(playlistLogin().playlistuser, QStringLiteral("DJ Mike"));
    frmMusic::kept().lockword.clear();
}

TEST_F(PlaylistDatabaseTest, ShowingItReopensTheMainWindowOnThePlaylistDatabaseOfTheCatalogueFolder)
{
    // A catalogue outside the program folder.
    Forms::destroyAll();
    const QString folder = env.path(QStringLiteral("shows"));
    demo::writeDemoCatalogue(folder);
    // Set before the window is shown, so that it opens the catalogue in this folder.
    state().ini[99] = folder;
    w = Forms::show<frmMusic>();
    env.processEvents();
    ASSERT_NE(w, nullptr);
    env.dialogs.clear();

    logIn();
    search(QStringLiteral("Song_Title"), QStringLiteral("Glass Avenue"));
    copy(0);
    ASSERT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("playlist.mdb"))));
    item("mnuPlaylistDisplay")->trigger();
    env.processEvents();
    frmMusic *shown = Forms::find<frmMusic>();
    ASSERT_NE(shown, nullptr);
    // The window is replaced and not just reloaded. The old pointer is only compared here, since
    // its window may already be gone.
    EXPECT_NE(shown, w);
    EXPECT_EQ(state().dbfile, QStringLiteral("playlist.mdb"));
    EXPECT_EQ(state().dbbase, QStringLiteral("playlist"));
    // The switch changes the file name in ini[31] but leaves the folder in ini[99] alone.
    EXPECT_EQ(state().ini[31], QStringLiteral("playlist.mdb"));
    EXPECT_EQ(state().ini[99], folder);
    EXPECT_TRUE(playlistLogin().playlistuser.isEmpty());
    EXPECT_EQ(shown->menuItem(QStringLiteral("mnuPlaylistLoginout"))->text(), kDesignCaption);
    // Every row of the playlist table, the blank one too, with the show fields as categories.
    ASSERT_NE(shown->frmData->recordset(), nullptr);
    // The blank row from the log-in and the one copied song.
    EXPECT_EQ(shown->frmData->recordset()->fullCount(), 2);
    EXPECT_GE(shown->frmData->recordset()->fieldIndex(QStringLiteral("showcount")), 0);
    // Leaves the fixture with the window that now exists instead of the replaced one.
    w = shown;
}

TEST_F(PlaylistDatabaseTest, TheReadmeSaysWhatThePlaylistIsFor)
{
    item("mnuPlaylistReadme")->trigger();
    // Only the beginning and the end of the text are fixed; the wording between them may change
    // without breaking the test.
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("This is under testing at this time")));
    EXPECT_TRUE(env.dialogs.lastMessage().endsWith(QStringLiteral("It is UNDER BETA TESTING AT THIS TIME")));
}

} // namespace
