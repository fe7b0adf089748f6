// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmMusic.h"
#include "app/shared/AppState.h"
#include "editing/grid/frmFields.h"
#include "platform/grid/DBGrid.h"
#include "support/TestEnvironment.h"
#include "support/forms/MainWindowFixture.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Runs the category chooser on a demo catalogue whose order file and layout files are known. The
// tests change the order in List2, leave the window, then read the files back to see what was
// saved or deleted.
class Chooser : public CorvaneTest {
protected:
    // The order file holds three real category names. The two layout files hold placeholder text,
    // since the tests check just whether they still exist.
    void SetUp() override
    {
        prepareMainWindow(env);
        env.write(QStringLiteral("music_fieldord.txt"), "ID\r\nArtist\r\nSong_Title\r\n");
        env.write(QStringLiteral("music_gridx_col.grx"), "layout");
        env.write(QStringLiteral("music_col.txt"), "widths");
    }

    // Callers that expect trouble while loading check the result for null themselves.
    frmFields *open()
    {
        frmFields *f = Forms::show<frmFields>();
        env.processEvents();
        return f;
    }

    static QStringList entries(QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }

    // A failed assertion leaves this helper but not the test that called it. The exact match keeps
    // a name that is part of another from being taken.
    void choose(QListWidget *list, const QString &text)
    {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        list->setCurrentItem(found[0]);
    }
};

TEST_F(Chooser, GridOrderItemOpensTheChooserInPlaceOfTheMainWindow)
{
    frmMusic *w = Forms::show<frmMusic>();
    ASSERT_NE(w, nullptr);
    w->menuItem(QStringLiteral("mnuGridOrder"))->trigger();
    env.processEvents();
    EXPECT_TRUE(Forms::isLoaded<frmFields>());
    EXPECT_FALSE(Forms::isLoaded<frmMusic>());
}

TEST_F(Chooser, LoadListsTheTableAndTheOrderFileUpToTheFirstUnknownName)
{
    // Gone is not a category, so reading stops there: BPM is dropped although the table has it.
    env.write(QStringLiteral("music_fieldord.txt"), "Artist\r\nID\r\nGone\r\nBPM\r\n");
    frmFields *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->List1->count(), 11);
    EXPECT_EQ(f->List1->item(0)->text(), QStringLiteral("ID"));
    EXPECT_EQ(entries(f->List2), QStringList({QStringLiteral("Artist"), QStringLiteral("ID")}));
    // The engine's own size of an Integer category while the chooser is open.
    const int bpm = int(entries(f->List1).indexOf(QStringLiteral("BPM"))) + 1;
    // The list counts from 0 and fieldsize from 1, hence the added one above. The size is kept as
    // text.
    EXPECT_EQ(state().fieldsize[bpm], QStringLiteral("2"));
}

TEST_F(Chooser, SaveWritesTheOrderAndDeletesTheLayoutFiles)
{
    frmFields *f = open();
    // The order goes from ID, Artist, Song_Title to the same with BPM at the end. Up puts BPM
    // before Song_Title, and removing ID leaves Artist, BPM, Song_Title, as the file must read.
    choose(f->List1, QStringLiteral("BPM"));
    f->cmdAdd->click();
    // Artist is in the order already, so adding it again is refused and the order stays as it was.
    choose(f->List1, QStringLiteral("Artist"));
    f->cmdAdd->click();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("already in the list"));
    choose(f->List2, QStringLiteral("BPM"));
    f->cmdUp->click();
    choose(f->List2, QStringLiteral("ID"));
    f->cmdRemove->click();
    f->cmdExit->click();
    env.processEvents();
    EXPECT_EQ(env.read(QStringLiteral("music_fieldord.txt")), QByteArray("Artist\r\nBPM\r\nSong_Title\r\n"));
    EXPECT_FALSE(env.exists(QStringLiteral("music_gridx_col.grx")));
    EXPECT_FALSE(env.exists(QStringLiteral("music_col.txt")));
    EXPECT_FALSE(Forms::isLoaded<frmFields>());
    // Leaving the chooser loads the main window again, whose grid must follow the new order:
    // column 1 is the second one.
    frmMusic *w = Forms::find<frmMusic>();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->DBGrid1->columnCount(), 3);
    EXPECT_EQ(w->DBGrid1->columns(1).dataField(), QStringLiteral("BPM"));
}

TEST_F(Chooser, MovingOnlyDeletesTheOldWidthsAtOnceAndSaveStillDropsTheLayout)
{
    frmFields *f = open();
    choose(f->List2, QStringLiteral("ID"));
    f->cmdDown->click();
    // Checked before leaving the window, because the widths file goes with the move itself and not
    // with the save.
    EXPECT_FALSE(env.exists(QStringLiteral("music_col.txt")));
    // The move leaves this text empty, yet the save below still has to delete the grid layout.
    EXPECT_EQ(f->changed, QString());
    f->mnuExitBackMain->trigger();
    env.processEvents();
    EXPECT_EQ(env.read(QStringLiteral("music_fieldord.txt")), QByteArray("Artist\r\nID\r\nSong_Title\r\n"));
    EXPECT_FALSE(env.exists(QStringLiteral("music_gridx_col.grx")));
}

TEST_F(Chooser, AnEmptyChoiceIsRefusedAndTheWindowStays)
{
    frmFields *f = open();
    f->cmdClear->click();
    f->List1->clearSelection();
    // Clearing the selection of a Qt list leaves its current item in place, so that is reset as
    // well.
    f->List1->setCurrentItem(nullptr);
    f->cmdAdd->click(); // nothing selected: nothing added
    EXPECT_EQ(f->List2->count(), 0);
    f->cmdExit->click();
    f->close();
    env.processEvents();
    // The list holds the same text twice: once for the Exit button and once for closing the
    // window. Both ways out must refuse.
    EXPECT_EQ(env.dialogs.messages(),
              QStringList(2, QStringLiteral("YOU NEED TO SELECT AT LEAST one category from the box on the Left side "
                                            "before you can exit this screen")));
    EXPECT_TRUE(Forms::isLoaded<frmFields>());
    EXPECT_EQ(env.read(QStringLiteral("music_fieldord.txt")), QByteArray("ID\r\nArtist\r\nSong_Title\r\n"));
    EXPECT_TRUE(env.exists(QStringLiteral("music_gridx_col.grx")));
}

TEST_F(Chooser, AfterALoadErrorTheWindowCanBeLeftWithoutSaving)
{
    // Without the catalogue the chooser cannot read the table, which brings about the load error.
    QFile::remove(env.path(QStringLiteral("music.mdb")));
    frmFields *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("frmfields.load   program error  error$=")));
    EXPECT_EQ(f->List2->count(), 0);
    demo::writeDemoCatalogue(env.folder()); // so the main window can load again
    env.dialogs.clear();
    f->cmdExit->click();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmFields>());
    // List2 was empty on leaving, so a save would have lost the three names. The file must be
    // untouched.
    EXPECT_EQ(env.read(QStringLiteral("music_fieldord.txt")), QByteArray("ID\r\nArtist\r\nSong_Title\r\n"));
}

TEST_F(Chooser, ACatalogueWithMoreThanAHundredCategoriesOffersTheFirstHundred)
{
    auto db = dao::Database::open(env.path(QStringLiteral("music.mdb")));
    const int before = int(db->tableDef(QStringLiteral("MUSIC")).fields.size());
    // The new names carry their position in the table. With 11 categories to start with, Extra12
    // to Extra103 are added, so the hundredth entry is Extra100 and the last three must be left
    // out.
    for (int i = before + 1; i <= AppState::kMaxCategories + 3; ++i)
        db->appendField(QStringLiteral("MUSIC"), fld(QStringLiteral("Extra%1").arg(i), dao::dbText, 10));
    db->close();
    frmFields *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->List1->count(), AppState::kMaxCategories);
    EXPECT_EQ(state().fieldcount, AppState::kMaxCategories);
    EXPECT_EQ(f->List1->item(AppState::kMaxCategories - 1)->text(), QStringLiteral("Extra100"));
}

} // namespace
