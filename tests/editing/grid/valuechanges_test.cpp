// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms/MainWindowFixture.h"

#include "editing/grid/ValueChanges.h"
#include "platform/ui/LongRun.h"

#include <QAction>
#include <QPushButton>

using namespace corvane;
using namespace corvane::test;

namespace {

using ValueChanges = ShownMainWindowTest;

// Drives the grid's two change commands, one limited to the search results and one for the whole
// catalogue, through the shown main window. A test searches, picks a cell, queues the dialog
// answers and triggers the menu item. The answers are queued first because the command asks its
// questions while trigger() runs. The outcome is then read from the messages, the stored values
// and changesmade.txt, a log that appears after a completed change but not after a refused,
// cancelled or stopped one. Several tests also check that no LongRun is left running, since a
// leftover one would keep the main window blocked.
struct ChangeCase {
    const char *name;
    // Picks the menu item; the whole-catalogue command asks a second question that needs a Yes.
    bool wholeCatalogue;
    const char *category;
    int row; // grid row of the clicked cell (after searching Velvet)
    // Typed into the input box. The word blank, in upper or lower case, clears the value instead
    // of being stored as text.
    const char *answer;
    // The number of songs altered, which the closing message and the log line must both report.
    int changes;
};

// The results are the three songs of The Velvet Static (2010s); the three
// songs of Little Comet are 2010s too, outside the results. An empty clicked
// cell within the results matches every song whose value is empty: two of
// the three have no colour.
const ChangeCase kChangeCases[] = {
    {"ResultsOnly", false, "Decade", 0, "2011s", 3},
    {"WholeCatalogue", true, "Decade", 0, "2011s", 6},
    {"ResultsBlankClears", false, "Decade", 1, "Blank", 3},
    {"CatalogueBlankClears", true, "Decade", 1, "blank", 6},
    {"ResultsEmptyCell", false, "colorbox", 1, "red", 2},
};

// Joins the shown window with one table row per run; the TEST_F tests below use the plain fixture
// through its alias.
class ValueChangeCases : public ShownMainWindowTest, public ::testing::WithParamInterface<ChangeCase> {};

// The row's name becomes the test's name, so it has to be unique and may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ValueChangeCases, ::testing::ValuesIn(kChangeCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(ValueChangeCases, ChangesTheMatchingSongsAndLogsTheChange)
{
    // How values() shows a field that holds nothing; a blank answer must end up as this, not as
    // the word typed.
    const QString n = QStringLiteral("<null>");
    const ChangeCase &c = GetParam();
    {
        search(QStringLiteral("Artist"), QStringLiteral("Velvet"));
        // Stops here if the search went wrong, since the picks below rely on these rows being in
        // the grid.
        ASSERT_EQ(w->DBGrid1->rowCount(), 3);
        pick(c.row, QString::fromLatin1(c.category));
        // Read before the change, because the log line names the old value and the cell may show
        // the new one afterwards.
        const QString clicked = w->DBGrid1->text();
        env.dialogs.input(QString::fromLatin1(c.answer), "THERE IS NO UN-DO");
        // Queued second because the confirmation follows the input box. The results-only command
        // does not ask it, and an answer left over would fail expectAllUsed.
        if (c.wholeCatalogue) {
            env.dialogs.answer(Answer::Yes, "REALLY SURE");
            w->menuItem(QStringLiteral("mnuchangewithindatabase"))->trigger();
        } else {
            w->menuItem(QStringLiteral("mnuChangedatawithinsearchresultsonly"))->trigger();
        }
        env.processEvents();
        env.dialogs.expectAllUsed();
        EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("DONE!  %1 changes were made.").arg(c.changes)))
            << env.dialogs.lastMessage().toStdString();
        // Covers both spellings in the table, "Blank" and "blank", so the expected stored value is
        // the null marker for either.
        const bool blank = QString::fromLatin1(c.answer).compare(QLatin1String("blank"), Qt::CaseInsensitive) == 0;
        const QString now = blank ? n : QString::fromLatin1(c.answer);
        const QString cat = dao::bracket(QString::fromLatin1(c.category));
        if (QString::fromLatin1(c.category) == QLatin1String("Decade")) {
            EXPECT_EQ(values(QStringLiteral("Decade"), QStringLiteral("[Artist] = 'The Velvet Static'")),
                      QStringList({now, now, now}));
            // These songs share the clicked decade but lie outside the results, so they show how
            // far the change reached: 3 + 3 = 6 changes for the whole catalogue, 3 for the results
            // only, with these left at 2010s.
            EXPECT_EQ(values(QStringLiteral("Decade"), QStringLiteral("[Artist] = 'Little Comet'")),
                      c.wholeCatalogue ? QStringList({now, now, now})
                                       : QStringList({QStringLiteral("2010s"), QStringLiteral("2010s"),
                                                      QStringLiteral("2010s")}));
        } else {
            // The song that was already green keeps its colour; the two empty ones become red,
            // which gives the count of 2.
            EXPECT_EQ(values(QStringLiteral("colorbox"), QStringLiteral("[Artist] = 'The Velvet Static'")),
                      QStringList({QStringLiteral("green"), QStringLiteral("red"), QStringLiteral("red")}));
            // Counted over the whole catalogue, so an empty colour filled outside the results
            // would push the number above 5.
            EXPECT_EQ(count(cat + QStringLiteral(" = 'red'")), 5); // 3 before, 2 now
        }
        // One log line naming the category, the clicked value, the answer as typed and the count.
        const QString log = QString::fromUtf8(env.read(QStringLiteral("changesmade.txt")));
        // Compares the whole file, so a second line or a missing line end fails too. logLine()
        // itself returns no line end. The gridedit:: prefix is needed because plain ValueChanges
        // names the fixture here.
        EXPECT_EQ(log, gridedit::ValueChanges::logLine(env.clock.at, QString::fromLatin1(c.category), clicked,
                                                        QString::fromLatin1(c.answer), c.changes)
                           + QStringLiteral("\r\n"));
    }
}

TEST_F(ValueChanges, LogLineHasTheFixedForm)
{
    // Single-digit parts of the date and time are padded with zeros, and two spaces stand before
    // the count. The cell's old text follows MATCHING and the typed answer follows TO.
    EXPECT_EQ(gridedit::ValueChanges::logLine(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 9)), QStringLiteral("Artist"),
                                              QStringLiteral("abc"), QStringLiteral("ABC"), 12),
              QStringLiteral("2026-03-01 14:05:09 changed all data within Artist MATCHING abc TO ABC  12 changes were "
                             "made during a right-click on the search results grid"));
}

// Two messages tell the cases apart: "no changes made" for e, E or the clicked text itself,
// "nothing changed" for Cancel or spaces alone. The whole-catalogue rows queue no Yes, because
// such an answer ends the command before its confirmation.
TEST_F(ValueChanges, AnswersThatChangeNothing)
{
    struct Case {
        const char *answer; // nullptr: Cancel
        bool wholeCatalogue;
        const char *message;
    } cases[] = {
        {"e", false, "no changes made"},
        {"E", true, "no changes made"},
        {nullptr, false, "nothing changed"},
        {"   ", true, "nothing changed"},
        {"2010s", false, "no changes made"}, // the clicked text itself
    };
    search(QStringLiteral("Artist"), QStringLiteral("Velvet"));
    // Taken once before the loop, so each case is measured against the untouched catalogue and not
    // against the case before it.
    const QString before = dump();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer ? c.answer : "cancel");
        pick(0, QStringLiteral("Decade"));
        if (c.answer)
            env.dialogs.input(QString::fromLatin1(c.answer));
        else
            env.dialogs.cancelInput();
        (c.wholeCatalogue ? w->menuItem(QStringLiteral("mnuchangewithindatabase"))
                          : w->menuItem(QStringLiteral("mnuChangedatawithinsearchresultsonly")))
            ->trigger();
        EXPECT_EQ(env.dialogs.lastMessage(), QString::fromLatin1(c.message));
        EXPECT_EQ(dump(), before);
    }
    // Checked after the loop, so it covers the five cases together.
    EXPECT_FALSE(env.exists(QStringLiteral("changesmade.txt")));
}

// The whole-catalogue command looks the clicked value up with a search of its own. An apostrophe
// in the value must therefore not end the quoted text in the criterion, and an empty cell behaves
// differently here than in the results-only command, which does match empty values.
TEST_F(ValueChanges, CatalogueWideChangeOfAValueWithAnApostropheAndOfAMissingValue)
{
    search(QStringLiteral("Song_Title"), QStringLiteral("Call It"));
    pick(0, QStringLiteral("Song_Title"));
    ASSERT_EQ(w->DBGrid1->text(), QStringLiteral("Don't Call It Love"));
    // Remembered because the command's own search replaces the record source while it runs.
    const QString source = w->frmData->recordSource();
    env.dialogs.input(QStringLiteral("Do Not Call It Love")).answer(Answer::Yes);
    w->menuItem(QStringLiteral("mnuchangewithindatabase"))->trigger();
    EXPECT_EQ(count(QStringLiteral("[Song_Title] = 'Do Not Call It Love'")), 1);
    EXPECT_EQ(w->frmData->recordSource(), source); // the previous results come back

    // An empty cell: a missing value never equals a text, nothing is found.
    search(QStringLiteral("Artist"), QStringLiteral("Velvet"));
    pick(1, QStringLiteral("colorbox"));
    ASSERT_EQ(w->DBGrid1->text(), QString());
    const QString before = dump();
    env.dialogs.input(QStringLiteral("x")).answer(Answer::Yes);
    w->menuItem(QStringLiteral("mnuchangewithindatabase"))->trigger();
    // Looks through the whole list of messages, as this one need not be the last.
    EXPECT_TRUE(env.dialogs.messages().contains(QStringLiteral("can't find any data where [colorbox] = ''")));
    EXPECT_EQ(dump(), before);
    // After a search without a hit the window shows the whole table, not the Velvet results it had
    // before.
    EXPECT_EQ(w->frmData->recordSource(), QStringLiteral("Select * from [Music]"));
}

// BPM is not a text category, so both commands refuse it. The refusal must also put the record
// source back and end the long run.
TEST_F(ValueChanges, OnlyTextCategoriesAreChanged)
{
    search(QStringLiteral("Artist"), QStringLiteral("Velvet"));
    const QString before = dump();
    const QString source = w->frmData->recordSource();
    pick(0, QStringLiteral("BPM"));
    env.dialogs.input(QStringLiteral("99"));
    w->menuItem(QStringLiteral("mnuChangedatawithinsearchresultsonly"))->trigger();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("currently you can only change text fields")));
    pick(0, QStringLiteral("BPM"));
    // The Yes is for the confirmation, which this command has in addition to the input box.
    env.dialogs.input(QStringLiteral("99")).answer(Answer::Yes);
    w->menuItem(QStringLiteral("mnuchangewithindatabase"))->trigger();
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(w->frmData->recordSource(), source);
    EXPECT_FALSE(LongRun::running());
}

// The stop comes after two of the three matching songs. Those two stay changed and the third keeps
// 2010s, so a stop is no rollback.
TEST_F(ValueChanges, AStoppedChangeKeepsTheRowsChangedBeforeTheStop)
{
    search(QStringLiteral("Artist"), QStringLiteral("Velvet"));
    pick(0, QStringLiteral("Decade"));
    env.dialogs.input(QStringLiteral("2011s"));
    // Armed before trigger(), because the whole walk happens inside that call.
    stopAfter(2);
    w->menuItem(QStringLiteral("mnuChangedatawithinsearchresultsonly"))->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("Stopped. 2 changes were made before the stop and are kept."));
    EXPECT_EQ(values(QStringLiteral("Decade"), QStringLiteral("[Artist] = 'The Velvet Static'")).count("2011s"), 2);
    // The same count over the whole catalogue shows that nothing outside the results was touched.
    EXPECT_EQ(count(QStringLiteral("[Decade] = '2011s'")), 2);
    EXPECT_FALSE(env.exists(QStringLiteral("changesmade.txt")));
    // An open transaction or a pending edit left behind would put the kept rows at risk and
    // disturb the next edit.
    EXPECT_FALSE(w->frmData->database()->inTransaction());
    EXPECT_EQ(w->frmData->recordset()->editMode(), dao::Recordset::dbEditNone);
    EXPECT_FALSE(LongRun::running());
}

TEST_F(ValueChanges, StopAfterFortyNineChangesKeepsThemWithoutALogLine)
{
    {
        // The block closes this separate connection before the window searches for the new rows.
        auto db = dao::Database::open(catalogue());
        // Sixty rows carry the walk past the question about 50 items; the IDs X0 to X59 keep them
        // distinct.
        for (int i = 0; i < 60; ++i)
            db->execute(QStringLiteral("INSERT INTO MUSIC (ID, Artist, Decade) VALUES ('X%1', 'Bulk', 'old')").arg(i));
    }
    search(QStringLiteral("Artist"), QStringLiteral("Bulk"));
    pick(0, QStringLiteral("Decade"));
    // The question comes before the 50th change is made. No therefore leaves 49 songs at new and
    // the other 11 at old.
    env.dialogs.input(QStringLiteral("new")).answer(Answer::No, "more than 50 items");
    w->menuItem(QStringLiteral("mnuChangedatawithinsearchresultsonly"))->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("Changes stopped  49 items changed already"));
    EXPECT_EQ(count(QStringLiteral("[Decade] = 'new'")), 49);
    EXPECT_FALSE(env.exists(QStringLiteral("changesmade.txt")));
    EXPECT_FALSE(LongRun::running());
}

} // namespace

namespace {

TEST_F(ValueChanges, WhileAWalkRunsTheMainWindowTakesNoInputAndGridCommandsWait)
{
    // Has no parent, so it lies outside the main window as a dialog of the walk would.
    QWidget other;
    {
        // Stands in for a running walk; the block lasts until this object leaves its scope.
        LongRun block(w);
        EXPECT_TRUE(LongRun::blocks(w->DBGrid1, QEvent::MouseButtonPress));
        EXPECT_TRUE(LongRun::blocks(w->cmdDelete, QEvent::KeyPress));
        // Painting goes on, so the window can still redraw during a long walk.
        EXPECT_FALSE(LongRun::blocks(w->DBGrid1, QEvent::Paint));
        EXPECT_FALSE(LongRun::blocks(&other, QEvent::MouseButtonPress)); // the walk's own questions
        const QString before = dump();
        pick(0, QStringLiteral("Artist"));
        // trigger() sends no mouse or key event, so blocking input cannot stop it. The commands
        // have to check for a running walk themselves, and each answers with the wait message, two
        // in total.
        w->menuItem(QStringLiteral("mnuRCDelete"))->trigger();
        w->menuItem(QStringLiteral("mnuChangedatawithinsearchresultsonly"))->trigger();
        EXPECT_EQ(env.dialogs.messages(), QStringList(2, QStringLiteral("Please wait: a change of the search results "
                                                                        "is still running.")));
        EXPECT_EQ(dump(), before);
    }
    EXPECT_FALSE(LongRun::blocks(w->DBGrid1, QEvent::MouseButtonPress));
}

} // namespace

namespace {

// The 21-character answer does not fit the category, so storing it raises an error in the middle
// of the walk. The handler offers to submit the error, writes the command's name to error.txt and
// still ends the long run.
TEST_F(ValueChanges, AValueTooLongForTheCategoryIsReportedAndChangesNothing)
{
    search(QStringLiteral("Artist"), QStringLiteral("Velvet"));
    pick(0, QStringLiteral("Decade"));
    const QString before = dump();
    env.dialogs.input(QStringLiteral("much too long for ten")).answer(Answer::No, "submit this error");
    w->menuItem(QStringLiteral("mnuChangedatawithinsearchresultsonly"))->trigger();
    // Proves that the error question was really asked, and not that the command ended early
    // without a word.
    env.dialogs.expectAllUsed();
    EXPECT_EQ(dump(), before);
    EXPECT_FALSE(env.exists(QStringLiteral("changesmade.txt")));
    EXPECT_TRUE(QString::fromUtf8(env.read(QStringLiteral("error.txt")))
                    .contains(QStringLiteral("frmmusic.mnuchangeDATAwithinSEARCHresultsONLY_click")));
    EXPECT_FALSE(LongRun::running());
}

} // namespace
