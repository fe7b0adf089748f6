// SPDX-License-Identifier: GPL-3.0-or-later
// The DJ service exports without their windows: the specification files,
// the WeDJ query, the text of values, the lines of both files and the two
// runs, whose files are compared byte for byte.

#include "platform/core/Progress.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "reports/DjExportSpec.h"
#include "reports/DjiExport.h"
#include "reports/WedjExport.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;
using namespace corvane::reports;
using namespace corvane::test;

namespace {

// --- the specification files ---

const QStringList kKeys = columnKeys() + QStringList{"FILTER1=", "FILTER2="};

// One specification file and what should be read from it. The test looks up all known keys, so
// leaving a key out of expected is itself a check.
struct SpecCase {
    const char *name;
    QByteArray file;           // "<none>": no file
    QList<QPair<QString, QString>> expected; // keys not listed read empty
};

TEST(DjExportSpec, ReadsKeysAnywhereExactCaseLaterLineWinning)
{
    // A key counts wherever it stands in a line, and the value begins after the line's first
    // equals sign, not after the key. That is why "ARTIST=SONGTITLE=Name" gives both keys the
    // value "SONGTITLE=Name". Keys are matched by exact case, and bytes that are not valid UTF-8
    // are read as Windows-1252.
    const SpecCase cases[] = {
        {"written form", "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\nYEAR=Year\r\n",
         {{"ARTIST=", "Artist"}, {"SONGTITLE=", "Song_Title"}, {"YEAR=", "Year"}}},
        {"reordered, extra lines, LF only", "junk line\nYEAR=Year\n\nARTIST=Artist\nSONGTITLE=Song_Title\n",
         {{"ARTIST=", "Artist"}, {"SONGTITLE=", "Song_Title"}, {"YEAR=", "Year"}}},
        {"later line wins", "ARTIST=Artist\r\nARTIST=Performer\r\n", {{"ARTIST=", "Performer"}}},
        {"key anywhere, value after the first =", "my ARTIST=Art=ist\r\n", {{"ARTIST=", "Art=ist"}}},
        {"wrong-case key is no key", "artist=Artist\r\nSongTitle=Song_Title\r\n", {}},
        {"two keys on one line", "ARTIST=SONGTITLE=Name\r\n", {{"ARTIST=", "SONGTITLE=Name"}, {"SONGTITLE=", "SONGTITLE=Name"}}},
        {"value with blanks and commas kept", "ALBUMTITLE=Album Title, Vol\r\n", {{"ALBUMTITLE=", "Album Title, Vol"}}},
        {"filters", "FILTER1=None\r\nFILTER2=Year\r\n", {{"FILTER1=", "None"}, {"FILTER2=", "Year"}}},
        {"old Windows-1252 file", "ARTIST=K\xfcnstler\r\n", {{"ARTIST=", QString::fromUtf8("Künstler")}}},
        {"empty file", "", {}},
    };
    for (const SpecCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new environment for each case, so no specification file is left over from the one
        // before.
        TestEnvironment env;
        env.write("music_djix.txt", c.file);
        const ExportSpec spec = readExportSpec(env.path("music_djix.txt"), kKeys);
        // Even the empty file counts as found; found tells whether there was a file, not whether
        // it held any keys.
        EXPECT_TRUE(spec.found);
        // Going through all the keys, and not just the expected ones, also catches a value that
        // lands under the wrong key.
        for (const QString &key : kKeys) {
            QString want;
            for (const auto &[k, v] : c.expected)
                if (k == key)
                    want = v;
            EXPECT_EQ(spec.value(key), want) << key.toStdString();
        }
    }
}

TEST(DjExportSpec, MissingFileIsNoSpecificationAndAFolderIsAnError)
{
    TestEnvironment env;
    // A missing file is an ordinary state, reported through found, and raises no error.
    const ExportSpec none = readExportSpec(env.path("music_wedjx.txt"), kKeys);
    EXPECT_FALSE(none.found);
    EXPECT_TRUE(none.values.empty());
    // The name now exists but cannot be read as a file. That must raise error 75 and not pass for
    // a missing specification.
    QDir(env.folder()).mkdir("music_wedjx.txt");
    EXPECT_EQ(errorNumberOf([&] { readExportSpec(env.path("music_wedjx.txt"), kKeys); }), 75);
}

TEST(DjExportSpec, WritesKeyAndValueLinesInUtf8WithCrLf)
{
    TestEnvironment env;
    // The earlier content must be replaced, not merged: the MEDIA line is gone after the write,
    // although the new list does not mention it.
    env.write("music_djix.txt", "ARTIST=Old\r\nMEDIA=Gone\r\n");
    writeExportSpec(env.path("music_djix.txt"),
                    {{"ARTIST=", QString::fromUtf8("Künstler")}, {"FILTER1=", "None"}});
    EXPECT_EQ(env.read("music_djix.txt"), QByteArray("ARTIST=K\xc3\xbcnstler\r\nFILTER1=None\r\n"));
    // An empty list still replaces the file's content, so none of the old lines survive.
    writeExportSpec(env.path("music_djix.txt"), {});
    EXPECT_EQ(env.read("music_djix.txt"), QByteArray());
}

// --- the WeDJ query ---

TEST(WedjQuery, KeepsTableAndConditionAsWrittenDroppingSelectListAndSort)
{
    // The text from FROM onward is kept letter for letter, and the cut before ORDER BY leaves the
    // blank in front of it. FROM and ORDER BY inside brackets or quotes do not count, as with
    // [Taken_From] or '*order by*'. An empty text or a bare SELECT * falls back to the music
    // table.
    const struct {
        const char *current;
        const char *query;
    } cases[] = {
        {"SELECT [Artist],[Song_Title] FROM MUSIC WHERE [Artist] LIKE '*a*' ORDER BY [Artist]",
         "SELECT * FROM MUSIC WHERE [Artist] LIKE '*a*' "},
        {"select distinct [Artist] from Music where [BPM] > 100", "SELECT * from Music where [BPM] > 100"},
        {"", "SELECT * from music"},
        {" SELECT * ", "SELECT * from music"},
        {"Select * from [Music]", "SELECT * from [Music]"},
        // a category whose name holds "from", and a value that holds "order by"
        {"SELECT [Taken_From],[Artist] FROM MUSIC WHERE [Taken_From] LIKE '*x*' ORDER BY [Taken_From]",
         "SELECT * FROM MUSIC WHERE [Taken_From] LIKE '*x*' "},
        {"SELECT [Artist] FROM MUSIC WHERE [Song_Title] LIKE '*order by*'",
         "SELECT * FROM MUSIC WHERE [Song_Title] LIKE '*order by*'"},
        {"SELECT [Artist] FROM MUSIC WHERE [Notes] = 'from here' ORDER BY [Artist]",
         "SELECT * FROM MUSIC WHERE [Notes] = 'from here' "},
        // not a query the engine reads: run as it stands, so the engine refuses it
        {"SELECT [Artist]", "SELECT [Artist]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(wedjQuery(QString::fromUtf8(c.current)), QString::fromUtf8(c.query)) << c.current;
}

// --- values and lines ---

class ExportText : public CorvaneTest {
protected:
    // The default locale belongs to the whole process. Setting it to C both before and after keeps
    // the German locale used in one test away from the others.
    ExportText() { QLocale::setDefault(QLocale::c()); }
    ~ExportText() override { QLocale::setDefault(QLocale::c()); }
};

TEST_F(ExportText, ValuesInTheUsersFormsWithoutLineBreaksOrOuterBlanks)
{
    // Two settings are at work here: dates follow these patterns, while the decimal sign follows
    // the German locale, so 1.25 becomes "1,25".
    env.setDatePatterns("DD.MM.YYYY", "HH:mm:ss");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Tabs and line ends turn into blanks before the outer blanks are cut, so "\tTabbed\t" loses
    // both ends. A whole number in a Double shows no decimals, midnight drops the time part, and
    // Yes/No values read True and False even under the German locale.
    const struct {
        QVariant value;
        const char *text;
    } cases[] = {
        {QVariant(), ""},
        {QStringLiteral("   "), ""},
        {QStringLiteral("  Blue Band  "), "Blue Band"},
        {QStringLiteral("a\tb\r\nc"), "a b c"},     // one blank for a line end
        {QStringLiteral("a\rb\nc\n\rd"), "a b c  d"}, // LF then CR: two line ends
        {QStringLiteral("a\r\n\r\nb"), "a  b"},
        {QStringLiteral("\tTabbed\t"), "Tabbed"},
        {QStringLiteral("say \"hi\""), "say \"hi\""},
        {QVariant(qint64(-12)), "-12"},
        {QVariant(120), "120"},
        {QVariant(1.25), "1,25"},
        {QVariant(3.0), "3"},
        {QVariant(true), "True"},
        {QVariant(false), "False"},
        {QDateTime(QDate(2005, 3, 14), QTime(0, 0)), "14.03.2005"},
        {QDateTime(QDate(2005, 3, 14), QTime(21, 5, 7)), "14.03.2005 21:05:07"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(exportValue(c.value), QString::fromUtf8(c.text)) << c.value.toString().toStdString();
}

TEST_F(ExportText, TheRunsWriterAppendsWhatEachValueGivesAlone)
{
    env.setDatePatterns("DD.MM.YYYY", "HH:mm:ss");
    // The values include the limits of int and of 64-bit integers, two times one second apart on
    // one day, a time on the zero day of OLE dates, a year before Christ and a null date.
    // Neighbouring dates matter because the writer may reuse an earlier text, which must not carry
    // over the wrong time.
    const QVariant values[] = {
        QVariant(),
        QStringLiteral(""),
        QStringLiteral("Blue Band"),
        QStringLiteral("  Blue Band  "),
        QStringLiteral("a\tb\r\nc"),
        QVariant(0),
        QVariant(-7),
        QVariant(std::numeric_limits<int>::max()),
        QVariant(std::numeric_limits<qint64>::min()),
        QVariant(std::numeric_limits<qint64>::max()),
        QVariant(2.5),
        QVariant(true),
        QDateTime(QDate(2005, 3, 14), QTime(0, 0)),
        QDateTime(QDate(2005, 3, 14), QTime(21, 5, 7)),
        QDateTime(QDate(2005, 3, 14), QTime(21, 5, 8)),
        QDateTime(QDate(1899, 12, 30), QTime(9, 30)),
        QDateTime(QDate(-40, 1, 1), QTime(0, 0)),
        QVariant(QDateTime()),
    };
    // One writer serves all the values, since its results must not depend on what it wrote before.
    ExportValueWriter writer;
    // The line starts with text in it, so a writer that replaced the line instead of appending to
    // it would be caught.
    QString line = QStringLiteral("start");
    QString expected = line;
    // Twice over: the second time a date comes from what the first gave.
    for (int round = 0; round < 2; ++round)
        for (const QVariant &v : values) {
            writer.append(line, v);
            // The bar keeps neighbouring values apart; without it, text shifted from one value to
            // the next could go unnoticed, and empty values would leave no trace.
            line += u'|';
            expected += exportValue(v) + u'|';
        }
    EXPECT_EQ(line, expected);
    // The comparison above shows that the two ways agree. These fixed texts also pin down what
    // they agree on.
    EXPECT_TRUE(line.contains(QStringLiteral("|-9223372036854775808|9223372036854775807|")));
    EXPECT_TRUE(line.contains(QStringLiteral("|14.03.2005|14.03.2005 21:05:07|14.03.2005 21:05:08|")));
}

TEST(WedjLine, TenQuotedFieldsNineTabsQuotesUnchanged)
{
    std::array<QString, WedjColumns> v;
    // Empty columns keep their quotes, so the number of fields does not depend on the values.
    EXPECT_EQ(wedjLine(v), QStringLiteral("\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\""));
    // The quotes inside the artist are not doubled here, unlike in a DJI line. The field therefore
    // ends in two quotes, one from the value and one that closes it.
    v[WArtist] = QStringLiteral("A \"B\"");
    v[WMedia] = QStringLiteral("CD");
    EXPECT_EQ(wedjLine(v), QStringLiteral("\"A \"B\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"CD\""));
}

TEST(DjiLine, ColumnsByWhatIsMappedAndTheEmptyForms)
{
    DjiChoice bare;
    bare.lists[DArtist] = "Artist";
    bare.lists[DTitle] = "Song_Title";
    DjiChoice full = bare;
    // Seven lists are added to the two of bare; DGenre is left out. Any text that is not empty
    // counts as mapped, so "x" will do.
    for (const DjiList l : {DAlbum, DDiscId, DYear, DTime, DBpm, DTrack, DMedia})
        full.lists[l] = "x";
    full.filter1 = "Type_of_Music";
    full.filter2 = "Year";
    std::array<QString, DjiValues> values;
    std::array<QString, DjiValues> all;
    // The order is that of the finished line: artist, title, the two filter values, album, disc
    // id, year, time, BPM, track and media. 1975 stands twice because Year is both the second
    // filter and a column.
    const char *const texts[DjiValues] = {"Abba", "SOS", "Pop", "1975", "Arrival", "A01", "1975", "3:20", "120", "4", "CD"};
    for (int i = 0; i < DjiValues; ++i)
        all[i] = QString::fromUtf8(texts[i]);
    std::array<QString, DjiValues> quoted{};
    quoted[VArtist] = QStringLiteral("The \"Best\", Band");
    // Lists without a category drop out of the line, but the two filter columns stay. An unset
    // filter gives "", a set one without a value gives "unknown". Empty artist, title, album, disc
    // id and track become "-", while year, time, BPM and media stay empty.
    const struct {
        const char *name;
        const DjiChoice &choice;
        const std::array<QString, DjiValues> &values;
        const char *line;
    } cases[] = {
        {"artist and title only, empty", bare, values, R"("-","-","","")"},
        {"every column empty", full, values, R"("-","-","unknown","unknown","-","-","","","","-","")"},
        {"every column", full, all, R"("Abba","SOS","Pop","1975","Arrival","A01","1975","3:20","120","4","CD")"},
        {"a quote doubled, a comma kept", bare, quoted, R"("The ""Best"", Band","-","","")"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(djiLine(c.choice, c.values), QString::fromUtf8(c.line)) << c.name;
    // Artist and title plus the seven added lists make 9; the two filters are not counted.
    EXPECT_EQ(mappedLists(full), 9);
}

// --- the runs ---

class DjRuns : public CorvaneTest {
protected:
    DjRuns()
    {
        // A fixed locale and fixed date patterns keep the byte comparisons independent of the
        // machine the tests run on.
        QLocale::setDefault(QLocale::c());
        useProgramFolderCatalogue(env);
        env.setDatePatterns("MM/DD/YYYY", "HH:mm:ss");
    }

    // ID, Artist, Song_Title, Album, Year (Integer), Time, BPM (Double),
    // Type_of_Music, Media, Added (Date), Hit (Yes/No).
    void catalogue(const QList<QVariantList> &rows)
    {
        TestCatalogue c(env.path("music.mdb"));
        c.fields({fld("ID", dao::dbText, 15), fld("Artist", dao::dbText, 50), fld("Song_Title", dao::dbText, 50),
                  fld("Album", dao::dbText, 50), fld("Year", dao::dbInteger), fld("Time", dao::dbText, 10),
                  fld("BPM", dao::dbDouble), fld("Type_of_Music", dao::dbText, 30), fld("Media", dao::dbText, 10),
                  fld("Added", dao::dbDate), fld("Hit", dao::dbBoolean)});
        for (const QVariantList &r : rows)
            c.row(r);
        // The catalogue is closed after creation, and the data control then gets just its path and
        // opens it for the run.
        c.create()->close();
        data.setDatabaseName(env.path("music.mdb"));
    }

    static QList<QVariantList> songs()
    {
        // A01 has outer blanks and a fractional BPM, A02 has quotes, an accented letter, Nulls and
        // a time of day, and A03 has a tab and a line break inside values.
        return {
            {"A01", "  ABBA  ", "S.O.S.", "Arrival", 1975, "3:20", 120.5, "Pop", "CD",
             QDateTime({2005, 3, 14}, {}), true},
            {"A02", "Beyonc\u00e9", "Say \"My\" Name", QVariant(), QVariant(), "   ", 98.0, "R&B", QVariant(),
             QDateTime({2005, 3, 14}, {21, 5, 7}), false},
            {"A03", "Tab\tBand", "Line\r\nBreak", "   ", 2001, QVariant(), QVariant(), QVariant(), "Vinyl", QVariant(),
             false},
        };
    }

    WedjChoice wedjAll() const
    {
        WedjChoice c;
        c[WArtist] = "Artist";
        c[WTitle] = "Song_Title";
        c[WAlbum] = "Album";
        c[WYear] = "Year";
        c[WTime] = "Time";
        c[WBpm] = "BPM";
        c[WDiscId] = "ID";
        c[WGenre] = "Type_of_Music";
        // A date and a Yes/No category are mapped to media and track on purpose, so that those
        // types pass through a whole run as well.
        c[WMedia] = "Added";
        c[WTrack] = "Hit";
        return c;
    }

    // Both are handed to the export objects and stay in place from one run to the next. The data
    // control can therefore be asked for the last query after a run.
    dao::DataControl data;
    Progress progress;
};

TEST_F(DjRuns, WedjFileByteForByte)
{
    catalogue(songs());
    WedjExport run(data, progress);
    // The current query selects just the artist. The other mapped columns can be filled because
    // the run selects all fields of the same table.
    EXPECT_EQ(run.run(wedjAll(), "SELECT [Artist] FROM MUSIC ORDER BY [Artist]"), WedjExport::Outcome::Written);
    // The track column, mapped to Hit, is fourth and media, mapped to Added, is last. The accented
    // letter is written as the single byte E9, not as UTF-8, and the BPM 98.0 appears as 98.
    const QByteArray expected =
        "\"ABBA\"\t\"S.O.S.\"\t\"Arrival\"\t\"True\"\t\"1975\"\t\"3:20\"\t\"120.5\"\t\"A01\"\t\"Pop\"\t\"03/14/2005\"\r\n"
        "\"Beyonc\xe9\"\t\"Say \"My\" Name\"\t\"\"\t\"False\"\t\"\"\t\"\"\t\"98\"\t\"A02\"\t\"R&B\"\t"
        "\"03/14/2005 21:05:07\"\r\n"
        "\"Tab Band\"\t\"Line Break\"\t\"\"\t\"False\"\t\"2001\"\t\"\"\t\"\"\t\"A03\"\t\"\"\t\"\"\r\n";
    EXPECT_EQ(env.read("wedj.txt"), expected);
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
    // A finished run must leave no step text behind in the progress.
    EXPECT_EQ(progress.step(), QString());
    // The data control keeps the export query.
    EXPECT_EQ(data.recordSource(), QStringLiteral("SELECT * FROM MUSIC "));
}

TEST_F(DjRuns, WedjUnmappedColumnsStayEmptyAndTheConditionHolds)
{
    catalogue(songs());
    WedjChoice c;
    c[WArtist] = "Artist";
    c[WTitle] = "Song_Title";
    c[WGenre] = "type_of_music"; // another letter case matches no field
    WedjExport run(data, progress);
    // The condition carries over into the export query, so A01 is the one song written, while the
    // sort is dropped.
    EXPECT_EQ(run.run(c, "SELECT * FROM MUSIC WHERE [ID] = 'A01' ORDER BY [ID]"), WedjExport::Outcome::Written);
    EXPECT_EQ(env.read("wedj.txt"),
              QByteArray("\"ABBA\"\t\"S.O.S.\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\r\n"));
}

TEST_F(DjRuns, WedjRefusalsAndEmptyResultsLeaveTheOldFile)
{
    catalogue(songs());
    env.write("wedj.txt", "old\r\n");
    // Artist and title are both cleared here, yet the message names the artist: that check comes
    // first and a run stops at its first refusal.
    WedjChoice noArtist = wedjAll();
    noArtist[WArtist].clear();
    noArtist[WTitle].clear();
    WedjChoice noTitle = wedjAll();
    noTitle[WTitle].clear();
    const struct {
        WedjChoice choice;
        const char *query;
        WedjExport::Outcome outcome;
        const char *message;
    } cases[] = {
        {noArtist, "", WedjExport::Outcome::Refused, "matches ARTIST= on this page"},
        {noTitle, "", WedjExport::Outcome::Refused, "matches SONG TITLE= on this page"},
        {wedjAll(), "SELECT * FROM MUSIC WHERE [ID] = 'none'", WedjExport::Outcome::NoSongs,
         "no records matched your search criteria or your database does not have any songs in it"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        env.dialogs.clear();
        WedjExport run(data, progress);
        EXPECT_EQ(run.run(c.choice, QString::fromUtf8(c.query)), c.outcome);
        EXPECT_EQ(env.dialogs.messages().size(), 1);
        EXPECT_TRUE(env.dialogs.lastMessage().contains(QString::fromUtf8(c.message))) << c.message;
        // The old file must also survive a run that finds no songs, so it may not be emptied
        // before the songs are known.
        EXPECT_EQ(env.read("wedj.txt"), QByteArray("old\r\n"));
    }
}

TEST_F(DjRuns, WedjQueryErrorsAndWriteFailuresAreReportedWithTheirStep)
{
    catalogue(songs());
    WedjExport run(data, progress);
    // The text has no FROM, so it reaches the engine unchanged and is refused there with error
    // 3141. Two messages follow: one quoting the query, then the general one with step 20.
    EXPECT_EQ(run.run(wedjAll(), "SELECT [Artist]"), WedjExport::Outcome::Failed);
    // Stops the test here if a message is missing, as the lines below index into the list.
    ASSERT_EQ(env.dialogs.messages().size(), 2);
    EXPECT_EQ(env.dialogs.messages()[0], QStringLiteral("error: Query does not seem to be correct q=SELECT [Artist]"));
    EXPECT_TRUE(env.dialogs.messages()[1].startsWith("export to wedj.txt PROGRAM ERROR "));
    EXPECT_TRUE(env.dialogs.messages()[1].contains(" line number  20 err code =  3141  REPORT THIS TO programmer at "));

    // A category the query names no longer exists: one message, step 20.
    env.dialogs.clear();
    EXPECT_EQ(run.run(wedjAll(), "SELECT * FROM MUSIC WHERE [Gone] = 'x'"), WedjExport::Outcome::Failed);
    ASSERT_EQ(env.dialogs.messages().size(), 1);
    EXPECT_TRUE(env.dialogs.lastMessage().contains(" line number  20 err code = "));

    // The file cannot be written (a folder stands in its place).
    env.dialogs.clear();
    // The songs are read without trouble this time, so the failure comes at step 55, the writing,
    // and not at step 20, the query.
    QDir(env.folder()).mkdir("wedj.txt");
    EXPECT_EQ(run.run(wedjAll(), ""), WedjExport::Outcome::Failed);
    EXPECT_TRUE(env.dialogs.lastMessage().contains(" line number  55 err code =  75 "));
}

TEST_F(DjRuns, WedjStoppedRunLeavesTheEarlierFile)
{
    catalogue(songs());
    env.write("wedj.txt", "old\r\n");
    // The cancel is set before the run begins, so the run must not reset it at its start.
    progress.cancel();
    WedjExport run(data, progress);
    EXPECT_EQ(run.run(wedjAll(), ""), WedjExport::Outcome::Stopped);
    EXPECT_EQ(env.read("wedj.txt"), QByteArray("old\r\n"));
}

// The smallest choice the export accepts. Most DJI tests start from it and add or clear one thing
// at a time.
DjiChoice djiBare()
{
    DjiChoice c;
    c.lists[DArtist] = "Artist";
    c.lists[DTitle] = "Song_Title";
    return c;
}

TEST_F(DjRuns, DjiFileByteForByte)
{
    QList<QVariantList> rows = songs();
    // The catalogue now reads A01, A01, A02, A03, A01. Repeats are dropped by comparing
    // neighbours, so the last A01 is written again.
    rows.insert(1, rows[0]); // the same song twice in a row: one line
    rows << rows[0];         // further apart: written again
    catalogue(rows);
    DjiChoice c = djiBare();
    // With artist and title these four lists make six, the most the export allows.
    c.lists[DYear] = "Year";
    c.lists[DTime] = "Time";
    c.lists[DMedia] = "Media";
    c.lists[DDiscId] = "ID";
    c.filter1 = "Type_of_Music"; // a genre reaches the file only through a filter
    DjiExport run(data, progress);
    EXPECT_EQ(run.run(c), DjiExport::Outcome::Written);
    // The count covers the songs read, not the lines written: five songs give four lines here.
    EXPECT_EQ(run.songs(), 5);
    // The fourth field is empty because no second filter is set, while the missing genre of the
    // third song reads "unknown" because the first filter is. Quotes inside a value are doubled.
    const QByteArray expected = "\"ABBA\",\"S.O.S.\",\"Pop\",\"\",\"A01\",\"1975\",\"3:20\",\"CD\"\r\n"
                                "\"Beyonc\xe9\",\"Say \"\"My\"\" Name\",\"R&B\",\"\",\"A02\",\"\",\"\",\"\"\r\n"
                                "\"Tab Band\",\"Line Break\",\"unknown\",\"\",\"A03\",\"2001\",\"\",\"Vinyl\"\r\n"
                                "\"ABBA\",\"S.O.S.\",\"Pop\",\"\",\"A01\",\"1975\",\"3:20\",\"CD\"\r\n";
    EXPECT_EQ(env.read("djix.txt"), expected);
    EXPECT_EQ(env.dialogs.messages(), QStringList{"Found 5 songs to export"});
    EXPECT_EQ(data.recordSource(), QStringLiteral("Select * from music "));
}

TEST_F(DjRuns, DjiArtistAndTitleOnlyWithContainsFilter)
{
    catalogue(songs());
    DjiChoice c = djiBare();
    c.containsCategory = "Type_of_Music";
    c.containsValue = "o"; // Pop only: R&B has none, the third song no genre
    DjiExport run(data, progress);
    EXPECT_EQ(run.run(c), DjiExport::Outcome::Written);
    // The contains filter restricts the songs but adds no column, so both filter columns stay
    // empty although Type_of_Music was searched.
    EXPECT_EQ(env.read("djix.txt"), QByteArray("\"ABBA\",\"S.O.S.\",\"\",\"\"\r\n"));
    EXPECT_EQ(data.recordSource(), QStringLiteral("Select * from music  where [Type_of_Music] like '*o*'"));
}

TEST_F(DjRuns, DjiContainsFilterMatchesTheTypedTextItsPatternCharactersIncluded)
{
    // The rows are chosen so that wildcard matching would give other results. Read as a pattern,
    // "[Live]" would match any album containing one of those letters, "Live" and "Best [L]"
    // included, and "?" would match any artist.
    catalogue({
        {"B01", "Hash #1 Band", "One", "Best [Live]", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
         QVariant(), false},
        {"B02", "Live Band", "Two", "Live", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
         false},
        {"B03", "L Band", "Three", "Best [L]", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
         false},
        {"B04", "Why? Band", "Four", "Any", QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
         false},
    });
    const struct {
        const char *category;
        const char *value;
        const char *file;
    } cases[] = {
        {"Artist", "#1", "\"Hash #1 Band\",\"One\",\"\",\"\"\r\n"},
        {"Album", "[Live]", "\"Hash #1 Band\",\"One\",\"\",\"\"\r\n"},
        {"Artist", "?", "\"Why? Band\",\"Four\",\"\",\"\"\r\n"},
        {"Album", "*", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        // The file from the case before must go, or the check that a search without songs writes
        // none would find it.
        QFile::remove(env.path("djix.txt"));
        env.dialogs.clear();
        DjiChoice choice = djiBare();
        choice.containsCategory = QString::fromUtf8(c.category);
        choice.containsValue = QString::fromUtf8(c.value);
        DjiExport run(data, progress);
        const DjiExport::Outcome outcome = run.run(choice);
        // An empty expected text marks the case without songs: no value holds a real asterisk, so
        // "*" must match nothing.
        if (*c.file) {
            EXPECT_EQ(outcome, DjiExport::Outcome::Written);
            EXPECT_EQ(env.read("djix.txt"), QByteArray(c.file));
        } else {
            EXPECT_FALSE(QFile::exists(env.path("djix.txt")));
            EXPECT_TRUE(env.dialogs.messages().value(0).startsWith("no records matched your search criteria *"));
        }
    }
}

TEST_F(DjRuns, DjiRefusalsComeBeforeTheFileIsTouched)
{
    catalogue(songs());
    env.write("djix.txt", "old\r\n");
    DjiChoice noArtist = djiBare();
    noArtist.lists[DArtist].clear();
    DjiChoice noTitle = djiBare();
    noTitle.lists[DTitle].clear();
    DjiChoice sameFilters = djiBare();
    sameFilters.filter1 = sameFilters.filter2 = "Year";
    DjiChoice apostrophe = djiBare();
    apostrophe.containsCategory = "Artist";
    // The typed value is placed between apostrophes in the LIKE condition, where one of its own
    // would end the text early. The run refuses it before building a query.
    apostrophe.containsValue = "Rock 'n";
    DjiChoice seven = djiBare();
    // Artist and title plus these five make seven, one over the limit. Using ID for several lists
    // is no reason for refusal.
    for (const DjiList l : {DAlbum, DGenre, DDiscId, DTrack, DTime})
        seven.lists[l] = "ID";
    DjiChoice six = seven;
    // Six lists pass the limit, so this case gets as far as the search and ends with no songs
    // instead of a refusal.
    six.lists[DTime].clear();
    six.containsCategory = "Artist";
    six.containsValue = "nobody";
    DjiChoice unfiltered = djiBare();
    unfiltered.containsValue = "typed but no category";
    const struct {
        const char *name;
        DjiChoice choice;
        DjiExport::Outcome outcome;
        const char *message;
    } cases[] = {
        {"artist", noArtist, DjiExport::Outcome::Refused, "matches ARTIST= on this page"},
        {"title", noTitle, DjiExport::Outcome::Refused, "matches SONG TITLE= on this page"},
        {"same filters", sameFilters, DjiExport::Outcome::Refused,
         "Can't have both filters set to the same.  Clear filters and try again"},
        {"apostrophe", apostrophe, DjiExport::Outcome::Refused, "can't have apostrophes in a filter item"},
        {"seven mapped", seven, DjiExport::Outcome::Refused,
         "ERROR.  ONLY a maximum of 6 categories can be exported at a time (2) must be artist and song title. Please "
         "de-select some categories."},
        {"no match", six, DjiExport::Outcome::NoSongs,
         "no records matched your search criteria nobody  or your database does not have any songs in it"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        env.dialogs.clear();
        DjiExport run(data, progress);
        EXPECT_EQ(run.run(c.choice), c.outcome);
        EXPECT_EQ(env.dialogs.messages().size(), 1);
        EXPECT_TRUE(env.dialogs.lastMessage().contains(QString::fromUtf8(c.message))) << c.message;
        // Holds for the refusals and for the search without songs alike: the file is not touched
        // until there is something to write.
        EXPECT_EQ(env.read("djix.txt"), QByteArray("old\r\n"));
    }
    // A value typed without a category does not restrict the export.
    env.dialogs.clear();
    DjiExport run(data, progress);
    EXPECT_EQ(run.run(unfiltered), DjiExport::Outcome::Written);
    EXPECT_EQ(env.dialogs.messages(), QStringList{"Found 3 songs to export"});
}

TEST_F(DjRuns, DjiEmptyCatalogueNamesTheTypedValue)
{
    catalogue({});
    DjiChoice c = djiBare();
    DjiExport run(data, progress);
    EXPECT_EQ(run.run(c), DjiExport::Outcome::NoSongs);
    EXPECT_EQ(env.dialogs.messages(),
              QStringList{"no records matched your search criteria or your database does not have any songs in it"});
    env.dialogs.clear();
    // Without a category the value does not restrict the search, yet the message still names it.
    // The same run object is used again, so a second run must not depend on the first.
    c.containsValue = "x";
    EXPECT_EQ(run.run(c), DjiExport::Outcome::NoSongs);
    EXPECT_EQ(env.dialogs.messages(),
              QStringList{"no records matched your search criteria x  or your database does not have any songs in it"});
    EXPECT_FALSE(env.exists("djix.txt"));
}

TEST_F(DjRuns, DjiWriteFailureReportsStepAndKeepsTheEarlierFile)
{
    catalogue(songs());
    // A folder in the file's place lets the reading succeed and makes the writing fail, which the
    // message reports as step 55.
    QDir(env.folder()).mkdir("djix.txt");
    DjiExport run(data, progress);
    EXPECT_EQ(run.run(djiBare()), DjiExport::Outcome::Failed);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("export to DJI.txt PROGRAM ERROR "));
    EXPECT_TRUE(env.dialogs.lastMessage().contains(" line = 55 Relay this to the programmer at "));
}

} // namespace
