// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms/MainWindowFixture.h"

#include "app/shared/ErrorReport.h"
#include "editing/grid/RowCommands.h"
#include "support/OtherWriter.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

using namespace corvane;
using namespace corvane::test;

namespace {

using RowCommands = ShownMainWindowTest;

// Every grid command under the permission flags and the grid lock: the
// refusal text, and nothing changed in the catalogue.
struct Refusal {
    // Key into the table of commands in run(), and the first part of the test's name.
    const char *command;
    // Copied into the application state just before the command runs; empty for the rows that test
    // the lock.
    const char *perms;
    // True turns off updates in the grid.
    bool locked;
    // The whole text expected, compared letter for letter, doubled spaces included.
    const char *message;
};

const char *const kReadOnly = "sorry this database is marked read only";
const char *const kLocked = "grid is locked. unlock first to past into this field/category";
const char *const kNoDelete =
    "You do not have permissions to delete items in this database.  See your software administrator.";

// A row sets either a permission flag or the lock, not both, so the cause of a refusal is clear.
// The same cause can have different words: the locked grid has its own text for RCedit, and the
// -U- flag is told differently by RCDelete and by the Delete button.
const Refusal kRefusals[] = {
    {"ChangeWithinResults", "-R-", false, kReadOnly},
    {"ChangeWithinResults", "", true, kLocked},
    {"ChangeWithinDatabase", "-R-", false, kReadOnly},
    {"ChangeWithinDatabase", "", true, kLocked},
    {"RCDelete", "-R-", false, kReadOnly},
    {"RCDelete", "", true, kLocked},
    {"RCDelete", "-U-", false, "permissions do not permit you to delete data"},
    {"RCedit", "-R-", false, kReadOnly},
    {"RCedit", "", true, "grid is locked. unlock first to edit data"},
    {"Paste", "-R-", false, "Permission denied. database is read only"},
    {"Paste", "", true, kLocked},
    {"Red", "-R-", false, kReadOnly},
    {"Green", "", true, kLocked},
    {"Renumber", "-R-", false, kReadOnly},
    {"Renumber", "", true, kLocked},
    {"DeleteButton", "-U-", false, kNoDelete},
    {"DeleteGridData", "-U-", false, kNoDelete},
    {"Duplicate", "-U--D-", false, "Sorry, you do not have the correct database permissions to duplicate items"},
};

class CommandRefusals : public ShownMainWindowTest, public ::testing::WithParamInterface<Refusal> {
protected:
    // Turns the name in a table row into the click or menu choice a user would make.
    void run(const QString &command)
    {
        const QMap<QString, std::function<void()>> commands{
            {"ChangeWithinResults",
             [this] { w->menuItem(QStringLiteral("mnuChangedatawithinsearchresultsonly"))->trigger(); }},
            {"ChangeWithinDatabase", [this] { w->menuItem(QStringLiteral("mnuchangewithindatabase"))->trigger(); }},
            {"RCDelete", [this] { w->menuItem(QStringLiteral("mnuRCDelete"))->trigger(); }},
            {"RCedit", [this] { w->menuItem(QStringLiteral("mnuRCedit"))->trigger(); }},
            {"Paste", [this] { w->menuItem(QStringLiteral("mnuPaste"))->trigger(); }},
            {"Red", [this] { w->menuItem(QStringLiteral("mnucolorboxRED"))->trigger(); }},
            {"Green", [this] { w->menuItem(QStringLiteral("mnucolorboxgreen"))->trigger(); }},
            {"Renumber", [this] { w->cmdrenum->click(); }},
            {"DeleteButton", [this] { w->cmdDelete->click(); }},
            {"DeleteGridData", [this] { w->menuItem(QStringLiteral("mnuDeleteGridData"))->trigger(); }},
            {"Duplicate", [this] { w->menuItem(QStringLiteral("mnuEditDuplicatethisitem"))->trigger(); }},
        };
        // Has to come before the lookup: QMap's operator[] inserts an empty function for an
        // unknown name, and calling that would throw.
        ASSERT_TRUE(commands.contains(command));
        commands[command]();
    }
};

// GoogleTest needs unique names made of letters, digits and underscores. RCDelete has two rows
// about permissions, so the index tells them apart: RCDelete_Perms4 and RCDelete_Perms6.
INSTANTIATE_TEST_SUITE_P(Matrix, CommandRefusals, ::testing::ValuesIn(kRefusals), [](const auto &info) {
    return std::string(info.param.command) + (info.param.locked ? "_Locked" : "_Perms") + std::to_string(info.index);
});

TEST_P(CommandRefusals, RefusesWithItsMessageAndChangesNothing)
{
    const Refusal &r = GetParam();
    // A current cell is needed, or a command could refuse because nothing is selected and not
    // because of the flag or the lock.
    pick(1, QStringLiteral("Artist"));
    // Gives Paste something to write, since it does nothing with an empty clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    state().perms = QString::fromLatin1(r.perms);
    if (r.locked)
        w->DBGrid1->setAllowUpdate(false);
    // Taken after the flags are set and right before the command, so a difference can come from
    // the command alone.
    const QString before = dump();
    run(QString::fromLatin1(r.command));
    // Comparing the whole list also rules out a second message or a question after the refusal.
    EXPECT_EQ(env.dialogs.messages(), QStringList{QString::fromLatin1(r.message)});
    EXPECT_EQ(dump(), before);
}

TEST_F(RowCommands, DeleteButtonAsksForYesAndYesnowarnTurnsTheQuestionOffForTheRun)
{
    const int songs = count();
    pick(0, QStringLiteral("Artist"));
    // The answer is not trimmed: with its leading space it does not count as yes and the song
    // stays. Capitals are accepted, as the next answer shows.
    env.dialogs.input(QStringLiteral(" yes"), "type yes and press OK");
    w->cmdDelete->click();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("not deleted"));
    EXPECT_EQ(count(), songs);

    env.dialogs.input(QStringLiteral("YES"));
    // No cell is picked again after the first delete, so the grid must have a current row of its
    // own for the clicks that follow.
    w->cmdDelete->click();
    EXPECT_EQ(count(), songs - 1);

    // This answer does two things: it deletes the current song and switches the question off for
    // later deletes.
    env.dialogs.input(QStringLiteral("YesNoWarn"));
    w->cmdDelete->click();
    EXPECT_EQ(count(), songs - 2);
    EXPECT_EQ(gridedit::kept().nodeletewarn, QStringLiteral("no"));
    w->cmdDelete->click(); // no question now
    EXPECT_EQ(count(), songs - 3);
    // Fails if a queued answer was not asked for, so the questions must have come as often as
    // planned.
    env.dialogs.expectAllUsed();

    // The switch outlives an unload of the main window.
    Forms::unload(w);
    env.processEvents();
    // The old pointer is dead after the unload, so the fixture's w must be set again before pick
    // uses it.
    w = Forms::show<frmMusic>();
    pick(0, QStringLiteral("Artist"));
    w->menuItem(QStringLiteral("mnuRCDelete"))->trigger();
    EXPECT_EQ(count(), songs - 4);
}

TEST_F(RowCommands, PopupDeleteDoesNothingWhileTheDeleteButtonIsHidden)
{
    pick(0, QStringLiteral("Artist"));
    // The popup command depends on the button being visible. Hidden, it must not even ask, which
    // is why the list of shown dialogs has to be empty.
    w->cmdDelete->setVisible(false);
    const int songs = count();
    w->menuItem(QStringLiteral("mnuRCDelete"))->trigger();
    EXPECT_TRUE(env.dialogs.shown().isEmpty());
    EXPECT_EQ(count(), songs);
}

TEST_F(RowCommands, EditPasteAndColourWriteTheCurrentCell)
{
    search(QStringLiteral("Artist"), QStringLiteral("Velvet"));
    pick(0, QStringLiteral("Song_Title"));
    env.dialogs.input(QStringLiteral("Neon Harbor"), "EDIT DATA");
    w->menuItem(QStringLiteral("mnuRCedit"))->trigger();
    // The title holds the value from before the edit, although it is read here after the new one
    // was stored.
    EXPECT_EQ(env.dialogs.shown().last().title, QStringLiteral("EDIT:Neon Harbour"));
    EXPECT_EQ(count(QStringLiteral("[Song_Title] = 'Neon Harbor'")), 1);

    env.dialogs.input(QString()); // an empty answer never empties a cell
    w->menuItem(QStringLiteral("mnuRCedit"))->trigger();
    EXPECT_EQ(count(QStringLiteral("[Song_Title] = 'Neon Harbor'")), 1);

    pick(0, QStringLiteral("location"));
    // 101 characters are too many for the edit box but not for a paste, so the paste must store
    // them whole and the edit after it must refuse.
    QGuiApplication::clipboard()->setText(QString(101, QLatin1Char('x')));
    w->menuItem(QStringLiteral("mnuPaste"))->trigger();
    env.processEvents();
    EXPECT_EQ(count(QStringLiteral("[location] = '") + QString(101, QLatin1Char('x')) + QStringLiteral("'")), 1);
    w->menuItem(QStringLiteral("mnuRCedit"))->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(),
              QStringLiteral("current EDIT function can only support data less than 100 characters"));

    QGuiApplication::clipboard()->clear();
    w->menuItem(QStringLiteral("mnuPaste"))->trigger(); // nothing to paste: nothing happens
    EXPECT_EQ(count(QStringLiteral("[location] = '") + QString(101, QLatin1Char('x')) + QStringLiteral("'")), 1);

    w->menuItem(QStringLiteral("mnuCopy"))->trigger();
    // The clipboard was emptied above, so this text can only have come from the current cell.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString(101, QLatin1Char('x')));

    // Row 1 of this search is Paper Satellites, the song whose colour is read back below.
    pick(1, QStringLiteral("colorbox"));
    w->menuItem(QStringLiteral("mnucolorboxRED"))->trigger();
    env.processEvents();
    EXPECT_EQ(values(QStringLiteral("colorbox"), QStringLiteral("[Song_Title] = 'Paper Satellites'")),
              QStringList{QStringLiteral("red")});
}

TEST_F(RowCommands, WholeResultDeleteCountsWhatItsOwnStatementRemoves)
{
    search(QStringLiteral("Decade"), QStringLiteral("1990s"));
    // The label keeps saying 7 while the query set below finds 6 songs. The two numbers differ so
    // that the test can tell which one the delete goes by.
    ASSERT_EQ(w->lblNumberSongs->text(), QStringLiteral(" 7 matched"));
    // Another window left a different query behind; the count line still
    // speaks of the search.
    w->frmData->setRecordSource(QStringLiteral("SELECT [ID] FROM MUSIC WHERE [Decade] = '2000s' ORDER BY [ID]"));
    w->frmData->refresh();
    const int songs = count();
    // Two questions come in turn: a word to type, then yes or no. Both must name 6 songs, and here
    // the typed word counts in spite of the spaces around it.
    env.dialogs.input(QStringLiteral(" delete "), "REALLY want to delete 6 Item(s)")
        .answer(Answer::Yes, "want to delete  6 Item(s)");
    w->menuItem(QStringLiteral("mnuDeleteGridData"))->trigger();
    env.dialogs.expectAllUsed();
    EXPECT_EQ(count(), songs - 6);
    EXPECT_EQ(count(QStringLiteral("[Decade] = '2000s'")), 0);
    EXPECT_EQ(count(QStringLiteral("[Decade] = '1990s'")), 7);
    // The safety copy holds every song.
    const QStringList copies = QDir(env.path(QStringLiteral("backup"))).entryList({QStringLiteral("*.mdb")});
    ASSERT_EQ(copies.size(), 1);
    // The name is worked out from the catalogue's name and the test clock, so it can be predicted
    // exactly.
    EXPECT_EQ(copies[0], gridedit::RowCommands::safetyCopyName(QStringLiteral("music"), env.clock.at));
    auto db = dao::Database::open(env.path(QStringLiteral("backup/") + copies[0]));
    // The copy has the count from before the delete and not six fewer, so it must have been made
    // first.
    EXPECT_EQ(db->openRecordset(QStringLiteral("MUSIC"))->fullCount(), songs);
    // The condition has no songs left to find, and the grid goes back to the whole catalogue.
    EXPECT_EQ(w->frmData->recordSource(), QStringLiteral("Select * from [Music]"));
}

TEST_F(RowCommands, DeleteWithoutAConditionAlwaysAsksAboutTheWholeCatalogue)
{
    // The start-up query (every category, no condition) and "List ALL data".
    for (bool listAll : {false, true}) {
        SCOPED_TRACE(listAll);
        if (listAll)
            w->Command9_Click();
        // A query without a condition adds a third question after the usual two. No at that point
        // must leave the catalogue as it was, so the second round starts with the same songs.
        env.dialogs.input(QStringLiteral("DELETE"))
            .answer(Answer::Yes, "want to delete")
            .answer(Answer::No, "ENTIRE DATABASE");
        const int songs = count();
        w->menuItem(QStringLiteral("mnuDeleteGridData"))->trigger();
        env.dialogs.expectAllUsed();
        EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("delete was NOT completed.  You pressed No.  No data changed"));
        EXPECT_EQ(count(), songs);
    }
    // The same path with Yes at the third question, which empties the catalogue.
    env.dialogs.input(QStringLiteral("DELETE")).answer(Answer::Yes).answer(Answer::Yes, "ENTIRE DATABASE");
    w->menuItem(QStringLiteral("mnuDeleteGridData"))->trigger();
    EXPECT_EQ(count(), 0);
}

// The plan is worked out from the query's text alone. The part before FROM becomes DELETE *, and
// the text from ORDER BY on is cut, which is why the second statement ends in a space. Without
// WHERE the plan is marked as whole. A bare table name is refused, and so is a query that has
// ORDER BY but no WHERE.
TEST_F(RowCommands, WholeResultDeletePlans)
{
    struct Case {
        const char *query, *statement, *refusal;
        bool whole;
    } cases[] = {
        {"Select * from [Music]", "DELETE * from [Music]", "", true},
        {"SELECT [ID] FROM MUSIC WHERE [Artist] LIKE '*smith*' ORDER BY [Artist]",
         "DELETE * FROM MUSIC WHERE [Artist] LIKE '*smith*' ", "", false},
        {"SELECT [ID],[Artist] FROM MUSIC", "DELETE * FROM MUSIC", "", true},
        {"MUSIC", "", "This delete function works only when you search and limit data to a certain criteria.  delete cancelled", false},
        {"SELECT * from [Music] ORDER BY [Artist]", "", "please search for what you want to delete first", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        const gridedit::GridDeletePlan p = gridedit::planGridDelete(QString::fromLatin1(c.query));
        EXPECT_EQ(p.refusal, QString::fromLatin1(c.refusal));
        // A refused plan is not to be run, so its statement and whole flag are not compared.
        if (p.refusal.isEmpty()) {
            EXPECT_EQ(p.statement, QString::fromLatin1(c.statement));
            EXPECT_EQ(p.whole, c.whole);
        }
    }
}

TEST_F(RowCommands, WholeResultDeleteAnswersThatDeleteNothing)
{
    search(QStringLiteral("Decade"), QStringLiteral("1990s"));
    const QString before = dump();
    // The three ways out follow in the order of the dialogs: cancelling the input, typing another
    // word, and typing the right word but then saying No. One dump at the end covers them
    // together.
    env.dialogs.cancelInput();
    w->menuItem(QStringLiteral("mnuDeleteGridData"))->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(),
              QStringLiteral("delete was NOT completed.  You pressed cancel.  No data changed"));
    env.dialogs.input(QStringLiteral("remove"));
    w->menuItem(QStringLiteral("mnuDeleteGridData"))->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("delete was NOT completed.  You typed in REMOVE which is an "
                                                        "understood command.  No data changed"));
    env.dialogs.input(QStringLiteral("delete")).answer(Answer::No);
    w->menuItem(QStringLiteral("mnuDeleteGridData"))->trigger();
    EXPECT_EQ(dump(), before);
    // Holds when there is no backup folder or when it has no catalogue in it, so the safety copy
    // must wait until the last question is answered with Yes.
    EXPECT_FALSE(QDir(env.path(QStringLiteral("backup"))).exists()
                 && !QDir(env.path(QStringLiteral("backup"))).entryList({QStringLiteral("*.mdb")}).isEmpty());
}

} // namespace

namespace {

TEST_F(RowCommands, RightClickOnTheColourColumnOffersTheColoursThatWriteTheCell)
{
    search(QStringLiteral("Artist"), QStringLiteral("Velvet"));
    pick(1, QStringLiteral("colorbox"));
    env.dialogs.clear(); // the search's own note
    // Sends the grid's own signal in place of a real click, so the popup opens through the handler
    // a user would reach.
    emit w->DBGrid1->mouseDown(DBGrid::RightButton, 0, 10, 10);
    env.processEvents();
    ASSERT_TRUE(w->mnucolorbox->isVisible());
    w->menuItem(QStringLiteral("mnucolorboxgreen"))->trigger();
    // Triggering an action from code does not close its popup, so it is hidden by hand.
    w->mnucolorbox->hide();
    env.processEvents();
    EXPECT_EQ(values(QStringLiteral("colorbox"), QStringLiteral("[Song_Title] = 'Paper Satellites'")),
              QStringList{QStringLiteral("green")});
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

} // namespace

// Another program in the middle of a write on the catalogue: every way the
// grid writes says so in the words every writer uses, once, with no error
// report; nothing is changed and the grid shows the stored value.
TEST_F(RowCommands, AnotherProgramsWriteIsToldPlainlyByEveryGridWriter)
{
    search(QStringLiteral("Artist"), QStringLiteral("Velvet"));
    // Each case pairs a name for the failure trace with a function that writes to the current cell
    // or row. A function whose command asks something queues its answer first; the plain cell edit
    // asks nothing.
    const struct {
        const char *what;
        std::function<void()> write;
    } cases[] = {
        {"a cell edit", [this] { w->DBGrid1->setText(QStringLiteral("Changed")); }},
        {"the right-click edit",
         [this] {
             env.dialogs.input(QStringLiteral("Changed"), "EDIT DATA");
             w->menuItem(QStringLiteral("mnuRCedit"))->trigger();
         }},
        {"the Delete button",
         [this] {
             env.dialogs.input(QStringLiteral("yes"), "type yes and press OK");
             w->cmdDelete->click();
         }},
        {"a change within the results",
         [this] {
             env.dialogs.input(QStringLiteral("Changed"), "THERE IS NO UN-DO");
             w->menuItem(QStringLiteral("mnuChangedatawithinsearchresultsonly"))->trigger();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Picked anew for each case, because the case before it may have moved the current cell or
        // loaded the grid again.
        pick(0, QStringLiteral("Artist"));
        // Read before the other writer starts, and compared after it has ended, so its unfinished
        // write does not disturb either dump.
        const QString before = dump();
        const QString shownBefore = w->DBGrid1->text();
        env.dialogs.clear();
        {
            // The other program's write lasts as long as this block. The command and the events it
            // posts must both run inside it, or the write could succeed.
            OtherWriter other(catalogue());
            c.write();
            env.processEvents();
        }
        env.dialogs.expectAllUsed();
        // One entry, so the busy catalogue is told once and not again by the events that follow.
        EXPECT_EQ(env.dialogs.messages(), QStringList{kCatalogueBusyMessage});
        EXPECT_FALSE(env.exists(QStringLiteral("error.txt")));
        EXPECT_EQ(dump(), before);
        pick(0, QStringLiteral("Artist"));
        // The cell edit had put Changed into the grid, so the refused text must have been taken
        // back there too.
        EXPECT_EQ(w->DBGrid1->text(), shownBefore);
    }
}
