// SPDX-License-Identifier: GPL-3.0-or-later
// The CD window on a scripted CD control: the ways in, the load, the
// controls the user works, leaving.
#include "audio/FDiscID.h"
#include "audio/frmcdi.h"
#include "editing/frmAdd.h"

#include "support/FakeCdControl.h"
#include "support/forms/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;
using namespace corvane::test;

namespace {

// Fixture for the CD window. It runs on a shown main window and puts a scripted control in place
// of the real CD hardware: the factory copies drives and outputs into a new FakeCdControl each
// time a window asks for one, and keeps a pointer to it in fake. A test therefore shapes the
// hardware through the members before it opens the window, and through fake afterwards. Signals
// emitted on fake play the part of the drive, the player and the CD database.
class FDiscIDTest : public ShownMainWindowTest {
protected:
    // The category file is written here so that the window opens without bringing up frmcdi first;
    // FirstOpeningForACatalogueMatchesItsCategories removes it to get the other path.
    void SetUp() override
    {
        ShownMainWindowTest::SetUp();
        env.write("music_cdimport.txt", "ARTIST=Artist\r\nDISCID=ID\r\n");
        // The two discs differ in length, 3 and 12 tracks, so the number of listed lines shows
        // which drive was read.
        drives = {{"/dev/sr0", "PIONEER DVD-RW", fakeDisc(3)}, {"/dev/sr1", "ASUS BW", fakeDisc(12)}};
        // The lambda reads the members when a control is asked for, not here, so a test may still
        // change them after SetUp.
        FDiscID::setControlFactory([this] {
            auto control = std::make_unique<FakeCdControl>();
            control->drives = drives;
            control->outputs = outputs;
            // The raw pointer is taken before the return hands ownership to the caller. It is good
            // for as long as that control lives, and the next control made replaces it.
            fake = control.get();
            ++controlsMade;
            return control;
        });
    }
    // The factory captured this fixture, so it is replaced by an empty one before the fixture goes
    // away.
    void TearDown() override { FDiscID::setControlFactory({}); }

    // Triggers a main window action by its object name, then lets queued events run so that the
    // window's state can be checked at once. The name must exist: the result of findChild is used
    // without a test for null.
    void choose(const char *menuItem)
    {
        w->findChild<QAction *>(QString::fromLatin1(menuItem))->trigger();
        env.processEvents();
    }
    // Looked up on each call rather than stored, so it follows the window when a test closes it
    // and opens another.
    FDiscID *cd() const { return Forms::find<FDiscID>(); }
    // The track list as shown, top line first. The window must be loaded.
    QStringList lines() const
    {
        QStringList out;
        for (int i = 0; i < cd()->listbox1->count(); ++i)
            out << cd()->listbox1->item(i)->text();
        return out;
    }

    // Copied into the control when it is made; with the window open, change fake->drives instead.
    QList<FakeDrive> drives;
    // 0 stands for a computer without a sound output.
    int outputs = 1;
    // Not owned. Null until a window has asked for its first control.
    FakeCdControl *fake = nullptr;
    // Tells a window that was loaded again from one that was merely shown again.
    int controlsMade = 0;
};

} // namespace

// The plain way in, with a category file present: the window lists the first drive by itself, and
// Add is offered before the database has answered.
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
    // Track n of the fake disc has the length 00:03:0n and the title "Disc n", so a mixed-up
    // column or row shows in the text.
    EXPECT_EQ(lines(), QStringList({"1  00:03:01    Disc 1", "2  00:03:02    Disc 2", "3  00:03:03    Disc 3"}));
    // Listed, and ready to add whatever the CD database answers.
    EXPECT_FALSE(cd()->cmdAdd->isHidden());
    EXPECT_TRUE(cd()->cmdDelete->isHidden());
    // One lookup runs, and the window says so until it is answered.
    EXPECT_EQ(fake->callsOf("requestAlbumInfo").size(), 1);
    EXPECT_FALSE(cd()->lblLookup->isHidden());
    // The first argument is the drive, the second the outcome: 0 brings the "not available"
    // message, while the 1 used in later tests brings titles. Either way the lookup notice must
    // go.
    emit fake->albumInfoAnswered(0, 0);
    env.processEvents();
    EXPECT_TRUE(cd()->lblLookup->isHidden());
    EXPECT_FALSE(cd()->cmdAdd->isHidden());
    EXPECT_EQ(env.dialogs.messages(), QStringList{"Cannot actually retrieve CDDB info or CDDB info not available "
                                                  "for this specific CD"});
    // Emptied so that the check for no messages further down covers what comes after the
    // database's answer.
    env.dialogs.clear();
    EXPECT_TRUE(cd()->CommandGetCddbInfo->isEnabled());
    EXPECT_EQ(cd()->Data1->databaseName(), catalogue());
    ASSERT_NE(cd()->Data1->recordset(), nullptr);
    EXPECT_FALSE(Forms::isLoaded<frmcdi>());
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
    EXPECT_EQ(fake->callsOf("requestServerList").size(), 1);
}

// Both lookup items ask before they open anything: Cancel leaves the main window as it was, OK
// goes on. Each round ends through mnuExitBack so that the second item also starts from the main
// window.
TEST_F(FDiscIDTest, TheLookupsExplainThemselvesFirst)
{
    for (const char *item : {"mnuAddManGet", "mnuAddManual2"}) {
        SCOPED_TRACE(item);
        // Answers are queued before the item is triggered, because the question comes up while
        // choose() is still running.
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

// Without a drive the window gives its message and unloads itself, and the user is back at the
// main window with the program still running.
TEST_F(FDiscIDTest, NoDriveClosesOnlyThisWindow)
{
    // Must come before choose(), since the control copies the list when it is made.
    drives.clear();
    EXPECT_FALSE(env.endsProgram([&] { choose("mnuImportConnectDB"); }));
    EXPECT_EQ(env.dialogs.messages(), QStringList{"No CD drive available, cannot continue."});
    EXPECT_FALSE(Forms::isLoaded<FDiscID>());
    EXPECT_TRUE(w->isVisible());
}

// A missing sound output is no reason to refuse the window: opening stays silent, and the message
// waits until Play is clicked.
TEST_F(FDiscIDTest, NoSoundOutputStillListsAndOnlyPlayComplains)
{
    outputs = 0;
    choose("mnuImportConnectDB");
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
    EXPECT_EQ(lines().size(), 3);
    // A line is selected so that Play has a track to work on and the missing output is what stops
    // it.
    cd()->listbox1->setCurrentRow(1);
    QTest::mouseClick(cd()->CommandPlay, Qt::LeftButton);
    EXPECT_EQ(env.dialogs.messages(),
              QStringList{"No sound output was found: the CD can be listed and looked up, but not played."});
    // The check comes before the control is touched: no track is loaded for a player that does not
    // exist.
    EXPECT_TRUE(fake->callsOf("loadTrack").isEmpty());
}

// With no category file the matching window comes up over a CD window that is already fully
// loaded. Leaving it must bring that same window back, not build a second one.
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
    // Saved with nothing chosen, which leaves the fixed ID row: the file then holds the single
    // line DISCID=ID.
    QTest::mouseClick(match->cmdSave, Qt::LeftButton);
    QTest::mouseClick(match->cmdExit, Qt::LeftButton);
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmcdi>());
    EXPECT_TRUE(cd()->isVisible());
    EXPECT_EQ(controlsMade, 1); // shown again, not loaded again
    EXPECT_EQ(env.read("music_cdimport.txt"), "DISCID=ID\r\n");
}

// One long session on the second drive. The steps build on each other: the later clicks rely on
// the drive chosen, the lines deleted and the calls recorded before them.
TEST_F(FDiscIDTest, DrivesAlbumDataAndTheUsersEdits)
{
    choose("mnuImportConnectDB");
    // Another drive is chosen: its disc is listed.
    cd()->ComboCDPlayers->setCurrentIndex(1);
    // Qt sends activated for a choice made by the user, not for setCurrentIndex(), so the test
    // emits it itself.
    emit cd()->ComboCDPlayers->activated(1);
    EXPECT_EQ(lines().size(), 12);
    EXPECT_TRUE(lines()[9].startsWith("10  00:03:10    Disc 10"));
    EXPECT_FALSE(cd()->cmdAdd->isHidden());

    // What the user typed stays when an event lists the tracks again.
    QTest::keyClicks(cd()->txtGenre, "Dance");
    // State 2 makes the window list the disc again. The text boxes are not part of that, so
    // "Dance" survives.
    emit fake->driveStateChanged(1, 2);
    EXPECT_EQ(cd()->txtGenre->text(), "Dance");

    // The album data: the boxes, "0000" for year 0, the database's titles.
    fake->drives[1].disc.year = "0";
    emit fake->albumInfoAnswered(1, 1);
    EXPECT_EQ(cd()->txtartist->text(), "Db Artist");
    EXPECT_EQ(cd()->txtalbumtitle->text(), "Db Album");
    // An album answer, unlike a new listing, does replace what the user typed: "Dance" becomes
    // "Rock".
    EXPECT_EQ(cd()->txtGenre->text(), "Rock");
    EXPECT_EQ(cd()->txtYear->text(), "0000");
    EXPECT_TRUE(lines()[0].endsWith("    Db 1"));
    EXPECT_EQ(cd()->listbox1->currentRow(), 0);

    // Delete Selected Track Above, then Play the line selected.
    cd()->listbox1->setCurrentRow(2);
    // Rows count from 0, so row 2 is track 3. After the deletion 11 lines are left and row 2
    // begins with "4  ": the remaining tracks keep their own numbers.
    QTest::mouseClick(cd()->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(lines().size(), 11);
    EXPECT_TRUE(lines()[2].startsWith("4  "));
    // Emptied so that the comparison below sees the calls of this one click.
    fake->calls.clear();
    QTest::mouseClick(cd()->CommandPlay, Qt::LeftButton);
    // Comparing the whole list fixes the order too: the player's state is asked for first, and the
    // track is loaded before it is played.
    EXPECT_EQ(fake->calls, QStringList({"playerState 0", "loadTrack 0 1 3", "play 0"}));
    fake->calls.clear();
    QTest::mouseClick(cd()->CommandStop, Qt::LeftButton);
    QTest::mouseClick(cd()->CommandOpenDoor, Qt::LeftButton);
    QTest::mouseClick(cd()->CommandCloseDoor, Qt::LeftButton);
    // Stop goes to player 0, whereas the door commands go to drive 1, the one chosen in the box.
    // The two numbers are separate.
    EXPECT_EQ(fake->calls, QStringList({"stop 0", "openDoor 1", "closeDoor 1"}));

    // The level meter follows the player.
    emit fake->levelChanged(0, 0.5, 0.25);
    EXPECT_DOUBLE_EQ(cd()->PictureVUMeter->left(), 0.5);
    EXPECT_DOUBLE_EQ(cd()->PictureVUMeter->right(), 0.25);
    // State 0 for the chosen drive drops the meter back to zero, so no old level stays on show.
    emit fake->driveStateChanged(1, 0);
    EXPECT_DOUBLE_EQ(cd()->PictureVUMeter->left(), 0.0);

    // "Get Track Listings" clears for a new CD.
    QTest::mouseClick(cd()->btnCalc, Qt::LeftButton);
    EXPECT_TRUE(lines().isEmpty());
    EXPECT_TRUE(cd()->cmdAdd->isHidden());
    EXPECT_TRUE(cd()->cmdDelete->isHidden());
    EXPECT_EQ(cd()->txtStart->text(), "12-17-2026 10:00:00");
}

// Esc and a click on the notice do different things: Esc changes the title but leaves the notice
// up, and the click takes it down and reports the stop.
TEST_F(FDiscIDTest, EscTheWaitingNoticeAndLeaving)
{
    // The "not ready" code stands in place of a track count, so the load ends with an empty list
    // and the waiting notice.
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
    // Cancelling the wait does not make the window deaf to the drive: a change to state 2 lists
    // the two tracks of the new disc.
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
    // A second control proves that leaving unloaded the window. Had it just been hidden, the count
    // would still be 1.
    EXPECT_EQ(controlsMade, 2);
    EXPECT_EQ(cd()->ComboCDPlayers->count(), 2);
    // Its close box shows the main window too.
    cd()->close();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<FDiscID>());
    EXPECT_TRUE(w->isVisible());
}

// The two ways in from manual entry, its button and its help item. Both unload frmAdd and leave
// the CD window open.
TEST_F(FDiscIDTest, ManualEntryOpensTheWindowAndCloses)
{
    frmAdd *add = Forms::show<frmAdd>();
    ASSERT_NE(add, nullptr);
    env.processEvents();
    // Drops whatever the form said while loading, so that later checks see the messages of the
    // click alone.
    env.dialogs.clear();
    QTest::mouseClick(add->cmdcddb, Qt::LeftButton);
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmAdd>());
    ASSERT_TRUE(Forms::isLoaded<FDiscID>());
    EXPECT_TRUE(cd()->isVisible());
    EXPECT_FALSE(w->isVisible());
    cd()->mnuExitBack->trigger();
    env.processEvents();

    // The first form was unloaded by the button, so the old pointer is replaced before the second
    // way is tried.
    add = Forms::show<frmAdd>();
    env.processEvents();
    env.dialogs.clear();
    add->mnuHelpCDDB->trigger();
    env.processEvents();
    // value(0) gives an empty string when no message was shown, so the test fails here instead of
    // reading past the end.
    EXPECT_TRUE(env.dialogs.messages().value(0).startsWith("This will take you to the CDDB data input screen"));
    EXPECT_FALSE(Forms::isLoaded<frmAdd>());
    EXPECT_TRUE(Forms::isLoaded<FDiscID>());
}

// Pins the menu bar as one flat list, then runs the items one by one on the same window; settings
// changed by one item are still in force for the next.
TEST_F(FDiscIDTest, TheMenuBarAndWhatEachItemRuns)
{
    choose("mnuImportConnectDB");
    QStringList bar;
    for (QAction *menu : cd()->menuBar()->actions()) {
        // A menu gives "name text" and its items follow with two blanks in front, so a changed
        // order, name or caption fails in one comparison.
        bar << menu->objectName() + " " + menu->text();
        for (QAction *item : menu->menu()->actions())
            bar << "  " + item->objectName() + " " + item->text();
    }
    EXPECT_EQ(bar, QStringList({"mnuFile &File",
                                "  mnuExitBack E&xit back to main screen",
                                "mnufirsttime &First Time Run Options",
                                "  mnumatchcategories Setup/Match my Database Categories ",
                                "mnuOther Other Settings",
                                "  mnuOtherOpencd Auto Open CDROM door",
                                "  mnuOtherID Let the computer pick an ID number each CD",
                                "  mnuOtherProxy Connect Thru Proxy Server",
                                "mnuHelp &Help",
                                "  mnuonetime Match your categories (1 time) to the database",
                                "  mnuHelpCDPLAY How to stop AUTO-PLAY when I put in a CD",
                                "  mnuViewImport View Import Specification Data",
                                "  mnuhelpstring View Internet return string data",
                                "  mnuHelpClear Clear ALL questions to ask when entering entire CD"}));
    EXPECT_EQ(cd()->CmdManualLookupCDDB->text(), "Manual Lookup");

    // Each item runs its command (the commands themselves: cdwindowoptions_test).
    const auto run = [&](QAction *item, const std::function<void()> &script = {}) {
        // Old messages go first and the script comes after them, just before the trigger, because
        // the dialogs ask while the item is being triggered.
        env.dialogs.clear();
        if (script)
            script();
        item->trigger();
        env.processEvents();
        return env.dialogs.messages();
    };
    EXPECT_EQ(run(cd()->mnuOtherOpencd), QStringList{"auto open/close turned ON"});
    EXPECT_EQ(cd()->settings().autoopen, "yes");
    EXPECT_EQ(run(cd()->mnuOtherID, [&] { env.dialogs.answer(Answer::Yes, "Click Yes for the computer"); }).last(),
              "computer will assign an automatic ID per disk");
    // No computer.txt was written in this test, and the counter stands at 500;
    // AddingTheListedCdToTheCatalogue writes 537 and gets 537.
    EXPECT_EQ(cd()->settings().autoid, 500);
    // An empty address is the answer that clears the proxy details.
    EXPECT_EQ(run(cd()->mnuOtherProxy, [&] { env.dialogs.input("", "Enter proxy IP address"); }),
              QStringList({"This will clear all proxy details", "restart program to stop using proxy server"}));
    EXPECT_EQ(run(cd()->mnuHelpCDPLAY, [&] { env.dialogs.input("no", "If you have a connection"); }).size(), 2);
    EXPECT_EQ(run(cd()->mnuViewImport), QStringList{"CDIIMPORT.TXT data is \r\nARTIST=Artist\r\nDISCID=ID\r\n"});
    EXPECT_EQ(run(cd()->mnuhelpstring).size(), 1);
    EXPECT_TRUE(env.exists("cddb.txt"));
    // An answer other than the asked-for "yes" must leave the questions as they are.
    EXPECT_EQ(run(cd()->mnuHelpClear, [&] { env.dialogs.input("no", "Type yes and press <ENTER>"); }),
              QStringList{"NOTHING CHANGED"});
    env.dialogs.clear();
    QTest::mouseClick(cd()->CmdManualLookupCDDB, Qt::LeftButton);
    EXPECT_EQ(env.dialogs.messages(), QStringList{"line 100 "});
    EXPECT_EQ(fake->callsOf("manualLookup").size(), 1);

    // The button the add step's message names, and both matching items, open
    // the matching window, which hides this one.
    ASSERT_NE(cd()->cmdFields, nullptr);
    EXPECT_EQ(cd()->cmdFields->objectName(), "cmdFields");
    EXPECT_EQ(cd()->cmdFields->text(), "Match my Categories");
    EXPECT_EQ(cd()->cmdFields->toolTip(), "Used for matching up your categories to the internet database");
    EXPECT_TRUE(cd()->cmdFields->isVisible());
    // Three ways to the same window. Each round leaves through its Exit button, so the next one
    // starts with the CD window shown again.
    const std::function<void()> opens[] = {[&] { QTest::mouseClick(cd()->cmdFields, Qt::LeftButton); },
                                           [&] { cd()->mnumatchcategories->trigger(); },
                                           [&] { cd()->mnuonetime->trigger(); }};
    for (const auto &open : opens) {
        open();
        env.processEvents();
        frmcdi *match = Forms::find<frmcdi>();
        ASSERT_NE(match, nullptr);
        EXPECT_FALSE(cd()->isVisible());
        QTest::mouseClick(match->cmdExit, Qt::LeftButton);
        env.processEvents();
        EXPECT_TRUE(cd()->isVisible());
    }
}

// Adds the same disc twice. The first run covers the counter, the extra question, the trimmed
// title and the refusal to close; the second shows that the next ID follows on.
TEST_F(FDiscIDTest, AddingTheListedCdToTheCatalogue)
{
    // Replaces the fixture's shorter file before the window opens, so that title, track number,
    // album and type are imported as well.
    env.write("music_cdimport.txt", "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\nDISCID=ID\r\nTRACK=TrackNumber\r\n"
                                    "ALBUM=Album Title\r\nTYPE=Type_of_Music\r\n");
    env.write("computer.txt", " 537\r\n");
    // Names a category the user is asked about while adding, which gives the "Please enter
    // [Decade] for" prompt.
    env.write("cdask.txt", "Decade\r\n");
    // Taken before anything is added, so that the old songs can be compared as a whole afterwards.
    const QString before = dump();
    const int songs = count();
    choose("mnuImportConnectDB");
    // The load made the delimiter file and read the counter.
    EXPECT_TRUE(env.exists("delim.txt"));
    EXPECT_EQ(cd()->settings().autoid, 537);
    EXPECT_EQ(cd()->settings().delimcount(), 7);

    // The album's data arrives: the database titles, and the Add button.
    emit fake->albumInfoAnswered(0, 1);
    ASSERT_FALSE(cd()->cmdAdd->isHidden());
    QTest::mouseClick(cd()->chkDup, Qt::LeftButton);
    EXPECT_TRUE(cd()->controller().ui.dupChecked);
    cd()->txtalbumtitle->selectAll();
    // Typed with blanks at both ends; the box and the catalogue must both end up with "Best Of".
    QTest::keyClicks(cd()->txtalbumtitle, " Best Of ");

    // While the tracks are written the window cannot be closed.
    QTimer::singleShot(0, [this] { cd()->close(); });
    // The star at the end is an instruction and is not stored: all three tracks get "90s".
    env.dialogs.input("538", "Enter the ID number for this item").input("90s*", "Please enter [Decade] for");
    // The click returns when the tracks are written. The close() queued above arrives during that
    // run and must be refused with the message checked below.
    QTest::mouseClick(cd()->cmdAdd, Qt::LeftButton);
    env.processEvents();
    ASSERT_NE(cd(), nullptr);
    // The counter file held 537, so 538 is offered, and the file moves on to 538 once the CD is
    // added.
    EXPECT_EQ(env.dialogs.shown().value(0).preset, "538");
    EXPECT_EQ(env.dialogs.messages(),
              QStringList{"Please wait: the CD's tracks are still being added to the catalogue."});
    EXPECT_FALSE(LongRun::running());

    EXPECT_EQ(lines(), QStringList{"ADDED TO DATABASE"});
    EXPECT_TRUE(cd()->cmdAdd->isHidden());
    EXPECT_TRUE(cd()->cmdDelete->isHidden());
    EXPECT_EQ(cd()->txtalbumtitle->text(), "Best Of");
    EXPECT_EQ(env.read("computer.txt"), " 538\r\n");
    EXPECT_EQ(fake->callsOf("openDoor"), QStringList{"openDoor 0"});
    EXPECT_EQ(count(), songs + 3);
    EXPECT_EQ(values("Song_Title", "[ID] = '538'"), QStringList({"Db 1", "Db 2", "Db 3"}));
    // Track numbers are stored with two digits, 1 as "01".
    EXPECT_EQ(values("TrackNumber", "[ID] = '538'"), QStringList({"01", "02", "03"}));
    EXPECT_EQ(values("Decade", "[ID] = '538'"), QStringList(3, "90s"));
    EXPECT_EQ(values("Album Title", "[ID] = '538'"), QStringList(3, "Best Of"));
    EXPECT_EQ(values("Artist", "[ID] = '538'"), QStringList(3, "Db Artist"));
    // The earlier songs are as they were.
    EXPECT_TRUE(dump().startsWith(before));

    // The next list brings the Add button back; its ID follows on.
    emit fake->driveStateChanged(0, 2);
    EXPECT_FALSE(cd()->cmdAdd->isHidden());
    env.dialogs.clear();
    env.dialogs.input("539", "Enter the ID number").input("**", "Please enter [Decade]");
    QTest::mouseClick(cd()->cmdAdd, Qt::LeftButton);
    env.processEvents();
    // Offered from the counter the first run left behind: 538 + 1.
    EXPECT_EQ(env.dialogs.shown().value(0).preset, "539");
    EXPECT_EQ(values("Song_Title", "[ID] = '539'"), QStringList({"Db 1", "Db 2", "Db 3"}));
    // Two stars alone leave the category null for every track of the CD.
    EXPECT_EQ(values("Decade", "[ID] = '539'"), QStringList(3, "<null>"));
    EXPECT_EQ(env.read("computer.txt"), " 539\r\n");
}
