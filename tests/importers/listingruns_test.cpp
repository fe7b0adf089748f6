// SPDX-License-Identifier: GPL-3.0-or-later
// The MMS, ERG and X-Mix import runs over listings the tests write: an MMS
// comma-separated file, and ERG and X-Mix listing databases made through the
// engine (the genuine Access files are read into the same kind of database,
// which the Access reader's own tests cover). One table of behaviours, each
// run against the three sources.
#include "importers/ErgImport.h"
#include "importers/MmsImport.h"
#include "importers/MmsListing.h"
#include "importers/XmixImport.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "platform/core/Progress.h"
#include "platform/db/Dao.h"
#include "platform/db/PlainSqlite.h"
#include "support/OtherWriter.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <tuple>
#include <utility>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::importers;
using corvane::test::fld;

namespace {

// The parametrised tests here drive a real ImportRun from start to end against a catalogue file, a
// specification file and a listing. The parameter decides which source is built, and the fixture's
// helpers write the files that this source reads. A test first writes its specification and
// listing and queues its dialog answers, then calls the run, because the run takes the listing's
// path and items from fixture members that the listing step fills. Results are judged by the
// outcome, by the texts of the dialogs, and by the catalogue's rows read back from disk as joined
// text. The catalogue control is shared between window and fixture and is closed after a run, so
// that the file can be read back or replaced.
enum class Kind { Mms, Erg, Xmix };

// Compared as a whole with the recorded dialog texts, so the runs of spaces inside it count.
const QString kConfirm =
    QStringLiteral("if you really want to import now type the word    yes    and press OK or <ENTER> key");
const QString kDone =
    QStringLiteral("done.  Remember to click the button LIST ALL SONGS when you close this import window");
// The left side is the import key and the right side the catalogue column it fills, spelled as
// catalogue() declares it. A key left out of a specification leaves its column empty, as the
// shorter specifications below rely on.
const QByteArray kFullSpec = "ARTIST=Artist\r\nSONGTITLE=Title\r\nBPM=BPM\r\nTYPEOFMUSIC=Genre\r\nDISCID=ID\r\n"
                             "TRACK=Track\r\nTIME=Time\r\nYEAR=Year\r\nALBUMTITLE=Album\r\n";

// One track of a listing; an invalid value is Null (an empty MMS field).
struct Track {
    // Trailing values may be left out and are then Null. The order is artist, title, type, track,
    // minutes, seconds, year, so {"DJ-7", "B", N, N, N, N, N, "07"} is a track with an artist and
    // a year and nothing between them.
    Track(QString d, QVariant a = {}, QVariant ti = {}, QVariant ty = {}, QVariant tr = {}, QVariant m = {},
          QVariant s = {}, QVariant y = {}, QVariant b = {}, QVariant al = {})
        : disc(std::move(d)), artist(std::move(a)), title(std::move(ti)), type(std::move(ty)), track(std::move(tr)),
          minutes(std::move(m)), seconds(std::move(s)), year(std::move(y)), bpm(std::move(b)), album(std::move(al))
    {
    }
    QString disc; // "DJ-7": the MMS and X-Mix ID, ERG series "DJ" and CD 7
    // Variants rather than strings, so that a Null can reach the listing databases as Null and
    // tracks and times can be stored as numbers.
    QVariant artist, title, type, track, minutes, seconds, year, bpm, album;
};

// An import window without a screen. The run reads its entries and selection through the
// overrides, and the tests set or inspect the plain public members directly.
class TestWindow final : public ImportWindow {
public:
    QStringList entries;
    int selected = -1;
    dao::DataControl data1;
    // A count rather than a flag, so a mapping window opened twice would fail the test that
    // expects exactly 1.
    int mappingShown = 0;

    int entryCount() const override { return int(entries.size()); }
    // QStringList::value gives an empty string for an index out of range, where operator[] would
    // not tolerate one.
    QString entry(int index) const override { return entries.value(index); }
    int selectedEntry() const override { return selected; }
    void selectEntry(int index) override { selected = index; }
    void setHelp(const QString &) override {}
    dao::DataControl &catalogue() override { return data1; }
    void showMappingWindow() override { ++mappingShown; }
};

// Minutes 3 and seconds 5 give "3:05". Null minutes give no time at all, while Null seconds beside
// valid minutes are padded from nothing to "00".
QString timeText(const Track &t)
{
    if (!t.minutes.isValid())
        return {};
    return t.minutes.toString() + QStringLiteral(":") + t.seconds.toString().rightJustified(2, QLatin1Char('0'));
}

// The derived fixtures add no members. They exist so that a test can be instantiated for some of
// the kinds instead of all three.
class ListingRuns : public test::CorvaneTest, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override
    {
        test::useProgramFolderCatalogue(env);
        catalogue();
        // These two are set through references and live outside the fixture, so they are emptied
        // to start a test with no MMS listing chosen.
        mmsfolder().clear();
        mmsfile().clear();
    }
    void TearDown() override
    {
        // run() closes the catalogue control but not data2, so a listing database may still be
        // open when a test ends.
        window.data1.close();
        data2.close();
    }

    Kind kind() const { return GetParam(); }

    // Replaces the catalogue with a new one holding one song per given ID. A test calls it again
    // midway to drop what an earlier run imported.
    void catalogue(const QStringList &ids = {})
    {
        // The control must let go of the old file before that file is removed and written anew.
        window.data1.close();
        QFile::remove(env.path("music.mdb"));
        const QList<dao::FieldInfo> fields = {
            fld("ID", dao::dbText, 25),    fld("Artist", dao::dbText, 50), fld("Title", dao::dbText, 50),
            fld("Genre", dao::dbText, 30), fld("Track", dao::dbInteger),   fld("Time", dao::dbText, 10),
            fld("Year", dao::dbText, 4),   fld("Album", dao::dbText, 40),  fld("BPM", dao::dbInteger)};
        test::TestCatalogue c(env.path("music.mdb"));
        c.fields(fields);
        // Only the first column is given, so such a row reads back as the ID followed by eight
        // bars. That tells it apart from an imported track, which carries an artist.
        for (const QString &id : ids)
            c.row({id});
        c.create()->close();
        // The program's shared list of column names has to agree with the table just made. It is
        // filled from index 1: "ID" goes to fieldname[1] and "BPM" to fieldname[9].
        state().fieldcount = int(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            state().fieldname[size_t(i + 1)] = fields[i].name;
    }

    void spec(const QByteArray &text)
    {
        // The specification is named after the catalogue file, music.mdb, plus a suffix for the
        // source: an MMS run reads music_mmsimport.txt.
        const char *suffix = kind() == Kind::Mms ? "_mmsimport.txt" : kind() == Kind::Erg ? "_ERGimport.txt"
                                                                                           : "_xmiximport.txt";
        env.write(QStringLiteral("music") + QLatin1String(suffix), text);
    }

    // Writes the listing of the tracks as this kind of source holds it.
    void listing(const QList<Track> &tracks, bool withTrackColumn = true)
    {
        if (kind() == Kind::Mms) {
            // This layout has no BPM and no album column, which is why MMS runs leave BPM empty
            // even when the specification maps it.
            QByteArray text = "ARTIST_NAME,TITLE,CD,CATEGORY,TRACK,TIME,YEAR\n";
            for (const Track &t : tracks) {
                const QStringList f{t.artist.toString(), t.title.toString(), t.disc,          t.type.toString(),
                                    t.track.toString(),  timeText(t),        t.year.toString()};
                // Fields are joined without quoting, so a comma inside a test value would shift
                // every column after it. Null values become empty fields here.
                text += f.join(QLatin1Char(',')).toUtf8() + "\n";
            }
            QDir(env.folder()).mkdir(QStringLiteral("listings"));
            env.write("listings/mms.csv", text);
            mmsfolder() = env.path("listings") + QStringLiteral("/");
            mmsfile() = QStringLiteral("mms.csv");
            return;
        }
        file = env.path(kind() == Kind::Erg ? "tracklist1.mdb" : "xmix1.mdb");
        // A test may write its listing several times, and each must start from an empty file.
        QFile::remove(file);
        test::TestCatalogue db(file);
        if (kind() == Kind::Erg) {
            QList<dao::FieldInfo> fields = {fld("SERIES", dao::dbText, 20), fld("CD", dao::dbLong),
                                            fld("Artist", dao::dbText, 50), fld("title", dao::dbText, 50),
                                            fld("Category", dao::dbText, 30), fld("Track", dao::dbLong),
                                            fld("RUN_MIN", dao::dbLong),      fld("RUN_SEC", dao::dbLong),
                                            fld("Year", dao::dbText, 4)};
            // Index 5 is the Track column. The rows below drop the same index, and the two must
            // stay in step if columns are added or reordered.
            if (!withTrackColumn)
                fields.removeAt(5);
            db.table(QStringLiteral("tracklist")).fields(fields);
            ergItems.clear();
            for (const Track &t : tracks) {
                // Splitting at the last hyphen lets a series hold hyphens itself: "A-B-7" gives
                // series "A-B" and CD 7.
                const qsizetype dash = t.disc.lastIndexOf(QLatin1Char('-'));
                const QVariant series = t.disc.left(dash);
                const QVariant cd = t.disc.mid(dash + 1).toInt();
                const ErgItem item = ergItemOf(series, cd);
                // Keyed by the text shown in the list, such as "DJ-007". Several tracks of one
                // disc insert the same key again, so the disc remains one item.
                ergItems.insert(ergItemText(item), item);
                QVariantList row{series, cd, t.artist, t.title, t.type, t.track, t.minutes, t.seconds, t.year};
                if (!withTrackColumn)
                    row.removeAt(5);
                db.row(row);
            }
        } else {
            QList<dao::FieldInfo> fields = {fld("ID", dao::dbText, 20),        fld("Artist", dao::dbText, 50),
                                            fld("Year", dao::dbText, 4),       fld("bpm", dao::dbText, 10),
                                            fld("Album Title", dao::dbText, 50), fld("type of music", dao::dbText, 30),
                                            fld("song title", dao::dbText, 50), fld("Track", dao::dbLong),
                                            fld("Time", dao::dbText, 10)};
            if (!withTrackColumn)
                fields.removeAt(7);
            db.table(QStringLiteral("music")).fields(fields);
            for (const Track &t : tracks) {
                QVariantList row{t.disc, t.artist, t.year, t.bpm, t.album, t.type, t.title, t.track};
                if (!withTrackColumn)
                    row.removeAt(7);
                // The time is appended after the optional removal, so it ends up last with or
                // without a Track column. Without minutes it is stored as Null, not as an empty
                // text.
                row << (t.minutes.isValid() ? QVariant(timeText(t)) : QVariant());
                db.row(row);
            }
        }
        db.create()->close();
    }

    // The list entry of a disc.
    QString entry(const QString &disc) const
    {
        // ERG lists its items with a CD of three digits, so "DJ-7" is split into its parts and
        // written again as "DJ-007". The other kinds list the ID unchanged.
        return kind() == Kind::Erg ? ergItemText(ergItemFromText(disc)) : disc;
    }

    // Lists the given discs in the window, builds the source for this kind and runs the import
    // over them. For ERG and X-Mix, listing() or the test itself must have set the file first, and
    // for ERG the items too.
    ImportRun::Outcome run(const QStringList &discs, ImportChoices choices = {})
    {
        window.entries.clear();
        for (const QString &d : discs)
            window.entries << entry(d);
        window.selected = -1;
        Progress progress;
        // Declared outside the switch because the run works on a reference to it, so it has to
        // live until the run is over.
        std::unique_ptr<ImportSource> source;
        ImportRunConfig config;
        switch (kind()) {
        case Kind::Mms:
            source = std::make_unique<MmsSource>();
            config = mmsRun();
            break;
        case Kind::Erg:
            source = std::make_unique<ErgSource>(data2, file, ergItems);
            config = ergRun();
            break;
        case Kind::Xmix:
            source = std::make_unique<XmixSource>(data2, file);
            config = xmixRun();
            break;
        }
        ImportRun importRun(std::move(config), window, *source, choices, progress);
        const ImportRun::Outcome outcome = importRun.run();
        // Closed so that rows() and catalogue() can work on the file. data2 stays open, so a test
        // that goes on to change or inspect the listing file closes it itself.
        window.data1.close();
        return outcome;
    }

    // ID|Artist|Title|Genre|Track|Time|Year|Album|BPM of every song, in order.
    QStringList rows()
    {
        // Opens the file afresh instead of using the window's control, so that only what was
        // really stored is seen.
        auto db = dao::Database::open(env.path("music.mdb"));
        auto rs = db->openRecordset(QStringLiteral("MUSIC"));
        QStringList out;
        for (; !rs->eof(); rs->moveNext()) {
            QStringList values;
            for (int i = 0; i < rs->fieldCount(); ++i)
                values << rs->value(i).toString();
            // A Null and an empty text both come out as nothing between two bars, so these rows
            // cannot tell them apart.
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }

    // The per-kind expectation.
    template <class T> const T &pick(const T &mms, const T &erg, const T &xmix) const
    {
        // Returns a reference to one of its arguments. With temporaries it is valid only to the
        // end of the full expression, so use the result in place or copy it.
        return kind() == Kind::Mms ? mms : kind() == Kind::Erg ? erg : xmix;
    }

    TestWindow window;
    dao::DataControl data2;
    QString file;
    // The items of the ERG listing by their list text, handed to the source together with the
    // file.
    QHash<QString, ErgItem> ergItems;
};

const QVariant N; // Null

} // namespace

// Texts are trimmed, so " Abba " is stored as "Abba". MMS and X-Mix widen two-digit years around a
// pivot: "25" becomes 2025 and "26" becomes 1926, while "0" and "1999" stay as they are.
TEST_P(ListingRuns, EachKeyStoresByItsOwnRule)
{
    spec(kFullSpec);
    listing({{"DJ-7", " Abba ", "Waterloo", "Pop", 3, 3, 5, "85", "128", " Gold "},
             {"DJ-7", "B", N, N, N, N, N, "07"},
             {"DJ-7", "C", N, N, N, N, N, "25"},
             {"DJ-7", "D", N, N, N, N, N, "26"},
             {"DJ-7", "E", N, N, N, N, N, "1999"},
             {"DJ-7", "F", N, N, N, N, N, "0"},
             {"DJ-7", N, N, N, N, N, N, N, "abc"},
             {"DJ-7", "G", N, N, N, N, N, N, N, " Live "}});
    env.dialogs.input("yes", "type the word    yes");
    EXPECT_EQ(run({"DJ-7"}), ImportRun::Outcome::Done);
    EXPECT_EQ(env.dialogs.texts(), (QStringList{kConfirm, kDone}));
    const QStringList mms = {"DJ-7|Abba|Waterloo|Pop|3|3:05|1985|DJ-7|", "DJ-7|B|||||2007|DJ-7|",
                             "DJ-7|C|||||2025|DJ-7|",                    "DJ-7|D|||||1926|DJ-7|",
                             "DJ-7|E|||||1999|DJ-7|",                    "DJ-7|F|||||0|DJ-7|",
                             "DJ-7|||||||DJ-7|",                         "DJ-7|G||||||DJ-7|"};
    // ERG differs in two ways: the ID carries the three-digit CD, and years are stored unwidened,
    // so "85" stays "85" and "07" keeps its zero. The album is the ID, since the listing has no
    // album title.
    const QStringList erg = {"DJ-007|Abba|Waterloo|Pop|3|3:05|85|DJ-007|", "DJ-007|B|||||07|DJ-007|",
                             "DJ-007|C|||||25|DJ-007|",                    "DJ-007|D|||||26|DJ-007|",
                             "DJ-007|E|||||1999|DJ-007|",                  "DJ-007|F|||||0|DJ-007|",
                             "DJ-007|||||||DJ-007|",                       "DJ-007|G||||||DJ-007|"};
    // X-Mix takes the album from the listing and falls back to the ID when there is none. A track
    // with an album but no type gets the album as its genre too, as "Live" shows. A BPM of "abc"
    // is stored as 0, a Null one stays empty.
    const QStringList xmix = {"DJ-7|Abba|Waterloo|Pop|3|3:05|1985|Gold|128", "DJ-7|B|||||2007|DJ-7|",
                              "DJ-7|C|||||2025|DJ-7|",                       "DJ-7|D|||||1926|DJ-7|",
                              "DJ-7|E|||||1999|DJ-7|",                       "DJ-7|F|||||0|DJ-7|",
                              "DJ-7|||||||DJ-7|0",                           "DJ-7|G||Live||||Live|"};
    EXPECT_EQ(rows(), pick(mms, erg, xmix));
}

// The widening goes by the number, not by the count of digits: "005" and "5" both give 2005, and
// "098" gives 1998. DISCID is not mapped, so the rows start with an empty ID.
TEST_P(ListingRuns, YearsWithLeadingZerosAreWidenedAsTheOtherListingsWidenThem)
{
    spec("ARTIST=Artist\r\nYEAR=Year\r\n");
    listing({{"DJ-7", "A", N, N, N, N, N, "005"}, {"DJ-7", "B", N, N, N, N, N, "5"}, {"DJ-7", "C", N, N, N, N, N, "098"}});
    env.dialogs.input("yes", "type the word    yes");
    EXPECT_EQ(run({"DJ-7"}), ImportRun::Outcome::Done);
    // ERG stores its years as the listing gives them.
    const QStringList widened = {"|A|||||2005||", "|B|||||2005||", "|C|||||1998||"};
    const QStringList asGiven = {"|A|||||005||", "|B|||||5||", "|C|||||098||"};
    EXPECT_EQ(rows(), pick(widened, asGiven, widened));
}

// The MMS listing alone (a text file).
class MmsRun : public ListingRuns {};

// The listing databases (ERG and X-Mix).
class ListingDatabaseRun : public ListingRuns {};

// The run picks a disc's rows with letter case ignored, so a disc ID written
// in two letter cases is one entry, first spelling kept: each track is
// imported once.
TEST_P(MmsRun, AnMmsDiscIdInTwoLetterCasesIsListedAndImportedOnce)
{
    spec("ARTIST=Artist\r\nDISCID=ID\r\n");
    listing({{"X12", "A"}, {"x12", "B"}, {"X13", "C"}});
    // The run is given the IDs as the listing reader returns them, so this covers the reader's
    // merging and the run's matching together.
    const QStringList ids = readMmsListing(env.read("listings/mms.csv")).ids;
    EXPECT_EQ(ids, (QStringList{"X12", "X13"}));
    env.dialogs.input("yes", "type the word    yes");
    EXPECT_EQ(run(ids), ImportRun::Outcome::Done);
    EXPECT_EQ(rows(), (QStringList{"X12|A|||||||", "X12|B|||||||", "X13|C|||||||"}));
}

// An MMS record without a disc ID lists an empty entry, which names no rows:
// choosing it passes it over, and the run goes on.
TEST_P(MmsRun, AnMmsEntryOfAnEmptyDiscIdIsPassedOver)
{
    spec(kFullSpec);
    listing({{"", "A", "Lost"}, {"  ", "B", "Lost too"}, {"DJ-7", "C", "Found"}});
    // The ID of two blanks is trimmed and then falls together with the empty one, leaving a single
    // empty entry for both records.
    EXPECT_EQ(readMmsListing(env.read("listings/mms.csv")).ids, (QStringList{"", "DJ-7"}));
    env.dialogs.input("yes", "type the word    yes");
    EXPECT_EQ(run({"", "DJ-7"}), ImportRun::Outcome::Done);
    // The three spaces after FOUND are the message's own spacing with an empty ID between its
    // parts.
    EXPECT_EQ(env.dialogs.texts(),
              (QStringList{kConfirm, "ITEM NOT FOUND   in database   -  BYPASSING IT.", kDone}));
    EXPECT_EQ(rows(), (QStringList{"DJ-7|C|Found|||||DJ-7|"}));
}

TEST_P(ListingRuns, ACategoryTheCatalogueLacksOrSpellsOtherwiseEndsAtTheLookup)
{
    listing({{"DJ-7", "Abba", "Waterloo"}});
    // The first specification differs from the column "Artist" only in letter case, the second
    // names a column that does not exist. Both end alike, so the lookup of catalogue columns is
    // case-sensitive.
    for (const QByteArray &s : {QByteArray("DISCID=ID\r\nARTIST=artist\r\n"), QByteArray("ARTIST=Singer\r\n")}) {
        SCOPED_TRACE(s.toStdString());
        spec(s);
        env.dialogs.clear();
        env.dialogs.input("yes");
        EXPECT_EQ(run({"DJ-7"}), ImportRun::Outcome::Ended);
        // messages() leaves out the questions that texts() would also list, so the confirmation
        // does not appear here.
        EXPECT_EQ(env.dialogs.messages(),
                  (QStringList{"field not found at line =  300", "IMPORT TERMINATED"}));
        // In the first specification the ID key comes first and is valid, yet no row holding just
        // an ID is left behind.
        EXPECT_TRUE(rows().isEmpty());
    }
}

TEST_P(ListingRuns, AMissingColumnMattersOnlyToTheKeyThatReadsIt)
{
    // (The MMS listing always gives every column.)
    listing({{"DJ-7", "Abba", "Waterloo", N, 4}}, false);
    // TIME is mapped but the track has no minutes, so Time stays empty. No key reads the track
    // number, so the absent column goes unnoticed.
    spec("ARTIST=Artist\r\nDISCID=ID\r\nTIME=Time\r\n");
    env.dialogs.input("yes");
    EXPECT_EQ(run({"DJ-7"}), ImportRun::Outcome::Done);
    EXPECT_EQ(rows(), QStringList{pick<QString>("DJ-7|Abba|||||||", "DJ-007|Abba|||||||", "DJ-7|Abba|||||||")});

    // The first run has stored a song, so a new catalogue is needed for the checks on rows below.
    catalogue();
    spec("ARTIST=Artist\r\nTRACK=Track\r\n");
    env.dialogs.clear();
    env.dialogs.input("yes");
    if (kind() == Kind::Mms) {
        EXPECT_EQ(run({"DJ-7"}), ImportRun::Outcome::Done);
        EXPECT_EQ(rows(), QStringList{"|Abba|||4||||"});
        return;
    }
    EXPECT_EQ(run({"DJ-7"}), ImportRun::Outcome::Ended);
    EXPECT_EQ(env.dialogs.messages(), (QStringList{"field not found at line =  352", "IMPORT TERMINATED"}));
    // The artist key comes before the failing track key, but the song it had begun is not kept.
    EXPECT_TRUE(rows().isEmpty());
}

TEST_P(ListingRuns, DuplicatesOfTheListedIdAreSkippedAndAnIdWithoutRowsIsPassedOver)
{
    // The existing songs have an ID and nothing else, so if a duplicate were imported its artist,
    // "Old" or "Older", would show up in the rows.
    catalogue({entry("DJ-7"), entry("DJ-8")});
    spec("ARTIST=Artist\r\nDISCID=ID\r\n");
    listing({{"DJ-7", "Old"}, {"DJ-8", "Older"}, {"DJ-9", "New"}});
    const QString prompt = QStringLiteral("item is in the database already = ");
    // The "d" is accepted in lower case and silences the question for the rest of the run: DJ-8 is
    // then skipped without a prompt, as the expected texts show.
    env.dialogs.input("yes").input("d", prompt + entry("DJ-7"));
    // The first choice turns on the check for duplicates, the second asks for a new ID per disc.
    EXPECT_EQ(run({"DJ-7", "DJ-8", "ZZ-1", "DJ-9"}, {true, false}), ImportRun::Outcome::Done);
    EXPECT_EQ(env.dialogs.texts(),
              (QStringList{kConfirm,
                           prompt + entry("DJ-7") +
                               "   press ENTER to continue or type D and press ENTER if you don't want to be asked "
                               "again during this import",
                           "ITEM NOT FOUND " + entry("ZZ-1") + "  in database   -  BYPASSING IT.", kDone}));
    EXPECT_EQ(rows(), (QStringList{entry("DJ-7") + "||||||||", entry("DJ-8") + "||||||||",
                                   entry("DJ-9") + "|New|||||||"}));

    // The next run asks again.
    env.dialogs.clear();
    // A plain ENTER skips the one disc and keeps asking, so both discs need an answer here.
    env.dialogs.input("yes").input("", prompt + entry("DJ-7")).input("", prompt + entry("DJ-8"));
    EXPECT_EQ(run({"DJ-7", "DJ-8"}, {true, false}), ImportRun::Outcome::Done);
    EXPECT_EQ(rows().size(), 3);

    // With new IDs asked for too: a duplicate is skipped before any new ID
    // is asked, and the check looks for the listed ID, not the new one.
    catalogue({entry("DJ-7")});
    const QString ask = QStringLiteral("Enter the new ID# for ");
    env.dialogs.clear();
    env.dialogs.input("yes").input("d", prompt + entry("DJ-7")).input("NEW9", ask + entry("DJ-9"));
    EXPECT_EQ(run({"DJ-7", "DJ-9"}, {true, true}), ImportRun::Outcome::Done);
    // The tracks of DJ-9 were stored as NEW9, so the check for DJ-9 finds nothing and no duplicate
    // prompt comes up. The empty answer keeps the listed ID, and the same track is stored a second
    // time under it.
    env.dialogs.input("yes").input("", ask + entry("DJ-9"));
    EXPECT_EQ(run({"DJ-9"}, {true, true}), ImportRun::Outcome::Done);
    EXPECT_EQ(rows(), (QStringList{entry("DJ-7") + "||||||||", "NEW9|New|||||||", entry("DJ-9") + "|New|||||||"}));
}

TEST_P(ListingRuns, ANewIdOfTwentyFiveCharactersIsTakenAndOneMoreEndsTheRun)
{
    spec("ARTIST=Artist\r\nDISCID=ID\r\nALBUMTITLE=Album\r\n");
    listing({{"DJ-7", "Abba"}, {"DJ-8", "Beck"}});
    // The limit equals the width of the catalogue's ID column, which catalogue() declares as 25.
    const QString id25(25, QLatin1Char('N'));
    const QString id26(26, QLatin1Char('M'));
    const QString ask = QStringLiteral("Enter the new ID# for ");
    env.dialogs.input("yes").input(id25, ask + entry("DJ-7")).input(id26, ask + entry("DJ-8"));
    // The first disc is complete before the second is asked about, so ending the run at the
    // overlong ID leaves the first disc's song in place.
    EXPECT_EQ(run({"DJ-7", "DJ-8"}, {false, true}), ImportRun::Outcome::Ended);
    EXPECT_EQ(env.dialogs.lastMessage(), "new ID# too long (max 25 for now) " + id26);
    // The album title is the new ID (X-Mix: when the listing has none).
    EXPECT_EQ(rows(), QStringList{id25 + "|Abba||||||" + id25 + "|"});
}

TEST_P(ListingRuns, WithoutASpecificationTheMappingWindowOpensBeforeTheQuestion)
{
    listing({{"DJ-7", "Abba"}});
    // No specification is written and no answer is queued: the run must return before it asks
    // anything or touches the catalogue.
    EXPECT_EQ(run({"DJ-7"}), ImportRun::Outcome::MappingShown);
    EXPECT_EQ(window.mappingShown, 1);
    EXPECT_TRUE(env.dialogs.shown().isEmpty());
    EXPECT_TRUE(rows().isEmpty());
}

// Listing databases other tools left: one in WAL mode imports and is read
// as it is; one whose listing table is a view or a virtual table is refused
// before anything is imported.
TEST_P(ListingDatabaseRun, ListingDatabasesOtherToolsLeft)
{
    spec("ARTIST=Artist\r\nDISCID=ID\r\n");
    listing({{"DJ-7", "Abba"}, {"DJ-7", "Bee Gees"}});
    const QString table = kind() == Kind::Erg ? QStringLiteral("tracklist") : QStringLiteral("music");
    // The changed artist sits in the write-ahead log. A run that read the main file without its
    // log would import "Abba" instead of "Logged".
    plain::leaveInWalMode(file, QStringLiteral("UPDATE %1 SET Artist = 'Logged' WHERE Artist = 'Abba'").arg(table));
    env.dialogs.input("yes");
    EXPECT_EQ(run({"DJ-7"}), ImportRun::Outcome::Done);
    data2.close();
    EXPECT_EQ(rows(), (QStringList{entry("DJ-7") + "|Logged|||||||", entry("DJ-7") + "|Bee Gees|||||||"}));
    // The file's header still names WAL after the run, which shows that the import did not convert
    // the listing to another journal mode.
    EXPECT_EQ(plain::headerJournalMode(file), QStringLiteral("wal"));

    const QStringList refusal{QStringLiteral("This listing database cannot be imported: its table %1 is a view or a "
                                             "virtual table, not a table of listings. Nothing was imported.")
                                  .arg(table)};
    for (const char *made : {"view", "virtual"}) {
        SCOPED_TRACE(made);
        catalogue();
        listing({{"DJ-7", "Abba"}, {"DJ-7", "Bee Gees"}});
        QStringList columns;
        // Names are quoted because X-Mix columns such as "Album Title" contain spaces, which the
        // CREATE statement below would otherwise misread.
        for (const dao::FieldInfo &f : dao::Database::open(file, {}, true)->tableDef(table).fields)
            columns << QLatin1Char('"') + f.name + QLatin1Char('"');
        // The real table moves aside and a view or virtual table takes its name with the same
        // columns and rows, so the kind of object is the only thing the run can object to.
        plain::exec(file, QStringLiteral("ALTER TABLE %1 RENAME TO kept").arg(table));
        if (QLatin1String(made) == QLatin1String("view"))
            plain::exec(file, QStringLiteral("CREATE VIEW %1 AS SELECT * FROM kept").arg(table));
        else
            plain::exec(file, QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2); INSERT INTO %1 SELECT * FROM kept")
                                  .arg(table, columns.join(QStringLiteral(", "))));
        env.dialogs.clear(); // refused before the question
        const ImportRun::Outcome outcome = run({"DJ-7"});
        // The next round deletes and rewrites this file, so the control must release it first.
        data2.close();
        EXPECT_EQ(outcome, ImportRun::Outcome::Ended);
        EXPECT_EQ(env.dialogs.messages(), refusal);
        EXPECT_TRUE(rows().isEmpty());
    }
}

// Another program in the middle of a write on the catalogue: the run says
// so in the words every writer uses, once, with no program error, and
// leaves nothing half imported; once that write is over the same import
// runs whole.
TEST_P(ListingRuns, AnotherProgramsWriteIsToldPlainlyAndNothingIsHalfImported)
{
    spec("ARTIST=Artist\r\nDISCID=ID\r\n");
    listing({{"DJ-7", "Abba"}, {"DJ-7", "Bee Gees"}, {"DJ-8", "Chic"}});
    // Holds a write on the catalogue from here until release(), so the whole first run takes place
    // while the file is busy.
    test::OtherWriter other(env.path("music.mdb"));
    env.dialogs.input("yes", "type the word    yes");
    EXPECT_EQ(run({"DJ-7", "DJ-8"}), ImportRun::Outcome::Ended);
    // The other write has to end before the rows are read and before the second run, which is
    // expected to succeed with the same specification and listing.
    other.release();
    data2.close();
    EXPECT_EQ(env.dialogs.texts(), (QStringList{kConfirm, kCatalogueBusyMessage}));
    EXPECT_FALSE(env.exists("error.txt"));
    EXPECT_TRUE(rows().isEmpty());

    env.dialogs.clear();
    env.dialogs.input("yes", "type the word    yes");
    EXPECT_EQ(run({"DJ-7", "DJ-8"}), ImportRun::Outcome::Done);
    data2.close();
    // Two tracks of DJ-7 and one of DJ-8: a leftover from the refused run would raise the count.
    EXPECT_EQ(rows().size(), 3);
}

namespace {

// GoogleTest accepts only letters, digits and underscores in these names, so X-Mix is written
// without its hyphen.
std::string kindName(const ::testing::TestParamInfo<Kind> &info)
{
    return info.param == Kind::Mms ? "MMS" : info.param == Kind::Erg ? "ERG" : "XMix";
}

} // namespace

// A TEST_P belongs to the fixture it names, so the tests of ListingRuns run once per kind here and
// are not repeated for the derived fixtures below.
INSTANTIATE_TEST_SUITE_P(Sources, ListingRuns, ::testing::Values(Kind::Mms, Kind::Erg, Kind::Xmix), kindName);
INSTANTIATE_TEST_SUITE_P(Sources, MmsRun, ::testing::Values(Kind::Mms), kindName);
INSTANTIATE_TEST_SUITE_P(Sources, ListingDatabaseRun, ::testing::Values(Kind::Erg, Kind::Xmix), kindName);

// For ERG listings whose column types or values listing() cannot produce; these tests write the
// file and fill the items themselves.
class ErgRun : public ListingRuns {};

// A listing made by a tool that declares every column TEXT holds its CD
// numbers as texts. The run asks for an item's CD as a number, which the
// engine's "=" finds in such a column (CD = 7 finds '7'): each item's rows
// are imported, none is passed over as not found.
TEST_P(ErgRun, AnErgListingWhoseCdColumnIsTextImportsItsItems)
{
    spec("ARTIST=Artist\r\nDISCID=ID\r\n");
    file = env.path("tracklist1.mdb");
    // The third record spells its series "ergt". It still belongs to the item ERGT-007, because
    // the series is matched with letter case ignored.
    plain::exec(file, QStringLiteral("CREATE TABLE tracklist (SERIES TEXT, CD TEXT, Artist TEXT, title TEXT, "
                                     "Category TEXT, Track TEXT, RUN_MIN TEXT, RUN_SEC TEXT, Year TEXT);"
                                     "INSERT INTO tracklist VALUES ('ERGT', '7', 'A', 'One', NULL, '1', NULL, NULL, NULL);"
                                     "INSERT INTO tracklist VALUES ('ERGT', '12', 'B', 'Two', NULL, '1', NULL, NULL, NULL);"
                                     "INSERT INTO tracklist VALUES ('ergt', '7', 'C', 'Three', NULL, '2', NULL, NULL, NULL);"));
    ergItems.clear();
    for (const char *cd : {"7", "12"}) {
        // The CD is passed as a text, as the column holds it, and the item still gets the number 7
        // and the list text "ERGT-007".
        const ErgItem item = ergItemOf(QStringLiteral("ERGT"), QString::fromLatin1(cd));
        ergItems.insert(ergItemText(item), item);
    }
    env.dialogs.input("yes", "type the word    yes");
    EXPECT_EQ(run({"ERGT-7", "ERGT-12"}), ImportRun::Outcome::Done);
    EXPECT_EQ(env.dialogs.texts(), (QStringList{kConfirm, kDone}));
    // Songs come item by item, not in table order: both tracks of CD 7 precede CD 12, although "B"
    // lies between them in the table. The stored ID is the item's spelling, not the record's.
    EXPECT_EQ(rows(), (QStringList{"ERGT-007|A|||||||", "ERGT-007|C|||||||", "ERGT-012|B|||||||"}));
}

TEST_P(ErgRun, ASeriesHoldingAHyphenImportsItsOwnCdAndTracksMustBeNumbers)
{
    spec("ARTIST=Artist\r\nTRACK=Track\r\nTIME=Time\r\n");
    file = env.path("tracklist2.mdb");
    test::TestCatalogue db(file);
    db.table(QStringLiteral("tracklist"))
        .fields({fld("SERIES", dao::dbText, 20), fld("CD", dao::dbLong), fld("Artist", dao::dbText, 50),
                 fld("Track", dao::dbText, 5), fld("RUN_MIN", dao::dbLong), fld("RUN_SEC", dao::dbText, 5)})
        .row({"A-B", 7, "Right", "2", 3, "5"})
        .row({"A", 0, "Wrong", "1", 1, "1"})
        .row({"A-B", 7, "Untimed", " 4 ", 3, N})
        .row({"C", 1, "Bad", "abc"})
        .create()
        ->close();
    for (const auto &[series, cd] : {std::pair<const char *, int>{"A-B", 7}, {"C", 1}}) {
        const ErgItem item = ergItemOf(QString::fromLatin1(series), cd);
        ergItems.insert(ergItemText(item), item);
    }
    // If the item had another list text, the entries set below would name nothing and the later
    // failures would mislead, so the test stops here.
    ASSERT_TRUE(ergItems.contains(QStringLiteral("A-B-007")));
    window.entries = {"A-B-007", "C-001"};
    env.dialogs.input("yes");
    Progress progress;
    ErgSource source(data2, file, ergItems);
    ImportRun importRun(ergRun(), window, source, {}, progress);
    EXPECT_EQ(importRun.run(), ImportRun::Outcome::Ended);
    window.data1.close();
    EXPECT_EQ(env.dialogs.lastMessage(),
              "program error   ERG IMPORT .cmd.import.click  error$=Type mismatch code= 13 line= 352");
    // The blanks around 4 do no harm, and minutes without seconds give no time. The songs stored
    // before the bad track "abc" remain when the run ends.
    EXPECT_EQ(rows(), (QStringList{"|Right|||2|3:05|||", "|Untimed|||4||||"}));
}

// Seconds no whole number holds are a bad value of the listing: the run ends
// with its error message for that value, the songs before it kept.
TEST_P(ErgRun, SecondsBeyondEveryWholeNumberEndTheRunAsABadValue)
{
    spec("ARTIST=Artist\r\nTIME=Time\r\n");
    file = env.path("tracklist3.mdb");
    // The first three lie outside the 64-bit range, which ends near 9.22e18 on either side. The
    // last is the lowest 64-bit value itself and is expected to overflow as well.
    for (const char *seconds : {"1e300", "9.3e18", "-9.3e18", "-9223372036854775808"}) {
        SCOPED_TRACE(seconds);
        // Every value gets a new catalogue and a new listing, so no round sees the songs or rows
        // of the one before.
        catalogue();
        QFile::remove(file);
        test::TestCatalogue db(file);
        db.table(QStringLiteral("tracklist"))
            .fields({fld("SERIES", dao::dbText, 20), fld("CD", dao::dbLong), fld("Artist", dao::dbText, 50),
                     fld("Track", dao::dbLong), fld("RUN_MIN", dao::dbLong), fld("RUN_SEC", dao::dbText, 30)})
            .row({"DJ", 7, "Fine", 1, 3, "5"})
            .row({"DJ", 7, "Bad", 2, 3, QString::fromLatin1(seconds)})
            .create()
            ->close();
        ergItems.clear();
        const ErgItem item = ergItemOf(QStringLiteral("DJ"), 7);
        ergItems.insert(ergItemText(item), item);
        window.entries = {"DJ-007"};
        window.selected = -1;
        env.dialogs.clear();
        env.dialogs.input("yes");
        Progress progress;
        ErgSource source(data2, file, ergItems);
        ImportRun importRun(ergRun(), window, source, {}, progress);
        EXPECT_EQ(importRun.run(), ImportRun::Outcome::Ended);
        window.data1.close();
        EXPECT_EQ(env.dialogs.lastMessage(),
                  "program error   ERG IMPORT .cmd.import.click  error$=Overflow code= 6 line= 360");
    }
}

INSTANTIATE_TEST_SUITE_P(Erg, ErgRun, ::testing::Values(Kind::Erg));

TEST(ErgItems, ItemsNameTheSeriesAndTheCdOfThreeDigits)
{
    EXPECT_EQ(ergItemText(ergItemOf(QStringLiteral("DJ"), 7)), QStringLiteral("DJ-007"));
    // Three digits is a minimum width, not a limit: 1234 is written in full. The CD may also be
    // given as a text.
    EXPECT_EQ(ergItemText(ergItemOf(QStringLiteral("DJ"), QStringLiteral("1234"))), QStringLiteral("DJ-1234"));
    const ErgItem split = ergItemFromText(QStringLiteral("DJ-012"));
    EXPECT_EQ(split.series, QStringLiteral("DJ"));
    // The leading zero is padding, so "012" reads back as the number 12.
    EXPECT_EQ(split.cd, 12);
    // A CD number no whole number holds is an overflow, never a wrapped one.
    EXPECT_EQ(ergItemText(ergItemOf(QStringLiteral("DJ"), 9.2e18)), QStringLiteral("DJ-9200000000000000000"));
    // The sign stands before the padded digits, so -12 gives "-012" after the hyphen that joins
    // series and CD.
    EXPECT_EQ(ergItemText(ergItemOf(QStringLiteral("DJ"), -12.0)), QStringLiteral("DJ--012"));
    for (const double cd : {1e300, 9.3e18, -9.3e18, -9223372036854775808.0})
        EXPECT_EQ(test::errorNumberOf([cd] { ergItemText(ergItemOf(QStringLiteral("DJ"), cd)); }), 6) << cd;
    // A Null series or a Null CD gives error 94, and a series that is a number instead of a text
    // gives error 13.
    for (const auto &[series, cd, code] : {std::tuple<QVariant, QVariant, int>{QVariant(), 1, 94},
                                           {QStringLiteral("DJ"), QVariant(), 94},
                                           {5, 1, 13}}) {
        try {
            ergItemOf(series, cd);
            // Without this line a call that throws nothing would let the test pass unnoticed.
            ADD_FAILURE() << "no error " << code;
        } catch (const Error &e) {
            EXPECT_EQ(e.number(), code);
        }
    }
}
