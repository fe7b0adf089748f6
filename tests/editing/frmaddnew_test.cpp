// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/frmAddNew.h"

#include "app/shared/AppState.h"
#include "editing/QuestionSets.h"
#include "editing/frmAdd.h"
#include "platform/core/Error.h"
#include "platform/db/Dao.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::CorvaneTest;

namespace {

// Checks how the list of questions for a catalogue is chosen, saved and seeded from the shared
// sets. Tests put question files in the folder, open the chooser through the entry window as a
// user would, move categories between its two lists and compare the written file byte for byte.
// The chooser hides the entry window while it is open and brings it back when it closes. Later
// tests work on the shared files addnew.txt, add2.txt and addnew.bak through the entry window's
// Edit menu.
class QuestionChooserTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        AppState &s = state();
        s.ini[99] = env.folder();
        s.dbfile = QStringLiteral("music.mdb");
        s.dbbase = QStringLiteral("music");
        auto db = dao::Database::create(env.path("music.mdb"));
        QList<dao::FieldInfo> fields;
        s.fieldcount = 0;
        // The table and the category list are filled from the same names in one pass, so they
        // cannot disagree. The list counts from 1, with ID in slot 1.
        for (const char *name : {"ID", "Artist", "Song_Title", "Album Title"}) {
            dao::FieldInfo f;
            f.name = QString::fromLatin1(name);
            f.type = dao::dbText;
            f.size = 50;
            fields.append(f);
            ++s.fieldcount;
            s.fieldname[s.fieldcount] = f.name;
            s.fieldsize[s.fieldcount] = QStringLiteral("50");
            // The type is kept as text; 10 is DAO's number for a text field.
            s.fieldtype[s.fieldcount] = QStringLiteral("10");
        }
        db->createTable("MUSIC", fields);
        db->close();
    }

    // Returns the texts from top to bottom with duplicates kept, so one comparison checks content,
    // order and repeats.
    static QStringList rows(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }

    // The chooser opened from the manual entry window's button.
    frmAddNew *chooser()
    {
        frmAdd *add = Forms::show<frmAdd>();
        EXPECT_NE(add, nullptr);
        QTest::mouseClick(add->Command1, Qt::LeftButton);
        EXPECT_FALSE(add->isVisible());
        frmAddNew *w = Forms::find<frmAddNew>();
        EXPECT_NE(w, nullptr);
        return w;
    }

    // Selects a category on the left by its exact spelling and clicks Add. The ASSERT keeps a
    // misspelt name from adding whatever was selected before, but it leaves only this helper and
    // the calling test goes on.
    static void pick(frmAddNew *w, const QString &category)
    {
        const QList<QListWidgetItem *> found = w->List1->findItems(category, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_EQ(found.size(), 1);
        w->List1->setCurrentItem(found.first());
        QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    }
};

} // namespace

TEST_F(QuestionChooserTest, LoadKeepsOnlyExactCategoryNamesInFileOrder)
{
    // Gone is no category and artist differs in case, so both are dropped. Song_Title appears
    // twice and both entries stay, as loading does not remove repeats.
    env.write("music_addnew.txt", "Song_Title\r\nGone\r\nartist\r\nID\r\nSong_Title\r\n");
    frmAddNew *w = chooser();
    EXPECT_EQ(w->windowTitle(), "Select fields/categories to ask when adding a new item");
    EXPECT_EQ(rows(w->List1), (QStringList{"ID", "Artist", "Song_Title", "Album Title"}));
    EXPECT_EQ(rows(w->List2), (QStringList{"Song_Title", "ID", "Song_Title"}));

    // A category already asked is refused; a new one goes to the end.
    pick(w, "Song_Title");
    // The check for repeats belongs to Add alone: it refuses a third Song_Title although the
    // loaded list already holds two.
    EXPECT_EQ(env.dialogs.lastMessage(), "already in the list");
    EXPECT_EQ(w->List2->count(), 3);
    pick(w, "Album Title");
    EXPECT_EQ(rows(w->List2), (QStringList{"Song_Title", "ID", "Song_Title", "Album Title"}));

    // Exit writes the list whole, without the unknown entries.
    QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    EXPECT_EQ(env.read("music_addnew.txt"), "Song_Title\r\nID\r\nSong_Title\r\nAlbum Title\r\n");
    EXPECT_EQ(env.dialogs.lastMessage(), "Click add new songs button to refresh the categories");
    // The chooser is checked for unloading only after pending events have run.
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmAddNew>());
    ASSERT_NE(Forms::find<frmAdd>(), nullptr);
    EXPECT_TRUE(Forms::find<frmAdd>()->isVisible());
}

TEST_F(QuestionChooserTest, RemoveNeedsASelectionAndRemoveAllThenExitWritesAnEmptyList)
{
    env.write("music_addnew.txt", "ID\r\nArtist\r\n");
    frmAddNew *w = chooser();
    // No row is selected, so Remove has to ask for one and leave both entries alone.
    w->List2->setCurrentRow(-1);
    QTest::mouseClick(w->cmdRemove, Qt::LeftButton);
    EXPECT_EQ(env.dialogs.lastMessage(), "you need to select an item first in the box on the right");
    EXPECT_EQ(w->List2->count(), 2);
    w->List2->setCurrentRow(0);
    QTest::mouseClick(w->cmdRemove, Qt::LeftButton);
    EXPECT_EQ(rows(w->List2), QStringList{"Artist"});

    // Add with nothing chosen on the left adds nothing.
    w->List1->setCurrentRow(-1);
    QTest::mouseClick(w->cmdAdd, Qt::LeftButton);
    EXPECT_EQ(w->List2->count(), 1);

    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(w->List2->count(), 0);
    QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    // Exit writes the file even when the list is empty. An existing empty file is not the same as
    // a missing one, which would be filled from the template at the next entry.
    EXPECT_TRUE(env.exists("music_addnew.txt"));
    EXPECT_EQ(env.read("music_addnew.txt"), "");
}

TEST_F(QuestionChooserTest, CloseBoxSavesNothingAndGoesBackToEntry)
{
    env.write("music_addnew.txt", "ID\r\n");
    frmAdd *add = Forms::show<frmAdd>();
    QTest::mouseClick(add->Command1, Qt::LeftButton); // the button and the Edit menu item alike
    // Unloads the first chooser, so the one found after the menu item must have been opened by the
    // menu.
    Forms::unload<frmAddNew>();
    add->mnuEditquestions->trigger();
    frmAddNew *w = Forms::find<frmAddNew>();
    ASSERT_NE(w, nullptr);
    pick(w, "Artist");
    // Unlike cmdExit, closing the window drops the category just picked. The entry window still
    // comes back with the same reminder, although the file is unchanged.
    w->close();
    EXPECT_EQ(env.read("music_addnew.txt"), "ID\r\n");
    EXPECT_TRUE(add->isVisible());
    EXPECT_EQ(env.dialogs.lastMessage(), "Click add new songs button to refresh the categories");
}

TEST_F(QuestionChooserTest, AFailedSaveIsReportedAndTheChooserStaysOpen)
{
    // A folder where the question list belongs cannot be replaced by a list.
    ASSERT_TRUE(QDir(env.folder()).mkdir("music_addnew.txt"));
    frmAddNew *w = chooser();
    // A folder cannot be read as a list, so the chooser starts empty and still opens.
    EXPECT_EQ(w->List2->count(), 0);
    pick(w, "Artist");
    QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("error frmaddnew.click "));
    EXPECT_TRUE(QFileInfo(env.path("music_addnew.txt")).isDir());
    // Lets a pending unload run first, so the next check proves that none was started.
    env.processEvents();
    EXPECT_TRUE(Forms::isLoaded<frmAddNew>());
    // The picked category is still there, so the user can try Exit again once the cause is gone.
    EXPECT_EQ(w->List2->count(), 1);
}

// --- the shared question sets ---------------------------------------------------

TEST_F(QuestionChooserTest, SimpleAndDetailedSwitchTwiceWithoutLosingTheDetailedSet)
{
    // BPM and TrackNumber are not categories of this catalogue. The switch copies the sets whole,
    // without checking them against the category list, so both come back unchanged.
    const QByteArray detailed = "ID\r\nArtist\r\nSong_Title\r\nAlbum Title\r\nBPM\r\n";
    const QByteArray simple = "Artist\r\nSong_Title\r\nID\r\nTrackNumber\r\nAlbum Title\r\n";
    env.write("addnew.txt", detailed);
    env.write("add2.txt", simple);
    env.write("music_addnew.txt", "ID\r\n");
    frmAdd *add = Forms::show<frmAdd>();

    // The second round starts with addnew.bak already present, which the first did not, and must
    // end the same way.
    for (int round = 0; round < 2; ++round) {
        add->mnuEditSimple->trigger();
        EXPECT_EQ(env.dialogs.lastMessage(), "Done!");
        EXPECT_EQ(env.read("addnew.txt"), simple);
        EXPECT_EQ(env.read("addnew.bak"), detailed);

        // A second Simple changes nothing and says so: the kept set stays.
        add->mnuEditSimple->trigger();
        // addnew.txt already equals add2.txt here. Keeping it would overwrite the detailed set in
        // addnew.bak with the simple one.
        EXPECT_TRUE(env.dialogs.lastMessage().contains("Nothing was changed"));
        EXPECT_EQ(env.read("addnew.bak"), detailed);

        add->mnuEditDetailed->trigger();
        EXPECT_EQ(env.dialogs.lastMessage(), "Done");
        EXPECT_EQ(env.read("addnew.txt"), detailed);
        // Detailed copies the kept set back and leaves addnew.bak in place for the next switch.
        EXPECT_TRUE(env.exists("addnew.bak"));
    }
    // A catalogue with its own list keeps it.
    EXPECT_EQ(env.read("music_addnew.txt"), "ID\r\n");
}

TEST_F(QuestionChooserTest, SimpleAfterAnEditedSimpleSetReplacesTheKeptSetOnlyOnYes)
{
    const QByteArray detailed = "ID\r\nArtist\r\nSong_Title\r\nAlbum Title\r\nBPM\r\n";
    const QByteArray simple = "Artist\r\nSong_Title\r\nID\r\n";
    const QByteArray edited = "Artist\r\nSong_Title\r\nID\r\nBPM\r\n";
    env.write("addnew.txt", detailed);
    env.write("add2.txt", simple);
    frmAdd *add = Forms::show<frmAdd>();
    add->mnuEditSimple->trigger();
    ASSERT_EQ(env.read("addnew.bak"), detailed);

    // The simple set edited by hand, then Simple again: No keeps everything.
    env.write("addnew.txt", edited);
    // The answer is set up before the menu item is triggered, because the question comes while the
    // trigger is still running.
    env.dialogs.answer(Answer::No, "Replace addnew.bak with the list of questions now in addnew.txt?");
    add->mnuEditSimple->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), "addnew.bak was kept as it is. Nothing was changed.");
    // addnew.txt now differs from both the simple set and the kept one, so replacing addnew.bak
    // would lose the detailed set. After No, neither file has changed.
    EXPECT_EQ(env.read("addnew.bak"), detailed);
    EXPECT_EQ(env.read("addnew.txt"), edited);

    // Yes replaces it, as asked.
    env.dialogs.answer(Answer::Yes, "addnew.bak already holds");
    add->mnuEditSimple->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), "Done!");
    // The edited set moves into addnew.bak and the detailed one is given up, which is what the
    // user agreed to.
    EXPECT_EQ(env.read("addnew.bak"), edited);
    EXPECT_EQ(env.read("addnew.txt"), simple);

    // A kept set that is the one in addnew.txt is no loss: no question.
    env.write("addnew.txt", detailed);
    // Both files hold the same set, so keeping it again changes nothing and the switch goes
    // straight through.
    env.write("addnew.bak", detailed);
    add->mnuEditSimple->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), "Done!");
    EXPECT_EQ(env.read("addnew.bak"), detailed);
}

TEST_F(QuestionChooserTest, DetailedBeforeAnySimpleAndSimpleWithoutItsSetChangeNothing)
{
    env.write("addnew.txt", "ID\r\n");
    frmAdd *add = Forms::show<frmAdd>();
    add->mnuEditDetailed->trigger();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("mnuEDIT DETAIL ERROR  "));
    // Error 53 is file not found: no Simple has run yet, so there is no kept set to bring back.
    EXPECT_TRUE(env.dialogs.lastMessage().endsWith(" err= 53 file addnew.bak"));
    EXPECT_EQ(env.read("addnew.txt"), "ID\r\n");

    add->mnuEditSimple->trigger(); // no add2.txt
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("mnuEDIT SIMPLE ERROR  "));
    EXPECT_EQ(env.read("addnew.txt"), "ID\r\n");
    // The missing add2.txt stops the switch before anything is kept, so a failed Simple leaves no
    // addnew.bak that a later Detailed would take for a real set.
    EXPECT_FALSE(env.exists("addnew.bak"));
}

TEST_F(QuestionChooserTest, NewCatalogueStartsFromTheSetChosenLast)
{
    env.write("addnew.txt", "ID\r\nArtist\r\nSong_Title\r\n");
    env.write("add2.txt", "Artist\r\n");
    // Calls the function itself instead of the menu item. It makes add2.txt the current template
    // before the entry window is opened.
    ASSERT_EQ(entry::useSimpleQuestions(env.folder()), entry::SimpleSwitch::Switched);
    frmAdd *add = Forms::show<frmAdd>();
    QTest::mouseClick(add->cmdAddNewSongs, Qt::LeftButton);
    // The catalogue has no list of its own, so the first click copies the template, which by now
    // is the simple set.
    EXPECT_EQ(env.read("music_addnew.txt"), "Artist\r\n");
    EXPECT_EQ(add->Combo1->itemText(0), "Artist");
}

TEST_F(QuestionChooserTest, QuestionListSaveReadsBack)
{
    const QString path = env.path("x_addnew.txt");
    const QStringList names{"ID", "Artist", "Album Title"};
    // The three cases cover no names, one name, and a repeat in an order other than that of the
    // categories. All go to the same path, so a save that added to the file would bring back
    // Artist ahead of the third list.
    for (const QStringList &list : {QStringList{}, QStringList{"Artist"}, QStringList{"Album Title", "ID", "ID"}}) {
        entry::saveQuestionList(path, list);
        EXPECT_EQ(entry::chooserQuestions(path, names), list);
    }
    // A missing file counts as no questions and raises no error.
    EXPECT_TRUE(entry::chooserQuestions(env.path("missing_addnew.txt"), names).isEmpty());
}
