// SPDX-License-Identifier: GPL-3.0-or-later
// The TM Century importer: the disc identifiers, the disc list reader over a
// dBASE III disc data table the tests write, and the import run from it into
// a small catalogue in the program folder.
#include "ImportTestWindow.h"
#include "import/TmCentury.h"

#include "app/shared/AppState.h"
#include "platform/core/Numbers.h"
#include "platform/core/Progress.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <shapefil.h>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::CorvaneTest;
using corvane::test::fld;

namespace {

const QString kConfirm =
    QStringLiteral("if you really want to import now type the word    yes    and press OK or <ENTER> key");
const QString kDone =
    QStringLiteral("done.  Remember to click the button LIST ALL SONGS when you close this import window");
// The question asked before the file dialog. The tests queue their answers by its opening words.
const QString kSeries = QStringLiteral("To limit data to a certain series please enter the letter (like A B C or G "
                                       "for gold series) or just press <ENTER> for ALL data");
const QString kNoFile = QStringLiteral("FILE NOT FOUND or NO FILE SELECTED");
// The path of the refused file follows this text directly in the message.
const QString kInUse = QStringLiteral("File is in use already by another computer or is read only. Please make sure "
                                      "the other computer using the file is out of the file or re-boot this machine "
                                      "if necessary also.");
const QString kSelectHelp =
    QStringLiteral("Select Items above by dbl-clicking on them to move them to the next box or select many by holding "
                   "down the CTRL or SHIFT keys and then clicking the >> button");

// One track of the disc data; an invalid value is Null.
struct Track {
    // The one member without a value of its own: a track whose disc is not set is written as Null.
    QVariant disc;
    // These defaults are values that the usual catalogue can store, so a test changes just the
    // member it is about.
    QVariant artist = QStringLiteral("Artist");
    QVariant title = QStringLiteral("Title");
    QVariant cut = 1;
    QVariant year = QStringLiteral("98");
    QVariant bpm = 120.5;
    QVariant ftype = QStringLiteral("Dance");
    QVariant intro = QStringLiteral(":15");
    QVariant time = QStringLiteral("3:45");
    QVariant end = QStringLiteral("F");
    QVariant gd3 = 0;
};

// The arguments of DBFAddField for one column, in the order that function takes them.
struct DbfField {
    const char *name;
    DBFFieldType type;
    int width;
    int decimals;
};

// The disc data's fields as the service's table has them (leave one out
// with `without`).
const QList<DbfField> kDiscFields = {{"disc", FTString, 8, 0},  {"Artist", FTString, 40, 0}, {"title", FTString, 60, 0},
                                     {"cut", FTInteger, 3, 0},  {"Year", FTString, 4, 0},    {"bpm", FTDouble, 6, 1},
                                     {"ftype", FTString, 12, 0}, {"intro", FTString, 6, 0},  {"Time", FTString, 6, 0},
                                     {"End", FTString, 2, 0},   {"GD3", FTInteger, 1, 0}};

// The name in `without` is compared exactly, letters' case included. The empty default matches no
// field, so the table is complete.
void writeDiscData(const QString &path, const QList<Track> &tracks, const QString &without = {})
{
    QFile::remove(path);
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    ASSERT_NE(h, nullptr) << path.toStdString();
    // Maps a written column to its place in kDiscFields. With "cut" left out, column 3 is "Year",
    // and kept[3] is 4, so values after the gap still reach their own fields.
    QList<int> kept;
    for (int i = 0; i < kDiscFields.size(); ++i) {
        if (without == QLatin1String(kDiscFields[i].name))
            continue;
        DBFAddField(h, kDiscFields[i].name, kDiscFields[i].type, kDiscFields[i].width, kDiscFields[i].decimals);
        kept << i;
    }
    for (int r = 0; r < tracks.size(); ++r) {
        const Track &t = tracks[r];
        // Has to stay in the order of kDiscFields, since both are read with the same index.
        const QVariant values[] = {t.disc, t.artist, t.title, t.cut, t.year, t.bpm, t.ftype, t.intro, t.time, t.end, t.gd3};
        for (int f = 0; f < kept.size(); ++f) {
            const QVariant &v = values[kept[f]];
            // Null has to be written as such: the importer treats it differently from an empty
            // text or a 0.
            if (!v.isValid())
                DBFWriteNULLAttribute(h, r, f);
            else if (kDiscFields[kept[f]].type == FTString)
                DBFWriteStringAttribute(h, r, f, v.toString().toLatin1().constData());
            else
                DBFWriteDoubleAttribute(h, r, f, v.toDouble());
        }
    }
    // The table is complete on disk once it is closed, so this comes before any reading of it.
    DBFClose(h);
}

// One track for each disc number, text, number or Null. The cuts count up from 1, so the Track
// category later tells which rows were imported.
QList<Track> discs(std::initializer_list<QVariant> numbers)
{
    QList<Track> out;
    int cut = 0;
    for (const QVariant &n : numbers) {
        Track t;
        t.disc = n;
        t.cut = ++cut;
        out << t;
    }
    return out;
}

// The window as the reader sees it: the lists as plain texts.
class ListWindow final : public TmDiscListWindow {
public:
    // The main program's list sorts its entries; this one does not, so the tests see the order in
    // which the reader gave them.
    QStringList added; // in the order added
    QStringList helps;
    bool readerEnabled = true;
    // Counts the calls that disable the search button, so a reader that disables it once and
    // enables it again leaves 1 here and true above.
    int disabledTimes = 0;
    bool importShown = false;
    bool left = false;
    int cleared = 0;
    dao::DataControl data2;

    void clearLists() override
    {
        // Just the entries are emptied. The help texts stay until a test clears them or calls
        // reset().
        ++cleared;
        added.clear();
    }
    void addDisc(const QString &identifier) override { added << identifier; }
    void setHelp(const QString &text) override { helps << text; }
    void setReaderEnabled(bool enabled) override
    {
        readerEnabled = enabled;
        disabledTimes += enabled ? 0 : 1;
    }
    void showImportButton() override { importShown = true; }
    void leaveForMainWindow() override { left = true; }
    // The reader opens the chosen table through this control, and the test can ask it afterwards
    // how it was connected.
    dao::DataControl &discData() override { return data2; }
    // Puts the recorded calls back to their start between cases. The data control is left as it
    // is.
    void reset()
    {
        added.clear();
        helps.clear();
        readerEnabled = true;
        disabledTimes = 0;
        importShown = left = false;
        cleared = 0;
    }
};

} // namespace

TEST(TmCenturyIdentifiers, EachDiscIsListedByItsNumberAndSeries)
{
    struct Case {
        QVariant disc;
        const char *listed;
    };
    // Short numbers are filled to four digits and get a G: 123 gives 0123G. From 690 to 770 they
    // get five digits and no G, which the pairs 689/690 and 770/771 pin at both ends. A lone 0 is
    // not filled, text that begins with a letter stays as it is, and a number value gives the same
    // result as its text.
    const Case cases[] = {
        {QStringLiteral("123"), "0123G"}, {QStringLiteral("700"), "00700"}, {QStringLiteral("771"), "0771G"},
        {QStringLiteral("0700"), "00700"}, {QStringLiteral("12A"), "0012A"}, {QStringLiteral("ABC"), "ABC"},
        {QStringLiteral("0"), "0G"},      {QStringLiteral("689"), "0689G"}, {QStringLiteral("690"), "00690"},
        {QStringLiteral("770"), "00770"}, {QStringLiteral("12345"), "12345G"}, {QStringLiteral("123456"), "123456G"},
        {123.0, "0123G"},                 {700, "00700"},                   {QStringLiteral("A12"), "A12"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.disc.toString().toStdString());
        EXPECT_EQ(tmcentury::discIdentifier(c.disc), QLatin1String(c.listed));
    }
    // A Null disc has no identifier and raises error 94. The failure line is reached when nothing
    // is thrown, so a silent return fails the test as well.
    try {
        tmcentury::discIdentifier(QVariant());
        ADD_FAILURE() << "a Null disc was listed";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), 94);
    }
}

TEST(TmCenturyIdentifiers, AChosenDiscFindsItsRowsAndGetsItsNewId)
{
    struct Case {
        const char *entry;
        const char *item;
        QStringList found;
        QStringList passed;
        const char *newId;
        const char *withTm;
    };
    // The leading zeros come off the entry: 00123 gives 123. That item finds 123 with up to two
    // zeros before it, but not 000123. The G of 800G is left off for the search, so it finds 800
    // and not 800G. Letters must agree in case. The new ID is filled with zeros to four
    // characters, so 7G becomes 007G, and TM goes before the filled ID, giving TM007G.
    const Case cases[] = {
        {"00123", "123", {"123", "0123", "00123"}, {"000123", "123G", "1230"}, "0123", "TM0123"},
        {"0800G", "800G", {"800", "0800", "00800"}, {"800G", "000800", "0800G"}, "800G", "TM800G"},
        {"0007G", "7G", {"7", "07", "007"}, {"0007", "7G", "07G"}, "007G", "TM007G"},
        {"0012A", "12A", {"12A", "012A", "0012A"}, {"12a", "00012A"}, "012A", "TM012A"},
        {"ABC", "ABC", {"ABC", "0ABC"}, {"abc", "ABC "}, "0ABC", "TM0ABC"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        const QString item = tmcentury::itemOf(QLatin1String(c.entry));
        EXPECT_EQ(item, QLatin1String(c.item));
        for (const QString &disc : c.found)
            EXPECT_TRUE(tmcentury::discMatches(disc, item)) << disc.toStdString();
        for (const QString &disc : c.passed)
            EXPECT_FALSE(tmcentury::discMatches(disc, item)) << disc.toStdString();
        EXPECT_EQ(tmcentury::finalId(item, false), QLatin1String(c.newId));
        EXPECT_EQ(tmcentury::finalId(item, true), QLatin1String(c.withTm));
    }
    // An entry of nothing but zeros leaves an empty item.
    EXPECT_EQ(tmcentury::itemOf(QStringLiteral("000")), QString());
    EXPECT_EQ(tmcentury::finalId(QStringLiteral("ab"), false), QStringLiteral("00ab"));
    // Four characters is the least, not the most: 26 come through whole. The limit on length is
    // applied by the run, to an ID that is typed in.
    EXPECT_EQ(tmcentury::finalId(QString(26, QLatin1Char('x')), true), QStringLiteral("TM") + QString(26, QLatin1Char('x')));
}


// ---------------------------------------------------------------------------
// The disc list reader.

class TmCenturyReaderTest : public CorvaneTest {
protected:
    // Just the path is set here; each test writes the table it needs.
    void SetUp() override { table = env.path("DISCDATA.dbf"); }
    // The control belongs to the window and outlasts a reading, so it is closed here, even after a
    // test that broke off early.
    void TearDown() override { window.data2.close(); }

    // Each reading gets a fresh Progress, so nothing carries over from the one before. The reader
    // is the same, which lets a test ask it for the chosen table afterwards.
    TmCenturyReader::Outcome read()
    {
        Progress progress;
        return reader.read(window, progress);
    }

    QString table;
    ListWindow window;
    TmCenturyReader reader;
};

TEST_F(TmCenturyReaderTest, OneIdentifierPerDiscRepeatsSkippedOnlyAgainstThePreviousRow)
{
    // The second 123 follows its like and is skipped; the one after 700 is listed again. 0700
    // gives 00700 a second time, since 123 lies between. Eight rows make six entries.
    writeDiscData(table, discs({"123", "123", "700", "123", "0700", "12A", "ABC", "ABC"}));
    env.dialogs.input("").open(table);
    EXPECT_EQ(read(), TmCenturyReader::Outcome::Listed);
    EXPECT_EQ(window.added, (QStringList{"0123G", "00700", "0123G", "00700", "0012A", "ABC"}));
    EXPECT_EQ(window.helps,
              (QStringList{"********IMPORTING ITEMS TO SELECT FROM...PLEASE WAIT", kSelectHelp}));
    EXPECT_TRUE(window.importShown);
    EXPECT_TRUE(window.readerEnabled);
    // One disabling for the whole reading, with the button enabled again at its end.
    EXPECT_EQ(window.disabledTimes, 1);
    EXPECT_EQ(env.dialogs.texts().first(), kSeries);
    ASSERT_EQ(env.dialogs.fileRequests().size(), 1);
    EXPECT_EQ(env.dialogs.fileRequests()[0].initialDir, env.folder());
    EXPECT_EQ(env.dialogs.fileRequests()[0].fileName, QStringLiteral("d*.dbf"));
    EXPECT_EQ(window.data2.connect(), QStringLiteral("dBASE III;"));
    EXPECT_EQ(reader.chosen().folder, env.folder());
    // The table's name is kept without its folder and extension.
    EXPECT_EQ(reader.chosen().table, QStringLiteral("DISCDATA"));
}

TEST_F(TmCenturyReaderTest, TheSeriesLetterLimitsTheListInEitherCase)
{
    writeDiscData(table, discs({"123", "700", "GOLD1", "gala", "ABC", "Bee", "0"}));
    struct Case {
        QStringList answers;
        QStringList listed;
        QStringList messages;
    };
    // The letter is looked for in the identifier as it is listed, so "g" also finds 123 and 0,
    // which become 0123G and 0G, but not 00700. Blanks around the answer are dropped. X is no
    // series: it brings the error message and the question again, and then b finds ABC and Bee.
    const Case cases[] = {
        {{""}, {"0123G", "00700", "GOLD1", "gala", "ABC", "Bee", "0G"}, {}},
        {{"g"}, {"0123G", "GOLD1", "gala", "0G"}, {"This will list discs that only have G in the disc ID"}},
        {{"  A "}, {"gala", "ABC"}, {"This will list discs that only have A in the disc ID"}},
        {{"X", "b"},
         {"ABC", "Bee"},
         {"error in selection press OK then E to exit or make the proper selection",
          "This will list discs that only have B in the disc ID"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answers.join(QLatin1Char('/')).toStdString());
        env.dialogs.clear();
        // One answer for each time the question is asked; the file dialog opens once, after the
        // last of them.
        for (const QString &a : c.answers)
            env.dialogs.input(a, QStringLiteral("To limit data"));
        env.dialogs.open(table);
        EXPECT_EQ(read(), TmCenturyReader::Outcome::Listed);
        EXPECT_EQ(window.added, c.listed);
        EXPECT_EQ(env.dialogs.messages(), c.messages);
    }

    // E (either case) ends it before the dialog, with nothing changed.
    for (const char *exit : {"E", " e"}) {
        env.dialogs.clear();
        // Emptied first, so that an empty list afterwards proves that no help text was set on the
        // way out.
        window.helps.clear();
        env.dialogs.input("Q").input(exit);
        EXPECT_EQ(read(), TmCenturyReader::Outcome::Cancelled);
        EXPECT_EQ(env.dialogs.messages(),
                  (QStringList{"error in selection press OK then E to exit or make the proper selection",
                               "import cancelled by you"}));
        EXPECT_TRUE(env.dialogs.fileRequests().isEmpty());
        EXPECT_TRUE(window.helps.isEmpty());
    }
}

TEST_F(TmCenturyReaderTest, ANullDiscStopsTheReadingWithTheEntriesSoFarKept)
{
    // The third row has no disc, and the reading ends there with error 94. The two entries before
    // it stay, and 800 is not reached.
    writeDiscData(table, discs({"123", "700", QVariant(), "800"}));
    env.dialogs.input("").open(table);
    EXPECT_EQ(read(), TmCenturyReader::Outcome::Failed);
    EXPECT_EQ(window.added, (QStringList{"0123G", "00700"}));
    EXPECT_EQ(env.dialogs.lastMessage(), "PROGRAM ERROR   TM IMPORT FORM   command2.click  error$=Invalid use of Null "
                                         "err= 94 line= 70");
    EXPECT_EQ(window.helps.last(), QStringLiteral("Program error "));
    EXPECT_TRUE(window.readerEnabled);
    // The entries are kept, but without the Start button a list that broke off cannot be imported.
    EXPECT_FALSE(window.importShown);

    // A chosen file that is no dBASE table fails where the table is read.
    env.write("dbad.dbf", "this is not a table");
    env.dialogs.clear();
    env.dialogs.input("").open(env.path("dbad.dbf"));
    EXPECT_EQ(read(), TmCenturyReader::Outcome::Failed);
    // The text in the middle comes from the database layer, so just the two ends are compared. The
    // line is 65 here, where the table is opened, against 70 for a bad row above.
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("PROGRAM ERROR   TM IMPORT FORM   command2.click  error$="));
    EXPECT_TRUE(env.dialogs.lastMessage().endsWith(" line= 65")) << env.dialogs.lastMessage().toStdString();
    EXPECT_FALSE(window.importShown);
}

TEST_F(TmCenturyReaderTest, TheTableChosenIsReadWhereverItLies)
{
    // A table with another disc in the program folder: if the reader fell back to it, 0123G would
    // be listed and the test would fail.
    writeDiscData(table, discs({"123"}));
    QDir(env.folder()).mkpath(QStringLiteral("downloads/tm"));
    writeDiscData(env.path("downloads/tm/dlist2024.dbf"), discs({"555", "700"}));
    const QString other = env.path("downloads/tm/dlist2024.DBF");
    // DBFCreate puts its own lower-case extension on the name, so the upper-case one has to come
    // from a rename.
    ASSERT_TRUE(QFile::rename(env.path("downloads/tm/dlist2024.dbf"), other));
    env.dialogs.input("").open(other);
    EXPECT_EQ(read(), TmCenturyReader::Outcome::Listed);
    EXPECT_EQ(window.added, (QStringList{"0555G", "00700"}));
    EXPECT_EQ(reader.chosen().folder, env.path("downloads/tm"));
    EXPECT_EQ(reader.chosen().table, QStringLiteral("dlist2024"));
}

TEST_F(TmCenturyReaderTest, NoFileInUseAndInvalidChoicesEndOrRetryWithoutEnd)
{
    writeDiscData(table, discs({"123"}));
    QDir(env.folder()).mkdir(QStringLiteral("afolder"));
    // Each script queues the dialogs of one case; the question about the series is answered before
    // it runs.
    struct Case {
        const char *name;
        std::function<void()> script;
        int refusals; // times the open test reports the file in use
        TmCenturyReader::Outcome outcome;
        QStringList messages;
    };
    // The messages are compared whole, with the path at the end, so they also prove which file was
    // meant.
    const QString inUse = kInUse + table;
    const QString invalid = QStringLiteral("Invalid file selected ") + env.path("afolder");
    // Two refusals with two retries end in a listing at the third test. With five refusals a
    // single Cancel gives up at once, so one message about the file in use is shown and not five.
    // One invalid choice opens the dialog again, and a second one ends the reading.
    const Case cases[] = {
        {"the dialog cancelled", [&] { env.dialogs.cancelFile(); }, 0, TmCenturyReader::Outcome::NoFile, {kNoFile}},
        {"a file that does not exist", [&] { env.dialogs.open(env.path("dnone.dbf")); }, 0,
         TmCenturyReader::Outcome::NoFile, {kNoFile}},
        {"in use, then free",
         [&] { env.dialogs.open(table).answer(Answer::Retry, "in use").answer(Answer::Retry, "in use"); }, 2,
         TmCenturyReader::Outcome::Listed, {inUse, inUse}},
        {"in use, given up", [&] { env.dialogs.open(table).answer(Answer::Cancel, "in use"); }, 5,
         TmCenturyReader::Outcome::NoFile, {inUse, kNoFile}},
        {"invalid, then a good one", [&] { env.dialogs.open(env.path("afolder")).open(table); }, 0,
         TmCenturyReader::Outcome::Listed, {invalid}},
        {"invalid twice", [&] { env.dialogs.open(env.path("afolder")).open(env.path("afolder")); }, 0,
         TmCenturyReader::Outcome::NoFile, {invalid, invalid, kNoFile}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        env.dialogs.clear();
        // Without this, the entries or the leaving of an earlier case would be taken for this
        // one's.
        window.reset();
        // A copy to count down, since the case itself is constant.
        int refusals = c.refusals;
        // Stands in for the test of the file. It refers to this pass's own counter, so it must be
        // replaced before the reader is used in another pass.
        reader.checkFile = [&](const QString &path) {
            if (refusals > 0) {
                --refusals;
                // The error that opening a locked file gives, raised without needing a second
                // program to hold it.
                throw runtimeError(err::PermissionDenied);
            }
            // Once the refusals are used up the real test runs, so a missing file and a folder
            // fail by themselves.
            textfile::checkReadable(path);
        };
        env.dialogs.input("");
        c.script();
        EXPECT_EQ(read(), c.outcome);
        EXPECT_EQ(env.dialogs.messages(), c.messages);
        // Going back to the main window belongs to the cases without a file; a listing leaves the
        // window open.
        EXPECT_EQ(window.left, c.outcome == TmCenturyReader::Outcome::NoFile);
        EXPECT_EQ(window.added, c.outcome == TmCenturyReader::Outcome::Listed ? QStringList{"0123G"} : QStringList{});
        for (const auto &shown : env.dialogs.shown()) {
            if (shown.text.startsWith(kInUse)) {
                // A file in use can become free, so this message has to offer another try.
                EXPECT_EQ(shown.buttons, Buttons::RetryCancel);
            }
        }
    }
}

// ---------------------------------------------------------------------------
// The import run.

namespace {

// Key of the importer on the left, category of the catalogue on the right. LABEL comes after
// ALBUMTITLE and names the same category, so a value stored by it would show over the album.
const QByteArray kSpec = "DISCID=ID\r\nARTIST=Artist\r\nSONGTITLE=Song_Title\r\nYEAR=Year\r\nBPM=BPM\r\n"
                         "TYPEOFMUSIC=Type\r\nINTRO=Intro\r\nTRACK=Track\r\nTIME=Time\r\nENDING=Ending\r\n"
                         "GD3=GD3\r\nALBUMTITLE=Album\r\nLABEL=Album\r\n";

using RunWindow = test::RecordingImportWindow;

class TmCenturyRunTest : public CorvaneTest {
protected:
    // The catalogue, the disc table's path and the specification are set up here. A test that
    // needs other categories or keys writes its own over these.
    void SetUp() override
    {
        test::useProgramFolderCatalogue(env);
        makeCatalogue(kFields);
        table = env.path("DISCDATA.dbf");
        env.write("music_tmimport.txt", kSpec);
    }
    void TearDown() override
    {
        // Both controls are members that outlast the runs, so they are closed here: one for the
        // catalogue, one for the disc data.
        window.data1.close();
        data2.close();
    }

    // Starts a new catalogue, with one song for each given ID. Tests call it again between cases,
    // so the songs of one case are not counted in the next.
    void makeCatalogue(const QList<dao::FieldInfo> &fields, const QStringList &ids = {})
    {
        test::makeImportCatalogue(env, window, fields, ids);
    }

    // One whole run from the entries to its outcome. The answers have to be queued before it,
    // because it returns when the run is over.
    ImportRun::Outcome run(const QStringList &entries, ImportChoices choices = {}, bool withTm = false,
                           std::optional<TmChosenTable> chosen = std::nullopt)
    {
        window.entries = entries;
        window.selected = -1;
        // The help texts are then those of this run alone. The count of mapping windows shown is
        // not put back.
        window.helps.clear();
        Progress progress;
        // No table given means the test's own. An empty TmChosenTable is something else: it is
        // passed on as it is, for the case where no search was made.
        TmCenturySource source(data2, chosen.value_or(TmChosenTable::of(table)), withTm);
        ImportRun importRun(tmCenturyRun(), window, source, choices, progress);
        return importRun.run();
    }

    // The values of one category as texts, in the order of the songs, with Null as "<null>".
    QStringList column(const QString &category) { return test::values(env.path("music.mdb"), category); }

    // The widths matter to the tests: Artist takes 12 characters and has to cut, the memo title
    // does not, and an ID of 30 has room for TM and 25 more.
    const QList<dao::FieldInfo> kFields = {
        fld("ID", dao::dbText, 30),    fld("Artist", dao::dbText, 12), fld("Song_Title", dao::dbMemo),
        fld("Year", dao::dbText, 4),   fld("BPM", dao::dbDouble),      fld("Type", dao::dbText, 20),
        fld("Intro", dao::dbText, 10), fld("Track", dao::dbLong),      fld("Time", dao::dbText, 10),
        fld("Ending", dao::dbText, 5), fld("GD3", dao::dbText, 3),     fld("Album", dao::dbText, 30)};
    QString table;
    RunWindow window;
    dao::DataControl data2;
};

QString fieldNotFound(int line)
{
    return QStringLiteral("FIELD not found at line = ") + blankLed(line);
}

} // namespace

TEST_F(TmCenturyRunTest, EachChosenDiscAddsTheRowsOfItsNumberWithTheWidenedId)
{
    // Rows 1, 2, 3 and 14 belong to 123, rows 5 to 7 to 800 and rows 9 to 11 to 7. 000123, 800G
    // and 0007 lie just outside the forms that are found. The Null in row 13 is passed over here,
    // where it would end the reading of the list, so row 14 is still reached.
    const QList<QVariant> numbers = {"123", "0123", "00123", "000123", "800", "0800", "00800", "800G",
                                     "7",   "07",   "007",   "0007",   QVariant(), "123"};
    QList<Track> tracks;
    for (int i = 0; i < numbers.size(); ++i) {
        Track t;
        t.disc = numbers[i];
        // Numbers the rows from 1, so the Track category names the rows that were taken.
        t.cut = i + 1;
        tracks << t;
    }
    writeDiscData(table, tracks);
    struct Case {
        bool withTm;
        QStringList ids;
    };
    const Case cases[] = {
        {false, {"0123", "0123", "0123", "0123", "800G", "800G", "800G", "007G", "007G", "007G"}},
        {true, {"TM0123", "TM0123", "TM0123", "TM0123", "TM800G", "TM800G", "TM800G", "TM007G", "TM007G", "TM007G"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.withTm);
        makeCatalogue(kFields);
        env.dialogs.clear();
        env.dialogs.input("yes");
        // The entry 00999 has no rows in the table.
        EXPECT_EQ(run({"00123", "00999", "0800G", "0007G"}, {}, c.withTm), ImportRun::Outcome::Done);
        EXPECT_EQ(column("ID"), c.ids);
        EXPECT_EQ(column("Album"), c.ids);
        // The songs follow the chosen entries first and the table second, so row 14 comes before
        // row 5.
        EXPECT_EQ(column("Track"), (QStringList{"1", "2", "3", "14", "5", "6", "7", "9", "10", "11"}));
        // A disc without rows passes silently.
        EXPECT_EQ(env.dialogs.texts(), (QStringList{kConfirm, kDone}));
        const QString id = c.withTm ? "TM0123" : "0123";
        // The search names the item without its zeros, and the import then gives the ID that will
        // be stored, with TM where it is wanted.
        EXPECT_EQ(window.helps.mid(0, 2),
                  (QStringList{"searching for 123", "IMPORTING 123 and naming it " + id + " -- PLEASE WAIT -- "}));
        EXPECT_TRUE(window.helps.contains("searching for 999"));
    }
}

TEST_F(TmCenturyRunTest, EachKeyStoresItsValueByTheRules)
{
    // Four rows of one disc. It is listed as 0005G, its item is 5G, and filled to four characters
    // the ID is 005G.
    QList<Track> tracks = discs({"5", "5", "5", "5"});
    // The blanks at the ends go first and the cut to 12 characters comes second, so the stored
    // value ends in a blank: "A very long ".
    tracks[0].artist = QStringLiteral("  A very long artist name  ");
    tracks[0].title = QStringLiteral("A title longer than a short category, kept whole");
    // A Null artist is stored as BLANK, while a Null title, year or intro stays Null.
    tracks[1].artist = QVariant();
    // A short year gets its century: 98 gives 1998 and 5 gives 2005. One with four digits, such as
    // 1999, is kept.
    tracks[1].year = QStringLiteral("5");
    tracks[1].gd3 = 1;
    // The type is stored with TM_ before it. A Null stays Null, with no TM_ standing alone.
    tracks[1].ftype = QVariant();
    tracks[2].gd3 = QVariant();
    tracks[2].year = QVariant();
    tracks[2].bpm = QVariant();
    tracks[3].year = QStringLiteral("1999");
    tracks[3].intro = QVariant();
    tracks[3].title = QVariant();
    writeDiscData(table, tracks);
    env.dialogs.input("yes");
    EXPECT_EQ(run({"0005G"}), ImportRun::Outcome::Done);
    EXPECT_EQ(column("ID"), (QStringList{"005G", "005G", "005G", "005G"}));
    EXPECT_EQ(column("Artist"), (QStringList{"A very long ", "BLANK", "Artist", "Artist"}));
    EXPECT_EQ(column("Song_Title"),
              (QStringList{"A title longer than a short category, kept whole", "Title", "Title",
                           "<null>"}));
    EXPECT_EQ(column("Year"), (QStringList{"1998", "2005", "<null>", "1999"}));
    EXPECT_EQ(column("BPM"), (QStringList{"120.5", "120.5", "<null>", "120.5"}));
    EXPECT_EQ(column("Type"), (QStringList{"TM_Dance", "<null>", "TM_Dance", "TM_Dance"}));
    EXPECT_EQ(column("Intro"), (QStringList{":15", ":15", ":15", "<null>"}));
    EXPECT_EQ(column("Track"), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(column("Time"), (QStringList{"3:45", "3:45", "3:45", "3:45"}));
    EXPECT_EQ(column("Ending"), (QStringList{"F", "F", "F", "F"}));
    // GD3 0 gives YES, any other value NO, Null nothing.
    EXPECT_EQ(column("GD3"), (QStringList{"YES", "NO", "<null>", "YES"}));
    // LABEL= finds its category and stores nothing over the album.
    EXPECT_EQ(column("Album"), (QStringList{"005G", "005G", "005G", "005G"}));
}

TEST_F(TmCenturyRunTest, AYearOrEndingANumberCategoryRefuses)
{
    // Year and Ending are number categories here, so a text that is no number cannot be stored in
    // them.
    makeCatalogue({fld("ID", dao::dbText, 10), fld("Year", dao::dbLong), fld("Ending", dao::dbLong)});
    env.write("music_tmimport.txt", "DISCID=ID\r\nYEAR=Year\r\nENDING=Ending\r\n");
    QList<Track> tracks = discs({"700", "700", "700"});
    tracks[0].year = QStringLiteral("98");
    // No number can be made of it, and 0 is stored; the run goes on to the next row.
    tracks[1].year = QStringLiteral("N/A");
    tracks[2].year = QStringLiteral("12");
    tracks[2].end = QStringLiteral("7");
    writeDiscData(table, tracks);
    env.dialogs.input("yes");
    EXPECT_EQ(run({"00700"}), ImportRun::Outcome::Done);
    EXPECT_EQ(column("Year"), (QStringList{"1998", "0", "2012"}));
    // The default ending F is no number and leaves Null, not 0 as the year does. The 7 of the
    // third row can be stored.
    EXPECT_EQ(column("Ending"), (QStringList{"<null>", "<null>", "7"}));
}

TEST_F(TmCenturyRunTest, ATypedNewIdIsWidenedAndAnOverlongOneEndsTheRun)
{
    writeDiscData(table, discs({"123", "800", "900"}));
    const QString id25(25, QLatin1Char('k'));
    const QString id26(26, QLatin1Char('z'));
    // The question shows the item without its leading zero, 123G for the entry 0123G. The typed ab
    // is filled to 00ab and then gets TM. The 25 characters are just allowed, and since the limit
    // is on what was typed, the stored ID has 27.
    env.dialogs.input("yes")
        .input("ab", "Enter the new ID# for 123G (maximum 6 characters) OR press <ENTER> to keep this same ID#")
        .input(id25, "Enter the new ID# for 800G ")
        .input(id26, "Enter the new ID# for 900G");
    // The third ID is one character too long and ends the run before its row is added. The two
    // discs before it stay in the catalogue.
    EXPECT_EQ(run({"0123G", "0800G", "0900G"}, {false, true}, true), ImportRun::Outcome::Ended);
    EXPECT_EQ(column("ID"), (QStringList{"TM00ab", "TM" + id25}));
    EXPECT_EQ(env.dialogs.lastMessage(), "new ID# too long (max 25 for now) " + id26);
}

TEST_F(TmCenturyRunTest, TheDuplicateCheckLooksForTheIdTheRowsGet)
{
    writeDiscData(table, discs({"123", "123"}));
    struct Case {
        const char *existing;
        bool withTm;
        QStringList added;
    };
    // The check compares with the ID as it will be stored. 0123 is a duplicate without TM but not
    // with it, tm0123 matches TM0123 in spite of its case, and 123 is not the same as the filled
    // 0123.
    const Case cases[] = {
        {"0123", false, {}},
        {"0123", true, {"TM0123", "TM0123"}},
        {"tm0123", true, {}},
        {"123", false, {"0123", "0123"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.existing);
        makeCatalogue(kFields, {QLatin1String(c.existing)});
        env.dialogs.clear();
        env.dialogs.input("yes");
        // The question comes up just for a duplicate, so it is answered in those cases alone. The
        // empty answer leaves the disc out.
        if (c.added.isEmpty())
            env.dialogs.input("", "item is in the database already = ");
        EXPECT_EQ(run({"00123"}, {true, false}, c.withTm), ImportRun::Outcome::Done);
        EXPECT_EQ(column("ID"), QStringList{QLatin1String(c.existing)} + c.added);
    }
    // A disc imported before is found again on the next run.
    makeCatalogue(kFields);
    env.dialogs.clear();
    env.dialogs.input("yes");
    EXPECT_EQ(run({"00123"}, {true, false}), ImportRun::Outcome::Done);
    // The first run stored 0123, and the second finds that ID from the same entry. Were the
    // unfilled 123 looked for, the disc would be added twice.
    env.dialogs.input("yes").input("", "item is in the database already = 0123 ");
    EXPECT_EQ(run({"00123"}, {true, false}), ImportRun::Outcome::Done);
    EXPECT_EQ(column("ID"), (QStringList{"0123", "0123"}));
}

TEST_F(TmCenturyRunTest, AMissingFieldStopsTheRunWithTheLineThatReadIt)
{
    struct Case {
        const char *spec;
        const char *missing; // field left out of the disc data
        int line;            // 0: the run completes
    };
    // Each case pairs a specification with a field the table lacks. Fields are read as the keys
    // are tried in turn, so a missing one can stop a key that does not use it, as cut does for
    // TIME, while a key before it completes. An empty name leaves the table whole.
    const Case cases[] = {
        {"ARTIST=artist\r\n", "", 300},          // the category's letters differ
        {"ARTIST=Artist\r\nTRACK=Track\r\n", "cut", 352},
        {"TIME=Time\r\n", "cut", 352},           // read on the way to TIME=
        {"SONGTITLE=Song_Title\r\n", "cut", 0},  // TRACK= comes after it
        {"DISCID=ID\r\n", "Artist", 301},        // the artist is read for every line
        {"BPM=BPM\r\n", "Year", 0},              // the year only for its own key
        {"YEAR=Year\r\n", "Year", 305},
        {"GD3=GD3\r\n", "GD3", 385},
        {"LABEL=Album\r\n", "End", 370},
        {"ALBUMTITLE=Album\r\n", "disc", 205},   // the matching pass
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.spec);
        makeCatalogue(kFields);
        env.write("music_tmimport.txt", c.spec);
        writeDiscData(table, discs({"123", "123"}), QLatin1String(c.missing));
        env.dialogs.clear();
        env.dialogs.input("yes");
        const ImportRun::Outcome outcome = run({"0123G"});
        // The missing field was not needed on the way, so both rows of the disc are added.
        if (c.line == 0) {
            EXPECT_EQ(outcome, ImportRun::Outcome::Done);
            EXPECT_EQ(test::songCount(env.path("music.mdb")), 2);
            continue;
        }
        EXPECT_EQ(outcome, ImportRun::Outcome::Ended);
        EXPECT_EQ(env.dialogs.messages(),
                  (QStringList{fieldNotFound(c.line), "CLICK a BUTTON CALLED   Setup categories to import   AND TRY "
                                                      "THE IMPORT AGAIN. THIS IMPORT SESSION IS STOPPED"}));
        // Nothing of the row remains, even where the artist had been set before the track failed:
        // a song is saved whole or not at all.
        EXPECT_EQ(test::songCount(env.path("music.mdb")), 0);
    }
}

TEST_F(TmCenturyRunTest, OtherFailuresGiveTheProgramErrorWithoutTheKey)
{
    // An empty disc data table fails at its first row.
    writeDiscData(table, {});
    env.dialogs.input("yes");
    EXPECT_EQ(run({"0123G"}), ImportRun::Outcome::Ended);
    EXPECT_EQ(env.dialogs.lastMessage(),
              "program error   TM IMPORT .cmd.import.click  error$=No current record. code= 3021 line= 200");

    // A value the category cannot take.
    writeDiscData(table, discs({"123", "123"}));
    // An intro such as :15 cannot go into a number category. Unlike a year or an ending, it ends
    // the run with error 3421.
    makeCatalogue({fld("ID", dao::dbText, 10), fld("Intro", dao::dbLong)});
    env.write("music_tmimport.txt", "DISCID=ID\r\nINTRO=Intro\r\n");
    env.dialogs.clear();
    env.dialogs.input("yes");
    EXPECT_EQ(run({"0123G"}), ImportRun::Outcome::Ended);
    const QString m = env.dialogs.lastMessage();
    EXPECT_TRUE(m.startsWith("program error   TM IMPORT .cmd.import.click  error$=")) << m.toStdString();
    // The wording between start and end is the database's own; the code and the line are what is
    // fixed.
    EXPECT_TRUE(m.endsWith(" code= 3421 line= 325")) << m.toStdString();
    // The ID comes first in the specification and had been set, yet the unfinished song is not
    // saved.
    EXPECT_EQ(test::songCount(env.path("music.mdb")), 0);

    // No specification: the mapping window, nothing asked, the source unread.
    QFile::remove(env.path("music_tmimport.txt"));
    env.dialogs.clear();
    // The specification is looked for before anything else, so not even the confirmation is asked,
    // and no answer is queued.
    EXPECT_EQ(run({"0123G"}), ImportRun::Outcome::MappingShown);
    EXPECT_EQ(window.mappingShown, 1);
    EXPECT_TRUE(env.dialogs.shown().isEmpty());
}

TEST_F(TmCenturyRunTest, TheRunReadsTheTableTheSearchChose)
{
    writeDiscData(table, discs({"123"}));
    QDir(env.folder()).mkpath(QStringLiteral("elsewhere"));
    // Three rows here against one in the program folder, so the number of songs added tells which
    // table was read.
    writeDiscData(env.path("elsewhere/discs2.dbf"), discs({"123", "123", "123"}));
    env.dialogs.input("yes");
    EXPECT_EQ(run({"0123G"}, {}, false, TmChosenTable::of(env.path("elsewhere/discs2.dbf"))),
              ImportRun::Outcome::Done);
    EXPECT_EQ(test::songCount(env.path("music.mdb")), 3);
    // Nothing chosen: the program folder's DISCDATA.
    env.dialogs.input("yes");
    EXPECT_EQ(run({"0123G"}, {}, false, TmChosenTable{}), ImportRun::Outcome::Done);
    // The catalogue was not made anew, so the single row of DISCDATA brings the 3 songs to 4.
    EXPECT_EQ(test::songCount(env.path("music.mdb")), 4);
}
