// SPDX-License-Identifier: GPL-3.0-or-later
// The CD window on a scripted CD control: the ways in, the load, the
// controls the user works, leaving.
#include "audio/FDiscID.h"
#include "audio/frmcdi.h"
#include "editing/frmAdd.h"

#include "support/FakeCdControl.h"
#include "support/forms/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class FDiscIDTest : public ShownMainWindowTest {
protected:
    void SetUp() override
    {
        ShownMainWindowTest::SetUp();
        env.write("music_cdimport.txt", "ARTIST=Artist\r\nDISCID=ID\r\n");
        drives = {{"/dev/sr0", "PIONEER DVD-RW", fakeDisc(3)}, {"/dev/sr1", "ASUS BW", fakeDisc(12)}};
        FDiscID::setControlFactory([this] {
            auto control = std::make_unique<FakeCdControl>();
            control->drives = drives;
            control->outputs = outputs;
            fake = control.get();
            ++controlsMade;
            return control;
        });
    }
    void TearDown() override { FDiscID::setControlFactory({}); }

    void choose(const char *menuItem)
    {
        w->findChild<QAction *>(QString::fromLatin1(menuItem))->trigger();
        env.processEvents();
    }
    FDiscID *cd() const { return Forms::find<FDiscID>(); }
    QStringList lines() const
    {
        QStringList out;
        for (int i = 0; i < cd()->listbox1->count(); ++i)
            out << cd()->listbox1->item(i)->text();
        return out;
    }

    QList<FakeDrive> drives;
    int outputs = 1;
    FakeCdControl *fake = nullptr;
    int controlsMade = 0;
};

} // namespace

TEST_F(FDiscIDTest, MainMenuOpensTheWindowWithItsDrivesAndTracks)
{
    choose("mnuImportConnectDB");
    ASSERT_NE(cd(), nullptr);
    EXPECT_TRUE(cd()->isVisible());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(cd()->windowTitle(), "Add Audio CD track information from physical CD");
    ASSERT_EQ(cd()->ComboCDPlayers->count(), 2);
    EXPECT_EQ(cd()->ComboCDPlayers->itemText(0), "/dev/sr0:\\> PIONEER DVD-RW");
    EXPECT_EQ(cd()->ComboCDPlayers->itemText(1), "/dev/sr1:\\> ASUS BW");
    EXPECT_EQ(cd()->ComboCDPlayers->currentIndex(), 0);
    EXPECT_EQ(lines(), QStringList({"1  00:03:01    Disc 1", "2  00:03:02    Disc 2", "3  00:03:03    Disc 3"}));
    // Listed, yet the add button waits for the next fill.
    EXPECT_TRUE(cd()->cmdAdd->isHidden());
    EXPECT_TRUE(cd()->cmdDelete->isHidden());
    EXPECT_TRUE(cd()->CommandGetCddbInfo->isEnabled());
    EXPECT_EQ(cd()->Data1->databaseName(), catalogue());
    ASSERT_NE(cd()->Data1->recordset(), nullptr);
    EXPECT_FALSE(Forms::isLoaded<frmcdi>());
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
    EXPECT_EQ(fake->callsOf("requestServerList").size(), 1);
}

TEST_F(FDiscIDTest, TheLookupsExplainThemselvesFirst)
{
    for (const char *item : {"mnuAddManGet", "mnuAddManual2"}) {
        SCOPED_TRACE(item);
        env.dialogs.answer(Answer::Cancel);
        choose(item);
        EXPECT_FALSE(Forms::isLoaded<FDiscID>());
        EXPECT_TRUE(w->isVisible());
        env.dialogs.answer(Answer::OK, "MANUAL LOOKUP");
        choose(item);
        ASSERT_TRUE(Forms::isLoaded<FDiscID>());
        EXPECT_FALSE(w->isVisible());
        cd()->mnuExitBack->trigger();
        env.processEvents();
    }
}

TEST_F(FDiscIDTest, NoDriveClosesOnlyThisWindow)
{
    drives.clear();
    EXPECT_FALSE(env.endsProgram([&] { choose("mnuImportConnectDB"); }));
    EXPECT_EQ(env.dialogs.messages(), QStringList{"No CD drive available, cannot continue."});
    EXPECT_FALSE(Forms::isLoaded<FDiscID>());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(FDiscIDTest, NoSoundOutputStillListsAndOnlyPlayComplains)
{
    outputs = 0;
    choose("mnuImportConnectDB");
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
    EXPECT_EQ(lines().size(), 3);
    cd()->listbox1->setCurrentRow(1);
    QTest::mouseClick(cd()->CommandPlay, Qt::LeftButton);
    EXPECT_EQ(env.dialogs.messages(),
              QStringList{"No sound output was found: the CD can be listed and looked up, but not played."});
    EXPECT_TRUE(fake->callsOf("loadTrack").isEmpty());
}

TEST_F(FDiscIDTest, FirstOpeningForACatalogueMatchesItsCategories)
{
    QFile::remove(env.path("music_cdimport.txt"));
    choose("mnuImportConnectDB");
    frmcdi *match = Forms::find<frmcdi>();
    ASSERT_NE(match, nullptr);
    EXPECT_TRUE(match->isVisible());
    // The load went on to its end: drives, tracks, the catalogue.
    ASSERT_NE(cd(), nullptr);
    EXPECT_EQ(cd()->ComboCDPlayers->count(), 2);
    EXPECT_NE(cd()->Data1->recordset(), nullptr);
    QTest::mouseClick(match->cmdSave, Qt::LeftButton);
    QTest::mouseClick(match->cmdExit, Qt::LeftButton);
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmcdi>());
    EXPECT_TRUE(cd()->isVisible());
    EXPECT_EQ(controlsMade, 1); // shown again, not loaded again
    EXPECT_EQ(env.read("music_cdimport.txt"), "DISCID=ID\r\n");
}

TEST_F(FDiscIDTest, DrivesAlbumDataAndTheUsersEdits)
{
    choose("mnuImportConnectDB");
    // Another drive is chosen: its disc is listed.
    cd()->ComboCDPlayers->setCurrentIndex(1);
    emit cd()->ComboCDPlayers->activated(1);
    EXPECT_EQ(lines().size(), 12);
    EXPECT_TRUE(lines()[9].startsWith("10  00:03:10    Disc 10"));
    EXPECT_FALSE(cd()->cmdAdd->isHidden());

    // What the user typed stays when an event lists the tracks again.
    QTest::keyClicks(cd()->txtGenre, "Dance");
    emit fake->driveStateChanged(1, 2);
    EXPECT_EQ(cd()->txtGenre->text(), "Dance");

    // The album data: the boxes, "0000" for year 0, the database's titles.
    fake->drives[1].disc.year = "0";
    emit fake->albumInfoAnswered(1, 1);
    EXPECT_EQ(cd()->txtartist->text(), "Db Artist");
    EXPECT_EQ(cd()->txtalbumtitle->text(), "Db Album");
    EXPECT_EQ(cd()->txtGenre->text(), "Rock");
    EXPECT_EQ(cd()->txtYear->text(), "0000");
    EXPECT_TRUE(lines()[0].endsWith("    Db 1"));
    EXPECT_EQ(cd()->listbox1->currentRow(), 0);

    // Delete Selected Track Above, then Play the line selected.
    cd()->listbox1->setCurrentRow(2);
    QTest::mouseClick(cd()->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(lines().size(), 11);
    EXPECT_TRUE(lines()[2].startsWith("4  "));
    fake->calls.clear();
    QTest::mouseClick(cd()->CommandPlay, Qt::LeftButton);
    EXPECT_EQ(fake->calls, QStringList({"playerState 0", "loadTrack 0 1 3", "play 0"}));
    fake->calls.clear();
    QTest::mouseClick(cd()->CommandStop, Qt::LeftButton);
    QTest::mouseClick(cd()->CommandOpenDoor, Qt::LeftButton);
    QTest::mouseClick(cd()->CommandCloseDoor, Qt::LeftButton);
    EXPECT_EQ(fake->calls, QStringList({"stop 0", "openDoor 1", "closeDoor 1"}));

    // The level meter follows the player.
    emit fake->levelChanged(0, 0.5, 0.25);
    EXPECT_DOUBLE_EQ(cd()->PictureVUMeter->left(), 0.5);
    EXPECT_DOUBLE_EQ(cd()->PictureVUMeter->right(), 0.25);
    emit fake->driveStateChanged(1, 0);
    EXPECT_DOUBLE_EQ(cd()->PictureVUMeter->left(), 0.0);

    // "Get Track Listings" clears for a new CD.
    QTest::mouseClick(cd()->btnCalc, Qt::LeftButton);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(cd()->cmdAdd->isHidden());
    EXPECT_TRUE(cd()->cmdDelete->isHidden());
    EXPECT_EQ(cd()->txtStart->text(), "12-17-2026 10:00:00");
}

TEST_F(FDiscIDTest, EscTheWaitingNoticeAndLeaving)
{
    drives[0].disc.trackCount = cd::kDriveNotReady;
    choose("mnuImportConnectDB");
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_FALSE(cd()->lblwait->isHidden());

    QTest::keyClick(cd()->listbox1, Qt::Key_Escape);
    EXPECT_EQ(cd()->windowTitle(), "Done");
    EXPECT_FALSE(cd()->lblwait->isHidden());
    EXPECT_EQ(cd()->lblwait->text(), "WAITING for CDROM to be ready to read.  CLICK HERE to cancel");

    QTest::mouseClick(cd()->lblwait, Qt::LeftButton);
    EXPECT_TRUE(cd()->lblwait->isHidden());
    EXPECT_EQ(env.dialogs.lastMessage(), "cd scan aborted.  stopped by user");

    // A disc that becomes ready later is still listed.
    fake->drives[0].disc = fakeDisc(2);
    emit fake->driveStateChanged(0, 2);
    EXPECT_EQ(lines().size(), 2);
    // Not for another drive.
    emit fake->driveStateChanged(1, 2);
    EXPECT_EQ(lines().size(), 2);

    cd()->mnuExitBack->trigger();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<FDiscID>());
    EXPECT_TRUE(w->isVisible());
    // Opened again: the whole load again, the drives listed afresh.
    choose("mnuImportConnectDB");
    EXPECT_EQ(controlsMade, 2);
    EXPECT_EQ(cd()->ComboCDPlayers->count(), 2);
    // Its close box shows the main window too.
    cd()->close();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<FDiscID>());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(FDiscIDTest, ManualEntryOpensTheWindowAndCloses)
{
    frmAdd *add = Forms::show<frmAdd>();
    ASSERT_NE(add, nullptr);
    env.processEvents();
    env.dialogs.clear();
    QTest::mouseClick(add->cmdcddb, Qt::LeftButton);
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmAdd>());
    ASSERT_TRUE(Forms::isLoaded<FDiscID>());
    EXPECT_TRUE(cd()->isVisible());
    EXPECT_FALSE(w->isVisible());
    cd()->mnuExitBack->trigger();
    env.processEvents();

    add = Forms::show<frmAdd>();
    env.processEvents();
    env.dialogs.clear();
    add->mnuHelpCDDB->trigger();
    env.processEvents();
    EXPECT_TRUE(env.dialogs.messages().value(0).startsWith("This will take you to the CDDB data input screen"));
    EXPECT_FALSE(Forms::isLoaded<frmAdd>());
    EXPECT_TRUE(Forms::isLoaded<FDiscID>());
}
