// SPDX-License-Identifier: GPL-3.0-or-later
// Number, date, BPM-neighbour and track-time range searches on the main
// window, and the texts they read.

#include "support/forms/MainWindowFixture.h"

#include "search/RangeSearches.h"
#include "search/SearchKept.h"

#include <QAction>
#include <QLabel>

using namespace corvane;
using namespace corvane::test;

namespace {

// Drives range searches through the main window and checks the query text, the search box, the
// grid rows and the dialogs they raise. A test shows the window, queues its dialog replies, then
// calls search or triggers a menu item; the replies must be queued first because the questions
// come up during that call. In the shared state, sql[3] holds the query without its sort clause
// and sql[0] the sorted one that the grid is fed from. Several tests use one window for a run of
// searches, so a later search starts from what the earlier one left. The track-time parser is
// tested directly, without a window.
class RangeSearchTest : public MainWindowGrid {};

TEST_F(RangeSearchTest, BpmBoxAndAnswerGiveTheRange)
{
    // The box keeps what was typed while the query gets tidied bounds. "130" answered with "120"
    // leaves "130-120" in the box, but the query puts the lower value first. An empty answer
    // repeats the start, so "120" becomes "120-120". An end of 99999 is capped at 32000 in the
    // query only, and a third part, as in "1-2-3", is ignored.
    const struct {
        const char *box;
        const char *answer; // nullptr: no question asked
        const char *boxAfter;
        const char *where;
    } cases[] = {
        {"120-130", nullptr, "120-130", "[BPM] between 120 AND 130"},
        {"130", "120", "130-120", "[BPM] between 120 AND 130"},
        {"120", "", "120-120", "[BPM] between 120 AND 120"},
        {"100-99999", nullptr, "100-99999", "[BPM] between 100 AND 32000"},
        {"1-2-3", nullptr, "1-2-3", "[BPM] between 1 AND 2"},
    };
    frmMusic *w = show();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        if (c.answer)
            env.dialogs.input(QString::fromUtf8(c.answer), QStringLiteral("if you want an ending value"));
        search(w, QStringLiteral("BPM"), QString::fromUtf8(c.box));
        EXPECT_EQ(w->txtC->text(), QString::fromUtf8(c.boxAfter));
        EXPECT_EQ(state().sql[3], state().selectlist + QStringLiteral(" FROM MUSIC WHERE ") + QString::fromUtf8(c.where));
        // The sorted text must be exactly the unsorted one plus the sort clause, and the grid must
        // be bound to the sorted one.
        EXPECT_EQ(state().sql[0], state().sql[3] + QStringLiteral(" ORDER BY [BPM]"));
        EXPECT_EQ(w->frmData->recordSource(), state().sql[0]);
    }
    // Run again because the table's last row left a different range. The 120 in the result shows
    // that the lower bound is inclusive, and the repeated 126 and 128 show that songs of equal BPM
    // each keep their row.
    search(w, QStringLiteral("BPM"), QStringLiteral("120-130"));
    EXPECT_EQ(shown(w, QStringLiteral("BPM")), (QStringList{"120", "122", "124", "126", "126", "128", "128"}));
}

TEST_F(RangeSearchTest, BpmBoxesThatCannotSearch)
{
    frmMusic *w = show();
    search(w, QStringLiteral("BPM"), QStringLiteral("120-130"));
    // Taken after a search that works, so that an unchanged query can be told from one that was
    // never set.
    const QString before = state().sql[0];
    search(w, QStringLiteral("BPM"), QStringLiteral("-5"));
    EXPECT_EQ(state().sql[0], before); // starts with "-": nothing at all

    // A negative end leaves the box without a range: the error report.
    env.dialogs.input(QStringLiteral("-10"), QStringLiteral("ending value"));
    env.dialogs.cancelInput(); // the report's e-mail question
    env.dialogs.answer(Answer::No);
    // The start is 50 and the queued end is -10. The box must stay at "50" instead of gaining a
    // range, and the failure must be logged in error.txt under the name of the routine.
    search(w, QStringLiteral("BPM"), QStringLiteral("50"));
    EXPECT_EQ(w->txtC->text(), QStringLiteral("50"));
    EXPECT_TRUE(env.read(QStringLiteral("error.txt")).contains("frmmusic.searchBPM"));
}

TEST_F(RangeSearchTest, DateRangeReadsTheUsersFormatAndCoversWholeDays)
{
    // The pattern decides what a date means: "1/2/2026" is 1 February under D/M/YYYY. The three
    // DJ002 songs belong to 11 February, as the one-day row shows, so a range ending on 10
    // February finds none. An empty end means the start day alone, and the "Danc" filter cuts the
    // three songs to two.
    const struct {
        const char *pattern;
        const char *start;
        const char *end;
        const char *music;
        QStringList ids;
    } cases[] = {
        {"M/D/YYYY", "2/1/2026", "2/28/2026", "", {"DJ002", "DJ002", "DJ002"}},
        {"D/M/YYYY", "1/2/2026", "28/2/2026", "", {"DJ002", "DJ002", "DJ002"}},
        {"D/M/YYYY", "11/2/2026", "", "", {"DJ002", "DJ002", "DJ002"}},   // one day
        {"M/D/YYYY", "1/6/2026", "2/10/2026", "", {}},                     // neighbours stay out
        {"M/D/YYYY", "2/28/2026", "2/1/2026", "", {"DJ002", "DJ002", "DJ002"}}, // reversed
        {"D.M.YYYY", "1.1.2026", "31.3.2026", "Danc", {"DJ002", "DJ002"}},
    };
    frmMusic *w = show();
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.start + " " + c.end);
        // The pattern has to be set before the search, since both the box and the ending date are
        // read by it.
        env.setDatePatterns(QString::fromUtf8(c.pattern), QStringLiteral("HH:mm:ss"));
        env.dialogs.input(QString::fromUtf8(c.end), QStringLiteral("ending date"));
        env.dialogs.input(QString::fromUtf8(c.music), QStringLiteral("type of music"));
        search(w, QStringLiteral("dateadded"), QString::fromUtf8(c.start));
        EXPECT_EQ(shown(w, QStringLiteral("ID")), c.ids);
        // Unlike the BPM search, a date search leaves just the start in the box and does not write
        // the range back.
        EXPECT_EQ(w->txtC->text(), QString::fromUtf8(c.start));
    }
    // Checks the query left by the last table row, so a row added after it changes what is
    // expected here. The end, 31 March, becomes "before 1 April", which keeps in songs with a time
    // of day on the 31st. Dates go into the query as year-month-day whatever pattern the user has.
    EXPECT_EQ(state().sql[3], state().selectlist
                                  + QStringLiteral(" FROM MUSIC WHERE [Type_of_Music] like '*Danc*' and [dateadded] >= "
                                                   "#2026-01-01# AND [dateadded] < #2026-04-01#"));
}

TEST_F(RangeSearchTest, DateRangeRefusals)
{
    env.setDatePatterns(QStringLiteral("M/D/YYYY"), QStringLiteral("HH:mm:ss"));
    frmMusic *w = show();
    // The text fits the pattern but February has no 30th, so the form alone is not enough. No
    // ending date is queued, because the refusal comes before that question.
    search(w, QStringLiteral("dateadded"), QStringLiteral("2/30/2026"));
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("date must be a valid calendar date.  re-enter"));

    // Two ending dates are queued because the first is refused and the question is put again. The
    // music type follows, and its apostrophe must be doubled in the query, giving it''s, or it
    // would end the quoted text early.
    env.dialogs.input(QStringLiteral("someday"), QStringLiteral("ending date"));
    env.dialogs.input(QStringLiteral("2/12/2026"), QStringLiteral("ending date"));
    env.dialogs.input(QStringLiteral("it's"), QStringLiteral("type of music"));
    search(w, QStringLiteral("dateadded"), QStringLiteral("2/1/2026"));
    EXPECT_TRUE(env.dialogs.messages().contains(QStringLiteral("ending date is not valid.  re-enter ")));
    EXPECT_TRUE(state().sql[0].contains(QStringLiteral("like '*it''s*'")));
    EXPECT_TRUE(shown(w).isEmpty());
}

TEST_F(RangeSearchTest, BpmItemSearchesFiveEitherSideOfTheCurrentSong)
{
    frmMusic *w = show();
    // The menu item takes its BPM from the current song, here 120, and searches from 120 - 5 = 115
    // to 120 + 5 = 125.
    search(w, QStringLiteral("Song_Title"), QStringLiteral("Mirrorball Heart")); // 120
    w->menuItem(QStringLiteral("mnuBPM"))->trigger();
    EXPECT_EQ(state().sql[0], state().selectlist + QStringLiteral(" FROM MUSIC WHERE [BPM] between 115 AND 125 ORDER BY [BPM]"));
    EXPECT_EQ(shown(w, QStringLiteral("BPM")), (QStringList{"116", "118", "118", "120", "122", "124"}));

    // A search without matches leaves no current song, so the item asks for a BPM instead. The
    // reply 3 gives 3 - 5 = -2 and 3 + 5 = 8; the lower bound is not raised to zero.
    search(w, QStringLiteral("Song_Title"), QStringLiteral("nothing like it"));
    env.dialogs.input(QStringLiteral("3"), QStringLiteral("Enter the BPM"));
    w->menuItem(QStringLiteral("mnuBPM"))->trigger();
    EXPECT_TRUE(state().sql[0].contains(QStringLiteral("[BPM] between -2 AND 8")));

    // Searching by title again replaces the BPM query of the step before, so the comparison below
    // shows that an empty reply starts no new search.
    search(w, QStringLiteral("Song_Title"), QStringLiteral("nothing like it"));
    const QString before = state().sql[0];
    env.dialogs.input(QString(), QStringLiteral("Enter the BPM"));
    w->menuItem(QStringLiteral("mnuBPM"))->trigger();
    EXPECT_EQ(state().sql[0], before);
}

TEST_F(RangeSearchTest, TrackTimesAreMinutesAndSecondsOrHours)
{
    // Two parts are minutes and seconds, three are hours, minutes and seconds. Each part has to be
    // in range: 75 seconds and 25 hours are refused, not carried over into the next unit.
    const struct {
        const char *text;
        QTime time; // invalid: not a time
    } cases[] = {
        {"3:45", QTime(0, 3, 45)},  {"03:45", QTime(0, 3, 45)}, {"1:02:03", QTime(1, 2, 3)},
        {"0:07", QTime(0, 0, 7)},   {"3:75", QTime()},          {"abc", QTime()},
        {"25:00:00", QTime()},      {"", QTime()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto t = search::readTrackTime(QString::fromUtf8(c.text));
        // A default QTime is invalid, so the two flags must agree. The value is compared only when
        // both sides have one, which keeps a failed row from reading an empty optional.
        EXPECT_EQ(t.has_value(), c.time.isValid());
        if (t && c.time.isValid()) {
            EXPECT_EQ(*t, c.time);
        }
    }
}

TEST_F(RangeSearchTest, TrackTimeItemOffersDateCategoriesAndSearchesFiveSecondsEitherSide)
{
    frmMusic *w = show();
    search(w, QStringLiteral("Artist"), QStringLiteral("Marisol"));
    // Accepting the offered category stores its name both in timefield.txt and in the kept search
    // state. The time 3:45 then becomes the range 00:03:40 to 00:03:50, five seconds either way.
    env.dialogs.answer(Answer::Yes, QStringLiteral("category named DATEADDED as your TIME field"));
    env.dialogs.input(QStringLiteral("3:45"), QStringLiteral("Enter the time to search"));
    w->menuItem(QStringLiteral("mnuTracksByTimeFrame"))->trigger();
    EXPECT_EQ(env.read(QStringLiteral("timefield.txt")), QByteArray("dateadded\r\n"));
    EXPECT_EQ(search::kept().timefieldname, QStringLiteral("dateadded"));
    EXPECT_EQ(state().sql[0], state().selectlist
                                  + QStringLiteral(" FROM MUSIC WHERE [dateadded] between #00:03:40# AND #00:03:50# "
                                                   "ORDER BY [dateadded]"));
    EXPECT_TRUE(shown(w).isEmpty());

    // A time field the grid does not show: its file goes and the offer comes again.
    search::kept().timefieldname = QStringLiteral("tracktime");
    // The kept name is replaced while the file from the first half still exists, so its absence
    // afterwards proves that it was deleted. Refusing the new offer leaves no time field, and the
    // run ends with the apology instead of asking for a time.
    env.dialogs.answer(Answer::No, QStringLiteral("DATEADDED"));
    w->menuItem(QStringLiteral("mnuTracksByTimeFrame"))->trigger();
    EXPECT_TRUE(env.dialogs.messages().contains(
        QStringLiteral("Can't find a field displaying on the grid with the name of tracktime Please try this option "
                       "again to be asked which field is the TIME field")));
    EXPECT_FALSE(env.exists(QStringLiteral("timefield.txt")));
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("SORRY, no field in the format of date/time")));
}

} // namespace
