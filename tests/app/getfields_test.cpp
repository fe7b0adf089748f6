// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/getfields.h"
#include "app/shared/AppState.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "platform/db/DatabaseFile.h"
#include "support/Deadline.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using corvane::test::returnsWithin;

namespace {

// Runs getfields() on catalogue files built in the folder of env, with scripted dialogs in place
// of a user, and tests buildSelectList() on its own. A typical test writes music.mdb, with or
// without music_fieldord.txt, calls getfields() and checks the returned CategoryReadResult, the
// shared AppState and the messages shown. The result tells the caller what to do next: go on, take
// a fresh default order, open the category editor or ask for another catalogue. State, files and
// messages last between two calls in one test, so a second call shows what the next reading makes
// of the first.
class GetFields : public CorvaneTest {
protected:
    // With an Email value already set, expectReport() has to script only the question about
    // sending the report, and no test here queues an e-mail address.
    GetFields()
    {
        useProgramFolderCatalogue(env);
        env.settings.values[QStringLiteral("Email")] = QStringLiteral("dj@example.org");
    }

    // The common error report asks whether to send it.
    void expectReport() { env.dialogs.answer(Answer::No, QStringLiteral("submit this error")); }

    // A catalogue in the program folder with MUSIC holding these fields.
    void makeCatalogue(const QList<dao::FieldInfo> &fields, const QString &table = QStringLiteral("MUSIC"))
    {
        // The file is closed again before getfields() opens it. Tests that build several
        // catalogues in a loop remove the old file first, because the path is the same each time.
        auto db = dao::Database::create(env.path(QStringLiteral("music.mdb")));
        db->createTable(table, fields);
        db->close();
    }
    // Four categories, in the order a default order file is expected to list them: ID, Song_Title,
    // Artist, BPM.
    void makeStandard()
    {
        makeCatalogue({fld("ID", dao::dbText, 15), fld("Song_Title", dao::dbText, 100),
                       fld("Artist", dao::dbText, 80), fld("BPM", dao::dbInteger, 2)});
    }
    // Takes raw bytes so that a test decides on line ends, quotes and blanks itself. The file name
    // is the catalogue's base name, music, followed by _fieldord.txt.
    void order(const QByteArray &text) { env.write(QStringLiteral("music_fieldord.txt"), text); }
};

} // namespace

// buildSelectList() returns the index of the first item that is no category, or -1 when all of
// them are. The list it leaves in the last argument holds the items before that miss.
TEST(SelectList, BuiltFromTheOrderFileItemsThatAreCategories)
{
    const QStringList cats{"ID", "Song_Title", "Artist"};
    struct Case {
        QStringList items;
        int firstMiss;
        QString expect;
    };
    // In the fourth case Artist matches at index 0, but artist at index 1 differs in letter case,
    // so the result is 1. ID is left out although it is a category, because building stops at the
    // first miss. A repeated item is kept twice.
    const Case cases[] = {
        {{"Song_Title", "Artist", "ID"}, -1, "SELECT [Song_Title],[Artist],[ID]"},
        {{"Artist"}, -1, "SELECT [Artist]"},
        {{"Artist", "Artist"}, -1, "SELECT [Artist],[Artist]"},
        {{"Artist", "artist", "ID"}, 1, "SELECT [Artist]"},
        {{"Nothing"}, 0, "earlier"},
    };
    for (const Case &c : cases) {
        // The starting text shows whether the argument was written at all: with a miss at index 0
        // there is nothing to select, and the earlier list must survive.
        QString sl = QStringLiteral("earlier");
        EXPECT_EQ(buildSelectList(c.items, cats, sl), c.firstMiss) << c.items.join(',').toStdString();
        EXPECT_EQ(sl, c.expect) << c.items.join(',').toStdString();
    }
}

// Sizes and types are kept as text in arrays that run beside fieldname, whatever the order file
// selects.
TEST_F(GetFields, ReadsEveryCategoryWithSizeAndTypeAsText)
{
    // BPM is made with size 2 but is expected back as "25"; the other sizes come back as declared,
    // including 0 for the memo.
    makeCatalogue({fld("ID", dao::dbText, 15), fld("BPM", dao::dbInteger, 2), fld("Plays", dao::dbLong, 4),
                   fld("Price", dao::dbCurrency, 8), fld("dateadded", dao::dbDate, 8),
                   fld("Hit", dao::dbBoolean, 1), fld("Notes", dao::dbMemo, 0), fld("Artist", dao::dbText, 80)});
    order("ID\r\nArtist\r\n");
    const CategoryReadResult r = getfields();
    EXPECT_EQ(r.next, CategoryReadResult::Next::GoOn);
    const AppState &s = state();
    ASSERT_EQ(s.fieldcount, 8);
    const char *names[] = {"ID", "BPM", "Plays", "Price", "dateadded", "Hit", "Notes", "Artist"};
    const char *sizes[] = {"15", "25", "4", "8", "8", "1", "0", "80"};
    const char *types[] = {"10", "3", "4", "5", "8", "1", "12", "10"};
    // The state arrays count from 1, so table field i is found at i + 1.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(s.fieldname[i + 1], QString::fromUtf8(names[i]));
        EXPECT_EQ(s.fieldsize[i + 1], QString::fromUtf8(sizes[i])) << names[i];
        EXPECT_EQ(s.fieldtype[i + 1], QString::fromUtf8(types[i])) << names[i];
    }
    ASSERT_TRUE(r.combo2.has_value());
    // The combo gets a leading "." and then the two items of the order file, not the eight
    // categories of the table.
    EXPECT_EQ(*r.combo2, (QStringList{".", "ID", "Artist"}));
    EXPECT_TRUE(r.selectFirstCombo2);
    // All eight categories are read into the state, yet the list selects just the two the order
    // file names, in its order.
    EXPECT_EQ(s.selectlist, QStringLiteral("SELECT [ID],[Artist]"));
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

// Both ID and ID# pass as the identifier, and letter case is ignored for this check, unlike the
// matching of order file items.
TEST_F(GetFields, IdentifierAcceptedInAnyLetterCase)
{
    for (const char *name : {"ID", "id", "Id", "id#", "ID#"}) {
        // The path is the same in each pass, so the catalogue of the pass before has to go before
        // a new one is created.
        QFile::remove(env.path(QStringLiteral("music.mdb")));
        makeCatalogue({fld(QString::fromUtf8(name), dao::dbText, 15), fld("Artist", dao::dbText, 50)});
        // The order file repeats the exact spelling of the field, since an item in another letter
        // case would not match and would lead to DefaultOrder instead of GoOn.
        order(QByteArray(name) + "\r\nArtist\r\n");
        EXPECT_EQ(getfields().next, CategoryReadResult::Next::GoOn) << name;
    }
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

// IDX begins with ID but is not accepted: the whole name must match.
TEST_F(GetFields, MissingIdentifierHandsOverToTheCategoryEditor)
{
    makeCatalogue({fld("IDX", dao::dbText, 15), fld("Artist", dao::dbText, 50)});
    // A marker value, to show that the reading stops before it builds a list. The missing order
    // file shows the same for the default order, which must not be written for a catalogue without
    // an identifier.
    state().selectlist = QStringLiteral("SELECT [Before]");
    const CategoryReadResult r = getfields();
    EXPECT_EQ(r.next, CategoryReadResult::Next::MissingId);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("MISSING ID FIELD")));
    EXPECT_EQ(state().selectlist, QStringLiteral("SELECT [Before]"));
    EXPECT_FALSE(env.exists(QStringLiteral("music_fieldord.txt")));
}

// A missing order file is normal for a catalogue opened the first time, so the default is written
// from the table's own field order and nothing is said. The settings file is saved along with it.
TEST_F(GetFields, NoOrderFileGivesTheDefaultOrderWithoutAMessage)
{
    makeStandard();
    // A known value in one setting, looked for in the saved corvane.ini below.
    state().ini[31] = QStringLiteral("music.mdb");
    const CategoryReadResult r = getfields();
    EXPECT_EQ(r.next, CategoryReadResult::Next::DefaultOrder);
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
    EXPECT_EQ(env.read(QStringLiteral("music_fieldord.txt")), QByteArray("ID\r\nSong_Title\r\nArtist\r\nBPM\r\n"));
    const QByteArray ini = env.read(QStringLiteral("corvane.ini"));
    // One line for each setting, a hundred in all. The search for music.mdb includes the line ends
    // on both sides, so the value must fill a line of its own.
    EXPECT_EQ(ini.count("\r\n"), 100);
    EXPECT_TRUE(ini.contains("\r\nmusic.mdb\r\n"));
    // The next reading takes the new file.
    EXPECT_EQ(getfields().next, CategoryReadResult::Next::GoOn);
    EXPECT_EQ(state().selectlist, QStringLiteral("SELECT [ID],[Song_Title],[Artist],[BPM]"));
}

// An order file that no longer fits the table is replaced as a whole, with a message, unlike a
// missing one, which is replaced in silence.
TEST_F(GetFields, OrderFileNamingNoCategoryIsReplacedAndLayoutsDropped)
{
    makeStandard();
    // Artist matches, then song_title fails on its letter case. That single miss is enough to
    // discard the file, even though ID would match.
    order("Artist\r\nsong_title\r\nID\r\n");
    // Two saved layouts that go with the old listing; both must disappear when the listing is
    // replaced.
    env.write(QStringLiteral("music_col.txt"), "1,2\r\n");
    env.write(QStringLiteral("music_gridx_col.grx"), "layout\r\n");
    const CategoryReadResult r = getfields();
    EXPECT_EQ(r.next, CategoryReadResult::Next::DefaultOrder);
    EXPECT_EQ(env.dialogs.lastMessage(),
              QStringLiteral("field list has changed! creating a default listing.  Press re-run the program after you "
                             "press OK"));
    EXPECT_FALSE(env.exists(QStringLiteral("music_col.txt")));
    EXPECT_FALSE(env.exists(QStringLiteral("music_gridx_col.grx")));
    EXPECT_EQ(env.read(QStringLiteral("music_fieldord.txt")), QByteArray("ID\r\nSong_Title\r\nArtist\r\nBPM\r\n"));
    // The state keeps the part built before the miss, not the new default order. The full list is
    // built from the new file at the next reading.
    EXPECT_EQ(state().selectlist, QStringLiteral("SELECT [Artist]"));
}

// A catalogue made elsewhere may name a category with a comma in it. The
// order file holds one name a line, so it is read back the same way, and the
// catalogue opens at the second reading instead of getting the default order
// again every time. A name written between quotes still reads.
TEST_F(GetFields, ACategoryNameHoldingACommaIsReadBackWhole)
{
    // The comma sits in the middle field, so splitting the line at commas would give Comma and
    // Cat, neither of them a category, and would lead to DefaultOrder again.
    makeCatalogue({fld("ID", dao::dbText, 15), fld("Comma, Cat", dao::dbText, 50), fld("Artist", dao::dbText, 50)});
    EXPECT_EQ(getfields().next, CategoryReadResult::Next::DefaultOrder);
    EXPECT_EQ(env.read(QStringLiteral("music_fieldord.txt")), QByteArray("ID\r\nComma, Cat\r\nArtist\r\n"));
    const CategoryReadResult r = getfields();
    EXPECT_EQ(r.next, CategoryReadResult::Next::GoOn);
    EXPECT_EQ(state().selectlist, QStringLiteral("SELECT [ID],[Comma, Cat],[Artist]"));
    ASSERT_TRUE(r.combo2.has_value());
    EXPECT_EQ(*r.combo2, (QStringList{".", "ID", "Comma, Cat", "Artist"}));
    EXPECT_TRUE(env.dialogs.messages().isEmpty()) << env.dialogs.messages().join('|').toStdString();

    // Quotes around a name and blanks outside it are dropped before the comparison, while the
    // comma and the blank inside the name stay.
    order("\"Comma, Cat\"\r\n  Artist \r\n");
    EXPECT_EQ(getfields().next, CategoryReadResult::Next::GoOn);
    EXPECT_EQ(state().selectlist, QStringLiteral("SELECT [Comma, Cat],[Artist]"));
}

// An order file with no items is handled like a missing one: the listing is written again from the
// table, rather than a list being built with nothing to select.
TEST_F(GetFields, EmptyOrderFileIsMadeAgainFromTheTable)
{
    makeStandard();
    order("");
    EXPECT_EQ(getfields().next, CategoryReadResult::Next::DefaultOrder);
    EXPECT_EQ(env.read(QStringLiteral("music_fieldord.txt")), QByteArray("ID\r\nSong_Title\r\nArtist\r\nBPM\r\n"));
}

TEST_F(GetFields, PasswordAskedUntilRightOrExit)
{
    makeStandard();
    order("ID\r\n");
    {
        // The password is set on a closed and reopened catalogue, and the handle is closed again
        // so that getfields() meets a protected file. The empty first argument is the password the
        // catalogue had so far.
        auto db = dao::Database::open(env.path(QStringLiteral("music.mdb")));
        db->setPassword(QString(), QStringLiteral("disco"));
        db->close();
    }
    // Opening without the password fails and leads to the first prompt; "wrong" fails again and
    // leads to the second; "disco" opens the catalogue and is kept in the state.
    env.dialogs.input(QStringLiteral("wrong"), QStringLiteral("password")).input(QStringLiteral("disco"));
    const CategoryReadResult r = getfields();
    EXPECT_EQ(r.next, CategoryReadResult::Next::GoOn);
    EXPECT_EQ(state().dbpassword, QStringLiteral("disco"));
    EXPECT_EQ(state().selectlist, QStringLiteral("SELECT [ID]"));
    // Two open-failure messages before each prompt.
    EXPECT_EQ(env.dialogs.messages().filter(QStringLiteral("I tried to open")).size(), 2);

    // The next reading asks again even though the right password is in the state. EXIT in place of
    // a password ends the program instead of trying once more.
    env.dialogs.input(QStringLiteral("EXIT"));
    EXPECT_TRUE(env.endsProgram([] { getfields(); }));
}

// The table has a proper ID field and only its name is wrong, so the file opens and the failure
// comes from the search for MUSIC. The result also tells the caller to hide the grid, as there are
// no songs to show in it.
TEST_F(GetFields, NoMusicTableHidesTheGridAndAsksForAnotherCatalogue)
{
    makeCatalogue({fld("ID", dao::dbText, 15)}, QStringLiteral("SONGS"));
    const CategoryReadResult r = getfields();
    EXPECT_EQ(r.next, CategoryReadResult::Next::ChooseAnother);
    EXPECT_TRUE(r.hideGrid);
    const QStringList m = env.dialogs.messages();
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(m[0].startsWith(QStringLiteral("this database does not contain a table named MUSIC")));
    EXPECT_TRUE(m[1].startsWith(QStringLiteral("Please choose another database")));
}

TEST_F(GetFields, FileThatIsNoCatalogueAsksForAnotherOne)
{
    // The text is 36 bytes long and repeated 50 times, 1800 bytes in all. That is more than the
    // 100-byte header of an SQLite file, so it is the content that is wrong and not just the
    // length.
    env.write(QStringLiteral("music.mdb"), QByteArray("this is a text file, not a database\n").repeated(50));
    const CategoryReadResult r = getfields();
    EXPECT_EQ(r.next, CategoryReadResult::Next::ChooseAnother);
    const QStringList m = env.dialogs.messages();
    // The count is asserted first because the checks below index into the list, which would fail
    // badly on a shorter one.
    ASSERT_EQ(m.size(), 4);
    EXPECT_TRUE(m[0].startsWith(QStringLiteral("Program error #  3343 Can't seem to open database")));
    EXPECT_TRUE(m[1].startsWith(QStringLiteral("I tried to open ")));
    EXPECT_TRUE(m[2].startsWith(QStringLiteral("database may not be in Access 97 format or may be corrupted.")));
    // The last message part carries the error code and the step number; the missing catalogue test
    // finds the same 107 in errline.
    EXPECT_TRUE(m[2].endsWith(QStringLiteral(" code= 3343 line= 107")));
}

// A folder under the catalogue's name exists but cannot be read as a file. It must end like any
// other unusable catalogue, not as an error of the program.
TEST_F(GetFields, AFolderNamedLikeTheCatalogueIsNoCatalogueAndNoProgramError)
{
    ASSERT_TRUE(QDir(env.folder()).mkdir(QStringLiteral("music.mdb")));
    const CategoryReadResult r = getfields();
    EXPECT_EQ(r.next, CategoryReadResult::Next::ChooseAnother);
    const QStringList m = env.dialogs.messages();
    // filter() respects letter case by default. It counts the error report's "program error" but
    // not the "Program error #" that opens the ordinary message about a failed opening.
    EXPECT_EQ(m.filter(QStringLiteral("program error")).size(), 0) << m.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(m.filter(QStringLiteral("database may not be in Access 97 format or may be corrupted.")).size(), 1);
    EXPECT_TRUE(m.last().startsWith(QStringLiteral("Please choose another database")));
}

// A missing file goes the way of the common error report, while a damaged one leads to
// ChooseAnother. After the report the result is still GoOn, so the caller cannot take GoOn as
// proof that categories were read.
TEST_F(GetFields, MissingCatalogueIsReportedAndTheLoadGoesOn)
{
    expectReport();
    const CategoryReadResult r = getfields();
    EXPECT_EQ(r.next, CategoryReadResult::Next::GoOn);
    const QStringList m = env.dialogs.messages();
    // Guards the index 3 used below. Later messages may follow, so the exact count is left open.
    ASSERT_GE(m.size(), 4);
    EXPECT_EQ(m[0], QStringLiteral("Can't locate database or get access to the drive/folder at ")
                        + state().catalogPath());
    EXPECT_TRUE(m[3].startsWith(QStringLiteral("frmMusic.getfields   program error  error$=")));
    EXPECT_EQ(state().errlocation, QStringLiteral("frmmusic.getfields"));
    EXPECT_EQ(state().errline, 107);
}

// The folder setting itself leads nowhere, which is told apart from a missing file in a folder
// that exists. The user may then browse or end the program.
TEST_F(GetFields, UnreachableFolderOffersToBrowseOrEnd)
{
    state().ini[99] = env.path(QStringLiteral("no/such/folder"));
    env.dialogs.answer(Answer::No, QStringLiteral("browse for another mdb"));
    EXPECT_TRUE(env.endsProgram([] { getfields(); }));
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("The program will now end.    corvane version 2.324"));

    // The setting is still the bad folder, so the second call reaches the same question. With Yes
    // the program lives on and the caller is told to ask for another catalogue.
    env.dialogs.answer(Answer::Yes, QStringLiteral("browse for another mdb"));
    EXPECT_EQ(getfields().next, CategoryReadResult::Next::ChooseAnother);
}

TEST_F(GetFields, EmptyFolderSettingBecomesTheProgramFolder)
{
    makeStandard();
    order("ID\r\n");
    // Blanks alone count as an empty setting. The folder becomes the program folder, the cleared
    // file name becomes music.mdb, and dbbase follows from it as music.
    state().ini[99] = QStringLiteral("   ");
    state().dbfile.clear();
    EXPECT_EQ(getfields().next, CategoryReadResult::Next::GoOn);
    EXPECT_EQ(state().ini[99], env.folder());
    EXPECT_EQ(state().dbfile, QStringLiteral("music.mdb"));
    EXPECT_EQ(state().dbbase, QStringLiteral("music"));
}

TEST_F(GetFields, CatalogueNameTooShortForItsExtensionIsReported)
{
    // Three characters, fewer than the four of ".mdb". The report names step 60, not the 107 of a
    // failed opening, and the result is GoOn as for a missing catalogue.
    state().dbfile = QStringLiteral("a.m");
    expectReport();
    EXPECT_EQ(getfields().next, CategoryReadResult::Next::GoOn);
    EXPECT_EQ(state().errline, 60);
    EXPECT_EQ(state().errlocation, QStringLiteral("frmmusic.getfields"));
}

// Reading stops at kMaxCategories instead of running past the state arrays. The categories beyond
// it are mentioned in a message and stay in the file.
TEST_F(GetFields, ACatalogueWithMoreThanAHundredCategoriesOpensWithTheFirstHundred)
{
    QList<dao::FieldInfo> fields;
    // Makes 105 names padded to three digits, C001 to C105, so that the hundredth is C100.
    for (int i = 1; i <= AppState::kMaxCategories + 5; ++i)
        fields << fld(QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')), dao::dbText, 20);
    // Index 102 is the 103rd field, beyond the hundred that are read. The identifier must
    // therefore be looked for in the whole table, or this catalogue would end in MissingId.
    fields[AppState::kMaxCategories + 2] = fld("ID", dao::dbText, 15); // past the list: no "missing ID"
    makeCatalogue(fields);
    const CategoryReadResult r = getfields();
    EXPECT_EQ(r.next, CategoryReadResult::Next::DefaultOrder);
    const AppState &s = state();
    ASSERT_EQ(s.fieldcount, AppState::kMaxCategories);
    EXPECT_EQ(s.fieldname[AppState::kMaxCategories], QStringLiteral("C100"));
    EXPECT_EQ(env.dialogs.messages(),
              QStringList{QStringLiteral("This catalogue has 105 categories. The program uses the first 100 of them; "
                                         "the other 5 stay in the catalogue unchanged but cannot be searched, shown "
                                         "or edited here.")});
    // The order file lists the hundred; the next opening reads it, says
    // nothing again this run, and selects them.
    EXPECT_EQ(textfile::readItems(env.path(QStringLiteral("music_fieldord.txt"))).size(), AppState::kMaxCategories);
    // Removes the first reading's message, so that an empty list afterwards proves the notice is
    // not repeated.
    env.dialogs.clear();
    EXPECT_EQ(getfields().next, CategoryReadResult::Next::GoOn);
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
    EXPECT_TRUE(s.selectlist.startsWith(QStringLiteral("SELECT [C001],[C002]")));
    EXPECT_TRUE(s.selectlist.endsWith(QStringLiteral(",[C100]")));
    // The songs are there to be listed with them.
    auto db = dao::Database::open(env.path(QStringLiteral("music.mdb")));
    // Runs the finished list as a real query: a wrong or badly bracketed name among the hundred
    // would throw here.
    EXPECT_NO_THROW(db->openRecordset(s.selectlist + QStringLiteral(" FROM MUSIC")));
}

// A file a tool left under the catalogue's name, empty or holding no table,
// is no catalogue: said as of any file that is none, never as a program
// error or as a catalogue that lacks its songs.
TEST_F(GetFields, AnEmptyOrTablelessFileIsNoCatalogue)
{
    // SQLite takes a file of zero bytes for a new, empty database, so opening alone does not
    // reveal the first case. The second is a properly created catalogue in which no table was
    // made.
    struct Case {
        const char *what;
        std::function<void(const QString &path)> make;
    } cases[] = {
        {"empty", [](const QString &path) { QFile(path).open(QIODevice::WriteOnly); }},
        {"no table", [](const QString &path) { dao::Database::create(path)->close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(env.path(QStringLiteral("music.mdb")));
        c.make(env.path(QStringLiteral("music.mdb")));
        env.dialogs.clear();
        const CategoryReadResult r = getfields();
        EXPECT_EQ(r.next, CategoryReadResult::Next::ChooseAnother);
        const QStringList m = env.dialogs.messages();
        EXPECT_EQ(m.filter(QStringLiteral("program error")).size(), 0) << m.join(QLatin1Char('\n')).toStdString();
        // This message belongs to a catalogue that has tables but no MUSIC, as in the test with
        // SONGS. A file without any table must not be described that way.
        EXPECT_EQ(m.filter(QStringLiteral("table named MUSIC")).size(), 0) << m.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(m.filter(QStringLiteral("database may not be in Access 97 format or may be corrupted.")).size(), 1);
        EXPECT_TRUE(m.last().startsWith(QStringLiteral("Please choose another database")));
        // The error report writes error.txt, so its absence shows that the failure was handled as
        // an ordinary one.
        EXPECT_FALSE(env.exists(QStringLiteral("error.txt")));
    }
}

// MUSIC made by another tool as a view or a virtual table keeps no songs of
// its own; the one view calling a function of the program cannot even be
// read. Each is no catalogue, as any other file that is none.
TEST_F(GetFields, AViewOrAVirtualTableNamedMusicIsNoCatalogue)
{
    // The recursive query counts from 1 to 5 and fills songs with A1 to A5, so the views have real
    // rows behind them and are not refused for being empty.
    const QString songs = QStringLiteral(
        "CREATE TABLE songs (ID TEXT(15), Artist TEXT(80));"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5) "
        "INSERT INTO songs SELECT 'A' || i, 'Artist ' || i FROM n;");
    // SQLite does not look up functions when a view is created, so the second statement succeeds
    // here although this connection knows no jet_ucase. The same view is named in small letters,
    // because SQLite ignores letter case in table names.
    const char *kinds[] = {
        "CREATE VIEW MUSIC AS SELECT * FROM songs",
        "CREATE VIEW music AS SELECT ID, jet_ucase(Artist) AS Artist FROM songs",
        "CREATE VIRTUAL TABLE MUSIC USING fts5(ID, Artist)",
    };
    const QString path = env.path(QStringLiteral("music.mdb"));
    for (const char *kind : kinds) {
        SCOPED_TRACE(kind);
        QFile::remove(path);
        // Plain SQLite plays the other tool and writes the file without the dao layer.
        sqlite3 *raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        // The songs script ends with a semicolon, so the statement for MUSIC is simply appended
        // and runs last in the same call.
        EXPECT_EQ(sqlite3_exec(raw, (songs + QLatin1String(kind)).toUtf8().constData(), nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
        env.dialogs.clear();
        const CategoryReadResult r = getfields();
        EXPECT_EQ(r.next, CategoryReadResult::Next::ChooseAnother);
        const QStringList m = env.dialogs.messages();
        // Letter case is ignored here, so even the "Program error #" message of a failed opening
        // is ruled out.
        EXPECT_EQ(m.filter(QStringLiteral("program error"), Qt::CaseInsensitive).size(), 0)
            << m.join(QLatin1Char('\n')).toStdString();
        // The step is 110 here and not the 107 of files that cannot be opened: the catalogue
        // opens, and it is refused when its MUSIC is looked at.
        EXPECT_TRUE(m.contains(QStringLiteral("database may not be in Access 97 format or may be corrupted.      "
                                              "error=Unrecognized database format '%1': its MUSIC is a view or a "
                                              "virtual table, not a table of songs. code= 3343 line= 110")
                                   .arg(path)))
            << m.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(!m.isEmpty() && m.last().startsWith(QStringLiteral("Please choose another database")));
        EXPECT_FALSE(env.exists(QStringLiteral("error.txt")));
    }
}

// A pipe named like the catalogue's journal, log or shared memory: SQLite
// would open it and the main window would wait for good. The catalogue is
// no catalogue, and the user is asked for another.
TEST_F(GetFields, APipeBesideTheCatalogueIsNoCatalogueAndNeverWaits)
{
    const QString path = env.path(QStringLiteral("music.mdb"));
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        SCOPED_TRACE(suffix);
        // Clears what the pass before left beside the catalogue, its pipe included, before
        // makeStandard() creates a catalogue at the same path.
        dao::removeJournalFiles(path);
        QFile::remove(path);
        // The catalogue comes first and the pipe second: with the pipe already there, creating the
        // catalogue could itself wait on it.
        makeStandard();
        const QString pipe = path + QLatin1String(suffix);
        ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // Opening a pipe for reading or writing alone waits until the other end is opened, and
        // nobody does that here. The time limit of 5000 turns such a wait into a failed check.
        const bool returned = returnsWithin(5000, [] { (void)getfields(); });
        EXPECT_TRUE(returned);
        // If the first call hangs, a second one made directly would block the whole test run, so
        // this suffix is given up.
        if (!returned)
            continue;
        // The first call only proved that it returns. Its messages are dropped, and the result and
        // texts are checked on a second call.
        env.dialogs.clear();
        const CategoryReadResult r = getfields();
        EXPECT_EQ(r.next, CategoryReadResult::Next::ChooseAnother);
        const QStringList m = env.dialogs.messages();
        // The message names the pipe, not the catalogue, so the user can see which file is in the
        // way.
        EXPECT_TRUE(m.contains(QStringLiteral("database may not be in Access 97 format or may be corrupted.      "
                                              "error=Unrecognized database format '%1': it is not a file. "
                                              "code= 3343 line= 107")
                                   .arg(pipe)))
            << m.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(!m.isEmpty() && m.last().startsWith(QStringLiteral("Please choose another database")));
        EXPECT_FALSE(env.exists(QStringLiteral("error.txt")));
    }
}
