// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchFixture.h"

#include "app/shared/ErrorReport.h"
#include "platform/db/PlainSqlite.h"
#include "search/GridEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvane;
using namespace corvane::search;
using namespace corvane::test;

namespace {

// The start shared by the query texts built in these tests. The expected strings below hold only
// what follows it, so a change to the fixture's fields has to be made here too.
const QString kSelect = QStringLiteral("SELECT [ID],[Song_Title],[Artist],[TrackNumber],[Played] FROM MUSIC");

// Adds to the search fixture the state of a user who has searched before, so that the lists of
// messages in these tests are not mixed with the first-search note.
class MusicSearchTest : public SearchFixture {
protected:
    void SetUp() override
    {
        // The fixture has to be set up first, because the file is written into the environment it
        // prepares.
        SearchFixture::SetUp();
        env.write(QStringLiteral("firsts.txt"), "01-01-2026\r\n"); // the first-search note is its own test
    }
};

} // namespace

TEST_F(MusicSearchTest, SearchesBuildTheQueryTextsAndShowTheMatches)
{
    // One search per row: what the boxes and lists hold beforehand, then the query text, the
    // titles, the count line and the text left in both value boxes. The query is expected twice
    // because state().sql[0] keeps it with its ORDER BY and state().sql[3] without.
    struct Case {
        const char *category, *box1, *second, *op, *box2, *sort1, *sort2;
        const char *query;        // after the select list
        const char *withoutOrder; // after the select list
        QStringList titles;
        const char *count, *box1After, *box2After;
    };
    // "contains" puts a star on both sides, so beat becomes '*beat*', but a value with its own
    // star, such as love*, is used as typed. A "." as second category means there is none. A sort
    // list left on its "sort option" text falls back on the searched category; a search by ID adds
    // TrackNumber at the end; Notes gets no ORDER BY at all. A single apostrophe is doubled for
    // the query, while one typed double stays as it is. For Played, y turns into -1.
    const Case cases[] = {
        {"Song_Title", "beat", ".", "contains", "", "sort option 1", "sort option 2",
         " WHERE [Song_Title] LIKE '*beat*' ORDER BY [Song_Title]", " WHERE [Song_Title] LIKE '*beat*'",
         {"Beat It", "Beat Street"}, " 2 matched", "beat", ""},
        {"Song_Title", "love*", "Artist", "=", "Queen", "Artist", "sort option 2",
         " WHERE [Song_Title] LIKE 'love*' AND [Artist] = 'Queen' ORDER BY [Artist]",
         " WHERE [Song_Title] LIKE 'love*' AND [Artist] = 'Queen'", {"Love Of My Life"}, " 1 matched", "love*",
         "Queen"},
        {"Song_Title", "love", "Artist", "contains", "the", "Artist", "ID",
         " WHERE [Song_Title] LIKE '*love*' AND [Artist] LIKE '*the*' ORDER BY [Artist],[ID]",
         " WHERE [Song_Title] LIKE '*love*' AND [Artist] LIKE '*the*'", {"Love Me Do"}, " 1 matched", "love", "the"},
        {"ID", "A12", ".", "contains", "", "sort option 1", "sort option 2",
         " WHERE [ID] LIKE '*A12*' ORDER BY [ID],[TrackNumber]", " WHERE [ID] LIKE '*A12*'",
         {"Thriller", "Beat It"}, " 2 matched", "A12", ""},
        {"ID", "B", ".", "contains", "", "Artist", "Song_Title",
         " WHERE [ID] LIKE '*B*' ORDER BY [Artist],[Song_Title],[TrackNumber]", " WHERE [ID] LIKE '*B*'",
         {"Rock 'n' Roll", "Love Of My Life", "Love Me Do"}, " 3 matched", "B", ""},
        {"Song_Title", "  Rock 'n' Roll ", ".", "contains", "", "sort option 1", "sort option 2",
         " WHERE [Song_Title] LIKE '*Rock ''n'' Roll*' ORDER BY [Song_Title]",
         " WHERE [Song_Title] LIKE '*Rock ''n'' Roll*'", {"Rock 'n' Roll"}, " 1 matched", "Rock 'n' Roll", ""},
        {"Song_Title", "It''s", ".", "contains", "", "sort option 1", "sort option 2",
         " WHERE [Song_Title] LIKE '*It''s*' ORDER BY [Song_Title]", " WHERE [Song_Title] LIKE '*It''s*'",
         {"It's a Sin"}, " 1 matched", "It''s", ""},
        {"Artist", "*", "Song_Title", "contains", "Rock 'n'", "sort option 1", "sort option 2",
         " WHERE [Artist] LIKE '*' AND [Song_Title] LIKE '*Rock ''n''*' ORDER BY [Artist]",
         " WHERE [Artist] LIKE '*' AND [Song_Title] LIKE '*Rock ''n''*'", {"Rock 'n' Roll"}, " 1 matched", "*",
         "Rock ''n''"},
        {"Played", "y", ".", "contains", "", "sort option 1", "sort option 2",
         " WHERE [Played] = -1 ORDER BY [Played]", " WHERE [Played] = -1", {"Beat It", "Love Me Do", "It's a Sin"},
         " 3 matched", "y", ""},
        {"Notes", "live", ".", "contains", "", "sort option 1", "sort option 2", " WHERE [Notes] LIKE '*live*'",
         " WHERE [Notes] LIKE '*live*'", {"Beat It", "Love Of My Life"}, " 2 matched", "live", ""},
        {"Song_Title", "zzz", ".", "contains", "", "sort option 1", "sort option 2",
         " WHERE [Song_Title] LIKE '*zzz*' ORDER BY [Song_Title]", " WHERE [Song_Title] LIKE '*zzz*'", {},
         "ZERO SONGS", "zzz", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.category) + " / " + c.box1);
        // The list is emptied so that the row's category is the sole entry; Qt makes the first
        // item added to an empty combo box the current one.
        Combo1->clear();
        Combo1->addItem(QString::fromUtf8(c.category));
        txtC->setText(QString::fromUtf8(c.box1));
        txtC2->setText(QString::fromUtf8(c.box2));
        Combo2->setCurrentText(QString::fromUtf8(c.second));
        Combo3->setCurrentText(QString::fromUtf8(c.op));
        Combo4->setCurrentText(QString::fromUtf8(c.sort1));
        Combo5->setCurrentText(QString::fromUtf8(c.sort2));
        search->searchit();
        EXPECT_EQ(state().sql[0], kSelect + QString::fromUtf8(c.query));
        EXPECT_EQ(state().sql[3], kSelect + QString::fromUtf8(c.withoutOrder));
        // The text kept in sql[0] must also be the one bound to the grid, since the two could
        // drift apart.
        EXPECT_EQ(frmData.recordSource(), state().sql[0]);
        QStringList titles = shown();
        QStringList expected = c.titles;
        if (QString::fromUtf8(c.category) == QLatin1String("Played") || QString::fromUtf8(c.category) == QLatin1String("Notes")) {
            // No order among equal sort keys, none at all without ORDER BY.
            titles.sort();
            expected.sort();
        }
        EXPECT_EQ(titles, expected);
        EXPECT_EQ(lblNumberSongs->text(), QString::fromUtf8(c.count));
        // The boxes may be rewritten by the search: the first loses its outer blanks, and the
        // second shows its apostrophes doubled, as in Rock ''n''.
        EXPECT_EQ(txtC->text(), QString::fromUtf8(c.box1After));
        EXPECT_EQ(txtC2->text(), QString::fromUtf8(c.box2After));
    }
    // Messages pile up over the whole table, so a single hit means that just one row raised this
    // note and the other rows with apostrophes passed without it.
    EXPECT_TRUE(env.dialogs.messages().filter(QStringLiteral("apostrophe's are not allowed")).size() == 1);
    // This reads what the last row left behind, so the row for zzz has to stay at the end of the
    // table.
    EXPECT_EQ(DBGrid1->caption(), QStringLiteral("NO RESULTS FOUND FOR->zzz on last search."));
}

TEST_F(MusicSearchTest, EmptyBoxRetriesWithStarAndListsEverySongWithAValue)
{
    // Neither value box is filled, so the search starts with nothing to look for and puts the star
    // in by itself.
    Combo1->addItem(QStringLiteral("Artist"));
    search->searchit();
    EXPECT_EQ(txtC->text(), QStringLiteral("*"));
    EXPECT_EQ(state().sql[0], kSelect + QStringLiteral(" WHERE [Artist] LIKE '*' ORDER BY [Artist]"));
    // The pattern '*' matches any text but not a missing value, so 7 of the 8 songs are listed.
    EXPECT_EQ(shown().size(), fixtureSongs().size() - 1); // the song without an artist stays out
    EXPECT_EQ(lblNumberSongs->text(), QStringLiteral(" 7 matched"));
}

TEST_F(MusicSearchTest, RefusalsLeaveTheBoundQueryAlone)
{
    Combo1->addItem(QStringLiteral("Song_Title"));
    Combo1->addItem(QStringLiteral("Played"));
    Combo1->addItem(QStringLiteral("Price"));
    // The source bound before any search is the reference: after a refusal the grid must still
    // show it.
    const QString bound = frmData.recordSource();
    // A marker text that no search would build, so that any write to this slot shows up.
    state().sql[3] = QStringLiteral("previous");

    // A second value without a second category.
    txtC->setText(QStringLiteral("love"));
    txtC2->setText(QStringLiteral("Queen"));
    search->searchit();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("To search using the 2nd boxes")));
    // The refusal comes after the text was put together, so sql[0] already holds the unusable
    // query with [.] as its second category. Slot 3 and the bound source are set later and must be
    // untouched.
    EXPECT_EQ(state().sql[0],
              kSelect + QStringLiteral(" WHERE [Song_Title] LIKE '*love*' AND [.] LIKE '*Queen*'"));
    EXPECT_EQ(state().sql[3], QStringLiteral("previous"));
    EXPECT_EQ(frmData.recordSource(), bound);

    // A value that starts with an apostrophe.
    txtC2->clear();
    // The second box was emptied first, because its value without a category would bring up the
    // earlier refusal again.
    txtC->setText(QStringLiteral("'70s"));
    search->searchit();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("can't search with an APOSTROPHY as the starting character"));
    EXPECT_EQ(frmData.recordSource(), bound);

    // Yes/No wants a lower-case y or n.
    Combo1->setCurrentText(QStringLiteral("Played"));
    // The capital letter is refused, yet the box is corrected to y, so that pressing search again
    // would go through.
    txtC->setText(QStringLiteral("Y"));
    search->searchit();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("you need to enter y  for yes  or  n for no in search box"));
    EXPECT_EQ(txtC->text(), QStringLiteral("y"));

    // The box still holds the y from the step before, so the refusal is about the kind of field
    // and not about a missing value.
    Combo1->setCurrentText(QStringLiteral("Price"));
    search->searchit();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("not programmed yet"));

    // A category name that is not in the catalogue.
    Combo1->addItem(QStringLiteral("Gone"));
    Combo1->setCurrentText(QStringLiteral("Gone"));
    search->searchit();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("cannot locate the field named Gone in the database for some "
                                                        "reason.  error frmmusic.searchit subroutine"));
    EXPECT_EQ(frmData.recordSource(), bound);
}

TEST_F(MusicSearchTest, NumberAndDateCategoriesHandOverToTheRangeSearches)
{
    // The handlers in the fixture merely count their calls, so this checks which way a category is
    // sent and not what the range searches do.
    Combo1->addItems({QStringLiteral("BPM"), QStringLiteral("TrackNumber"), QStringLiteral("dateadded")});
    for (const char *name : {"BPM", "TrackNumber"}) {
        Combo1->setCurrentText(QString::fromUtf8(name));
        search->searchit();
    }
    Combo1->setCurrentText(QStringLiteral("dateadded"));
    search->searchit();
    // BPM and TrackNumber share one handler, hence 2, and the date category has its own.
    EXPECT_EQ(bpmSearches, 2);
    EXPECT_EQ(dateSearches, 1);
}

TEST_F(MusicSearchTest, FirstSearchShowsTheNoteOnce)
{
    // Takes away the file written by SetUp, which puts the program back to never having searched.
    QFile::remove(env.path(QStringLiteral("firsts.txt")));
    // A fixed clock makes the date in the file predictable: 17 December 2026 is written month
    // first as 12-17-2026.
    env.clock.at = QDateTime(QDate(2026, 12, 17), QTime(20, 0));
    Combo1->addItem(QStringLiteral("Song_Title"));
    txtC->setText(QStringLiteral("beat"));
    search->searchit();
    // The second search finds the file left by the first, so the note must not be shown again and
    // no second line may be added.
    search->searchit();
    EXPECT_EQ(env.dialogs.messages().filter(QStringLiteral("CLICK on the name of a column")).size(), 1);
    EXPECT_EQ(env.read(QStringLiteral("firsts.txt")), QByteArray("12-17-2026\r\n"));
}

TEST_F(MusicSearchTest, KeysOfTheValueBoxes)
{
    Combo1->addItem(QStringLiteral("Song_Title"));
    // One key press per row, in the first or the second value box. Key 27 is Escape, 13 is Enter
    // and 8 is Backspace. A return value of 0 means that the key was used up, while any other key
    // comes back unchanged so that the box can handle it.
    struct Case {
        bool second;
        int key;
        const char *before, *after;
        int passedOn;
        bool searched;
    } cases[] = {
        {false, 27, "beat", "", 0, false},
        {true, 27, "Queen", "", 0, false},
        {false, 13, "  thriller  ", "thriller", 0, true},
        {true, 13, "  ", "", 0, true},
        {false, 'a', "be", "be", 'a', false},
        {true, 8, "x", "x", 8, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.key));
        QLineEdit *box = c.second ? txtC2 : txtC;
        // The first box gets an x before the tested box is filled, so that Enter in an empty
        // second box still has something to search for. In rows for the first box the x is
        // overwritten at once.
        txtC->setText(QStringLiteral("x"));
        txtC2->clear();
        box->setText(QString::fromUtf8(c.before));
        // A plain table name that no search would bind, so a changed source afterwards tells that
        // a search ran.
        frmData.setRecordSource(QStringLiteral("MUSIC"));
        const int passed = c.second ? search->txtC2_KeyPress(c.key) : search->txtC_KeyPress(c.key);
        EXPECT_EQ(passed, c.passedOn);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.after));
        EXPECT_EQ(frmData.recordSource() != QStringLiteral("MUSIC"), c.searched);
    }
}

TEST_F(MusicSearchTest, EAndEnterEndsTheProgramFromEitherBox)
{
    Combo1->addItem(QStringLiteral("Song_Title"));
    // The blanks around the letter show that Enter trims the box before it compares.
    txtC->setText(QStringLiteral(" e "));
    EXPECT_TRUE(env.endsProgram([&] { search->txtC_KeyPress(13); }));
    // The first box is emptied so that the next end of the program can come only from the second
    // one.
    txtC->clear();
    txtC2->setText(QStringLiteral("e"));
    EXPECT_TRUE(env.endsProgram([&] { search->txtC2_KeyPress(13); }));
    // Only the lower-case letter ends the program; the capital must not.
    txtC2->setText(QStringLiteral("E"));
    EXPECT_FALSE(env.endsProgram([&] { search->txtC2_KeyPress(13); }));
}

TEST_F(MusicSearchTest, RenumberAccessWordRevealsTheButton)
{
    Combo1->addItem(QStringLiteral("Song_Title"));
    txtC->setText(QStringLiteral(" qodvetanux"));
    search->Command4_Click(); // the Search button does not trim first
    // isHidden is asked instead of isVisible, because a widget inside a window that is not on
    // screen counts as not visible even when it has not been hidden itself.
    EXPECT_TRUE(cmdrenum->isHidden());
    search->txtC_KeyPress(13); // Enter does
    EXPECT_FALSE(cmdrenum->isHidden());

    // Hides the button again, so that the second half starts from the same state as the first.
    cmdrenum->setVisible(false);
    // A word in the settings takes the place of the built-in one and is not added to it: the old
    // word must stop working and the new one must reveal the button.
    env.settings.values[QStringLiteral("RenumberAccessWord")] = QStringLiteral("opensesame");
    txtC->setText(QStringLiteral("qodvetanux"));
    search->Command4_Click();
    EXPECT_TRUE(cmdrenum->isHidden());
    txtC->setText(QStringLiteral("opensesame"));
    search->Command4_Click();
    EXPECT_FALSE(cmdrenum->isHidden());
}

TEST_F(MusicSearchTest, ListAllDataShowsEveryFieldOfEverySong)
{
    Combo1->addItem(QStringLiteral("Song_Title"));
    txtC->setText(QStringLiteral("beat"));
    // A search comes first so that both query slots are filled; finding them empty afterwards then
    // proves that the command cleared them.
    search->searchit();
    search->Command9_Click();
    EXPECT_EQ(frmData.recordSource(), QStringLiteral("Select * from [Music]"));
    EXPECT_TRUE(state().sql[0].isEmpty());
    EXPECT_TRUE(state().sql[3].isEmpty());
    EXPECT_EQ(lblNumberSongs->text(), QStringLiteral(" 8 matched"));
    // Ten columns instead of the usual five, because the star in the query ignores the select
    // list.
    EXPECT_EQ(DBGrid1->columnCount(), 10);
    // The caption is the window's own again, with nothing left from a search.
    EXPECT_EQ(DBGrid1->caption(), main.caption);
}

TEST_F(MusicSearchTest, CountClearsTheBoxesWhenAskedAndShowsYesNoAsCheckBoxes)
{
    search::kept().clearsearchflag = 1;
    Combo1->addItem(QStringLiteral("Song_Title"));
    txtC->setText(QStringLiteral("love"));
    txtC2->setText(QStringLiteral("Queen"));
    Combo2->setCurrentText(QStringLiteral("Artist"));
    search->searchit();
    // The count of 1 shows that both values were used before the boxes were emptied, since love
    // alone matches more songs.
    EXPECT_EQ(lblNumberSongs->text(), QStringLiteral(" 1 matched"));
    EXPECT_TRUE(txtC->text().isEmpty());
    EXPECT_TRUE(txtC2->text().isEmpty());
    for (int c = 0; c < DBGrid1->columnCount(); ++c)
        EXPECT_EQ(DBGrid1->columns(c).isCheckBox(), DBGrid1->columns(c).dataField() == QLatin1String("Played"))
            << c;
}

namespace {

// A catalogue large enough that a sorted search shows its first screen
// before its whole result has been read.
class LargeSearchTest : public MusicSearchTest {
protected:
    // Counts the generated songs only. The 8 songs of the fixture come on top, which is where the
    // 200008 in the count lines comes from.
    static constexpr int kSongs = 200000;

    void SetUp() override
    {
        // The fixture's songs must be in place before the bulk insert. The recursion runs from 0
        // to kSongs - 1, giving exactly kSongs rows. As 7919 shares no factor with 200000, i *
        // 7919 modulo 200000 hits each number once, so the titles are distinct but out of order:
        // song 1 is called Song 7919 and its ID is L000001.
        MusicSearchTest::SetUp();
        // Written straight into the file: titles in a scattered order.
        plain::exec(env.path(QStringLiteral("music.mdb")),
                    QStringLiteral("INSERT INTO MUSIC (ID, Song_Title, Artist) "
                                   "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                   "SELECT printf('L%06d', i), 'Song ' || ((i * 7919) % %2), 'Band ' || (i % 97) "
                                   "FROM n")
                        .arg(kSongs - 1)
                        .arg(kSongs));
    }

    // A click on the title column's header: every song, sorted by title.
    void sortByTitle()
    {
        // The unsorted list is bound first, because the click needs a grid that already has a
        // title column.
        frmData.setRecordSource(state().selectlist + QStringLiteral(" FROM MUSIC"));
        frmData.refresh();
        state().sql[3].clear(); // no search before: the click sorts every song
        int column = -1;
        for (int c = 0; c < DBGrid1->columnCount(); ++c)
            if (DBGrid1->columns(c).dataField() == QLatin1String("Song_Title"))
                column = c;
        // A fatal check in a helper leaves just the helper; the test that called it goes on,
        // though with this failure recorded.
        ASSERT_GE(column, 0);
        search::GridEventArea area;
        area.main = &main;
        // The event object lives only for this statement, while the count line may be written much
        // later, so that work must not depend on it.
        search::GridEvents(area).DBGrid1_HeadClick(column);
    }

    // Lets the event loop run until cond holds (or a generous time passed).
    static bool eventually(const std::function<bool()> &cond)
    {
        // The condition is tried before any events are handled, so one that already holds costs no
        // time. It is evaluated again at the end, so after 20 seconds the caller gets its real
        // state and not merely a timeout.
        QElapsedTimer t;
        t.start();
        while (!cond() && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return cond();
    }

    // Events for a while longer than a pending count line waits.
    static void settle()
    {
        // Used where a test expects that nothing more will happen: there is no condition to wait
        // for, so it gives a late count line the time to show up.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
};

} // namespace

TEST_F(LargeSearchTest, ASortedResultShowsAtOnceAndWritesItsCountLineOnceItIsWhole)
{
    // The flag and the text in the box are there to show that clearing the boxes does not wait for
    // the count.
    search::kept().clearsearchflag = 1;
    txtC->setText(QStringLiteral("band"));
    sortByTitle();
    // The pointer is kept so that the test can later tell whether the count reopened the result or
    // used this one.
    dao::Recordset *rs = frmData.recordset();
    ASSERT_TRUE(rs);
    // The click came back with the first screen while the rest is read.
    EXPECT_TRUE(rs->completing());
    // While rows are still being read the total is unknown, so the label stays blank and shows no
    // partial number.
    EXPECT_EQ(lblNumberSongs->text(), QString());
    // Beat It sorts ahead of all the generated titles, which begin with Song, so the right first
    // row is there although the result is still incomplete.
    EXPECT_EQ(rs->value(QStringLiteral("Song_Title")).toString(), QStringLiteral("Beat It"));
    // What the count does besides its line is done already.
    EXPECT_TRUE(txtC->text().isEmpty());
    EXPECT_TRUE(eventually([&] { return !lblNumberSongs->text().isEmpty(); }));
    EXPECT_EQ(lblNumberSongs->text(), QStringLiteral(" 200008 matched"));
    // Same recordset and same position as before: a reopened result or a moved row would make the
    // grid jump under the user.
    EXPECT_EQ(frmData.recordset(), rs);
    EXPECT_EQ(rs->absolutePosition(), 0); // the count moved nothing
}

TEST_F(LargeSearchTest, CommandsIssuedWhileTheResultCompletesGetTheCountLineOfWhatIsShown)
{
    // A command given while the sorted result is still loading, and the label expected after
    // everything has come to rest. An empty countLine means that the earlier result's pending line
    // must never appear.
    struct Case {
        const char *what;
        std::function<void()> meanwhile;
        QString countLine; // once everything has settled
    };
    const Case cases[] = {
        {"a search", [this] {
             // The small result is counted at once, and the larger total still pending from the
             // click must not overwrite its 2 later on.
             Combo1->clear();
             Combo1->addItem(QStringLiteral("Song_Title"));
             txtC->setText(QStringLiteral("beat"));
             search->searchit();
             EXPECT_EQ(lblNumberSongs->text(), QStringLiteral(" 2 matched"));
         }, QStringLiteral(" 2 matched")},
        {"the same click again", [this] { sortByTitle(); }, QStringLiteral(" 200008 matched")},
        {"a move to the last row", [this] {
             dao::Recordset *rs = frmData.recordset();
             // Thriller sorts after every title that begins with Song, so reaching it proves that
             // the move went to the end of the whole result and not of the part read so far.
             rs->moveLast(); // waits for the whole result
             EXPECT_EQ(rs->value(QStringLiteral("Song_Title")).toString(), QStringLiteral("Thriller"));
         }, QStringLiteral(" 200008 matched")},
        {"a find", [this] {
             dao::Recordset *rs = frmData.recordset();
             // Song 1 has the title number 1 * 7919 modulo 200000 = 7919, which lies far from the
             // start of the sort order.
             rs->findFirst(QStringLiteral("[ID] = 'L000001'"));
             EXPECT_FALSE(rs->noMatch());
             EXPECT_EQ(rs->value(QStringLiteral("Song_Title")).toString(), QStringLiteral("Song 7919"));
         }, QStringLiteral(" 200008 matched")},
        {"List ALL data", [this] { search->Command9_Click(); }, QStringLiteral(" 200008 matched")},
        {"a new result bound without a count", [this] {
             // This binding bypasses the search code, so nobody counts it; the label must stay
             // blank and not take the total of the result it replaced.
             frmData.setRecordSource(QStringLiteral("SELECT [ID] FROM MUSIC WHERE [ID] = 'A12'"));
             frmData.refresh();
         }, QString()},
        {"the window going away", [this] { search.reset(); }, QString()},
    };
    // The order of the rows matters: the last one destroys the search object, which rows before it
    // still call.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        sortByTitle();
        // Fatal, because a result that is already complete would leave nothing for the command to
        // interrupt.
        ASSERT_TRUE(frmData.recordset()->completing());
        c.meanwhile();
        // Waits first for a stale line, then for a result that is still loading, then once more
        // for the line which that result writes when it is whole. The recordset is tested for null
        // before it is asked anything.
        settle();
        if (frmData.recordset() && frmData.recordset()->completing())
            eventually([&] { return !frmData.recordset()->completing(); });
        settle();
        EXPECT_EQ(lblNumberSongs->text(), c.countLine);
        // Closes the result so that the next row starts with a load of its own.
        frmData.close();
    }
}

// Another program holding the catalogue's write lock past the engine's wait:
// the search says so plainly, with no program-error report to send.
TEST_F(MusicSearchTest, ASearchMeetingAnotherProgramsWriteSaysSoPlainly)
{
    // Converted before the fork, so the child has the path ready in the form that SQLite takes.
    const QByteArray native = QFile::encodeName(state().catalogPath());
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        sqlite3 *other = nullptr;
        sqlite3_open(native.constData(), &other);
        // The exclusive transaction is never committed. The child keeps the lock by sleeping until
        // it is killed, and its change to Notes does not become permanent.
        sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE MUSIC SET Notes = 'theirs'", nullptr, nullptr, nullptr);
        const char ready = 'x';
        // The byte is sent after the lock has been requested, which is what lets the parent start
        // at the right moment.
        [[maybe_unused]] const ssize_t n = ::write(fds[1], &ready, 1);
        ::pause();
        ::_exit(0);
    }
    char ready = 0;
    // Blocks until the child has sent its byte; without this the search could run before the lock
    // is taken and find the catalogue free.
    ASSERT_EQ(::read(fds[0], &ready, 1), 1);
    // A much shorter wait than the 5000 set again below, so the search gives up quickly while the
    // child still holds the lock.
    dao::setBusyTimeout(200);
    Combo1->addItem(QStringLiteral("Song_Title"));
    Combo1->setCurrentText(QStringLiteral("Song_Title"));
    txtC->setText(QStringLiteral("love"));
    search->searchit();
    // Copied before the child is killed, so the check further down sees just what was said while
    // the lock was held.
    const QStringList seen = env.dialogs.messages();
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(fds[0]);
    ::close(fds[1]);
    // The setting is not part of the fixture, so it is put back by hand to keep the short wait out
    // of other tests.
    dao::setBusyTimeout(5000);
    // Compares the whole list, so any further message would fail the test, just as a written error
    // file would in the next check.
    EXPECT_EQ(seen, QStringList{kCatalogueBusyMessage});
    EXPECT_FALSE(env.exists(QStringLiteral("error.txt")));

    // Once the other program is done, the same search runs.
    env.dialogs.clear();
    // The category and the value are still in place from the first try, so the released lock is
    // the one thing that differs.
    search->searchit();
    EXPECT_EQ(env.dialogs.messages(), QStringList{});
}
