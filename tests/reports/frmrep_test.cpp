// SPDX-License-Identifier: GPL-3.0-or-later
// The layout list window: listing, deleting, opening the designer and the
// way back to the main window.

#include "reports/ReportWindowsFixture.h"

#include <QAction>

using namespace corvane;
using namespace corvane::test;

namespace {

// The "yes" case of the delete test hands this text to the scripted dialogs beside its answer; the
// cases after it script an answer alone. A reworded prompt therefore concerns that one case.
const QString kDeletePrompt = QStringLiteral("If you are sure you want to delete this report then type the word");

// The two layout names are chosen so that one is the beginning of the other: matching "music_1" as
// a prefix would also hit "music_12". Tests call the helper themselves, so those that need a
// folder without layouts leave it out.
class LayoutList : public ReportWindows {
protected:
    // A layout is a pair of files: the .lay holds the description and the chosen categories, the
    // .grd the grid. The list joins file name and description, so "desc=By artist" in music_1.lay
    // becomes the row "music_1. By artist". Calling this again puts back whatever a delete took
    // away.
    void writeLayouts()
    {
        env.write("music_1.lay", "desc=By artist\r\nlist2=Artist\r\ncombo1=Artist\r\n");
        env.write("music_1.grd", "\" 225\"\r\n");
        env.write("music_12.lay", "desc=Twelve\r\nlist2=Song_Title\r\ncombo1=Song_Title\r\n");
        env.write("music_12.grd", "\" 225\"\r\n");
    }
};

} // namespace

TEST_F(LayoutList, OpensOverTheHiddenMainWindowAndListsEachLayoutOnce)
{
    writeLayouts();
    // A name is planted first so that the later check for an empty one proves the list clears it
    // on opening.
    reportNames().reportname = QStringLiteral("left over");
    frmRep *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Custom Reports Screen"));
    EXPECT_FALSE(mainWindow()->isVisible());
    EXPECT_TRUE(reportNames().reportname.isEmpty());
    // Four files are on disk but two rows are expected: a .grd must not add a row of its own.
    EXPECT_EQ(items(list->List1), (QStringList{"music_1. By artist", "music_12. Twelve"}));

    list->mnuSpecialAlbumsCount->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("Click Create New Report below and then on the menu (top of "
                                                         "the next window see SPECIAL REPORTS)"));

    // Events are run after the exit so that anything it queued is done before the windows are
    // looked up.
    list->mnuFileExit->trigger();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmRep>());
    EXPECT_TRUE(mainWindow()->isVisible());
}

TEST_F(LayoutList, TheMainWindowsReportEntriesOpenIt)
{
    writeLayouts();
    // Two of these are menu entries found by name and one is a button member, hence the branch
    // below. A round ends with the list closed and the main window visible, which is the state the
    // next round starts from.
    for (const char *entry : {"mnuReportsScreen", "mnuFileDetailedReports", "cmdRep"}) {
        SCOPED_TRACE(entry);
        frmMusic *main = Forms::find<frmMusic>();
        ASSERT_NE(main, nullptr);
        if (QByteArray(entry) == "cmdRep")
            main->cmdRep->click();
        else
            main->menuItem(QString::fromUtf8(entry))->trigger();
        env.processEvents();
        frmRep *list = Forms::find<frmRep>();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->isVisible());
        EXPECT_FALSE(main->isVisible());
        EXPECT_EQ(items(list->List1).size(), 2);
        list->mnuFileExit->trigger();
        env.processEvents();
        EXPECT_TRUE(main->isVisible());
    }
}

TEST_F(LayoutList, ClosingItShowsTheMainWindow)
{
    frmRep *list = openList();
    // Closing the window directly, without its Exit entry, must lead back to the main window too;
    // otherwise no window would be left on screen.
    list->close();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmRep>());
    EXPECT_TRUE(mainWindow()->isVisible());
}

TEST_F(LayoutList, DeleteTakesOnlyTheWordYes)
{
    // The answer is compared without regard to case but is not trimmed: "YES" deletes, " yes" does
    // not. The deleted flag drives the expectations for the files, the messages and the rows.
    struct Case {
        const char *what;
        std::function<void(ScriptedDialogs &)> answer;
        bool deleted;
    } cases[] = {
        {"yes", [](auto &d) { d.input(QStringLiteral("yes"), kDeletePrompt); }, true},
        {"in capitals", [](auto &d) { d.input(QStringLiteral("YES")); }, true},
        {"with a blank before it", [](auto &d) { d.input(QStringLiteral(" yes")); }, false},
        {"another word", [](auto &d) { d.input(QStringLiteral("no")); }, false},
        {"Cancel", [](auto &d) { d.cancelInput(); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew in each round, because a round that deletes leaves no music_12 for the next
        // one to select.
        writeLayouts();
        frmRep *list = openList();
        select(list->List1, QStringLiteral("music_12. Twelve"));
        env.dialogs.clear();
        c.answer(env.dialogs);
        list->cmdDelete->click();
        // Both files of the pair must share one fate. A .grd left behind could later be picked up
        // by a new layout of the same name.
        EXPECT_EQ(env.exists("music_12.lay"), !c.deleted);
        EXPECT_EQ(env.exists("music_12.grd"), !c.deleted);
        EXPECT_TRUE(env.exists("music_1.lay"));
        if (c.deleted) {
            EXPECT_EQ(env.dialogs.messages(), QStringList{});
            EXPECT_EQ(items(list->List1), QStringList{"music_1. By artist"});
        } else {
            // Cancel gives the same message as a wrong word, and both rows stay.
            EXPECT_EQ(env.dialogs.messages(), QStringList{"NOT deleted"});
            EXPECT_EQ(items(list->List1).size(), 2);
        }
        Forms::unload<frmRep>();
        env.processEvents();
    }
}

TEST_F(LayoutList, DeleteNeedsASelectionAndPassesOverAMissingColumnFile)
{
    frmRep *list = openList();
    // No layouts exist yet, so nothing can be selected. The refusal comes before the prompt, which
    // is why no answer is scripted, and the exact comparison includes the trailing blank.
    list->cmdDelete->click();
    EXPECT_EQ(env.dialogs.messages(), QStringList{"error in selection "});

    // An empty .lay has no description line, so the list shows an error text in its place. The row
    // must still be selectable, since deleting it is the remedy the text names.
    env.write("music_3.lay", "");
    list = openList();
    // The list was already opened above, before this file existed. Calling the activation handler
    // directly makes it read the folder again.
    list->Form_Activate();
    ASSERT_EQ(items(list->List1), QStringList{"music_3. ERROR IN THIS REPORT LAYOUT  DELETE AND RE-ENTER"});
    select(list->List1, items(list->List1).first());
    env.dialogs.clear();
    env.dialogs.input(QStringLiteral("yes"));
    list->cmdDelete->click();
    EXPECT_FALSE(env.exists("music_3.lay"));
    EXPECT_TRUE(items(list->List1).isEmpty());
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

TEST_F(LayoutList, OpeningALayoutLeavesTheListLoadedAndHidden)
{
    writeLayouts();
    frmcrep *designer = openLayout(QStringLiteral("music_12. Twelve"));
    ASSERT_NE(designer, nullptr);
    EXPECT_TRUE(designer->isVisible());
    // The list is hidden, not unloaded, while the designer is up, so it can still be found by
    // type.
    frmRep *list = Forms::find<frmRep>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(mainWindow()->isVisible());
    EXPECT_TRUE(reportNames().reportname.isEmpty());
    // The shared report name is already empty by now; the designer keeps the name in this label,
    // cut from the row text before the ". ".
    EXPECT_EQ(designer->lblItem->text(), QStringLiteral("music_12"));

    // Back from the designer: the list shows again, built anew.
    env.write("music_2.lay", "desc=Saved meanwhile\r\n");
    designer->cmdExit->click();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmcrep>());
    list = Forms::find<frmRep>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // Rows are ordered by the number in the name: 1, 2, 12. A plain text sort would put music_12
    // before music_2.
    EXPECT_EQ(items(list->List1), (QStringList{"music_1. By artist", "music_2. Saved meanwhile", "music_12. Twelve"}));
    EXPECT_FALSE(mainWindow()->isVisible());
}

TEST_F(LayoutList, AMissingLayoutFileBringsTheListBack)
{
    writeLayouts();
    frmRep *list = openList();
    select(list->List1, QStringLiteral("music_1. By artist"));
    // The file goes after the row was selected, so the list holds a row with nothing behind it
    // when the double click comes.
    QFile::remove(env.path("music_1.lay"));
    list->List1_DblClick();
    env.processEvents();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(
        QStringLiteral("Sorry but it seems the file containing the .lay file (a layout file for this report) is "
                       "missing from this folder.")));
    EXPECT_FALSE(Forms::isLoaded<frmcrep>());
    list = Forms::find<frmRep>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // music_1.grd is still on disk, yet the row is gone: the .lay alone decides what is listed.
    EXPECT_EQ(items(list->List1), QStringList{"music_12. Twelve"});
    EXPECT_FALSE(mainWindow()->isVisible());
}

TEST_F(LayoutList, ALeftOverDesignerIsReplacedByAFreshOne)
{
    writeLayouts();
    frmcrep *stale = openLayout(QStringLiteral("music_12. Twelve"));
    ASSERT_NE(stale, nullptr);
    // Another window took the designer over and put it away unseen, and the
    // main window came back.
    Forms::hide(stale);
    // Unloading the list brings the main window back but does not take the hidden designer along.
    // The two assertions below confirm that starting point before the reopening is tried.
    Forms::unload<frmRep>();
    env.processEvents();
    ASSERT_TRUE(mainWindow()->isVisible());
    ASSERT_TRUE(Forms::isLoaded<frmcrep>());

    frmcrep *fresh = openLayout(QStringLiteral("music_1. By artist"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, stale);
    EXPECT_EQ(fresh->lblItem->text(), QStringLiteral("music_1"));
    // music_12 was stored with Song_Title, so finding Artist alone shows that nothing of the
    // earlier layout was carried over.
    EXPECT_EQ(items(fresh->List2), QStringList{"Artist"});
    EXPECT_FALSE(Forms::find<frmRep>()->isVisible());
    EXPECT_FALSE(mainWindow()->isVisible());

    // Saving asks for a description and writes it as the first line of the .lay. Checking music_12
    // as well shows that the save went to the layout now open and not to the one opened before it.
    env.dialogs.input(QStringLiteral("By artist, again"));
    EXPECT_TRUE(fresh->cmdSaveThis_Click());
    EXPECT_TRUE(env.read("music_1.lay").startsWith("desc=By artist, again\r\n"));
    EXPECT_TRUE(env.read("music_12.lay").startsWith("desc=Twelve\r\n"));
}

TEST_F(LayoutList, ALayoutFileInCapitalsIsListedAndOpenedAndLaterOnesStillShow)
{
    writeLayouts();
    // On a file system that tells case apart, a search for ".lay" alone would miss this file. Its
    // number lies between the other two, so the row of music_12 also proves that listing went on
    // past it.
    env.write("music_5.LAY", "desc=Capitals\r\nlist2=Artist\r\nlist2=Song_Title\r\ncombo1=Artist\r\n");
    env.write("music_5.GRD", "\" 225\"\r\n");
    frmRep *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(env.dialogs.messages().isEmpty()) << env.dialogs.lastMessage().toStdString();
    EXPECT_EQ(items(list->List1), (QStringList{"music_1. By artist", "music_5. Capitals", "music_12. Twelve"}));

    frmcrep *designer = openLayout(QStringLiteral("music_5. Capitals"));
    ASSERT_NE(designer, nullptr);
    EXPECT_EQ(designer->lblItem->text(), QStringLiteral("music_5"));
    // Each list2 line adds one category, in file order.
    EXPECT_EQ(items(designer->List2), (QStringList{"Artist", "Song_Title"}));
    EXPECT_TRUE(env.dialogs.messages().isEmpty()) << env.dialogs.lastMessage().toStdString();
}
