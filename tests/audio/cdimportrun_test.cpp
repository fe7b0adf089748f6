// SPDX-License-Identifier: GPL-3.0-or-later
// Adding a CD's tracks to the catalogue: the track lines taken apart, the
// CD's ID, the writing of the songs and the per-CD questions, on a real
// catalogue with the CD window's logic on a scripted CD control.
#include "audio/CDImportRun.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "audio/CDQuestions.h"
#include "audio/CDTrackList.h"
#include "audio/CDWindowController.h"
#include "platform/core/Progress.h"
#include "platform/db/Dao.h"
#include "support/FakeCdControl.h"
#include "support/OtherWriter.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::audio;
using namespace corvane::test;

namespace {

const char *const kIdPrompt = "Enter the ID number for this item";
// Each line pairs a part of the CD on the left with the catalogue category that takes it on the
// right. Tests append to this text or replace the file, and the next add goes by the new content.
const QByteArray kSpec = "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\nDISCID=ID\r\nTRACK=TrackNumber\r\nALBUM=Album\r\n"
                         "TIME=Time\r\nTYPE=Type_of_Music\r\nYEAR=Year\r\n";
// The order counts, as a line is cut at the first entry of this list found in it: AC/DC - Thunder
// is cut at /, which stands before - here. The second entry is two backslashes once the C++
// escapes are read.
const QStringList kDelims{"/", "\\\\", "/", ";", "-", ",", ":"};

// The size is the length of a text column; the columns of other types have 0.
struct Category {
    const char *name;
    int type;
    int size;
};

// The first eight are those kSpec fills. The six from Shelf on are left for the per-CD questions
// and cover text, number, date and yes/no types. The bar code has to stay last, because a test
// renames the last entry.
const QList<Category> kCategories = {
    {"ID", dao::dbText, 20},      {"Artist", dao::dbText, 50},      {"Song_Title", dao::dbText, 50},
    {"Album", dao::dbText, 50},   {"Type_of_Music", dao::dbText, 30}, {"TrackNumber", dao::dbText, 10},
    {"Time", dao::dbText, 10},    {"Year", dao::dbLong, 0},         {"Shelf", dao::dbText, 5},
    {"Rating", dao::dbInteger, 0}, {"Bought", dao::dbDate, 0},      {"Promo", dao::dbBoolean, 0},
    {"Art", dao::dbText, 10},     {"barcode", dao::dbText, 20},
};

// A test lists a CD with list(), scripts the answers, runs add() and reads the stored songs back
// with rows(). The constructor leaves a three-track CD ready to add.
class CDImportTest : public CorvaneTest {
protected:
    CDImportTest()
    {
        useCatalogue(kCategories);
        env.write("music_cdimport.txt", kSpec);
        // NONE stands for no per-CD questions. Without this file an add would first ask which
        // categories to ask about, as TheQuestionListIsChosenOnce shows by removing it.
        env.write("cdask.txt", "NONE\r\n");
        settings.delims = kDelims;
        controller.yield = [] {};
        controller.ui.drive = 0;
        list({"Song One", "Song Two", "Song Three"}, "Band", "Album X");
    }

    // A fresh catalogue of these categories with two earlier songs, the
    // category list filled as opening it does, Data1 bound as the window's
    // load binds it.
    void useCatalogue(const QList<Category> &categories)
    {
        useProgramFolderCatalogue(env);
        // A test may call this again while data1 still has the previous catalogue open, so data1
        // is closed before the file is removed and made anew.
        data1.close();
        QFile::remove(state().catalogPath());
        QList<dao::FieldInfo> fields;
        for (const Category &c : categories)
            fields << fld(QString::fromLatin1(c.name), c.type, c.size);
        TestCatalogue(state().catalogPath())
            .fields(fields)
            .row({"A01", "Old Artist", "Old Song"})
            .row({"A02", "Older Artist", "Older Song"})
            .create()
            ->close();
        setCategoryList(fields);
        data1.setDatabaseName(state().catalogPath());
        data1.setRecordSource(QStringLiteral("music"));
        data1.refresh();
        // A snapshot of songs A01 and A02, compared later to show that an add left them alone. It
        // has to follow the creation of the rows.
        earlier = rows("A0");
    }

    // The track list of a new CD, as the window shows it.
    void list(const QStringList &titles, const QString &artist, const QString &album = {})
    {
        controller.ui.tracks.clear();
        // Gives each track its own length, minute i + 3 and second 10 + i: track 1 runs 00:03:10
        // and track 3 runs 00:05:12. The pattern holds for up to seven titles, after which the
        // minute needs two digits.
        for (int i = 0; i < titles.size(); ++i)
            controller.ui.tracks << cdTrackLine(i + 1, QStringLiteral("00:0%1:1%2").arg(i + 3).arg(i), titles[i]);
        controller.ui.artist = artist;
        controller.ui.album = album;
        controller.ui.genre = QStringLiteral(" Rock ");
        controller.ui.year = QStringLiteral("1999");
        // An add hides Add and keeps the same list from being written twice. Resetting both marks
        // lets one test add several CDs in turn.
        controller.ui.addVisible = true;
        controller.listWritten = false;
    }

    // A new CDImportRun is made on each call, so what one add passes on to the next lives in
    // controller, settings, data1 and the files, such as the number the next ID is proposed from.
    CDImportRun::End add()
    {
        CDImportRun run(controller, settings, data1);
        return run.run(progress);
    }
    CDImportRun::End add(const QString &id)
    {
        env.dialogs.input(id, kIdPrompt);
        return add();
    }

    // "ID|TrackNumber|Time|Artist|Song_Title|Album|Type_of_Music|Year" of
    // the songs whose ID starts with idStart, in the order they were added.
    QStringList rows(const QString &idStart, const QStringList &columns = {"ID", "TrackNumber", "Time", "Artist",
                                                                            "Song_Title", "Album", "Type_of_Music",
                                                                            "Year"}) const
    {
        auto db = openCatalogue(state().catalogPath());
        QStringList bracketed;
        for (const QString &c : columns)
            bracketed << dao::bracket(c);
        // The * makes this a search by beginning: "A0" finds A01 and A02, and an empty idStart
        // finds every song that has an ID. Quoting lets an ID with an apostrophe, such as it's
        // new, stand in the query.
        auto rs = db->openRecordset(QStringLiteral("SELECT ") + bracketed.join(u',')
                                    + QStringLiteral(" FROM MUSIC WHERE [ID] LIKE ") + dao::quoteText(idStart + u'*'));
        QStringList out;
        for (; !rs->eof(); rs->moveNext()) {
            QStringList values;
            for (int i = 0; i < columns.size(); ++i) {
                const QVariant v = rs->value(i);
                // A null shows as -, which tells a category left untouched from one that holds an
                // empty text.
                if (v.isNull())
                    values << QStringLiteral("-");
                else if (v.typeId() == QMetaType::QDateTime)
                    values << v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
                else
                    values << v.toString();
            }
            out << values.join(u'|');
        }
        return out;
    }
    // The index counts the dialogs shown since the last clear(), messages as well as questions, so
    // a test clears them before each CD it checks.
    QString preset(int question) const { return env.dialogs.shown().value(question).preset; }

    FakeCdControl control;
    CDWindowController controller{control};
    CDWindowSettings settings;
    dao::DataControl data1;
    Progress progress;
    QStringList earlier;
};

} // namespace

TEST(CDTrackSplit, TrackLinesAsSongs)
{
    struct Case {
        const char *name;
        const char *line;
        bool various;
        bool order;
        bool sameArtist;
        QStringList song; // track, time, artist, title
    };
    // The track number is padded to two digits and an hour of 00 is dropped, while 01:02:03 stays
    // whole. Without various the title is kept as it stands, delimiters included. With it, the
    // text before the delimiter is the artist and the rest the title. With order set as well, the
    // artist lies between the = and the delimiter, so the word Mix in front of the = is lost.
    const QList<Case> cases = {
        {"track 1", "1  00:04:12    Song One", false, false, false, {"01", "04:12", "Band", "Song One"}},
        {"track 10", "10  00:03:05    Song Ten", false, false, false, {"10", "03:05", "Band", "Song Ten"}},
        {"an hour long", "3  01:02:03    Long", false, false, false, {"03", "01:02:03", "Band", "Long"}},
        {"one artist: the title whole", "2  00:03:00    Singer A / Song B", false, false, false,
         {"02", "03:00", "Band", "Singer A / Song B"}},
        {"one artist: an = stays", "2  00:03:00    Song = Remix", false, false, false,
         {"02", "03:00", "Band", "Song = Remix"}},
        {"various", "4  00:03:00    Singer A / Song B", true, false, false, {"04", "03:00", "Singer A", "Song B"}},
        {"various, no blank after the delimiter", "4  00:03:00    Singer A/Song B", true, false, false,
         {"04", "03:00", "Singer A", "Song B"}},
        {"various, a two-character delimiter", "4  00:03:00    Singer C \\\\ Song D", true, false, false,
         {"04", "03:00", "Singer C", "Song D"}},
        {"various, the first delimiter of the list wins", "4  00:03:00    AC/DC - Thunder", true, false, false,
         {"04", "03:00", "AC", "DC - Thunder"}},
        {"various, no delimiter: the album's artist, the title whole", "5  00:03:00    Song = Remix", true, false,
         false, {"05", "03:00", "Various", "Song = Remix"}},
        {"various, the artist after the =", "6  00:03:00    Mix = Singer E \\\\ Song F", true, true, false,
         {"06", "03:00", "Singer E", "Song F"}},
        {"various, no = with the order box: the artist from the start", "6  00:03:00    Singer E / Song F", true, true,
         false, {"06", "03:00", "Singer E", "Song F"}},
        {"the same artist for the whole CD", "7  00:03:00    Singer A / Song B", true, false, true,
         {"07", "03:00", "Various", "Song B"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CDSplitOptions o;
        o.various = c.various;
        o.artistAfterEquals = c.order;
        // With this set the artist in the line is dropped but the title is still cut: Singer A /
        // Song B becomes Various and Song B.
        o.sameArtistForAll = c.sameArtist;
        o.defaultArtist = c.various ? QStringLiteral("Various") : QStringLiteral("Band");
        o.delims = kDelims;
        const CDTrackSong s = splitCdTrack(QString::fromUtf8(c.line), o);
        EXPECT_EQ(QStringList({s.track, s.time, s.artist, s.title}), c.song);
    }

    // Lines the split cannot take: no blank after the track number, an "="
    // after the delimiter when the artist stands between them.
    CDSplitOptions o;
    o.various = true;
    o.artistAfterEquals = true;
    o.delims = kDelims;
    // Error 5 is what a failed add reports as "Invalid procedure call or argument". The test of a
    // failure half way causes it by putting BAD, another line without a blank, into the list.
    EXPECT_EQ(errorNumberOf([&] { splitCdTrack(QStringLiteral("7"), o); }), 5);
    EXPECT_EQ(errorNumberOf([&] { splitCdTrack(QStringLiteral("7  00:03:00    Singer / Song = X"), o); }), 5);
}

TEST(CDTrackSplit, TheNumberAnIdStartsWith)
{
    // Reading starts at the front and stops at the first character that does not belong to a
    // number: 12abc gives 12, while A-17 and an empty text give 0. The largest number is
    // 2147483647; one more gives no value at all, which tells a number that is too big from plain
    // text.
    const std::pair<const char *, std::optional<qint32>> cases[] = {
        {"501", 501},       {"A-17", 0},          {"40000", 40000},        {"12abc", 12},  {"-5", -5},
        {"", 0},            {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"99999999999999999999", std::nullopt},
    };
    for (const auto &[id, number] : cases)
        EXPECT_EQ(idNumber(QString::fromLatin1(id)), number) << id;
}

TEST_F(CDImportTest, ACdBecomesOneSongPerTrack)
{
    control.calls.clear();
    EXPECT_EQ(add("CD-1 "), CDImportRun::End::Added);
    EXPECT_EQ(rows("CD-1"), QStringList({"CD-1|01|03:10|Band|Song One|Album X|Rock|1999",
                                         "CD-1|02|04:11|Band|Song Two|Album X|Rock|1999",
                                         "CD-1|03|05:12|Band|Song Three|Album X|Rock|1999"}));
    EXPECT_EQ(rows("A0"), earlier);
    // The door of drive 0 opens once for an add that stored songs. Where nothing is added, the
    // tests expect no such call.
    EXPECT_EQ(control.callsOf("openDoor"), QStringList{"openDoor 0"});
    EXPECT_EQ(controller.ui.tracks, QStringList{"ADDED TO DATABASE"});
    EXPECT_FALSE(controller.ui.addVisible);
    EXPECT_FALSE(controller.ui.deleteVisible);
    EXPECT_EQ(controller.ui.genre, "Rock");
    EXPECT_EQ(progress.done(), 3);
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
    EXPECT_EQ(data1.database()->inTransaction(), false);

    // The same list is never written twice.
    EXPECT_EQ(add(), CDImportRun::End::NotAdded);
    list({}, "Band");
    EXPECT_EQ(add(), CDImportRun::End::NotAdded);
    EXPECT_EQ(env.dialogs.messages(), QStringList(2, kNoTracksToAdd));
    EXPECT_EQ(rows("CD-1").size(), 3);

    // An empty album box leaves its category untouched.
    list({"Other"}, "Band");
    EXPECT_EQ(add("CD-2"), CDImportRun::End::Added);
    EXPECT_EQ(rows("CD-2"), QStringList{"CD-2|01|03:10|Band|Other|-|Rock|1999"});
}

TEST_F(CDImportTest, AVariousArtistsCdThenASingleArtistCd)
{
    controller.ui.artistChecked = false;
    // The artist text decides how titles are read: various, in small or capital letters and with
    // blanks around it, has them cut. A line without a delimiter keeps its whole title and takes
    // the trimmed artist text, here various.
    list({"Singer A / Song B", "Singer C/Song D", "No Delimiter"}, " various ", "Hits");
    EXPECT_EQ(add("V1"), CDImportRun::End::Added);
    // With a single artist the same kind of title is stored whole, so nothing carries over from
    // the various CD before it.
    list({"Singer A / Song B"}, "Singer A", "Solo");
    EXPECT_EQ(add("S1"), CDImportRun::End::Added);
    // The artist box for the whole CD, then unticked after the add.
    list({"Singer A / Song B"}, "VARIOUS", "Hits 2");
    // Ticked, the box gives the CD's artist to each song, so Singer A is dropped and VARIOUS
    // stored. The add unticks it, and the next CD starts without it.
    controller.ui.artistChecked = true;
    EXPECT_EQ(add("V2"), CDImportRun::End::Added);
    EXPECT_FALSE(controller.ui.artistChecked);
    EXPECT_EQ(rows("", {"ID", "Artist", "Song_Title"}).mid(2),
              QStringList({"V1|Singer A|Song B", "V1|Singer C|Song D", "V1|various|No Delimiter",
                           "S1|Singer A|Singer A / Song B", "V2|VARIOUS|Song B"}));
}

TEST_F(CDImportTest, AutomaticIdsAcrossCdsAndSessions)
{
    env.write("computer.txt", "500\r\n");
    settings.autoid = 500;
    struct Cd {
        const char *answer;
        const char *proposed;
        const char *counter; // computer.txt afterwards
    };
    // A numeric answer becomes the counter and is saved by the add; the next proposal is one
    // higher. A-17 is not a number, so the file stays at 502 and 503 is proposed twice. The order
    // of the entries matters, since each starts from what the one before left.
    const Cd cds[] = {
        {"501", "501", " 501\r\n"},
        {"502", "502", " 502\r\n"},
        {"A-17", "503", " 502\r\n"}, // not a number: the counter stays
        {"503", "503", " 503\r\n"},  // proposed from the counter again
    };
    for (const Cd &cd : cds) {
        SCOPED_TRACE(cd.answer);
        env.dialogs.clear();
        list({"T"}, "Band");
        EXPECT_EQ(add(QString::fromLatin1(cd.answer)), CDImportRun::End::Added);
        EXPECT_EQ(preset(0), cd.proposed);
        EXPECT_EQ(env.read("computer.txt"), cd.counter);
    }
    // The next session proposes the next number unused.
    CDWindowSettings next;
    CDProxyValues proxy;
    CDWindowOptions(control, next, proxy).readCounter();
    EXPECT_EQ(next.autoid, 503);
    // The new settings hold the 503 read from computer.txt, hence the proposal 504. They also
    // replace the fixture's delimiters, which a single artist's CD does not need.
    settings = next;
    env.dialogs.clear();
    list({"T"}, "Band");
    EXPECT_EQ(add("504"), CDImportRun::End::Added);
    EXPECT_EQ(preset(0), "504");
    EXPECT_EQ(rows("", {"ID"}).mid(2), QStringList({"501", "502", "A-17", "503", "504"}));
}

TEST_F(CDImportTest, TheIdQuestion)
{
    struct Case {
        const char *name;
        QStringList answers; // "<cancel>" for Cancel
        CDImportRun::End end;
        QStringList presets;
        QStringList messages;
        QStringList ids; // the IDs of the songs added
    };
    // The cases run in sequence on the same settings, so proposals carry over: 40000 leads to
    // 40001, then to 40002. 99999999999 does not fit 32 bits, so the ID is asked for again, now
    // with 40003 proposed. After the text ID X9 the question starts out empty again.
    const QList<Case> cases = {
        {"40000: a number of 32 bits", {"40000"}, CDImportRun::End::Added, {""}, {}, {"40000"}},
        {"the next CD is proposed one more", {"40001"}, CDImportRun::End::Added, {"40001"}, {}, {"40001"}},
        {"past 32 bits: asked again with the next proposal",
         {"99999999999", "X9"},
         CDImportRun::End::Added,
         {"40002", "40003"},
         {"ID that you put in is not going to work"},
         {"X9"}},
        {"blank", {"   "}, CDImportRun::End::NotAdded, {""}, {"NOT added to database. no ID entered"}, {}},
        {"Cancel", {"<cancel>"}, CDImportRun::End::NotAdded, {""}, {"NOT added to database. no ID entered"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        env.dialogs.clear();
        control.calls.clear();
        list({"T"}, "Band");
        for (const QString &a : c.answers) {
            if (a == QLatin1String("<cancel>"))
                env.dialogs.cancelInput(kIdPrompt);
            else
                env.dialogs.input(a, kIdPrompt);
        }
        const int before = rowCount(state().catalogPath());
        EXPECT_EQ(add(), c.end);
        QStringList presets;
        for (const Shown &s : env.dialogs.shown())
            if (s.kind == QLatin1String("inputbox"))
                presets << s.preset;
        EXPECT_EQ(presets, c.presets);
        EXPECT_EQ(env.dialogs.messages(), c.messages);
        EXPECT_EQ(rowCount(state().catalogPath()) - before, c.ids.size());
        EXPECT_EQ(control.callsOf("openDoor").size(), c.ids.isEmpty() ? 0 : 1);
    }
    EXPECT_FALSE(env.exists("computer.txt"));
    EXPECT_EQ(rows("A0"), earlier);

    // A specification without an ID category.
    env.write("music_cdimport.txt", "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\n");
    env.dialogs.clear();
    list({"T"}, "Band");
    EXPECT_EQ(add("Z1"), CDImportRun::End::NotAdded);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("NOTE: this ID was NOT ADDED to the database as the MATCH MY "
                                                     "CATEGORIES IS SET TO DO NOT IMPORT AT THIS TIME."));
}

TEST_F(CDImportTest, AnIdInUse)
{
    controller.ui.dupChecked = true;
    const char *const asked = "The ID [A01] ALREADY EXISTS in this database.\r\nIF you want to enter it again";
    // "no" asks again, an empty answer adds nothing and leaves the door.
    env.dialogs.input("A01", kIdPrompt).input("no", asked).input(" ", asked);
    // A single blank counts as an empty answer. Nothing is written and Add stays visible, so the
    // same list can be added further down without listing it again.
    EXPECT_EQ(add(), CDImportRun::End::NotAdded);
    EXPECT_TRUE(control.callsOf("openDoor").isEmpty());
    EXPECT_EQ(rowCount(state().catalogPath()), 2);
    EXPECT_TRUE(controller.ui.addVisible);
    // "YES " adds it all the same; an ID no song has is not asked about.
    env.dialogs.input("A01", kIdPrompt).input("YES ", asked);
    // YES is taken in capitals and with a blank after it. The new songs then join the old one
    // under the same ID.
    EXPECT_EQ(add(), CDImportRun::End::Added);
    EXPECT_EQ(rows("A01", {"ID", "Song_Title"}), QStringList({"A01|Old Song", "A01|Song One", "A01|Song Two",
                                                              "A01|Song Three"}));
    list({"T"}, "Band");
    EXPECT_EQ(add("it's new"), CDImportRun::End::Added);
    EXPECT_EQ(rows("it's", {"ID", "Song_Title"}), QStringList{"it's new|T"});
    EXPECT_EQ(rows("A02"), earlier.mid(1));
}

TEST_F(CDImportTest, ACategoryTheCatalogueLacks)
{
    // The appended line sends YEAR to a category the catalogue does not have. This is found before
    // the first song is written, so the add ends as NotAdded and Add stays visible, unlike after a
    // failure among the songs.
    env.write("music_cdimport.txt", kSpec + "YEAR=Released\r\n");
    EXPECT_EQ(add("M1"), CDImportRun::End::NotAdded);
    EXPECT_EQ(env.dialogs.messages(),
              QStringList{"field name not found Released Try MATCH CATEGORIES AGAIN ABOVE  For help call "
                          "1-800-555-0142 or e-mail support@vornelsoftware.com"});
    // The window asks for a new matching when it next opens.
    EXPECT_FALSE(env.exists("music_cdimport.txt"));
    EXPECT_TRUE(rows("M1").isEmpty());
    EXPECT_EQ(rows("A0"), earlier);
    EXPECT_TRUE(controller.ui.addVisible);
    EXPECT_FALSE(data1.database()->inTransaction());
    // Pressed again: the specification is missing now.
    env.dialogs.clear();
    EXPECT_EQ(add(), CDImportRun::End::NotAdded);
    EXPECT_EQ(env.dialogs.messages(), QStringList{"missing import specification file. Click the button labeled Match "
                                                  "my Categories to set this up"});
}

TEST_F(CDImportTest, AFailureHalfWayKeepsTheSongsWrittenBeforeIt)
{
    // BAD has no blank after a track number, so splitting track 2 raises error 5. Song One is
    // already written and stays, and track 3 is not reached.
    controller.ui.tracks[1] = QStringLiteral("BAD");
    EXPECT_EQ(add("F1"), CDImportRun::End::Failed);
    EXPECT_EQ(env.dialogs.messages(),
              QStringList({"program error fdiscID.cmdadd.click    Invalid procedure call or argument line= 80 error "
                           "number= 5   note: did$=ID  idnumber=F1 Please relay this to the programmer at "
                           "support@vornelsoftware.com  ",
                           "additional information to relay to tech support    SB=Song One AB=Band"}));
    EXPECT_EQ(rows("F1", {"ID", "Song_Title"}), QStringList{"F1|Song One"});
    EXPECT_FALSE(data1.database()->inTransaction());
    // Part of the list is in: Add stays hidden, and the list is not added again.
    EXPECT_FALSE(controller.ui.addVisible);
    env.dialogs.clear();
    EXPECT_EQ(add(), CDImportRun::End::NotAdded);
    EXPECT_EQ(env.dialogs.messages(), QStringList{kNoTracksToAdd});
}

// Another program in the middle of a write on the catalogue: the add says
// so in the words every writer uses, once, with no error report, writes
// nothing and leaves the list to be added once that write is over.
TEST_F(CDImportTest, AnotherProgramsWriteIsToldPlainlyAndTheListStaysToAdd)
{
    {
        // The other write lasts as long as this object. The inner block ends it before the
        // catalogue is read back and the add is tried again.
        OtherWriter other(state().catalogPath());
        EXPECT_EQ(add("B1"), CDImportRun::End::Failed);
    }
    EXPECT_EQ(env.dialogs.messages(), QStringList{kCatalogueBusyMessage});
    EXPECT_FALSE(env.exists("error.txt"));
    EXPECT_TRUE(rows("B1").isEmpty());
    EXPECT_TRUE(controller.ui.addVisible);

    env.dialogs.clear();
    EXPECT_EQ(add("B1"), CDImportRun::End::Added);
    EXPECT_EQ(rows("B1", {"ID", "Song_Title"}), QStringList({"B1|Song One", "B1|Song Two", "B1|Song Three"}));
}

TEST_F(CDImportTest, ThePerCdQuestions)
{
    struct Case {
        const char *name;
        QByteArray cdask;
        QStringList answers; // "<cancel>" for Cancel
        const char *category;
        QStringList stored; // the category's value in the CD's three songs
        QStringList messages;
        // Even a cancelled question or an unknown category ends as Added, because the CD's three
        // songs are in the catalogue and only the remaining answers are absent.
        CDImportRun::End end = CDImportRun::End::Added;
    };
    // A * at the end keeps the answer for the whole CD, ** keeps it empty for the whole CD, and an
    // empty answer skips one song. The * does not count towards the length: ABCDE* fits the 5
    // characters of Shelf, ABCDEF* does not. Rating is a 16-bit number, so 99999 is refused; with
    // 12abc refused too, five answers serve three songs.
    const QList<Case> cases = {
        {"NONE", "NONE\r\n", {}, "Shelf", {"-", "-", "-"}, {}},
        {"an empty list", "", {}, "Shelf", {"-", "-", "-"}, {}},
        {"an answer for the whole CD", "Shelf\r\n", {"A12*"}, "Shelf", {"A12", "A12", "A12"}, {}},
        {"** leaves it empty for the whole CD", "Shelf\r\n", {"**"}, "Shelf", {"-", "-", "-"}, {}},
        {"one answer per song, one left empty", "Shelf\r\n", {"S1", "", "S3"}, "Shelf", {"S1", "-", "S3"}, {}},
        {"a bar code once per CD", "barcode\r\n", {"0123456789"}, "barcode", {"0123456789", "0123456789", "0123456789"},
         {}},
        {"text over the size is asked again", "Shelf\r\n", {"ABCDEF*", "ABCDE*"}, "Shelf", {"ABCDE", "ABCDE", "ABCDE"},
         {"the maximum length for [Shelf] is 5   PLEASE RE-ENTER "}},
        {"whole numbers only, within range", "Rating\r\n", {"12abc", "99999", "0", "-3", " 7 "}, "Rating",
         {"0", "-3", "7"},
         {"INVALID Number for this category 12abc re-enter for this item ",
          "INVALID Number for this category 99999 re-enter for this item "}},
        {"yes and no", "Promo\r\n", {"yes", "y", "N", "Y"}, "Promo", {"true", "false", "true"},
         {"too long   y or n is all you enter here "}},
        {"a date in the user's format", "Bought\r\n", {"31/31/2026*", "3/15/2026*"}, "Bought",
         {"2026-03-15 00:00", "2026-03-15 00:00", "2026-03-15 00:00"},
         {"INVALID DATE 31/31/2026 re-enter the date for this item "}},
        {"Cancel ends the add; what was stored stays", "Shelf\r\n", {"S1", "<cancel>"}, "Shelf", {"S1", "-", "-"}, {}},
        {"a category that is not in the catalogue", "Shelf\r\nNoSuch\r\n", {"S1*", "x"}, "Shelf", {"S1", "-", "-"},
         {"category or field is NOT in the database. click OK and then click HELP and Clear questions when asking "
          "what songs to import from cd. "}},
    };
    for (int i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        env.dialogs.clear();
        // Questions go song by song, and within a song in the order of this file. The unknown
        // NoSuch therefore stops the asking during song 1, and S1*, though meant for the whole CD,
        // reaches only that song.
        env.write("cdask.txt", c.cdask);
        list({"Song One", "Song Two", "Song Three"}, "Band");
        // Since rows() matches by beginning, Q1 would also find Q10 and Q11. Those are added after
        // Q1 has been checked, so each result holds its own CD alone.
        const QString id = QStringLiteral("Q%1").arg(i);
        env.dialogs.input(id, kIdPrompt);
        for (const QString &a : c.answers) {
            if (a == QLatin1String("<cancel>"))
                env.dialogs.cancelInput();
            else
                env.dialogs.input(a);
        }
        EXPECT_EQ(add(), c.end);
        EXPECT_EQ(rows(id, {QString::fromLatin1(c.category)}), c.stored);
        EXPECT_EQ(env.dialogs.messages(), c.messages);
        EXPECT_EQ(env.dialogs.pending(), 0);
        EXPECT_FALSE(data1.database()->inTransaction());
    }
    EXPECT_EQ(rows("A0"), earlier);
}

TEST_F(CDImportTest, HowTheQuestionsAreWordedAndTheBarCodeCapitalB)
{
    env.write("cdask.txt", "Shelf\r\nbarcode\r\n");
    list({"Song One", "Song Two"}, "Band");
    // The script follows the order of asking: Shelf for song 1, the bar code, then Shelf for song
    // 2. The bar code is worded for the CD and not asked again, though 111 has no * after it.
    env.dialogs.input("W1", kIdPrompt)
        .input("S1", "Please enter [Shelf] for \r\nSong One / Band\r\nNote: Enter a * after your entry to repeat for "
                     "this entire CD or ** if you don't want to fill this in now for this CD for this question")
        .input("111", "Please enter [barcode] for this CD")
        .input("S2", "Please enter [Shelf] for \r\nSong Two / Band\r\n");
    EXPECT_EQ(add(), CDImportRun::End::Added);
    EXPECT_EQ(rows("W1", {"Shelf", "barcode"}), QStringList({"S1|111", "S2|111"}));

    // A category Barcode is asked with the song's title and artist, and its
    // first answer serves the whole CD.
    QList<Category> capital = kCategories;
    capital.last().name = "Barcode";
    // The renamed column needs a new catalogue, and the songs of W1 go with the old file.
    useCatalogue(capital);
    env.write("cdask.txt", "Barcode\r\n");
    list({"Song One", "Song Two"}, "Band");
    env.dialogs.input("W2", kIdPrompt).input("222", "Please enter [Barcode] for \r\nSong One / Band");
    EXPECT_EQ(add(), CDImportRun::End::Added);
    EXPECT_EQ(rows("W2", {"Barcode"}), QStringList({"222", "222"}));
}

TEST_F(CDImportTest, TheQuestionListIsChosenOnce)
{
    // Takes away the fixture's NONE, so the add begins by asking which categories to ask about.
    QFile::remove(env.path("cdask.txt"));
    // Only the categories the specification leaves are asked about: "Art"
    // is asked although "artist=artist" holds it.
    const QStringList asked{"Shelf", "Rating", "Bought", "Promo", "Art", "barcode"};
    const auto question = [](const QString &name) {
        return QStringLiteral("Do you want to be asked to enter the [") + name + QStringLiteral("] for EVERY CD");
    };
    // Yes and no may be a letter or the word, in capitals or not, but a blank after it makes the
    // answer invalid, so Promo is asked three times. The two answers after the ID belong to Shelf
    // and Art, the categories chosen; their * makes one answer enough for three songs.
    env.dialogs.input("Yes", question("Shelf"))
        .input("no", question("Rating"))
        .input("n", question("Bought"))
        .input("yes ", question("Promo")) // not an answer: asked again
        .input("maybe", question("Promo"))
        .input("N", question("Promo"))
        .input("y", question("Art"))
        .input("no", question("barcode"))
        .input("C1", kIdPrompt)
        .input("S*")
        .input("Artsy*");
    EXPECT_EQ(add(), CDImportRun::End::Added);
    EXPECT_EQ(env.read("cdask.txt"), "Shelf\r\nArt\r\n");
    EXPECT_EQ(env.dialogs.messages(),
              QStringList{"IF you ever want to change the list of questions to ask again or if you ADD new fields "
                          "to the database- then go to the HELP menu and select CLEAR questions to ask"});
    EXPECT_EQ(rows("C1", {"Shelf", "Art"}), QStringList(3, "S|Artsy"));
    // The spelling song_title still takes Song_Title off the result, so case does not matter here.
    // The rest come back in catalogue order.
    EXPECT_EQ(askableCategories(QStringList{"ARTIST=Artist", "DISCID=ID", "SONGTITLE=song_title"}),
              QStringList({"Album", "Type_of_Music", "TrackNumber", "Time", "Year"}) + asked);

    // Nothing chosen: NONE. Cancel while choosing adds nothing and writes no list.
    QFile::remove(env.path("cdask.txt"));
    list({"T"}, "Band");
    env.dialogs.input("n").input("n").input("n").input("n").input("n").input("n").input("C2", kIdPrompt);
    EXPECT_EQ(add(), CDImportRun::End::Added);
    EXPECT_EQ(env.read("cdask.txt"), "NONE\r\n");
    QFile::remove(env.path("cdask.txt"));
    env.dialogs.clear();
    list({"T"}, "Band");
    env.dialogs.input("y").cancelInput();
    // Shelf was accepted before the Cancel, yet no list is written; the next add would take a
    // half-chosen one as complete.
    EXPECT_EQ(add(), CDImportRun::End::NotAdded);
    EXPECT_FALSE(env.exists("cdask.txt"));
    EXPECT_TRUE(rows("C3").isEmpty());
    EXPECT_EQ(rows("A0"), earlier);
}
