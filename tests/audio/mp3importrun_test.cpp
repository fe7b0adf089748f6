// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/MP3ImportRun.h"

#include "MP3Fixture.h"
#include "app/shared/ErrorReport.h"
#include "audio/AudioFileSearch.h"
#include "audio/MP3ImportSpec.h"
#include "audio/MP3SongStore.h"
#include "platform/core/TextFile.h"
#include "platform/media/TagReader.h"
#include "support/OtherWriter.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::audio;
using namespace corvane::test;
using namespace corvane::textfile;
namespace af = corvane::test::audiofiles;

namespace {

// Each line maps an import value on the left to a catalogue category on the right. DISCID=ID has
// to be among them, because a spec without it ends the run before a song is stored.
const QStringList kFullSpec{"ARTIST=Artist",    "SONGTITLE=Song_Title", "BPM=BPM",   "TYPEOFMUSIC=Type_of_Music",
                            "DISCID=ID",        "TRACK=TrackNumber",    "TIME=Time", "YEAR=Year",
                            "ALBUMTITLE=Album", "LOCATION=location"};
// rows() joins the values with a bar in this order, which is not the order of the spec lines, so
// expected rows must follow this list.
const QStringList kColumns{"ID",          "Artist", "Song_Title", "Album", "Type_of_Music",
                           "TrackNumber", "Time",   "Year",       "BPM",   "location"};
const char *const kDiscIdPrompt = "Enter the ID for the location of these MP3 files";

// A test saves a spec and a queue file, sets the boxes on window, then calls import(). The results
// are read back from the catalogue through rows() and songCount(), from the collected steps, from
// the error log and from the dialogs shown.
class ImportRunTest : public MP3Test {
protected:
    ImportRunTest()
    {
        state().erremail = "tester@example.org";
        // Every test starts with all ten keys mapped. A test that needs fewer saves its own spec,
        // which replaces this one whole.
        saveSpec(kFullSpec);
    }

    // Queues the files as a search with these settings would.
    void queue(const QStringList &paths, const QString &discId = "MP001", bool track = false)
    {
        QStringList lines;
        // Counted up before use, so the first file gets number 1.
        qint32 n = 0;
        for (const QString &p : paths)
            lines << queueLine(p, discId, track, ++n);
        // The file is replaced and not appended to, so a later queue() in the same test starts a
        // fresh list.
        writeLines(queuePath(), lines);
    }

    // The disc ID given here is the one stored. Queue lines carry an ID of their own, but a queue
    // built for MP001 still imports under whatever is answered at the prompt.
    RunEnd import(const QString &discId = "MP001")
    {
        // The answer has to be waiting before run() starts, because the prompt comes up inside it.
        env.dialogs.input(discId, kDiscIdPrompt);
        MP3ImportRun run(window, data3, tags);
        return run.run(progress);
    }

    // The tag values go in as artist, title, album, year, genre and BPM. The returned path is both
    // what the queue lists and what the location category should hold afterwards.
    QString tagged(const QString &name, const af::Tags &t, af::Kind kind = af::Kind::Mp3)
    {
        const QString path = audioFile(name, kind);
        af::tagId3v2(path, t);
        return path;
    }

    // Writes the row with plain SQL, past the import and its duplicate check. Location stays
    // unset, so such a song can only be matched by artist, title and ID.
    void addSong(const QString &id, const QString &artist, const QString &title)
    {
        auto db = dao::Database::open(state().catalogPath());
        db->execute("INSERT INTO MUSIC (ID, Artist, Song_Title) VALUES (" + dao::quoteText(id) + ", "
                    + dao::quoteText(artist) + ", " + dao::quoteText(title) + ")");
    }

    media::TagReader tags;
};

} // namespace

TEST(MP3SongStore, StoredValueRules)
{
    // Blanks around a year are dropped, but what remains must be a plain whole number without a
    // leading zero: " 2001 " stores 2001, while "01", "19.5" and "1999-05" store nothing.
    const struct {
        const char *year;
        std::optional<qint64> stored;
    } years[] = {{"1999", 1999},       {"99", 99},         {" 2001 ", 2001},      {"1999-05", std::nullopt},
                 {"01", std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt}, {"19.5", std::nullopt}};
    for (const auto &y : years)
        EXPECT_EQ(storedYear(y.year), y.stored) << y.year;

    // A BPM is stored only when it is a finite number of at least 1, so 98.5 passes, while 0.5,
    // "inf" and "nan" do not.
    const struct {
        const char *bpm;
        bool stored;
    } bpms[] = {{"120", true},  {"1", true},    {"98.5", true}, {"0", false},   {"", false},
                {"abc", false}, {"0.5", false}, {"inf", false}, {"nan", false}, {" 128 ", true}};
    for (const auto &b : bpms)
        EXPECT_EQ(storesBpm(b.bpm), b.stored) << b.bpm;

    // The number is padded to three digits but never cut: 7 gives 007 and 12345 stays whole. With
    // track off the number is ignored and the disc ID stands alone.
    const struct {
        bool track;
        qint32 number;
        const char *id;
    } ids[] = {{true, 7, "MP001-007"},
               {true, 42, "MP001-042"},
               {true, 123, "MP001-123"},
               {true, 12345, "MP001-12345"},
               {false, 7, "MP001"}};
    for (const auto &i : ids)
        EXPECT_EQ(idFor("MP001", i.track, i.number), i.id);

    // A width of 0 means no limit. With a width of 50, a text of 80 characters keeps its first 50.
    EXPECT_EQ(storedText("Best_Band_Ever", 0), "Best Band Ever");
    EXPECT_EQ(storedText(QString(80, 'a'), 50), QString(50, 'a'));
}

TEST_F(ImportRunTest, EachValueGoesToItsCategory)
{
    // The file name would give the title "x", so "Song One" in the stored row proves that the tag
    // wins over the name.
    const QString a =
        tagged("Best_Band_Ever - x.mp3", {"Best_Band_Ever", "Song_One", "Album_1", "1999", "Rock", "124"});
    // The year and the BPM are both unusable here. Their columns stay empty and the song is still
    // imported.
    const QString b = tagged("b.mp3", {"Band", "Two", "", "1999-05", "", "abc"});
    const QString c = tagged("c.mp3", {"Band", "Three", "", "99", "", "0.5"});
    // This file has no tag, so artist and title come from its name, and its time is stored as
    // 0:00.
    const QString d = audioFile("Folder/Some Band - Some Song.mp3", af::Kind::Mp3);
    // The box makes the run number its songs, and the queue lines supply the numbers.
    window.trackBox = true;
    queue({a, b, c, d}, "MP001", true);
    EXPECT_EQ(import(), RunEnd::Finished);
    // Underscores become blanks in artist and title, while Album_1 keeps its own. The ID and the
    // track column take the same three-digit number, so the second file gets MP001-002 and 002.
    EXPECT_EQ(rows(kColumns),
              (QStringList{"MP001-001|Best Band Ever|Song One|Album_1|Rock|001|1:01|1999|124|" + a,
                           "MP001-002|Band|Two|||002|1:01|||" + b, "MP001-003|Band|Three|||003|1:01|99||" + c,
                           "MP001-004|Some Band|Some Song|||004|0:00|||" + d}));
    // A finished run closes its window and must leave no transaction open on the shared database.
    EXPECT_EQ(window.closed, 1);
    EXPECT_FALSE(data3.database()->inTransaction());
}

TEST_F(ImportRunTest, TrackNumbersAndIdsFollowTheQueue)
{
    // Built by hand because queue() would number the files 1, 2 and 3, and gaps are needed to tell
    // a queue number from a position.
    QStringList lines;
    for (int n : {7, 42, 123}) {
        const QString p = tagged(QStringLiteral("t%1.mp3").arg(n), {"A", QStringLiteral("T%1").arg(n), "", "", "", ""});
        lines << queueLine(p, "MP001", true, n);
    }
    writeLines(queuePath(), lines);
    window.trackBox = true;
    import();
    EXPECT_EQ(rows({"ID", "TrackNumber"}), (QStringList{"MP001-007|007", "MP001-042|042", "MP001-123|123"}));

    // Without track numbering every file gets the disc ID and track "000".
    useCatalogue(standardCategories());
    // The queue file still carries 7, 42 and 123, so this shows that the box decides whether those
    // numbers are used. The three songs share one ID and are told apart by their titles.
    window.trackBox = false;
    import();
    EXPECT_EQ(rows({"ID", "TrackNumber"}), (QStringList{"MP001|000", "MP001|000", "MP001|000"}));
}

TEST_F(ImportRunTest, TextsAreCutToTheirCategoryButMemosAreNot)
{
    // The album is sent to Notes so that one run covers both a category with a width and one
    // without.
    saveSpec({"ARTIST=Artist", "SONGTITLE=Song_Title", "DISCID=ID", "ALBUMTITLE=Notes"});
    const QString longArtist(80, 'a');
    const QString longAlbum(400, 'b');
    queue({tagged("long.mp3", {longArtist, "T", longAlbum, "", "", ""})});
    import();
    // Artist holds 50 characters, so 30 of the 80 are lost, while all 400 characters of the album
    // arrive in Notes.
    EXPECT_EQ(rows({"Artist", "Notes"}), QStringList{QString(50, 'a') + "|" + longAlbum});
}

TEST_F(ImportRunTest, DuplicateCheck)
{
    const QString a = tagged("a.mp3", {"Band_X", "Song", "", "", "", ""});
    const QString b = tagged("b.mp3", {"Band", "Other", "", "", "", ""});
    // The first file into an empty catalogue is neither checked nor counted.
    queue({a, a, b});
    import();
    // The first a is stored, the second a is found to be its duplicate, and b is new, which makes
    // two rows.
    EXPECT_EQ(songCount(), 2);
    EXPECT_TRUE(steps.contains("SKIP DUPLICATE MP001 " + a));
    // The total says 1 although b is the second song stored, since the count starts after that
    // first file.
    EXPECT_TRUE(steps.contains("IMPORTING MP001 " + b + "   total=1"));

    // A second run over the same queue adds nothing: same artist (as stored,
    // underscores made blanks), title and ID, or the same location.
    steps.clear();
    import();
    EXPECT_EQ(songCount(), 2);
    // The catalogue is no longer empty, so this time the first file is checked too and all three
    // queue lines are skipped.
    EXPECT_EQ(steps.filter("SKIP DUPLICATE").size(), 3);

    // Another disc ID is another song, unless the location says it is the same file.
    saveSpec({"ARTIST=Artist", "SONGTITLE=Song_Title", "DISCID=ID"});
    import("MP002");
    // Location is not mapped here, so only artist, title and ID are compared. Under MP002 the
    // first a and b are new and the second a repeats the first: 2 + 2 = 4.
    EXPECT_EQ(songCount(), 4);
    saveSpec(kFullSpec);
    import("MP003");
    // With location mapped again, the rows from the first run hold the same paths, so the new ID
    // MP003 does not help.
    EXPECT_EQ(songCount(), 4);

    // Letter case does not make another song.
    addSong("MP004", "BAND X", "SONG");
    // Location is left out so that the coming match can rest only on artist, title and ID.
    saveSpec({"ARTIST=Artist", "SONGTITLE=Song_Title", "DISCID=ID"});
    queue({a});
    import("mp004");
    // The fifth row is the one added by hand. Band_X compares as "Band X", which equals "BAND X"
    // without case, and mp004 equals MP004 in the same way.
    EXPECT_EQ(songCount(), 5);
    saveSpec(kFullSpec);

    // Without the check every file is added again.
    window.noDup = false;
    import();
    // The path of a is already stored, yet it is added, because the check is switched off as a
    // whole and not just for artist and title.
    EXPECT_EQ(songCount(), 6);
}

TEST_F(ImportRunTest, PathsThatDifferOnlyInLetterCaseAreTwoFiles)
{
    // Two different songs whose names differ only in letter case.
    const QString upper = tagged("Track.mp3", {"Band", "First", "", "", "", ""});
    // This needs a file system that tells Track.mp3 and track.mp3 apart. Elsewhere the second file
    // would overwrite the first.
    const QString lower = tagged("track.mp3", {"Other Band", "Second", "", "", "", ""});
    // A song must be there beforehand, because the first file into an empty catalogue is not
    // checked and the upper-case path would then prove nothing.
    addSong("OLD", "Old", "Song");
    queue({upper, lower});
    import();
    EXPECT_EQ(rows({"Artist", "location"}), (QStringList{"Old|", "Band|" + upper, "Other Band|" + lower}));
    EXPECT_TRUE(steps.filter("SKIP DUPLICATE").isEmpty()) << steps.join('|').toStdString();

    // The same path again is the same file; artist and title still compare
    // without letter case.
    steps.clear();
    // The path is new in its letter case, so only artist and title can show this to be the song
    // already stored from Track.mp3.
    const QString third = tagged("TRACK.MP3", {"BAND", "FIRST", "", "", "", ""});
    queue({upper, third});
    import();
    EXPECT_EQ(songCount(), 3);
    // One skip comes from the equal path and one from the equal artist and title, so the three
    // rows stay as they were.
    EXPECT_EQ(steps.filter("SKIP DUPLICATE").size(), 2);
}

TEST_F(ImportRunTest, MissingCategoryStopsTheRunAndKeepsEarlierSongs)
{
    addSong("OLD1", "Old", "Song");
    const QString a = tagged("a.mp3", {"A", "T", "", "", "", ""});
    queue({a});
    // The unknown category comes last, after two valid ones, so the run meets it when the song is
    // already partly mapped.
    saveSpec({"ARTIST=Artist", "DISCID=ID", "NOTES=Comments"});
    EXPECT_EQ(import(), RunEnd::Stopped);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("fieldname or category not found in database---->Comments<-----"));
    // The message ends with the spec line at fault, which tells the user what to re-match.
    EXPECT_TRUE(env.dialogs.lastMessage().endsWith("Programmer note = Import(y) = NOTES=Comments"));
    // The song in progress leaves no row behind, and the older one is untouched.
    EXPECT_EQ(rows({"ID"}), QStringList{"OLD1"});
    // A stopped run leaves the window open but clears its importing flag, otherwise the window
    // would still count as busy.
    EXPECT_EQ(window.closed, 0);
    EXPECT_FALSE(window.importing);
}

TEST_F(ImportRunTest, BadInputNeverStopsTheRun)
{
    // The catalogue is built to refuse values: location takes only 60 characters, and Time is an
    // integer that cannot hold a text such as "0:00".
    useCatalogue({{"ID", dao::dbText, 20},
                  {"Artist", dao::dbText, 50},
                  {"Song_Title", dao::dbText, 50},
                  {"Time", dao::dbInteger, 0},
                  {"location", dao::dbText, 60}});
    addSong("OLD1", "Old", "One");
    addSong("OLD2", "Old", "Two");
    saveSpec({"ARTIST=Artist", "SONGTITLE=Song_Title", "DISCID=ID", "LOCATION=location"});

    const QString empty = music("empty.mp3");
    // Opening for writing creates the file with no bytes in it, and the temporary object closes it
    // again at the end of the statement.
    QFile(empty).open(QIODevice::WriteOnly);
    const QString noise = music("noise.mp3");
    af::writeNoise(noise, 20000, 5);
    // Lengths are rounded to whole seconds, so 200 ms becomes 0, and a file without length counts
    // as invalid audio.
    const QString silent = audioFile("zero.flac", af::Kind::Flac, 200);
    // The folder name alone is 60 characters, so the full path cannot fit location. A path is
    // refused and not cut as an artist would be, since a shortened path would point to no file.
    const QString deep = audioFile(QString(60, 'd') + "/Band - Deep.mp3", af::Kind::Mp3);
    const QString byName = audioFile("Band - Named.mp3", af::Kind::Mp3);
    const QString shortName = audioFile("x.b", af::Kind::Mp3);
    // The good file comes last, so its row proves that the run went on after five failures of
    // different kinds.
    queue({empty, noise, silent, deep, shortName, byName});
    EXPECT_EQ(import(), RunEnd::Finished);
    EXPECT_EQ(rows({"ID", "Song_Title"}), (QStringList{"OLD1|One", "OLD2|Two", "MP001|Named"}));
    const QStringList logged = errorLines();
    // One line per skipped file, in queue order.
    ASSERT_EQ(logged.size(), 5);
    EXPECT_EQ(logged[0], "invalid audio file " + empty);
    EXPECT_EQ(logged[1], "invalid audio file " + noise);
    EXPECT_EQ(logged[2], "invalid audio file " + silent);
    EXPECT_TRUE(logged[3].startsWith("not imported " + deep + "  category=location  value=" + deep))
        << logged[3].toStdString();
    EXPECT_EQ(logged[4], "file name too short to give a title " + shortName);

    // A value its category refuses skips the file too.
    saveSpec({"ARTIST=Artist", "SONGTITLE=Song_Title", "DISCID=ID", "TIME=Time"});
    queue({byName});
    // The song is already stored from the first run. With the check on it would be skipped as a
    // duplicate and never reach the Time category.
    window.noDup = false;
    EXPECT_EQ(import(), RunEnd::Finished);
    EXPECT_EQ(songCount(), 3);
    EXPECT_TRUE(errorLines().last().startsWith("not imported " + byName + "  category=Time  value=0:00"));
}

TEST_F(ImportRunTest, DiscIdPrompt)
{
    queue({tagged("a.mp3", {"A", "T", "", "", "", ""})});
    window.discId = "OLD";
    // Cancel ends the run with nothing imported.
    env.dialogs.cancelInput(kDiscIdPrompt);
    // The run is built directly because import() would queue an answer of its own and disturb the
    // scripted ones.
    EXPECT_EQ(MP3ImportRun(window, data3, tags).run(progress), RunEnd::NotStarted);
    // The ID the window held before is offered as the preset answer.
    EXPECT_EQ(env.dialogs.shown().last().preset, "OLD");
    EXPECT_EQ(songCount(), 0);

    // Empty and blank answers ask again; the answer is kept as typed, used trimmed.
    env.dialogs.input("", kDiscIdPrompt).input("   ", kDiscIdPrompt).input("  HD ", kDiscIdPrompt);
    EXPECT_EQ(MP3ImportRun(window, data3, tags).run(progress), RunEnd::Finished);
    EXPECT_EQ(window.discId, "  HD ");
    EXPECT_EQ(rows({"ID"}), QStringList{"HD"});
}

TEST_F(ImportRunTest, StartWithoutWhatTheRunNeeds)
{
    queue({tagged("a.mp3", {"A", "T", "", "", "", ""})});
    // Without a spec file the run opens the matching window and shows no message. With a spec that
    // lacks the ID line it explains itself instead.
    QFile::remove(specPath());
    EXPECT_EQ(import(), RunEnd::NoSpec);
    EXPECT_EQ(window.matchingOpened, 1);
    EXPECT_TRUE(env.dialogs.messages().isEmpty());

    env.write("music_mp3import.txt", "ARTIST=Artist\r\n");
    EXPECT_EQ(import(), RunEnd::NotStarted);
    EXPECT_EQ(env.dialogs.lastMessage(), "Please re-match the categories to import for MP3 files as you need to have "
                                         "DISC ID = ID for this import to work");
    EXPECT_EQ(songCount(), 0);
    // The window stays open in both cases so that the user can start again.
    EXPECT_EQ(window.closed, 0);
}

TEST_F(ImportRunTest, EmptyQueueEndsTheRunAndClosesTheWindow)
{
    // The last step carries the time, so the clock is fixed to make its text predictable.
    env.clock.at = QDateTime({2026, 3, 5}, {14, 7, 9});
    // The queue exists but is empty. A queue file that is missing is a different case and ends the
    // run as Failed.
    writeText(queuePath(), "");
    EXPECT_EQ(import(), RunEnd::Finished);
    const QStringList shown = env.dialogs.messages();
    ASSERT_EQ(shown.size(), 2);
    // The hint comes first and the closing message still follows, because an empty queue passes
    // through the normal end of the run.
    EXPECT_EQ(shown[0], "you need to search for songs first.");
    EXPECT_EQ(shown[1], "done.  NOTE: any errors can be found in " + env.path("errors.txt")
                            + "     Remember to click the button LIST ALL SONGS when you close this message box");
    EXPECT_EQ(steps.last(), "DONE IMPORTING 03-05-2026 14:07:09 CLICK EXIT");
    EXPECT_EQ(window.closed, 1);
}

TEST_F(ImportRunTest, StopEndsTheRunAfterTheCurrentFile)
{
    QStringList files;
    for (int i = 1; i <= 4; ++i)
        files << tagged(QStringLiteral("s%1.mp3").arg(i), {"A", QStringLiteral("T%1").arg(i), "", "", "", ""});
    queue(files);
    // STOP is clicked while the second file is being read.
    onProgress = [this](const Progress &p) {
        // cancel() is called from inside the progress report, when s2 has been announced but not
        // yet stored. The run looks at the request between files, so s2 is completed and s3 is
        // never begun.
        if (p.step() == "reading data " + music("s2.mp3"))
            progress.cancel();
    };
    // A stop by the user counts as a normal end, with the window closed and the stored songs kept.
    EXPECT_EQ(import(), RunEnd::Finished);
    EXPECT_EQ(rows({"Song_Title"}), (QStringList{"T1", "T2"}));
    EXPECT_TRUE(env.dialogs.messages().contains("STOPPED by user"));
    EXPECT_FALSE(window.importing);
    EXPECT_EQ(window.closed, 1);
    EXPECT_FALSE(data3.database()->inTransaction());
}

TEST_F(ImportRunTest, UnexpectedErrorKeepsTheSongsStoredBeforeIt)
{
    const QString a = tagged("a.mp3", {"A", "T1", "", "", "", ""});
    const QString b = tagged("b.mp3", {"A", "T2", "", "", "", ""});
    // The third line has no bar, so no path can be taken from it and an error is raised in the
    // middle of the run, after two good songs.
    writeLines(queuePath(), {a + "|none|none", b + "|none|none", "a line without its fields"});
    // Two questions are expected: the disc ID at the start and, after the error, whether to submit
    // it.
    env.dialogs.input("MP001", kDiscIdPrompt).answer(Answer::No, "submit this error");
    EXPECT_EQ(MP3ImportRun(window, data3, tags).run(progress), RunEnd::Failed);
    EXPECT_TRUE(env.dialogs.messages().contains(
        "program error   MP3 IMPORT .cmd.import.click  error$=Invalid procedure call or argument code= 5 line= 114"));
    // The error must not undo the songs already stored, nor leave a transaction open behind them.
    EXPECT_EQ(rows({"Song_Title"}), (QStringList{"T1", "T2"}));
    EXPECT_FALSE(data3.database()->inTransaction());
    EXPECT_EQ(window.closed, 0);
    // The report is written to the file even though the user declined to submit it.
    EXPECT_TRUE(env.read("error.txt").contains("finalimport_click"));

    // A missing queue is an unexpected error as well.
    QFile::remove(queuePath());
    env.dialogs.input("MP001", kDiscIdPrompt).answer(Answer::No, "submit this error");
    EXPECT_EQ(MP3ImportRun(window, data3, tags).run(progress), RunEnd::Failed);
    // The messages of the first failure are still in the list, so the new one is picked out by its
    // own text.
    EXPECT_EQ(
        env.dialogs.messages().filter("MP3 IMPORT .cmd.import.click  error$=File not found code= 53 line= 110").size(),
        1);
}

// Another program in the middle of a write on the catalogue: the run says
// so in the words every writer uses, once, with no error report, and
// stores nothing; the same import runs whole once that write is over.
TEST_F(ImportRunTest, AnotherProgramsWriteIsToldPlainlyAndNothingIsStored)
{
    const QString a = tagged("a.mp3", {"A", "T1", "", "", "", ""});
    const QString b = tagged("b.mp3", {"A", "T2", "", "", "", ""});
    queue({a, b});
    {
        // The other write lasts as long as this object, so the inner braces decide when the
        // catalogue becomes free again.
        OtherWriter other(state().catalogPath());
        EXPECT_EQ(import(), RunEnd::Failed);
    }
    // Comparing the whole list proves that this message is the only one, with no closing message
    // and no question about submitting an error.
    EXPECT_EQ(env.dialogs.messages(), QStringList{kCatalogueBusyMessage});
    EXPECT_FALSE(env.exists("error.txt"));
    EXPECT_TRUE(rows({"Song_Title"}).isEmpty());

    // Cleared so that nothing from the failed attempt carries over into the second one.
    env.dialogs.clear();
    queue({a, b});
    EXPECT_EQ(import(), RunEnd::Finished);
    EXPECT_EQ(rows({"Song_Title"}), (QStringList{"T1", "T2"}));
}
