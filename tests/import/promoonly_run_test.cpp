// SPDX-License-Identifier: GPL-3.0-or-later
// The Promo Only import run over small listings written here, into a
// catalogue in the program folder, through the shared import run.
#include "ImportTestWindow.h"
#include "import/PromoOnlySource.h"

#include "app/shared/AppState.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/Progress.h"
#include "platform/db/Dao.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::CorvaneTest;
using corvane::test::fld;

namespace {

// These texts are compared whole, so a change of wording in the run must be made here too. The
// question comes first in every run below, even one with no entries.
const QString kQuestion = QStringLiteral("are you sure you want to IMPORT the above selected data?");
const QString kDone = QStringLiteral("DONE!  Don't forget to exit this next screen and then on the main search grid "
                                     "CLICK LIST ALL SONGS to see the new ones.");
// Shown after a stop by the user and also when no listing was chosen, though the two runs end with
// different outcomes.
const QString kStopped = QStringLiteral("error 52   NOT-CRITICAL or USER stopped importing.");

// Each line names a value of the listing on the left and the catalogue category that takes it on
// the right. The ID is stored whether or not DISCID= is present, as the tests with shorter
// specifications show.
const QByteArray kSpec = "SONGTITLE=Song_Title\r\nARTIST=Artist\r\nBPM=BPM\r\nTYPEOFMUSIC=Type\r\nENDING=Ending\r\n"
                         "ALBUMTITLE=Album\r\nTIME=Time\r\nTRACK=Track\r\nYEAR=Year\r\nDISCID=ID\r\n";

QString line(const QStringList &fields)
{
    return fields.join(u'\t');
}

using TestWindow = test::RecordingImportWindow;

// Each test writes a listing and a specification, runs the import through run() and then compares
// the rows in the catalogue and the messages shown.
class PromoOnlyRun : public CorvaneTest {
protected:
    void SetUp() override
    {
        // Comes first, since the catalogue made next has to lie in the program folder.
        test::useProgramFolderCatalogue(env);
        // Two sizes matter to the tests: 25 for ID is the limit named when a new ID is too long,
        // and "A very long fade" is expected in Ending as its first 10 characters, "A very lon".
        makeCatalogue({fld("ID", dao::dbText, 25), fld("Song_Title", dao::dbText, 100),
                       fld("Artist", dao::dbText, 100), fld("BPM", dao::dbInteger), fld("Type", dao::dbText, 20),
                       fld("Ending", dao::dbText, 10), fld("Album", dao::dbText, 40), fld("Time", dao::dbText, 10),
                       fld("Track", dao::dbText, 6), fld("Year", dao::dbText, 4)});
        spec(kSpec);
    }
    // Closes the window's database before the fixture's members are destroyed.
    void TearDown() override { window.data1.close(); }

    // Tests call this again in the middle to go on with an empty catalogue of other fields. The
    // window's data control has to be pointed at the file and refreshed each time, because the
    // import works through that control.
    void makeCatalogue(const QList<dao::FieldInfo> &fields)
    {
        test::makeImportCatalogue(env, window, fields);
        window.data1.setDatabaseName(env.path("music.mdb"));
        window.data1.setRecordSource(QStringLiteral("music"));
        window.data1.refresh();
    }

    void spec(const QByteArray &text) { env.write("music_pmimport.txt", text); }

    // Writes a listing (lines joined by CR LF) and returns its path.
    QString listing(const QStringList &lines, const QString &name = QStringLiteral("promo.txt"))
    {
        // A second listing under the same name replaces the first. The name matters beyond that,
        // since it decides between the ordinary and the DVD layout.
        env.write(name, lines.join(QStringLiteral("\r\n")).toUtf8());
        return env.path(name);
    }

    // Runs the import of the entries, every question answered Yes.
    ImportRun::Outcome run(const QString &file, const QStringList &entries, PromoOnlyChoices choices = {},
                           bool askNewId = false)
    {
        // The run asks the window for the chosen entries, so they are set before it starts.
        window.entries = entries;
        // Made anew for every run, so a count or a stop from an earlier run does not carry over.
        // It takes the display as it is now, which means a test must set display before it calls
        // run(). It is a member so that the display can cancel the run through it.
        progress = std::make_unique<Progress>(display);
        PromoOnlySource source(file, choices);
        ImportRun importRun(promoOnlyRunConfig(), window, source, {false, askNewId}, *progress);
        return importRun.run();
    }

    // The catalogue's rows, the values of the given categories joined by "|".
    QStringList rows(const QStringList &categories = {"ID", "Song_Title", "Artist", "BPM", "Type", "Ending", "Album",
                                                      "Time", "Track", "Year"})
    {
        // Reads the file through a database object of its own instead of the window's, so the rows
        // show what was really saved. An empty value gives an empty text, seen as two bars side by
        // side.
        auto db = dao::Database::open(env.path("music.mdb"));
        auto rs = db->openRecordset(QStringLiteral("MUSIC"));
        QStringList out;
        for (; !rs->eof(); rs->moveNext()) {
            QStringList values;
            for (const QString &c : categories)
                values << rs->value(rs->fieldIndex(c)).toString();
            out << values.join(u'|');
        }
        return out;
    }

    TestWindow window;
    // Empty unless a test sets it; the test of the stop uses it to act while songs are being
    // imported.
    Progress::Display display;
    std::unique_ptr<Progress> progress;
};

} // namespace

TEST_F(PromoOnlyRun, EachLineOfAnEntryBecomesOneSongWithItsValues)
{
    // Three of these lines become songs. The title line, the empty line, the line of another
    // series and the one dated 02/05/2008 belong to no song of the entry and are passed over
    // without a message.
    const QString file = listing({
        line({"Track", "Date", "Series", "Title", "Artist", "BPM", "Mix", "Time", "Ending"}),
        line({"1", "2/5/2008", "C-RADIO", "\"First Song\"", "Doe, Jane", "128bpm", "", "3:45", "Cold"}),
        "",
        line({"CD1-07", "2/5/08", "C-RADIO", "Second Song", "Solo", "x", "", "4:01", "A very long fade"}),
        line({"3", "2/5/2008", "MC-RADIO", "Other Series", "X", "100", "", "1:00", "F"}),
        line({"4", "02/05/2008", "C-RADIO", "Leading Zeros", "X", "100", "", "1:00", "F"}),
        line({"A-1-3", "2/5/2008", "C-RADIO", "Third"}),
    });
    // This answer is meant for the question containing "are you sure".
    env.dialogs.answer(Answer::Yes, "are you sure");
    // The blanks around the entry are on purpose: the ID stored below has none.
    EXPECT_EQ(run(file, {" C-RADIO-2008-02-05 "}), ImportRun::Outcome::Done);
    // The BPM keeps its leading digits, so 128bpm gives 128, while x and a missing value give 0.
    // The tracks 1, CD1-07 and A-1-3 become 01, 07 and 3. The two-digit year of the second line is
    // stored as 2008.
    EXPECT_EQ(rows(), (QStringList{
                          "C-RADIO-2008-02-05|First Song|Doe, Jane|128|C-RADIO|Cold|C-RADIO-2008-02-05|3:45|01|2008",
                          "C-RADIO-2008-02-05|Second Song|Solo|0|C-RADIO|A very lon|C-RADIO-2008-02-05|4:01|07|2008",
                          // a short line stores nothing of the line before it
                          "C-RADIO-2008-02-05|Third||0|C-RADIO||C-RADIO-2008-02-05||3|2008",
                      }));
    EXPECT_EQ(env.dialogs.texts(), (QStringList{kQuestion, kDone}));
    // The help line first tells of the search and later of the import, where the second name is
    // the ID the songs get.
    EXPECT_EQ(window.helps.first(), "searching for C-RADIO-2008-02-05");
    EXPECT_EQ(window.helps.last(), "IMPORTING C-RADIO-2008-02-05 and naming it C-RADIO-2008-02-05");
    // The songs of an entry are saved in a transaction, and none may stay open once the run is
    // over.
    EXPECT_FALSE(window.data1.database()->inTransaction());
}

TEST_F(PromoOnlyRun, TheOptionsNameAndOrderWhatIsStored)
{
    // U-CLUB comes first in the listing but last among the entries. The rows expected below follow
    // the entries, and within an entry the lines of the listing.
    const QString file = listing({line({"1", "11/30/2007", "U-CLUB", "T1", "Last, First"}),
                                  line({"2", "11/30/2007", "U-CLUB", "T2", "Cher"}),
                                  line({"1", "1/4/2008", "CC-RADIO", "T3", "Doe,John"}),
                                  line({"1", "1/4/2008", "HOT-MIX", "T4", "Band"})});
    const QStringList entries = {"CC-RADIO-2008-01-04", "HOT-MIX-2008-01-04", "U-CLUB-2007-11-30"};
    struct Case {
        const char *name;
        PromoOnlyChoices choices;
        bool ask;
        QStringList stored; // ID|Artist
    };
    // Of the two choices the first turns on short IDs and the second turns "Last, First" round.
    // HOT-MIX has no short ID and keeps its whole entry as ID in every case.
    const QList<Case> cases = {
        {"plain", {}, false,
         {"CC-RADIO-2008-01-04|Doe,John", "HOT-MIX-2008-01-04|Band", "U-CLUB-2007-11-30|Last, First",
          "U-CLUB-2007-11-30|Cher"}},
        {"short IDs, first last", {true, true}, false,
         {"CC0801|John Doe", "HOT-MIX-2008-01-04|Band", "UC0711|First Last", "UC0711|Cher"}},
        // The question for a new ID wins over the short IDs.
        {"short IDs and the question", {true, false}, true,
         {"NEW1|Doe,John", "HOT-MIX-2008-01-04|Band", "U-CLUB-2007-11-30|Last, First",
          "U-CLUB-2007-11-30|Cher"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new catalogue for each case, so that the rows compared are those of this case alone.
        makeCatalogue({fld("ID", dao::dbText, 25), fld("Artist", dao::dbText, 50)});
        spec("ARTIST=Artist\r\n");
        env.dialogs.clear();
        env.dialogs.answer(Answer::Yes);
        // One reply for each of the three entries: a new ID, an empty text and a cancel. The last
        // two both keep the ID the entry has, and a cancel here does not end the run.
        if (c.ask)
            env.dialogs.input("NEW1").input("").cancelInput();
        EXPECT_EQ(run(file, entries, c.choices, c.ask), ImportRun::Outcome::Done);
        EXPECT_EQ(rows({"ID", "Artist"}), c.stored);
        if (c.ask) {
            // Dialog 0 is the opening question, so dialog 1 is the first one asking for an ID.
            const test::Shown &asked = env.dialogs.shown().at(1);
            EXPECT_EQ(asked.text, "Enter the new ID# for CC-RADIO-2008-01-04\r\nOR press <ENTER> \r\nto keep this "
                                  "same ID below");
            EXPECT_EQ(asked.preset, "CC-RADIO-2008-01-04");
        }
    }
}

TEST_F(PromoOnlyRun, TheLastLineOfAKeyWinsAndCategoriesMatchInExactCase)
{
    // Titles and artists differ so that the rows show which of the two ARTIST= lines was followed.
    const QString file = listing({line({"1", "2/5/2008", "C-RADIO", "T1", "A1"}),
                                  line({"2", "2/5/2008", "C-RADIO", "T2", "A2"})});
    // Two lines for ARTIST=: the last one names the category; INTRO= and
    // DISCID= store nothing.
    spec("ARTIST=Song_Title\r\nARTIST=Artist\r\nINTRO=Type\r\nDISCID=Album\r\n");
    env.dialogs.answer(Answer::Yes);
    EXPECT_EQ(run(file, {"C-RADIO-2008-02-05"}), ImportRun::Outcome::Done);
    EXPECT_EQ(rows({"ID", "Song_Title", "Artist", "Type", "Album"}),
              (QStringList{"C-RADIO-2008-02-05||A1||", "C-RADIO-2008-02-05||A2||"}));

    // A category that differs in letter case stops the run before its song
    // is saved; songs saved before it stay.
    spec("SONGTITLE=Song_Title\r\nTRACK=track\r\n");
    // Clears the messages of the run before, so that the last message can come from the new run
    // alone.
    env.dialogs.clear();
    env.dialogs.answer(Answer::Yes);
    EXPECT_EQ(run(file, {"C-RADIO-2008-02-05"}), ImportRun::Outcome::Ended);
    EXPECT_EQ(env.dialogs.lastMessage(), "fieldname or category not found in this database track IMPORT STOPPED");
    // Still the two rows of the first run, so the stopped run has added nothing.
    EXPECT_EQ(rows().size(), 2);

    // Without a category named exactly ID the first song stops the run.
    makeCatalogue({fld("id", dao::dbText, 25), fld("Song_Title", dao::dbText, 50)});
    spec("SONGTITLE=Song_Title\r\n");
    env.dialogs.clear();
    env.dialogs.answer(Answer::Yes);
    EXPECT_EQ(run(file, {"C-RADIO-2008-02-05"}), ImportRun::Outcome::Ended);
    EXPECT_EQ(env.dialogs.lastMessage(), "fieldname or category not found in this database ID IMPORT STOPPED");
    EXPECT_TRUE(rows({"id"}).isEmpty());
}

TEST_F(PromoOnlyRun, FailuresEndTheRunWithTheirMessagesKeepingTheEntriesSavedWhole)
{
    const QString file = listing({line({"1", "2/5/2008", "B-RADIO", "Whole", "A"}),
                                  line({"1", "2/5/2008", "C-RADIO", "Short", "A"}),
                                  line({"2", "2/5/2008", "C-RADIO", "A title much too long", "B"})});
    // The title field holds 10 characters. "Whole" and "Short" fit; "A title much too long" has 21
    // and does not, so the failure comes at the second song of the second entry, after one entry
    // is complete.
    makeCatalogue({fld("ID", dao::dbText, 25), fld("Song_Title", dao::dbText, 10)});
    spec("SONGTITLE=Song_Title\r\n");
    env.dialogs.answer(Answer::Yes);
    // The entry that fails is taken back whole: its first song is not kept.
    EXPECT_EQ(run(file, {"B-RADIO-2008-02-05", "C-RADIO-2008-02-05"}), ImportRun::Outcome::Ended);
    const QStringList messages = env.dialogs.messages();
    // Asserted, not just expected, because the lines below index the list up to messages[2].
    ASSERT_EQ(messages.size(), 3) << messages.join("\n").toStdString();
    EXPECT_EQ(messages[0], kQuestion);
    EXPECT_EQ(messages[1], "the field named Song_Title is TOO SMALL to paste the data from promo-only database into "
                           "it. contact programmer at " +
                               maker::supportEmail() + " MENTION fieldname is too small ERR 430 ");
    // The start and the end are compared, which fixes the error's code, 3163, and its step, 409,
    // but leaves the middle of the text open.
    EXPECT_TRUE(messages[2].startsWith("program error   PROMO ONLY cmdimport.click  error$=The field is too small"));
    EXPECT_TRUE(messages[2].endsWith(" code=3163 line=409"));
    EXPECT_EQ(rows({"Song_Title"}), QStringList{"Whole"});

    struct Case {
        const char *name;
        QString file;
        QString item;
        QString message;
    };
    // The step in each message shows how far the run came: 200 when the listing cannot be opened,
    // 203 when the item is too short to be split. An empty path ends with the stop notice but with
    // the outcome Ended, not Stopped. The last item has 41 characters against a limit of 25. It is
    // not in the listing either, yet the message is about its length, so the length is what ends
    // the run.
    const QList<Case> cases = {
        {"an item shorter than 11 characters", file, "C-RADIO",
         "program error   PROMO ONLY cmdimport.click  error$=Invalid procedure call or argument code=5 line=203"},
        {"a listing that is gone", env.path("gone.txt"), "C-RADIO-2008-02-05",
         "program error   PROMO ONLY cmdimport.click  error$=File not found code=53 line=200"},
        {"no listing chosen", QString(), "C-RADIO-2008-02-05", kStopped},
        {"a new ID too long", file, "A-SERIES-LONGER-THAN-IT-CAN-BE-2008-02-05",
         "new ID# too long max=25 charactersA-SERIES-LONGER-THAN-IT-CAN-BE-2008-02-05"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        env.dialogs.clear();
        env.dialogs.answer(Answer::Yes);
        EXPECT_EQ(run(c.file, {c.item}), ImportRun::Outcome::Ended);
        EXPECT_EQ(env.dialogs.lastMessage(), c.message);
    }
    // None of the four runs has added or removed a song.
    EXPECT_EQ(rows({"Song_Title"}), QStringList{"Whole"});
}

TEST_F(PromoOnlyRun, NoReadsNothingAndAMissingSpecificationOpensTheMapping)
{
    const QString file = listing({line({"1", "2/5/2008", "C-RADIO", "T", "A"})});
    // The specification is missing from the start, so the first run shows that a No ends
    // everything before the file is looked for: no mapping window opens.
    QFile::remove(env.path("music_pmimport.txt"));
    env.dialogs.answer(Answer::No, "are you sure");
    EXPECT_EQ(run(file, {"C-RADIO-2008-02-05"}), ImportRun::Outcome::Cancelled);
    EXPECT_EQ(env.dialogs.texts(), (QStringList{kQuestion, "stopped import."}));
    EXPECT_EQ(window.mappingShown, 0);

    env.dialogs.clear();
    env.dialogs.answer(Answer::Yes);
    // After a Yes the missing file leads to the mapping window without a further message, and
    // nothing is stored.
    EXPECT_EQ(run(file, {"C-RADIO-2008-02-05"}), ImportRun::Outcome::MappingShown);
    EXPECT_EQ(env.dialogs.texts(), QStringList{kQuestion});
    EXPECT_EQ(window.mappingShown, 1);
    EXPECT_TRUE(rows().isEmpty());
}

// A stop ends the run before its next song; the entries saved stay whole and
// the entry it stopped in is taken back, so importing it again neither
// doubles nor skips its songs.
TEST_F(PromoOnlyRun, AStopEndsTheRunBeforeTheNextSongKeepingTheEntriesSavedWhole)
{
    // C-RADIO gets 50 songs so that a stop after a few of them falls well inside the entry.
    QStringList lines;
    for (int i = 1; i <= 50; ++i)
        lines << line({QString::number(i), "2/5/2008", "C-RADIO", QStringLiteral("Song %1").arg(i), "A"});
    // Written after C-RADIO in the file but named first among the entries, so these two songs are
    // saved first.
    lines << line({"1", "2/5/2008", "B-RADIO", "First", "A"}) << line({"2", "2/5/2008", "B-RADIO", "Second", "A"});
    const QString file = listing(lines);
    // Stops when 5 songs are done: the 2 of B-RADIO and 3 of C-RADIO. The cancel goes through the
    // member because the display is given a constant Progress.
    display = [this](const Progress &p) {
        if (p.done() == 5)
            progress->cancel(); // as STOP importing does meanwhile
    };
    env.dialogs.answer(Answer::Yes);
    EXPECT_EQ(run(file, {"B-RADIO-2008-02-05", "C-RADIO-2008-02-05"}), ImportRun::Outcome::Stopped);
    EXPECT_EQ(env.dialogs.texts(), (QStringList{kQuestion, kStopped}));
    // The three songs of C-RADIO done before the stop are gone again; the finished entry stays.
    EXPECT_EQ(rows({"Song_Title"}), (QStringList{"First", "Second"}));
    EXPECT_FALSE(window.data1.database()->inTransaction());

    // A stop after the last song of an entry keeps that entry.
    display = [this](const Progress &p) {
        if (p.done() == 2)
            progress->cancel();
    };
    env.dialogs.clear();
    env.dialogs.answer(Answer::Yes);
    EXPECT_EQ(run(file, {"B-RADIO-2008-02-05", "C-RADIO-2008-02-05"}), ImportRun::Outcome::Stopped);
    // The catalogue was not made anew, so B-RADIO stands there twice, once from each run. The stop
    // came at 2, when its last song was done and C-RADIO had not begun.
    EXPECT_EQ(rows({"Song_Title"}), (QStringList{"First", "Second", "First", "Second"}));
}

TEST_F(PromoOnlyRun, TheLayoutComesFromEachRunsOwnFile)
{
    // DVD in the file name is what chooses the layout. The other listing takes the default name,
    // so both files exist side by side.
    const QString dvd = listing({line({"DVD1", "07", "2/5/2008", "V-CLUB", "skip", "Video", "Star", "98", "",
                                       "4:01", "Fade"})},
                                "Promo_DVD.txt");
    const QString plain = listing({line({"5", "2/5/2008", "V-CLUB", "Audio", "Star", "98", "", "3:00", "Cold"})});
    // Two answers, one for the question of each run.
    env.dialogs.answer(Answer::Yes).answer(Answer::Yes);
    EXPECT_EQ(run(dvd, {"V-CLUB-2008-02-05"}), ImportRun::Outcome::Done);
    EXPECT_EQ(run(plain, {"V-CLUB-2008-02-05"}), ImportRun::Outcome::Done);
    // Both runs store into one catalogue. If the DVD layout were kept for the second run, the
    // ordinary line would be read one field off and its song would not be found or would get wrong
    // values. The tracks DVD1-07 and 5 become 07 and 05.
    EXPECT_EQ(rows({"Song_Title", "Artist", "BPM", "Time", "Ending", "Track"}),
              (QStringList{"Video|Star|98|4:01|Fade|07", "Audio|Star|98|3:00|Cold|05"}));
}

TEST_F(PromoOnlyRun, AnEntryWithoutLinesIsNamedAndPassedOverAndAnEntryTwiceImportsTwice)
{
    const QString file = listing({line({"1", "2/5/2008", "C-RADIO", "T", "A"})});
    env.dialogs.answer(Answer::Yes);
    EXPECT_EQ(run(file, {"C-RADIO-2008-02-05", "X-CLUB-2008-02-05", "C-RADIO-2008-02-05"}),
              ImportRun::Outcome::Done);
    // The missing entry gets one message and the run goes on to the entry after it, ending as
    // Done.
    EXPECT_EQ(env.dialogs.texts(),
              (QStringList{kQuestion, "ITEM NOT FOUND X-CLUB-2008-02-05  BYPASSING IT.", kDone}));
    EXPECT_EQ(rows({"Song_Title"}), (QStringList{"T", "T"}));

    env.dialogs.clear();
    env.dialogs.answer(Answer::Yes);
    // No entries at all is no failure: the question is still asked and the closing message still
    // comes.
    EXPECT_EQ(run(file, {}), ImportRun::Outcome::Done);
    EXPECT_EQ(env.dialogs.texts(), (QStringList{kQuestion, kDone}));
}

// A series written with blanks around it is listed without them, and its
// entry finds its lines; the date keeps its two written forms only.
TEST_F(PromoOnlyRun, ASeriesWithBlanksAroundItFindsItsLines)
{
    // The third line has the same series and day but writes its date with leading zeros. It adds
    // no second entry to the list, and its song is not imported.
    const QString file = listing({line({"1", "2/5/2008", " C-RADIO", "One", "A"}),
                                  line({"2", "2/5/08", "C-RADIO  ", "Two", "A"}),
                                  line({"3", "02/05/2008", " C-RADIO ", "Three", "A"})});
    promoonly::ListingReader reader(false);
    Step at;
    QStringList listed;
    // Reads the same file as the run does. This joins the two halves: an entry as the reader lists
    // it must be one the import can find again.
    promoonly::readListing(QString::fromUtf8(env.read("promo.txt")), reader, at,
                           [&listed](const QString &entry) { listed << entry; });
    EXPECT_EQ(listed, (QStringList{"C-RADIO-2008-02-05"}));

    env.dialogs.answer(Answer::Yes);
    // Passes on the listed entries unchanged. With no "ITEM NOT FOUND" among the messages, the
    // trimmed series has matched lines written with blanks before it and after it.
    EXPECT_EQ(run(file, listed), ImportRun::Outcome::Done);
    EXPECT_EQ(env.dialogs.texts(), (QStringList{kQuestion, kDone}));
    EXPECT_EQ(rows({"Song_Title"}), (QStringList{"One", "Two"}));
}
