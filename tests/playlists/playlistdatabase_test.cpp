// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist database without a window: the answers of the log-in, the
// making and repair of playlist.mdb, the count of a show's songs and the
// copy of one song's values.

#include "playlists/PlaylistDatabase.h"

#include "app/shared/AppState.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvane;
using namespace corvane::test;
using namespace corvane::playlists;

namespace {

// Tests what stands behind the playlist log-in: first the readers of typed answers, then the
// database on real files in the test's folder. createPlaylistDatabase copies the catalogue's
// categories with one blank row, and appendShowFields adds the fields for user, date, note, name
// and number, on which the counting of a show's songs relies. copySongValues then fills a row that
// the caller has opened with addNew and has to store with update. The copy is built under a name
// ending in ".new", and neither that file nor its journal may remain.
TEST(PlaylistAnswers, LimitAnswersAreReadLeniently)
{
    // Reading stops at the first character that is no part of a number, fractions are dropped, and
    // the result is held between 0 and 255: "12abc" gives 12, "255.9" gives 255, "300" gives 255
    // and "-5" gives 0. An exponent counts as part of the number, so "1e2" is 100.
    const struct {
        const char *answer;
        const char *limit;
    } cases[] = {{"", "0"},       {"300", "255"}, {"-5", "0"},      {"12.7", "12"},   {"0.5", "0"}, {"40", "40"},
                 {"12abc", "12"}, {"abc", "0"},   {" 255 ", "255"}, {"255.9", "255"}, {"1", "1"},   {"1e2", "100"}};
    for (const auto &c : cases)
        EXPECT_EQ(limitFromAnswer(QString::fromUtf8(c.answer)), QString::fromUtf8(c.limit)) << c.answer;
}

TEST(PlaylistAnswers, UserNamesThatCannotBePartOfAFileNameAreRefused)
{
    // The apostrophe stays allowed, so every query that uses the name has to cope with it; the
    // counting test further down checks that.
    const struct {
        const char *user;
        bool usable;
    } cases[] = {{"DJ Mike", true}, {"O'Brien", true}, {"Zoë", true},        {"a/b", false},
                 {"a\\b", false},   {"..", false},     {"x..y", false},      {"a:b", false},
                 {"a*b", false},    {"a?b", false},    {"a\"b", false},      {"a<b", false},
                 {"a>b", false},    {"a|b", false},    {"tab\there", false}, {"nl\nhere", false}};
    for (const auto &c : cases)
        EXPECT_EQ(isUsableUserName(QString::fromUtf8(c.user)), c.usable) << c.user;
}

TEST(PlaylistAnswers, ShowDatesAreReadInTheUsersPatternAndStoredYearFirst)
{
    // The pattern alone decides which number is the day. "12.31.2004" under DD.MM.YYYY would need
    // a 31st month and is refused, not swapped into a valid date; a time alone such as "10:15" is
    // no date either. Stored year first, dates sort as text in the order of time.
    const struct {
        const char *pattern;
        const char *answer;
        const char *stored; // nullptr: no date
    } cases[] = {
        {"M/D/YYYY", "12/31/2004", "20041231"},   {"M/D/YYYY", "1/2/2026", "20260102"},
        {"M/D/YYYY", "13/1/2004", nullptr},       {"M/D/YYYY", "1/45/2004", nullptr},
        {"DD.MM.YYYY", "31.12.2004", "20041231"}, {"DD.MM.YYYY", "02.01.2026", "20260102"},
        {"DD.MM.YYYY", "12.31.2004", nullptr},    {"M/D/YYYY", "next friday", nullptr},
        {"M/D/YYYY", "10:15", nullptr},           {"M/D/YYYY", "", nullptr},
    };
    for (const auto &c : cases) {
        const auto got = showDateFromAnswer(QString::fromUtf8(c.answer), QString::fromUtf8(c.pattern));
        // value_or turns a missing date into the word "none", so a failure shows as a plain
        // mismatch and no empty optional is read.
        if (c.stored)
            EXPECT_EQ(got.value_or(QStringLiteral("none")), QString::fromUtf8(c.stored)) << c.answer;
        else
            EXPECT_FALSE(got.has_value()) << c.answer;
    }
}

TEST(PlaylistAnswers, RunningNumbersHaveAtLeastFourDigits)
{
    // The zeros make the texts sort like the numbers, which holds up to 9999; "10000" as text
    // comes before "9999".
    EXPECT_EQ(showCountText(1), QStringLiteral("0001"));
    EXPECT_EQ(showCountText(5), QStringLiteral("0005"));
    EXPECT_EQ(showCountText(9999), QStringLiteral("9999"));
    EXPECT_EQ(showCountText(12345), QStringLiteral("12345"));
    EXPECT_EQ(showCountText(40000), QStringLiteral("40000")); // past what a 16-bit count held
}

// Gives each test a catalogue of six categories and two songs, of which A02 leaves some values
// unset for the Null cases. The playlist database is not made here, because some tests start from
// one that is incomplete, locked or left half done.
class PlaylistDatabaseTest : public CorvaneTest {
protected:
    PlaylistDatabaseTest()
    {
        useProgramFolderCatalogue(env);
        catalogue = TestCatalogue(env.path(QStringLiteral("music.mdb")))
                        .fields({fld("ID", dao::dbText, 15), fld("Song_Title", dao::dbText, 100),
                                 fld("Artist", dao::dbText, 50), fld("BPM", dao::dbInteger),
                                 fld("dateadded", dao::dbDate), fld("Notes", dao::dbMemo)})
                        .row({"A01", "Fourteen chars", "Abba", 120, QDate(2004, 12, 31), "long note here"})
                        .row({"A02", "Second", QVariant(), 96})
                        .create();
    }
    QString playlist() const { return env.path(QStringLiteral("playlist.mdb")); }

    // Stays open for the whole test, so that songs can be read from it and changed between copies.
    std::shared_ptr<dao::Database> catalogue;
};

TEST_F(PlaylistDatabaseTest, IsMadeFromTheCatalogueWithOneBlankRowAndTheShowFields)
{
    EXPECT_EQ(playlistDatabasePath(), QDir(env.folder()).filePath(QStringLiteral("playlist.mdb")));
    createPlaylistDatabase(*catalogue, playlist());
    EXPECT_FALSE(QFile::exists(playlist() + QStringLiteral(".new")));
    EXPECT_EQ(songCount(env.path(QStringLiteral("music.mdb"))), 2); // the catalogue keeps its songs
    EXPECT_EQ(categories(playlist()), categories(env.path(QStringLiteral("music.mdb"))));
    // One entry that is Null: the copy holds a single blank row and none of the catalogue's songs.
    EXPECT_EQ(values(playlist(), QStringLiteral("ID")), QStringList{QStringLiteral("<null>")});

    auto db = dao::Database::open(playlist());
    // A fresh copy has the catalogue's categories only, so all five show fields are still to be
    // added.
    EXPECT_EQ(missingShowFields(db->tableDef(QStringLiteral("MUSIC"))).size(), 5);
    appendShowFields(*db);
    appendShowFields(*db); // a second time changes nothing
    db->close();
    const QStringList shown = categories(playlist());
    // mid(6) skips the six categories of the catalogue, as the show fields come after them. Each
    // entry reads name, type and size, where 10 is dbText.
    EXPECT_EQ(shown.mid(6), (QStringList{"showdj:10:100", "showdate:10:25", "shownote:10:100", "showname:10:100",
                                         "showcount:10:10"}));
}

TEST_F(PlaylistDatabaseTest, ACatalogueWithAPasswordGivesAPlaylistDatabaseWithThatPassword)
{
    const QString locked = env.path(QStringLiteral("locked.mdb"));
    auto db =
        TestCatalogue(locked).fields({fld("ID", dao::dbText, 15)}).row({"A01"}).password(QStringLiteral("pw")).create();
    // The third argument is the connect string with the password, by which the copy is locked like
    // its source.
    createPlaylistDatabase(*db, playlist(), QStringLiteral(";pwd=pw"));
    // The one row is the blank one, not the song A01.
    EXPECT_EQ(songCount(playlist(), QStringLiteral("pw")), 1);
    // No count is below zero, so -1 tells that the database could not be read without its
    // password.
    EXPECT_EQ(songCount(playlist()), -1);
}

// A log-in killed while it made playlist.mdb left the journal of its work
// file; the next log-in's copy, made under the same name, must not have it
// rolled in.
TEST_F(PlaylistDatabaseTest, AJournalLeftByALogInThatDiedIsNeverRolledIntoTheNextCopy)
{
    // The work file of the killed log-in was another catalogue's copy, half
    // way through a change of many rows.
    const QString earlier = env.path(QStringLiteral("earlier.mdb"));
    // Closed before the fork, because an SQLite connection must not be carried over into a child
    // process.
    TestCatalogue(earlier).fields({fld("ID", dao::dbText, 15), fld("Notes", dao::dbMemo)}).row({"E01"}).create()->close();
    const pid_t child = fork();
    if (child == 0) {
        sqlite3 *raw = nullptr;
        sqlite3_open(QFile::encodeName(earlier).constData(), &raw);
        // With room for about one page in its cache, SQLite has to write changed pages into the
        // file before any commit. It must first secure the old pages in the journal, and this
        // makes the journal one that the next opening would roll back.
        sqlite3_exec(raw, "PRAGMA cache_size=1; BEGIN; DELETE FROM MUSIC;", nullptr, nullptr, nullptr);
        // Each row holds 500 random bytes as 1000 hex digits, so 300 of them are far more than the
        // small cache keeps.
        for (int i = 0; i < 300; ++i)
            sqlite3_exec(raw, "INSERT INTO MUSIC (ID, Notes) VALUES (hex(randomblob(6)), hex(randomblob(500)))",
                         nullptr, nullptr, nullptr);
        _exit(0); // killed: no commit, the journal stays hot
    }
    // Once the child is gone its file locks are released and the journal no longer changes.
    waitpid(child, nullptr, 0);
    // SQLite finds a journal by the name of its database, so under this name it belongs to the
    // work file of the next copy and would bring in pages of the other catalogue. The rename also
    // fails if the child left no journal, which would make the test prove nothing.
    ASSERT_TRUE(QFile::rename(earlier + QStringLiteral("-journal"), playlist() + QStringLiteral(".new-journal")));

    createPlaylistDatabase(*catalogue, playlist());
    for (const char *left : {".new", ".new-journal", "-journal"})
        EXPECT_FALSE(QFile::exists(playlist() + QLatin1String(left))) << left;
    EXPECT_EQ(categories(playlist()), categories(env.path(QStringLiteral("music.mdb"))));
    // Rows of the earlier catalogue, such as E01, would show here if the old journal had been
    // applied.
    EXPECT_EQ(values(playlist(), QStringLiteral("ID")), QStringList{QStringLiteral("<null>")});
    auto db = dao::Database::open(playlist());
    appendShowFields(*db);
    // Adding the fields writes to the new database, and counting reads it again; it still has just
    // its blank row.
    EXPECT_EQ(db->openRecordset(QStringLiteral("MUSIC"))->fullCount(), 1);
}

TEST_F(PlaylistDatabaseTest, AFailedCopyLeavesNoPlaylistDatabase)
{
    // The folder "missing" does not exist, so not even the work file can be made.
    const QString nowhere = env.path(QStringLiteral("missing/playlist.mdb"));
    // Which error it is does not matter here; 0 would mean that none was thrown.
    EXPECT_NE(errorNumberOf([&] { createPlaylistDatabase(*catalogue, nowhere); }), 0);
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_FALSE(QFile::exists(nowhere + QStringLiteral(".new")));
}

TEST_F(PlaylistDatabaseTest, RepairAppendsOnlyTheMissingShowFieldsAndKeepsTheRows)
{
    // showdate is 40 wide here, while appendShowFields makes it 25. The difference shows later
    // whether a field that exists was left alone.
    TestCatalogue(playlist())
        .fields({fld("ID", dao::dbText, 15), fld("showdate", dao::dbText, 40), fld("showname", dao::dbText, 100)})
        .row({"A01", "20040101", "Old show"})
        .create()
        ->close();
    auto db = dao::Database::open(playlist());
    EXPECT_EQ(missingShowFields(db->tableDef(QStringLiteral("MUSIC"))),
              (QStringList{"showdj", "shownote", "showcount"}));
    appendShowFields(*db);
    db->close();
    // The old fields keep their places and sizes, as "showdate:10:40" shows, and the three missing
    // ones follow at the end.
    EXPECT_EQ(categories(playlist()), (QStringList{"ID:10:15", "showdate:10:40", "showname:10:100", "showdj:10:100",
                                                   "shownote:10:100", "showcount:10:10"}));
    EXPECT_EQ(values(playlist(), QStringLiteral("showname")), QStringList{QStringLiteral("Old show")});
}

TEST_F(PlaylistDatabaseTest, AShowIsCountedByUserDateAndNameWhateverTheyHold)
{
    createPlaylistDatabase(*catalogue, playlist());
    auto db = dao::Database::open(playlist());
    appendShowFields(*db);
    // The first two rows differ only in the case of their letters and count as one show, which
    // gives 2. The others change one part each, apart from the last, whose user name holds quotes
    // and a piece of SQL.
    const QList<QStringList> rows = {
        {"O'Brien", "20261217", "Friday's mix"}, {"o'brien", "20261217", "FRIDAY'S MIX"},
        {"O'Brien", "20261218", "Friday's mix"}, {"Mike", "20261217", "Friday's mix"},
        {"O'Brien", "20261217", "Friday"},       {"x' OR 'a'='a", "20261217", "Friday"},
    };
    auto rs = db->openRecordset(QStringLiteral("MUSIC"));
    for (const QStringList &r : rows) {
        // addNew opens a new row for the values, and only update stores it.
        rs->addNew();
        rs->setValue(QStringLiteral("showdj"), r[0]);
        rs->setValue(QStringLiteral("showdate"), r[1]);
        rs->setValue(QStringLiteral("showname"), r[2]);
        rs->update();
    }
    rs->close();
    // The last case must find nothing, as no row has that user. If its quotes ended the text
    // within the query, the condition would read '' OR ''='' and could match rows of other users.
    const struct {
        const char *user, *date, *show;
        int count;
    } cases[] = {{"O'Brien", "20261217", "Friday's mix", 2}, {"Mike", "20261217", "Friday's mix", 1},
                 {"O'Brien", "20261218", "Friday's mix", 1}, {"O'Brien", "20261219", "Friday's mix", 0},
                 {"x' OR 'a'='a", "20261217", "Friday", 1},  {"' OR ''='", "20261217", "Friday", 0}};
    for (const auto &c : cases)
        EXPECT_EQ(showSongCount(*db, QString::fromUtf8(c.user), QString::fromUtf8(c.date), QString::fromUtf8(c.show)),
                  c.count)
            << c.user << " " << c.show;
}

TEST_F(PlaylistDatabaseTest, CopyTakesTheSelectedCategoriesCutsOnlyTextsAndSummarises)
{
    createPlaylistDatabase(*catalogue, playlist());
    auto db = dao::Database::open(playlist());
    appendShowFields(*db);
    // This list sets the order of the summary, not the query: the last case selects Artist before
    // ID and still gives " A01 Abba".
    const QStringList all = {"ID", "Song_Title", "Artist", "BPM", "dateadded", "Notes"};
    struct Case {
        const char *select;
        // 0 means no limit. With 5, "Fourteen chars" is stored as "Fourt" and the memo as "long ",
        // while the number and the date stay whole. The summary shows the full texts in either
        // case.
        int limit;
        QStringList stored; // ID, Song_Title, Artist, BPM, dateadded, Notes
        const char *summary;
    } cases[] = {
        {"SELECT * FROM MUSIC WHERE [ID] = 'A01'",
         0,
         {"A01", "Fourteen chars", "Abba", "120", "2004-12-31", "long note here"},
         " A01 Fourteen chars Abba 120 12/31/2004 long note here"},
        {"SELECT * FROM MUSIC WHERE [ID] = 'A01'",
         5,
         {"A01", "Fourt", "Abba", "120", "2004-12-31", "long "},
         " A01 Fourteen chars Abba 120 12/31/2004 long note here"},
        {"SELECT * FROM MUSIC WHERE [ID] = 'A02'",
         5,
         {"A02", "Secon", "<null>", "96", "<null>", "<null>"},
         " A02 Second  96  "},
        // A category the query does not select stays empty.
        {"SELECT [Artist], [ID] FROM MUSIC WHERE [ID] = 'A01'",
         0,
         {"A01", "<null>", "Abba", "<null>", "<null>", "<null>"},
         " A01 Abba"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.select);
        // Removes the blank row or the row of the case before, so that values() returns a single
        // entry for each category.
        db->execute(QStringLiteral("DELETE * FROM MUSIC"));
        auto song = catalogue->openRecordset(QString::fromUtf8(c.select));
        auto into = db->openRecordset(QStringLiteral("select * from [music]"));
        into->addNew();
        // Each category adds a blank and its value to the summary, and a Null adds the blank
        // alone. A02 has neither artist, date nor notes, hence " A02 Second  96  " with two blanks
        // in the middle and two at the end.
        EXPECT_EQ(copySongValues(*song, *into, all, c.limit), QString::fromUtf8(c.summary));
        into->update();
        for (int i = 0; i < all.size(); ++i) {
            const QStringList got = values(playlist(), all[i]);
            ASSERT_EQ(got.size(), 1);
            // The stored date may be followed by a time, so only its first ten characters, year to
            // day, are compared.
            EXPECT_EQ(all[i] == QLatin1String("dateadded") ? got[0].left(10) : got[0], c.stored[i])
                << all[i].toStdString();
        }
    }
}

TEST_F(PlaylistDatabaseTest, AnEmptyTextTheFieldRefusesIsStoredAsADashAndTheSummaryStopsPastFifty)
{
    TestCatalogue(playlist())
        .fields({fld("ID", dao::dbText, 15), fld("Song_Title", dao::dbText, 100), fld("Artist", dao::dbText, 50)})
        .create()
        ->close();
    auto song = catalogue->openRecordset(QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'A01'"));
    auto db = dao::Database::open(playlist());
    catalogue->execute(QStringLiteral("UPDATE MUSIC SET [Song_Title] = '' WHERE [ID] = 'A01'"));
    // The recordset was opened before the UPDATE, so it has to run its query again to see the
    // empty title.
    song->requery();
    auto into = db->openRecordset(QStringLiteral("MUSIC"));
    into->addNew();
    const QString summary = copySongValues(*song, *into, {"ID", "Song_Title", "Artist", "Notes", "BPM"}, 0);
    into->update();
    EXPECT_EQ(values(playlist(), QStringLiteral("Song_Title")), QStringList{QStringLiteral("-")});
    // The dash is for the stored field only: the summary has the empty title, seen as two blanks
    // after A01. Notes and BPM appear too, although this table has no field for them.
    EXPECT_EQ(summary, QStringLiteral(" A01  Abba long note here 120"));
    EXPECT_EQ(db->openRecordset(QStringLiteral("MUSIC"))->fieldCount(), 3); // other categories have nowhere to go

    // The summary grows while it is shorter than 50 characters.
    auto big = catalogue->openRecordset(QStringLiteral("SELECT [ID], [Notes], [Artist] FROM MUSIC WHERE [ID] = 'A01'"));
    // After " A01" the summary has 4 characters, so the notes are added whole, a blank and 52
    // letters, which makes 57. That is no longer below 50, so Abba is left out.
    catalogue->execute(QStringLiteral("UPDATE MUSIC SET [Notes] = '") + QString(52, QLatin1Char('n'))
                       + QStringLiteral("' WHERE [ID] = 'A01'"));
    big->requery();
    auto into2 = db->openRecordset(QStringLiteral("MUSIC"));
    into2->addNew();
    EXPECT_EQ(copySongValues(*big, *into2, {"ID", "Notes", "Artist"}, 0),
              QStringLiteral(" A01 ") + QString(52, QLatin1Char('n')));
    // Only the summary matters here, so the opened row is dropped and not stored.
    into2->cancelUpdate();
}

} // namespace
