// SPDX-License-Identifier: GPL-3.0-or-later
// The Top Hits import run: the listing database it finds or asks for, the
// rows each entry takes, and the value every key stores. The listing
// database is a catalogue-format file holding a table `music`, opened the
// way a genuine Access listing database is; one test opens a genuine
// Access file.
#include "import/TopHitsImport.h"

#include "app/shared/AppState.h"
#include "import/ImportRun.h"
#include "ImportTestWindow.h"
#include "platform/core/Progress.h"
#include "platform/db/Dao.h"
#include "platform/db/PlainSqlite.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::tophits;
using corvane::test::CorvaneTest;
using corvane::test::fld;

namespace {

// Drives the import from end to end against real database files in a temporary folder. A test
// writes a listing database and a key-to-category specification, passes entries through a
// recording window to an ImportRun over a TopHitsSource, then reads the catalogue back and
// compares it with the expected texts. Dialog answers are queued before a run and the messages
// shown are checked after it. The fixture's window, second data control and listing files outlive
// a single run, so a test that loops over cases recreates the catalogue and clears the dialogs
// between them. Two further tests call the entry and track rules directly, without files.
const QString kConfirm =
    QStringLiteral("if you really want to import now type the word    yes    and press OK or <ENTER> key");
// Shown last by a run that completes, even when some entries were passed over, so runConfirmed()
// compares it with the last message.
const QString kDone = QStringLiteral("done.  Remember to click the button LIST ALL when you close this import window");
// Follows the "FIELD not found" message when the listing lacks a field the run reads. A program
// error ends a run with its own single message instead.
const QString kStopped = QStringLiteral(
    "CLICK a BUTTON CALLED   Setup categories to import   AND TRY THE IMPORT AGAIN. THIS IMPORT SESSION IS STOPPED");

// One track of the listing database, its fields by name.
struct Track {
    // A member left unset is an invalid QVariant, which reaches the listing as Null. That differs
    // from "", and several tests depend on the difference.
    QVariant disc{}, track{}, first{}, artist{}, yr{}, bpm{}, format{}, intro{}, title{}, eom{}, ending{}, edit{},
        warning{};
    QVariantList values() const
    {
        // The order must match kListingFields position by position, because listing() finds a
        // value by the index of its field name. Adding a field means adding it at the same place
        // in both.
        return {disc, track, first, artist, yr, bpm, format, intro, title, eom, ending, edit, warning};
    }
};

// These are the column names as stored in the listing, with their mixed letter case. The member
// `ending` goes into the column end_cf.
const QStringList kListingFields = {"DISC",  "TRACK", "First", "Artist", "yr",   "bpm",    "Format",
                                    "intro", "title", "EOM",   "end_cf", "Edit", "Warning"};

using RunWindow = test::RecordingImportWindow;

class TopHitsRun : public CorvaneTest {
protected:
    // Puts the .csv listing in place but no database beside it. A test has to call listing(), copy
    // a file there or queue a file dialog answer before its run can read tracks.
    void SetUp() override
    {
        test::useProgramFolderCatalogue(env);
        QDir(env.folder()).mkpath(QStringLiteral("listings"));
        QDir(env.folder()).mkpath(QStringLiteral("elsewhere"));
        env.write("listings/rpm.csv", "\"header\"\r\n");
        files.listing = env.path("listings/rpm.csv");
        catalogue();
        // The window's data control works on the catalogue's own table music, which has the same
        // name as the table in the listing database that data2 reads.
        window.data1.setRecordSource(QStringLiteral("music"));
    }
    void TearDown() override
    {
        // Both controls let go of their database files before the test folder is taken down.
        window.data1.close();
        data2.close();
    }

    // The current catalogue, empty, with the categories the tests map.
    void catalogue()
    {
        // The control may still hold the previous catalogue from an earlier case, so it is closed
        // before the file beneath it is removed and rebuilt.
        window.data1.close();
        QFile::remove(env.path("music.mdb"));
        // Types and sizes matter to the tests: YearNo, BPM and Ending are integers so that text
        // can be converted or refused, and Intro takes 10 characters so that a longer value
        // overflows it.
        const QList<dao::FieldInfo> fields = {
            fld("ID", dao::dbText, 25),   fld("Artist", dao::dbText, 50), fld("Song_Title", dao::dbText, 50),
            fld("Year", dao::dbText, 10), fld("YearNo", dao::dbInteger),  fld("BPM", dao::dbInteger),
            fld("Type", dao::dbText, 20), fld("Intro", dao::dbText, 10),  fld("Track", dao::dbText, 10),
            fld("Time", dao::dbText, 10), fld("Ending", dao::dbInteger),  fld("Notes", dao::dbText, 100),
            fld("Album", dao::dbText, 25)};
        test::TestCatalogue(env.path("music.mdb")).fields(fields).create()->close();
        state().fieldcount = int(fields.size());
        // The program's field names count from 1, so fields[0], the ID, goes to fieldname[1]. The
        // names and fieldcount must agree with the file just created.
        for (int i = 0; i < fields.size(); ++i)
            state().fieldname[size_t(i + 1)] = fields[i].name;
    }

    // A listing database of these tracks (a catalogue-format file with the
    // table music), holding only the fields named.
    void listing(const QList<Track> &tracks, const QString &name = QStringLiteral("listings/rpm.mdb"),
                 const QStringList &fields = kListingFields)
    {
        // An earlier case may have left a database under this name, so it is removed first and the
        // new one holds just these tracks.
        QFile::remove(env.path(name));
        QList<dao::FieldInfo> defs;
        // Columns are declared as text, so years, tempos and track numbers reach the import as
        // strings, as the conversion tests need. Zero length is allowed so that "" can be stored
        // and told apart from Null.
        for (const QString &f : fields) {
            dao::FieldInfo d = fld(f, dao::dbText, 50);
            d.allowZeroLength = true;
            defs << d;
        }
        test::TestCatalogue db(env.path(name));
        db.table(QStringLiteral("music")).fields(defs);
        for (const Track &t : tracks) {
            QVariantList row;
            const QVariantList all = t.values();
            // Picks the values in the order of the chosen fields, so a column left out of `fields`
            // drops its value too. The names must be spelled as in kListingFields: indexOf() is
            // case-sensitive and gives -1 for an unknown name, which is no valid index.
            for (const QString &f : fields)
                row << all[kListingFields.indexOf(f)];
            db.row(row);
        }
        db.create()->close();
    }

    // Each line has the form KEY=Category, ended by CR LF. A key may appear twice to fill two
    // categories from one value.
    void spec(const QByteArray &text) { env.write("music_rpimport.txt", text); }

    // Builds a new source and a new run each time but hands over the fixture's data2 and files.
    // What one run leaves there, such as the database chosen for a listing, is therefore seen by
    // the next.
    ImportRun::Outcome run(const QStringList &entries, bool firstNameFirst = false)
    {
        window.entries = entries;
        window.selected = -1;
        Progress progress;
        TopHitsSource source(data2, files, firstNameFirst);
        ImportRun importRun(ImportRunConfig(), window, source, ImportChoices(), progress);
        return importRun.run();
    }

    // Confirms the run with "yes" and expects it to complete.
    void runConfirmed(const QStringList &entries, bool firstNameFirst = false)
    {
        // The answer must be queued before run(), since the confirmation is asked while the run is
        // under way. Tests whose run ends before that question call run() directly and queue no
        // answer.
        env.dialogs.input("yes", "type the word");
        EXPECT_EQ(run(entries, firstNameFirst), ImportRun::Outcome::Done);
        EXPECT_EQ(env.dialogs.lastMessage(), kDone);
    }

    // Gives one text per catalogue row, in row order, with Null shown as "<null>". An empty list
    // therefore means that no row was added.
    QStringList values(const QString &category) const { return test::values(env.path("music.mdb"), category); }

    // Shared by the runs of one test. The data control in `window` writes the catalogue, while
    // data2 reads the listing database.
    RunWindow window;
    dao::DataControl data2;
    // Holds the path of the listing and the database chosen for it. The run writes chosenDatabase
    // here, which is how a second run can do without the file dialog.
    TopHitsListingFiles files;
};

} // namespace

// The form of the entry decides whether it names a whole disc or a disc followed by a track. A
// series comes back in capitals and is one letter for T1234 and C100 but two characters for M100,
// which gives "M1". A zero changes the choice: T100 is a whole disc while T000 is disc T0 with
// track 00, and VH12 is a whole disc while VH0 is disc VH with track 0.
TEST(TopHitsRules, EntriesAreSeriesOrDiscAndTrackLetterCaseAside)
{
    struct Case {
        QString entry;
        RowChoice choice;
        QString series;
    };
    const QList<Case> cases = {
        {"T1234", RowChoice::WholeDisc, "T"},     {"t100", RowChoice::WholeDisc, "T"},
        {"C100", RowChoice::WholeDisc, "C"},      {"M100", RowChoice::WholeDisc, "M1"},
        {"X123", RowChoice::WholeDisc, "X1"},     {"V123", RowChoice::WholeDisc, "V1"},
        {"VH12", RowChoice::WholeDisc, "VH"},     {"mp3", RowChoice::WholeDisc, "MP"},
        {"T000", RowChoice::DiscAndTrack, "T0"},  {"TX12", RowChoice::DiscAndTrack, "TX"},
        {"RA123", RowChoice::DiscAndTrack, "RA"}, {"RH7", RowChoice::DiscAndTrack, "RH"},
        {"VH0", RowChoice::DiscAndTrack, "VH"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(rowChoice(c.entry), c.choice) << c.entry.toStdString();
        EXPECT_EQ(seriesOf(c.entry), c.series) << c.entry.toStdString();
    }
}

// Spaces around a number and leading zeros do not count, so " 7 " equals "7" and "05" equals "5".
// The comparison covers the whole value, so "50" does not match "5". When one side is no number,
// as in "5a", the texts are compared with letter case aside, and a Null track matches nothing.
TEST(TopHitsRules, TracksCompareAsNumbersWhenBothAreNumbers)
{
    struct Case {
        QVariant track;
        QString entryTrack;
        bool same;
    };
    const QList<Case> cases = {
        {"59", "59", true},   {" 7 ", "7", true}, {"05", "5", true}, {5, "05", true},          {"50", "5", false},
        {"123", "12", false}, {"5a", "5", false}, {"b", "B", true},  {QVariant(), "5", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sameTrack(c.track, c.entryTrack), c.same)
            << c.track.toString().toStdString() << " / " << c.entryTrack.toStdString();
}

TEST_F(TopHitsRun, EachEntryTakesItsDiscOrItsDiscAndTrack)
{
    const auto t = [](const char *disc, const char *track, const char *title) {
        return Track{.disc = disc, .track = track, .title = title};
    };
    // Near misses stand beside the wanted rows: RA 1234 beside RA 123, RA 50 beside RA 5, and a
    // disc really called T000, which the entry T000 must not take because it is split into disc T0
    // and track 00.
    listing({t("T1234", "1", "t1234-1"), t("T1234", "2", "t1234-2"), t("VH12", "1", "vh12-1"), t("T000", "1", "t000-1"),
             t("T0", "0", "t0-0"), t("X123", "5", "x123-5"), t("RA", "123", "ra-123"), t("RA", "1234", "ra-1234"),
             t("RA", "5", "ra-5"), t("RA", "50", "ra-50"), t("RA", "05", "ra-05"), t("T100", "1", "t100-1"),
             t("RH", " 7 ", "rh-7"), t("RH", "70", "rh-70"), t("MP3", "1", "mp3-1")});
    spec("DISCID=ID\r\nSONGTITLE=Song_Title\r\n");
    struct Case {
        QString entry;
        QStringList titles;
    };
    const QList<Case> cases = {
        {"T1234", {"t1234-1", "t1234-2"}},
        {"VH12", {"vh12-1"}},
        {"T000", {"t0-0"}},
        {"X123", {"x123-5"}},
        {"RA123", {"ra-123"}},
        {"t100", {"t100-1"}},
        {"RH7", {"rh-7"}},
        {"RA5", {"ra-5", "ra-05"}},
        {"mp3", {"mp3-1"}},
    };
    for (const Case &c : cases) {
        catalogue();
        env.dialogs.clear();
        runConfirmed({c.entry});
        EXPECT_EQ(values("Song_Title"), c.titles) << c.entry.toStdString();
        // DISCID stores the entry as it was typed and not the listing's disc: "t100" stays in
        // small letters although the listing has T100, and both rows of RA5 get "RA5".
        EXPECT_EQ(values("ID"), QStringList(c.titles.size(), c.entry)) << c.entry.toStdString();
    }
    // An entry without rows is passed over with a message.
    catalogue();
    env.dialogs.clear();
    runConfirmed({"RA9", "VH12"});
    EXPECT_EQ(env.dialogs.messages(), (QStringList{"ITEM NOT FOUND RA9  BYPASSING IT.", kDone}));
    EXPECT_EQ(values("Song_Title"), QStringList{"vh12-1"});
}

// A run reads the listing once and finds each entry's rows among them, as
// the engine's "=" would pick them (letter case aside, Null never), in
// listing order: the listing is not queried again for every entry.
TEST_F(TopHitsRun, EntriesFindTheirRowsInOneReadingOfTheListing)
{
    const auto t = [](const QVariant &disc, const char *track, const char *title) {
        return Track{.disc = disc, .track = track, .title = title};
    };
    // Row c has a Null disc, f a longer disc number and g a trailing space after RA, and none of
    // them may be picked. Spaces are forgiven in a track but not in a disc.
    listing({t("T100", "1", "a"), t("RA", "7", "b"), t(QVariant(), "7", "c"), t("t100", "2", "d"), t("ra", "07", "e"),
             t("T1000", "1", "f"), t("RA ", "7", "g"), t("T100", "3", "h")});
    spec("SONGTITLE=Song_Title\r\n");
    runConfirmed({"RA7", "T100", "RA7"});
    // Rows follow the order of the entries first and that of the listing second. RA7 is entered
    // twice and brings in b and e both times, so duplicates are not removed.
    EXPECT_EQ(values("Song_Title"), (QStringList{"b", "e", "a", "d", "h", "b", "e"}));
    // The record source left on data2 is still the plain reading of the whole table, with no
    // condition for an entry.
    EXPECT_EQ(data2.recordSource(), "Select * from music");
}

TEST_F(TopHitsRun, TheArtistTakesTheNameOrderAndLeavesOutAMissingPart)
{
    // The pairs are first name and artist. Null, "" and a lone space count alike as a missing
    // part, which must take its separator with it: "A" with " " gives "A", not "A-" or "A ".
    const QList<std::pair<QVariant, QVariant>> names = {
        {"A", "B"}, {QVariant(), "B"}, {"A", QVariant()}, {QVariant(), QVariant()}, {"", "B"}, {"A", " "}};
    QList<Track> tracks;
    QStringList entries;
    for (int i = 0; i < names.size(); ++i) {
        // A disc of its own for each case keeps the catalogue rows in the order of the cases, so
        // results can be compared by position. X followed by a number other than 0 is read as a
        // whole disc.
        const QString disc = QStringLiteral("X%1").arg(i + 1);
        tracks << Track{.disc = disc, .track = "1", .first = names[i].first, .artist = names[i].second};
        entries << disc;
    }
    listing(tracks);
    spec("ARTIST=Artist\r\n");
    struct Case {
        bool firstNameFirst;
        QStringList artists;
    };
    // With the first name first the parts are joined by a space, otherwise the artist comes first
    // and a hyphen joins them. When both are missing the category stays Null.
    const QList<Case> cases = {
        {true, {"A B", "B", "A", "<null>", "B", "A"}},
        {false, {"B-A", "B", "A", "<null>", "B", "A"}},
    };
    for (const Case &c : cases) {
        catalogue();
        env.dialogs.clear();
        runConfirmed(entries, c.firstNameFirst);
        EXPECT_EQ(values("Artist"), c.artists) << c.firstNameFirst;
    }
}

TEST_F(TopHitsRun, TwoDigitYearsAreWidenedAndTextIntoANumberCategoryGivesItsNumber)
{
    struct Case {
        QVariant yr;
        QString text, number;
    };
    // The cases put the border between 25, which becomes 2025, and 26, which becomes 1926. Zero
    // and numbers from 100 up stay as they are. "N/A" is kept in the text category and becomes 0
    // in the number category, whereas Null stays Null in both.
    const QList<Case> cases = {
        {"98", "1998", "1998"},  {"05", "2005", "2005"},           {"5", "2005", "2005"},
        {"25", "2025", "2025"},  {"26", "1926", "1926"},           {"0", "0", "0"},
        {"100", "100", "100"},   {"1999", "1999", "1999"},         {"N/A", "N/A", "0"},
        {" 98", "1998", "1998"}, {QVariant(), "<null>", "<null>"},
    };
    QList<Track> tracks;
    QStringList entries;
    for (int i = 0; i < cases.size(); ++i) {
        const QString disc = QStringLiteral("X%1").arg(i + 1);
        tracks << Track{.disc = disc, .track = "1", .artist = "a", .yr = cases[i].yr};
        entries << disc;
    }
    listing(tracks);
    // The same key feeds a text and an integer category, so one run checks both conversions of the
    // same year.
    spec("YEAR=Year\r\nYEAR=YearNo\r\n");
    runConfirmed(entries);
    const QStringList text = values("Year");
    const QStringList number = values("YearNo");
    // Asserted and not merely expected, because the loop below indexes the results by case.
    ASSERT_EQ(text.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(text[i], cases[i].text) << cases[i].yr.toString().toStdString();
        EXPECT_EQ(number[i], cases[i].number) << cases[i].yr.toString().toStdString();
    }
}

TEST_F(TopHitsRun, NotesJoinTheEditAndTheWarning)
{
    struct Case {
        QVariant edit, warning;
        QString notes;
    };
    // A Null edit and an empty one differ: with Null the warning is dropped and Notes stays Null,
    // while "" lets the warning stand alone without a leading space. The edit is trimmed, and an
    // empty or Null warning adds no "WARNING:" label.
    const QList<Case> cases = {
        {"Radio Edit", "explicit", "Radio Edit WARNING:explicit"},
        {"Radio Edit", QVariant(), "Radio Edit"},
        {" Club Mix ", QVariant(), "Club Mix"},
        {"Radio Edit", "", "Radio Edit"},
        {QVariant(), "explicit", "<null>"},
        {"", "explicit", "WARNING:explicit"},
        {"", QVariant(), "<null>"},
    };
    QList<Track> tracks;
    QStringList entries;
    for (int i = 0; i < cases.size(); ++i) {
        const QString disc = QStringLiteral("X%1").arg(i + 1);
        tracks << Track{.disc = disc, .track = "1", .artist = "a", .edit = cases[i].edit, .warning = cases[i].warning};
        entries << disc;
    }
    listing(tracks);
    spec("NOTES=Notes\r\n");
    runConfirmed(entries);
    QStringList expected;
    for (const Case &c : cases)
        expected << c.notes;
    EXPECT_EQ(values("Notes"), expected);
}

TEST_F(TopHitsRun, TrackAndDiscIdFollowTheEntrySeries)
{
    listing({{.disc = "T100", .track = "105"},
             {.disc = "C200", .track = "12"},
             {.disc = "RA", .track = "105"},
             {.disc = "M100", .track = "112"},
             {.disc = "M100", .track = QVariant()},
             {.disc = "T0", .track = "000"}});
    spec("DISCID=ID\r\nTRACK=Track\r\n");
    runConfirmed({"T100", "C200", "RA105", "M100", "T000"});
    // T100 and C200 keep the track as listed, so "105" stays whole. In the other series here a
    // three-digit track loses its first digit: 105 gives "05", 112 gives "12" and 000 gives "00".
    EXPECT_EQ(values("Track"), (QStringList{"105", "12", "05", "12", "<null>", "00"}));
    // The M100 row with a Null track gets no ID either, though its disc is known, and the row is
    // still added.
    EXPECT_EQ(values("ID"), (QStringList{"T100", "C200", "RA105", "M100", "<null>", "T000"}));
}

TEST_F(TopHitsRun, EveryOtherKeyStoresItsFieldAndAnEndingTheCategoryRefusesIsLeftOut)
{
    // The first track fills the mapped fields, while the second leaves most of them Null to show
    // that the row is still stored. An empty bpm is not Null and becomes 0, and "128.0 bpm" gives
    // its leading number, 128.
    listing({{.disc = "T100",
              .track = "1",
              .first = "Elton",
              .artist = "John",
              .yr = "74",
              .bpm = "128.0 bpm",
              .format = "Pop",
              .intro = "12",
              .title = "Song",
              .eom = "3:45",
              .ending = "C"},
             {.disc = "T100", .track = "2", .artist = "Band", .bpm = "", .title = "Other", .ending = "7"}});
    spec("ARTIST=Artist\r\nSONGTITLE=Song_Title\r\nBPM=BPM\r\nTYPEOFMUSIC=Type\r\nTIME=Time\r\nYEAR=Year\r\n"
         "ENDING=Ending\r\nINTRO=Intro\r\nALBUMTITLE=Album\r\n");
    runConfirmed({"T100"}, true);
    EXPECT_EQ(values("Artist"), (QStringList{"Elton John", "Band"}));
    EXPECT_EQ(values("Song_Title"), (QStringList{"Song", "Other"}));
    EXPECT_EQ(values("BPM"), (QStringList{"128", "0"}));
    EXPECT_EQ(values("Type"), (QStringList{"Pop", "<null>"}));
    EXPECT_EQ(values("Time"), (QStringList{"3:45", "<null>"}));
    EXPECT_EQ(values("Year"), (QStringList{"1974", "<null>"}));
    // The integer category cannot take "C". That value alone is dropped and the run goes on,
    // unlike a refused INTRO or TYPEOFMUSIC, which ends the run.
    EXPECT_EQ(values("Ending"), (QStringList{"<null>", "7"}));
    EXPECT_EQ(values("Intro"), (QStringList{"12", "<null>"}));
    // ALBUMTITLE stores the disc, not the title of the track.
    EXPECT_EQ(values("Album"), (QStringList{"T100", "T100"}));
}

TEST_F(TopHitsRun, ABpmBeyondRangeStoresNothing)
{
    // The first four are too large for the integer category in hexadecimal, plain decimal and
    // exponent form; 1E400 is beyond a double as well. &H78 is 7 * 16 + 8 = 120 and shows that the
    // hexadecimal form itself is accepted.
    listing({{.disc = "T100", .track = "1", .bpm = "&H10000000000000000", .title = "a"},
             {.disc = "T100", .track = "2", .bpm = "123456789012345678901234", .title = "b"},
             {.disc = "T100", .track = "3", .bpm = "1E400", .title = "c"},
             {.disc = "T100", .track = "4", .bpm = "&H" + QString(40, u'F'), .title = "d"},
             {.disc = "T100", .track = "5", .bpm = "&H78", .title = "e"}});
    spec("SONGTITLE=Song_Title\r\nBPM=BPM\r\n");
    runConfirmed({"T100"});
    // A tempo out of range costs the row nothing but its BPM: the five titles arrive and no
    // message stops the run.
    EXPECT_EQ(values("Song_Title"), (QStringList{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(values("BPM"), (QStringList{"<null>", "<null>", "<null>", "<null>", "120"}));
}

TEST_F(TopHitsRun, AListingWithoutANameFieldStopsAtTheArtistLines)
{
    QStringList withoutFirst = kListingFields;
    withoutFirst.removeAll("First");
    QStringList withoutArtist = kListingFields;
    withoutArtist.removeAll("Artist");
    QStringList withoutFormat = kListingFields;
    withoutFormat.removeAll("Format");
    struct Case {
        const char *name;
        QStringList fields;
        bool firstNameFirst;
        QVariant first;
        QByteArray spec;
        int line;
    };
    // The number in the message tells which artist expression failed, by name order and by whether
    // a first name is present. The first six specifications do not map ARTIST, yet the run stops,
    // so the name fields are needed whatever is mapped. Without Format the artist lines succeed
    // and the run stops at 320, where the type is read.
    const QList<Case> cases = {
        {"no First, first name first", withoutFirst, true, {}, "DISCID=ID\r\n", 301},
        {"no First, last name first", withoutFirst, false, {}, "DISCID=ID\r\n", 301},
        {"no Artist, a first name, first name first", withoutArtist, true, "A", "DISCID=ID\r\n", 301},
        {"no Artist, no first name, first name first", withoutArtist, true, {}, "DISCID=ID\r\n", 302},
        {"no Artist, a first name, last name first", withoutArtist, false, "A", "DISCID=ID\r\n", 303},
        {"no Artist, no first name, last name first", withoutArtist, false, {}, "DISCID=ID\r\n", 304},
        {"no Format for the type of music", withoutFormat, false, "A", "DISCID=ID\r\nTYPEOFMUSIC=Type\r\n", 320},
    };
    for (const Case &c : cases) {
        catalogue();
        listing({{.disc = "T100", .track = "1", .first = c.first, .artist = "B"}}, "listings/rpm.mdb", c.fields);
        spec(c.spec);
        env.dialogs.clear();
        env.dialogs.input("yes");
        EXPECT_EQ(run({"T100"}, c.firstNameFirst), ImportRun::Outcome::Ended) << c.name;
        EXPECT_EQ(
            env.dialogs.messages(),
            (QStringList{QStringLiteral("FIELD not found at line = ") + QStringLiteral(" %1").arg(c.line), kStopped}))
            << c.name;
        // In the Format case DISCID comes before TYPEOFMUSIC in the specification, but the
        // unfinished row is not saved.
        EXPECT_TRUE(values("ID").isEmpty()) << c.name;
    }
}

TEST_F(TopHitsRun, TheListingDatabaseIsFoundBesideTheListingOrAskedForOnce)
{
    const QList<Track> tracks = {{.disc = "T100", .track = "1", .artist = "B"}};
    spec("DISCID=ID\r\n");

    // Beside the listing, the ending in any letter case: no question.
    for (const char *name : {"listings/rpm.mdb", "listings/rpm.MDB"}) {
        catalogue();
        // Both spellings are removed, since on a case-sensitive file system the file of the
        // previous pass would remain and could be found instead of the one under test.
        QFile::remove(env.path("listings/rpm.mdb"));
        QFile::remove(env.path("listings/rpm.MDB"));
        listing(tracks, QLatin1String(name));
        env.dialogs.clear();
        runConfirmed({"T100"});
        EXPECT_EQ(values("ID"), QStringList{"T100"}) << name;
        EXPECT_TRUE(env.dialogs.fileRequests().isEmpty()) << name;
    }
    QFile::remove(env.path("listings/rpm.MDB"));

    // None beside it: Cancel ends the run before the confirmation.
    catalogue();
    listing(tracks, "elsewhere/tracks.mdb");
    env.dialogs.clear();
    env.dialogs.cancelFile();
    EXPECT_EQ(run({"T100"}), ImportRun::Outcome::Ended);
    EXPECT_EQ(env.dialogs.texts().last(), "import cancelled");
    ASSERT_EQ(env.dialogs.fileRequests().size(), 1);
    EXPECT_EQ(env.dialogs.fileRequests()[0].fileName, "*.mdb");
    // Compared as QDir and not as text, so that differences in how the path is written do not
    // matter. The dialog must open in the listing's folder.
    EXPECT_EQ(QDir(env.dialogs.fileRequests()[0].initialDir), QDir(env.path("listings")));
    EXPECT_FALSE(env.dialogs.texts().contains(kConfirm));
    EXPECT_TRUE(values("ID").isEmpty());

    // A file that is no database: the run's program error at line 60, and
    // the next run asks again.
    env.write("elsewhere/notes.txt", "not a database\r\n");
    env.dialogs.clear();
    env.dialogs.open(env.path("elsewhere/notes.txt"));
    EXPECT_EQ(run({"T100"}), ImportRun::Outcome::Ended);
    ASSERT_EQ(env.dialogs.messages().size(), 1);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("program error   rpm IMPORT .cmd.import.click  error$="));
    EXPECT_TRUE(env.dialogs.lastMessage().endsWith(" line= 60 TT$ = ")) << env.dialogs.lastMessage().toStdString();

    // The database chosen is kept for the listing: asked once.
    env.dialogs.clear();
    env.dialogs.open(env.path("elsewhere/tracks.mdb"));
    runConfirmed({"T100"});
    env.dialogs.input("yes");
    EXPECT_EQ(run({"T100"}), ImportRun::Outcome::Done);
    EXPECT_EQ(env.dialogs.fileRequests().size(), 1);
    // The catalogue is not recreated between the two runs, so the second one appends its row to
    // that of the first.
    EXPECT_EQ(values("ID"), (QStringList{"T100", "T100"}));
    EXPECT_EQ(files.chosenDatabase, env.path("elsewhere/tracks.mdb"));

    // Another listing asks again.
    env.write("listings/other.csv", "\"header\"\r\n");
    // The database chosen belongs to the earlier listing, so changing the path is enough to make
    // the run ask anew.
    files.listing = env.path("listings/other.csv");
    env.dialogs.clear();
    env.dialogs.cancelFile();
    EXPECT_EQ(run({"T100"}), ImportRun::Outcome::Ended);
    EXPECT_EQ(env.dialogs.fileRequests().size(), 1);
}

TEST_F(TopHitsRun, AGenuineAccessFileIsReadThroughTheAccessReader)
{
    // The Access samples hold no table music: the reader read the file, and
    // the run says at line 60 that the table is not there.
    QFile::copy(QStringLiteral(CORVANE_FIXTURES_DIR "/jet/testV1997.mdb"), env.path("listings/rpm.mdb"));
    spec("DISCID=ID\r\n");
    EXPECT_EQ(run({"T100"}), ImportRun::Outcome::Ended);
    ASSERT_EQ(env.dialogs.messages().size(), 1);
    const QString shown = env.dialogs.lastMessage();
    EXPECT_TRUE(shown.startsWith("program error   rpm IMPORT .cmd.import.click  error$=")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("music")) << shown.toStdString();
    // 3078 is DAO's error for a table or query it cannot find, which sets this case apart from a
    // file that could not be opened.
    EXPECT_TRUE(shown.endsWith(" code= 3078 line= 60 TT$ = ")) << shown.toStdString();
    EXPECT_TRUE(values("ID").isEmpty());
}

TEST_F(TopHitsRun, FieldsAreFoundByNameInAnyLetterCase)
{
    // Built by hand because listing() accepts names only as spelled in kListingFields. Fields such
    // as bpm and Edit are absent too, which does no harm while no key in the specification needs
    // them.
    test::TestCatalogue(env.path("listings/rpm.mdb"))
        .table(QStringLiteral("music"))
        .fields({fld("disc", dao::dbText, 10), fld("Track", dao::dbText, 10), fld("FIRST", dao::dbText, 30),
                 fld("artist", dao::dbText, 30), fld("TITLE", dao::dbText, 50), fld("YR", dao::dbText, 4)})
        .row({"RA", "59", "Benny", "Andersson", "Waterloo", "74"})
        .create()
        ->close();
    spec("ARTIST=Artist\r\nSONGTITLE=Song_Title\r\nYEAR=Year\r\nTRACK=Track\r\nDISCID=ID\r\n");
    runConfirmed({"RA59"}, true);
    EXPECT_EQ(values("Artist"), QStringList{"Benny Andersson"});
    EXPECT_EQ(values("Song_Title"), QStringList{"Waterloo"});
    EXPECT_EQ(values("Year"), QStringList{"1974"});
    EXPECT_EQ(values("Track"), QStringList{"59"});
    EXPECT_EQ(values("ID"), QStringList{"RA59"});
}

TEST_F(TopHitsRun, AValueTheCategoryCannotTakeEndsTheRunKeepingTheRowsBefore)
{
    struct Case {
        const char *name;
        QByteArray spec;
        Track bad;
        QString ending;
    };
    // "twelve seconds" has 14 characters and Intro takes 10, which gives DAO's 3163 for a field
    // too small. "Pop" cannot become an integer, which gives 3421 for a failed conversion. The
    // message ends with the key being stored, so the faulty mapping can be found.
    const QList<Case> cases = {
        {"an intro too long", "SONGTITLE=Song_Title\r\nINTRO=Intro\r\nDISCID=ID\r\n",
         Track{.disc = "X2", .track = "1", .artist = "a", .intro = "twelve seconds", .title = "lost"},
         " code= 3163 line= 325 TT$ = INTRO="},
        {"a type into a number category", "SONGTITLE=Song_Title\r\nTYPEOFMUSIC=BPM\r\nDISCID=ID\r\n",
         Track{.disc = "X2", .track = "1", .artist = "a", .format = "Pop"}, " code= 3421 line= 320 TT$ = TYPEOFMUSIC="},
    };
    for (const Case &c : cases) {
        catalogue();
        // X1 leaves Intro and Format Null, so it passes under both specifications and is saved
        // before X2 fails.
        listing({{.disc = "X1", .track = "1", .artist = "a", .title = "kept"}, c.bad});
        spec(c.spec);
        env.dialogs.clear();
        env.dialogs.input("yes");
        EXPECT_EQ(run({"X1", "X2"}), ImportRun::Outcome::Ended) << c.name;
        ASSERT_EQ(env.dialogs.messages().size(), 1) << c.name;
        const QString shown = env.dialogs.lastMessage();
        EXPECT_TRUE(shown.startsWith("program error   rpm IMPORT .cmd.import.click  error$=")) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(c.ending)) << shown.toStdString();
        // "lost" was put into its category before INTRO failed, but the row was not yet saved and
        // its title must not appear.
        EXPECT_EQ(values("Song_Title"), QStringList{"kept"}) << c.name;
    }
}

// Listing databases other tools left: one in WAL mode imports and is read as
// it is; one whose music is a view is refused before anything is imported.
TEST_F(TopHitsRun, ListingDatabasesOtherToolsLeft)
{
    listing({{.disc = "T100", .track = "1", .title = "In the file"}});
    const QString database = env.path("listings/rpm.mdb");
    // The file itself still says "In the file" and the new title stands in the write-ahead log, so
    // the import sees it only if it reads the log along with the file.
    plain::leaveInWalMode(database, QStringLiteral("UPDATE music SET title = 'In the log'"));
    spec("DISCID=ID\r\nSONGTITLE=Song_Title\r\n");
    runConfirmed({"T100"});
    // Closed before the header is read, so that the check covers what closing leaves behind: the
    // journal mode must still be wal. It also frees the file for listing() to replace.
    data2.close();
    EXPECT_EQ(values("Song_Title"), QStringList{"In the log"});
    EXPECT_EQ(plain::headerJournalMode(database), QStringLiteral("wal"));

    catalogue();
    listing({{.disc = "T100", .track = "1", .title = "Seen through a view"}});
    // The view takes the old name of the table and gives the same rows, so a query on music would
    // succeed. The refusal must come from the kind of object, not from a failed read.
    plain::exec(database, QStringLiteral("ALTER TABLE music RENAME TO kept; CREATE VIEW music AS SELECT * FROM kept"));
    env.dialogs.clear();
    // No "yes" is queued, as the refusal comes before the confirmation.
    EXPECT_EQ(run({"T100"}), ImportRun::Outcome::Ended);
    data2.close();
    EXPECT_EQ(env.dialogs.messages(),
              QStringList{"This listing database cannot be imported: its table music is a view or a virtual table, not "
                          "a table of listings. Nothing was imported."});
    EXPECT_TRUE(values("ID").isEmpty());
}
