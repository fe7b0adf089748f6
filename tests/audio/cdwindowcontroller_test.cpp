// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/CDWindowController.h"

#include "support/FakeCdControl.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::audio;
using namespace corvane::test;

namespace {

// A controller on a scripted control with two drives, a three-track disc in
// the first and a two-track disc in the second.
class CDWindowControllerTest : public CorvaneTest {
protected:
    // The drives go into the scripted control here, when the controller already exists. That works
    // because the controller asks for drives when startUp() or load() runs, so a test can still
    // swap, clear or change them in its body.
    CDWindowControllerTest()
    {
        control.drives = {{"/dev/sr0", "PIONEER DVD-RW", fakeDisc(3)}, {"/dev/sr1", "ASUS BW", fakeDisc(2)}};
        // The hook is public so that a test can replace it: this one counts, the load test records
        // each yield among its steps, and an empty function is accepted as well.
        controller.yield = [this] { ++yields; };
    }
    // Must stay declared before the controller, which is built on it: members are constructed in
    // declaration order and destroyed in reverse.
    FakeCdControl control;
    CDWindowController controller{control};
    int yields = 0;
};

} // namespace

// Compares the whole trace of control calls, so an added, dropped or moved call fails here. Sound
// output and player come first, then both drives, then the tracks of drive 0, and the album
// request once the list is complete. Drives count from 0 but tracks from 1, which is why the trace
// runs from trackLength 0 1 to trackName 0 3.
TEST_F(CDWindowControllerTest, StartUpListsTheDrivesAndReadsTheFirst)
{
    EXPECT_EQ(controller.startUp(), CDWindowController::StartUp::Ready);
    EXPECT_EQ(control.calls,
              QStringList({"outputDeviceCount", "start", "setLevelMeter 0 1", "driveCount", "driveName 0",
                           "driveDescription 0", "driveName 1", "driveDescription 1", "trackCount 0", "trackLength 0 1",
                           "trackName 0 1", "trackLength 0 2", "trackName 0 2", "trackLength 0 3", "trackName 0 3",
                           "requestAlbumInfo 0", "requestServerList"}));
    // The lookup runs, and the window says so until its answer.
    EXPECT_TRUE(controller.ui.lookupVisible);
    EXPECT_EQ(controller.ui.drives, QStringList({"/dev/sr0:\\> PIONEER DVD-RW", "/dev/sr1:\\> ASUS BW"}));
    EXPECT_EQ(controller.ui.drive, 0);
    // A line is the track number, two blanks, the length as hh:mm:ss, four blanks and the title.
    // The fake disc gives track n a length of three minutes and n seconds, so track 2 shows
    // 00:03:02.
    EXPECT_EQ(controller.ui.tracks,
              QStringList({"1  00:03:01    Disc 1", "2  00:03:02    Disc 2", "3  00:03:03    Disc 3"}));
    EXPECT_TRUE(controller.ui.albumButtonEnabled);
    EXPECT_TRUE(controller.ui.addVisible);
    // The album was asked for but no answer has been emitted yet, so its data does not count as
    // current. Likewise no drive event has come in, which leaves the last state at -1.
    EXPECT_FALSE(controller.albumInfoCurrent);
    EXPECT_EQ(controller.lastDriveState, -1);
    EXPECT_EQ(yields, 2);
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

// A missing drive ends the start with a message before any track is read. A missing sound output
// does not: it is reported when something is to be played.
TEST_F(CDWindowControllerTest, NoDriveAndNoSoundOutput)
{
    control.drives.clear();
    EXPECT_EQ(controller.startUp(), CDWindowController::StartUp::NoDrive);
    EXPECT_EQ(env.dialogs.messages(), QStringList{kNoCdDrive});
    EXPECT_TRUE(control.callsOf("trackCount").isEmpty());

    // A second control with its own controller, so that the calls checked below come from this
    // start alone and not from the failed one above.
    FakeCdControl silent;
    silent.outputs = 0;
    silent.drives = {{"/dev/sr0", "X", fakeDisc(2)}};
    CDWindowController quiet(silent);
    quiet.yield = {};
    env.dialogs.clear();
    EXPECT_EQ(quiet.startUp(), CDWindowController::StartUp::Ready);
    EXPECT_TRUE(env.dialogs.messages().isEmpty()); // listing and lookup need no sound
    EXPECT_EQ(quiet.ui.tracks.size(), 2);
    // With no output device play() stops at the message, before a track is loaded.
    quiet.play();
    EXPECT_EQ(env.dialogs.messages(), QStringList{kNoSoundOutput});
    EXPECT_TRUE(silent.callsOf("loadTrack").isEmpty());
    EXPECT_TRUE(silent.callsOf("play").isEmpty());
}

TEST_F(CDWindowControllerTest, TrackListFillsAndTheNewCdReset)
{
    FakeDisc notReady;
    notReady.trackCount = cd::kDriveNotReady;
    FakeDisc twelve = fakeDisc(12);
    // One disc and what refreshTracks() should leave behind: the number of lines, the waiting
    // notice, whether the album lookup was requested, and whether the list can be added.
    struct Case {
        const char *name;
        FakeDisc disc;
        int lines;
        bool wait;
        bool albumAsked;
        bool add;
    };
    // A drive that is not ready and a disc without tracks both give an empty list, but they part
    // ways after that. The first shows the waiting notice and asks for nothing, while the second
    // hides the notice, requests the lookup and offers the add button.
    const QList<Case> cases = {
        {"twelve tracks", twelve, 12, false, true, true},
        {"drive not ready", notReady, 0, true, false, false},
        {"no tracks", fakeDisc(0), 0, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        control.drives[0].disc = c.disc;
        control.calls.clear();
        controller.ui.addVisible = false;
        controller.ui.albumButtonEnabled = false;
        // Starts as the opposite of the expected value, so refreshTracks() has to both show and
        // hide the notice itself. A value left over from the case before cannot pass the check.
        controller.ui.waitVisible = !c.wait;
        controller.ui.drive = 0;
        controller.refreshTracks();
        EXPECT_EQ(controller.ui.tracks.size(), c.lines);
        EXPECT_EQ(controller.ui.waitVisible, c.wait);
        EXPECT_EQ(!control.callsOf("requestAlbumInfo").isEmpty(), c.albumAsked);
        // The button goes together with the request: enabled where the album was asked for, left
        // disabled where it was not.
        EXPECT_EQ(controller.ui.albumButtonEnabled, c.albumAsked);
        EXPECT_EQ(controller.ui.addVisible, c.add);
        if (c.lines == 12) {
            // Index 9 is track 10. The number is not padded, so a two-digit one pushes the rest of
            // the line one place to the right.
            EXPECT_TRUE(controller.ui.tracks[9].startsWith("10  00:03:10    "));
        }
    }

    // Hour 14 shows that the start text uses the 24-hour clock, and month 3 with day 5 that the
    // month comes first. Single digits are padded to two.
    env.clock.at = QDateTime({2026, 3, 5}, {14, 7, 9});
    controller.ui.deleteVisible = true;
    controller.ui.orderChecked = true;
    controller.ui.receivedData = "old";
    // The last case left a disc without tracks in drive 0. The fields set just above hold values
    // the reset has to undo, among them the received data of the previous disc.
    controller.resetForNewCd();
    EXPECT_EQ(controller.ui.startText, "03-05-2026 14:07:09");
    EXPECT_TRUE(controller.ui.tracks.isEmpty());
    EXPECT_FALSE(controller.ui.addVisible);
    EXPECT_FALSE(controller.ui.deleteVisible);
    EXPECT_FALSE(controller.ui.orderChecked);
    EXPECT_FALSE(controller.ui.waitVisible);
    EXPECT_EQ(controller.ui.receivedData, QString());
    EXPECT_EQ(controller.ui.waitCaption, kCdWaitCaption);
}

TEST_F(CDWindowControllerTest, GetTrackListingsFillsAnImageAgainAtOnce)
{
    // A drive waits for the next disc to report itself; an image never does.
    for (const bool image : {false, true}) {
        SCOPED_TRACE(image ? "image" : "drive");
        control.drives[0].image = image;
        controller.ui.drive = 0;
        // Fills the list first, so that the empty list of a drive is the work of the reset. The
        // calls are cleared afterwards, so the one request counted for an image is the reset's
        // own.
        controller.refreshTracks();
        control.calls.clear();
        controller.resetForNewCd();
        EXPECT_EQ(controller.ui.tracks.size(), image ? 3 : 0);
        EXPECT_EQ(controller.ui.addVisible, image);
        EXPECT_EQ(control.callsOf("requestAlbumInfo").size(), image ? 1 : 0);
    }
}

TEST_F(CDWindowControllerTest, AFailedLookupLeavesTheListReadyToAdd)
{
    controller.ui.drive = 0;
    // Two refreshes start two lookups. The notice has to count them: a plain on/off flag would
    // hide it at the first answer while the second is still awaited.
    controller.refreshTracks();
    controller.refreshTracks();
    EXPECT_TRUE(controller.ui.lookupVisible);
    controller.ui.addVisible = false;
    // The first argument is the drive, the second tells whether album data was found: 0 for a
    // failed lookup, 1 for a found one.
    emit control.albumInfoAnswered(0, 0);
    EXPECT_TRUE(controller.ui.lookupVisible); // the second lookup still runs
    emit control.albumInfoAnswered(0, 0);
    EXPECT_FALSE(controller.ui.lookupVisible);
    // The flag was set to false by hand after the refreshes, so it is an answer that turned it on
    // again. A failed lookup must not keep the user from adding the list with the disc's own
    // names.
    EXPECT_TRUE(controller.ui.addVisible);
    EXPECT_EQ(controller.ui.tracks.size(), 3);

    // Written already: nothing to add again.
    controller.listWritten = true;
    controller.ui.addVisible = false;
    // A third answer to two requests. With nothing outstanding it must not bring the notice back
    // either.
    emit control.albumInfoAnswered(0, 0);
    EXPECT_FALSE(controller.ui.addVisible);
    EXPECT_FALSE(controller.ui.lookupVisible);
}

// The lines are made before the album request goes out, so an error thrown by the request costs
// the lookup and not the list. The error is shown as its plain text, and the album button stays
// disabled because the request did not get through.
TEST_F(CDWindowControllerTest, FailingControlKeepsTheLinesMadeSoFar)
{
    control.failing = {"requestAlbumInfo"};
    controller.ui.drive = 0;
    controller.refreshTracks();
    EXPECT_EQ(controller.ui.tracks.size(), 3);
    EXPECT_EQ(env.dialogs.messages(), QStringList{"Invalid procedure call or argument"});
    EXPECT_FALSE(controller.ui.albumButtonEnabled);
}

TEST_F(CDWindowControllerTest, DriveStateEvents)
{
    // An event for one drive, the state remembered before it and the one expected after it. The
    // list either keeps its old line or is filled again, with titles from the disc or from the
    // database.
    struct Case {
        const char *name;
        int last;
        bool current;
        int drive;
        int state;
        bool refilled;
        bool fromDatabase;
        int lastAfter;
    };
    // State 2 is ready, 1 not ready and 3 playing. Ready refills the list after -1, 0 or 1, but
    // not after 3: the disc is the same one that was just playing. The state is remembered all the
    // same, so 3 followed by 2 leaves the list alone and stores 2. An event of drive 1 while drive
    // 0 is chosen changes neither the list nor the stored state.
    const QList<Case> cases = {
        {"ready after the load", -1, false, 0, 2, true, false, 2},
        {"ready after not ready", 1, false, 0, 2, true, false, 2},
        {"ready after playing", 3, false, 0, 2, false, false, 2},
        {"ready with the album data current", 0, true, 0, 2, true, true, 2},
        {"not ready", -1, false, 0, 1, false, false, 1},
        {"another drive is ignored", 1, false, 1, 2, false, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        controller.ui.drive = 0;
        // A single marker line, which cannot be mistaken for the three lines of a refill.
        controller.ui.tracks = {"old"};
        controller.lastDriveState = c.last;
        controller.albumInfoCurrent = c.current;
        control.calls.clear();
        emit control.driveStateChanged(c.drive, c.state);
        EXPECT_EQ(controller.lastDriveState, c.lastAfter);
        if (!c.refilled) {
            EXPECT_EQ(controller.ui.tracks, QStringList{"old"});
            EXPECT_TRUE(control.callsOf("trackCount").isEmpty());
            continue;
        }
        EXPECT_EQ(controller.ui.tracks.size(), 3);
        // value(0) gives an empty string for an empty list, so a refill that did not happen fails
        // the check where an index would run out of range.
        EXPECT_TRUE(controller.ui.tracks.value(0).endsWith(c.fromDatabase ? "    Db 1" : "    Disc 1"));
        // The database titles are listed without asking again.
        EXPECT_EQ(control.callsOf("requestAlbumInfo").isEmpty(), c.fromDatabase);
    }
}

// The steps build on one another, each starting from the list and flag the one before left behind,
// so their order matters.
TEST_F(CDWindowControllerTest, AlbumEvents)
{
    controller.startUp();
    control.drives[0].disc.year = "0";

    // For another drive: only the flag.
    controller.albumInfoCurrent = true;
    emit control.albumInfoAnswered(1, 1);
    EXPECT_FALSE(controller.albumInfoCurrent);
    EXPECT_EQ(controller.ui.artist, QString());
    EXPECT_TRUE(controller.ui.tracks[0].endsWith("Disc 1"));

    // Failed: the message, the disc's names stay.
    emit control.albumInfoAnswered(0, 0);
    EXPECT_EQ(env.dialogs.lastMessage(), kCddbNotAvailable);
    EXPECT_TRUE(controller.ui.tracks[0].endsWith("Disc 1"));
    EXPECT_FALSE(controller.albumInfoCurrent);

    // Found: the album boxes, year "0" as "0000", the database's titles with
    // the first line selected.
    emit control.albumInfoAnswered(0, 1);
    EXPECT_EQ(controller.ui.artist, "Db Artist");
    EXPECT_EQ(controller.ui.album, "Db Album");
    EXPECT_EQ(controller.ui.genre, "Rock");
    EXPECT_EQ(controller.ui.year, "0000");
    // The titles change while numbers and lengths stay, as those still come from the disc.
    EXPECT_EQ(controller.ui.tracks, QStringList({"1  00:03:01    Db 1", "2  00:03:02    Db 2", "3  00:03:03    Db 3"}));
    EXPECT_EQ(controller.ui.track, 0);
    EXPECT_TRUE(controller.albumInfoCurrent);

    // Choosing a drive forgets the album data.
    controller.chooseDrive(1);
    EXPECT_FALSE(controller.albumInfoCurrent);
    // The drive chosen is read at once: two lines for the disc in the second drive, with no
    // separate refresh by the test.
    EXPECT_EQ(controller.ui.tracks.size(), 2);

    // A drive that went away between the answer and the fill.
    control.drives[1].disc.trackCount = cd::kDriveNotReady;
    env.dialogs.clear();
    emit control.albumInfoAnswered(1, 1);
    // The answer says found, but the fill reads the drive again and meets the not-ready count.
    // That gives the message and drops the two lines listed before.
    EXPECT_EQ(env.dialogs.messages(), QStringList{"CD drive not ready"});
    EXPECT_TRUE(controller.ui.tracks.isEmpty());
}

TEST_F(CDWindowControllerTest, ServerListEvent)
{
    emit control.serverListAnswered(true);
    EXPECT_TRUE(controller.ui.albumButtonEnabled);
    // Back to false, otherwise the value left by the good answer would hide what the failing one
    // does with the button.
    controller.ui.albumButtonEnabled = false;
    emit control.serverListAnswered(false);
    EXPECT_EQ(env.dialogs.messages(), QStringList{"Cannot actually retrieve CDDB servers"});
    EXPECT_FALSE(controller.ui.albumButtonEnabled);
}

TEST_F(CDWindowControllerTest, PlayByPlayerState)
{
    struct Case {
        const char *name;
        int state;
        bool stuck;
        int selected;
        int loadResult;
        QStringList calls;
        QStringList messages;
        // The default lets the cases without a failing call leave this field out.
        QSet<QString> failing = {};
    };
    // A playing or stopped player is unloaded first and then asked for its state again. One that
    // does not let go is unloaded three times, which makes four state queries, and after that the
    // load is tried anyway. A paused player just resumes, whatever line is selected. A bad load
    // result shows its message and play still follows, whereas an error thrown by the load ends
    // the run before play.
    const QList<Case> cases = {
        {"idle: the selected track",
         cd::PlayerIdle,
         false,
         1,
         cd::kLoadDone,
         {"playerState 0", "loadTrack 0 0 2", "play 0"},
         {}},
        {"no line selected: track 0",
         cd::PlayerIdle,
         false,
         -1,
         cd::kLoadReadError,
         {"playerState 0", "loadTrack 0 0 0", "play 0"},
         {"Error reading CD track"}},
        {"drive busy: play all the same",
         cd::PlayerIdle,
         false,
         0,
         cd::kLoadDriveBusy,
         {"playerState 0", "loadTrack 0 0 1", "play 0"},
         {"CD drive is busy"}},
        {"playing: the loaded track ends, the selected one starts",
         cd::PlayerPlaying,
         false,
         2,
         cd::kLoadDone,
         {"playerState 0", "unloadTrack 0", "playerState 0", "loadTrack 0 0 3", "play 0"},
         {}},
        {"stopped: the same",
         cd::PlayerStopped,
         false,
         0,
         cd::kLoadDone,
         {"playerState 0", "unloadTrack 0", "playerState 0", "loadTrack 0 0 1", "play 0"},
         {}},
        {"paused: goes on", cd::PlayerPaused, false, 2, cd::kLoadDone, {"playerState 0", "resume 0"}, {}},
        {"a player that never lets go: three tries, then the load and play all the same",
         cd::PlayerPlaying,
         true,
         0,
         cd::kLoadDriveBusy,
         {"playerState 0", "unloadTrack 0", "playerState 0", "unloadTrack 0", "playerState 0", "unloadTrack 0",
          "playerState 0", "loadTrack 0 0 1", "play 0"},
         {"CD drive is busy"}},
        {"a failing control",
         cd::PlayerIdle,
         false,
         0,
         cd::kLoadDone,
         {"playerState 0", "loadTrack 0 0 1"},
         {"error"},
         {"loadTrack"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        env.dialogs.clear();
        // Calls and dialogs start empty for each case because both are compared as a whole.
        control.calls.clear();
        control.state = c.state;
        control.stuckWhenUnloading = c.stuck;
        control.loadResult = c.loadResult;
        control.failing = c.failing;
        controller.ui.drive = 0;
        controller.ui.track = c.selected;
        controller.play();
        EXPECT_EQ(control.calls, c.calls);
        EXPECT_EQ(env.dialogs.messages(), c.messages);
    }
}

TEST_F(CDWindowControllerTest, StopDoorsAndTheWaitingNotice)
{
    // Drive 1 is chosen on purpose: the door calls carry the chosen drive, while stop goes to
    // player 0.
    controller.ui.drive = 1;
    controller.openDoor();
    controller.closeDoor();
    control.failing = {"stop"};
    // An error from stop is swallowed without a message, and the second call still reaches the
    // control.
    controller.stopPlaying();
    controller.stopPlaying();
    EXPECT_EQ(control.calls, QStringList({"openDoor 1", "closeDoor 1", "stop 0", "stop 0"}));
    EXPECT_TRUE(env.dialogs.messages().isEmpty());

    // Esc: the stop step leaves the list, the notice and the player alone.
    controller.ui.tracks = {"1  00:03:01    Disc 1"};
    controller.ui.waitVisible = true;
    controller.ui.busyPointer = true;
    control.calls.clear();
    controller.stopStep();
    EXPECT_EQ(controller.ui.caption, "Done");
    EXPECT_FALSE(controller.ui.busyPointer);
    EXPECT_TRUE(controller.ui.waitVisible);
    EXPECT_EQ(controller.ui.waitCaption, kCdWaitCaption);
    EXPECT_EQ(controller.ui.tracks.size(), 1);
    EXPECT_TRUE(control.calls.isEmpty());

    // A click on the notice hides it and says so; a later disc still fills
    // the list.
    controller.ui.caption = kCdWindowCaption;
    controller.cancelWait();
    EXPECT_FALSE(controller.ui.waitVisible);
    // The caption was put back before the click, so this text comes from cancelWait() and not from
    // the stop step above.
    EXPECT_EQ(controller.ui.caption, "Done");
    EXPECT_EQ(env.dialogs.messages(), QStringList{"cd scan aborted.  stopped by user"});
    // No drive event has come in before this one, so the ready state counts as a new disc and the
    // list goes from one line to the two of drive 1.
    emit control.driveStateChanged(1, cd::DriveReady);
    EXPECT_EQ(controller.ui.tracks.size(), 2);
}

TEST(CDWindowLoad, GeneralMessage)
{
    // Numbers keep a place for their sign: 62 is written with a blank before it, -5 with the minus
    // in that place. The line number follows the same rule.
    EXPECT_EQ(cdLoadErrorMessage(Error(62, "Input past end of file"), 1),
              "program error fdiscid.form.load Input past end of file err= 62 line= 1");
    EXPECT_EQ(cdLoadErrorMessage(Error(-5, "odd"), 30), "program error fdiscid.form.load odd err=-5 line= 30");
}

// Steps and yields are written into one list, so the check covers where load() yields as well as
// the order of its steps.
TEST_F(CDWindowControllerTest, LoadRunsItsStepsInOrder)
{
    QStringList steps;
    // Makes a step that records its name. The name is copied into the step, the list is shared by
    // reference with all of them.
    const auto step = [&](const char *name) { return [&steps, name] { steps << name; }; };
    // Filled by position, so the entries must stay in the order of the struct's fields. The third
    // is a path and not a step: whether that file exists decides if the match step runs.
    CDLoadSteps load{step("show"),
                     step("proxy"),
                     env.path("music_cdimport.txt"),
                     step("match"),
                     step("close manual entry"),
                     step("delimiters"),
                     step("counter"),
                     step("bind"),
                     {}};
    controller.yield = [&] { steps << "yield"; };

    struct Case {
        const char *name;
        bool spec;
        int drives;
        QStringList steps;
        CDWindowController::LoadEnd end;
        QStringList messages;
    };
    const QStringList filled{"yield", "yield"}; // the track list's two yields
    // Without a specification the match step and one more yield come between the proxy and the
    // track list; with one they are skipped. With no drive the load ends right after the proxy, so
    // manual entry, delimiters, counter and binding are not reached.
    const QList<Case> cases = {
        {"first opening: no specification",
         false,
         2,
         QStringList{"show", "yield", "proxy", "match", "yield"} + filled
             + QStringList{"close manual entry", "delimiters", "counter", "bind", "yield"},
         CDWindowController::LoadEnd::Done,
         {}},
        {"specification in place",
         true,
         2,
         QStringList{"show", "yield", "proxy"} + filled
             + QStringList{"close manual entry", "delimiters", "counter", "bind", "yield"},
         CDWindowController::LoadEnd::Done,
         {}},
        {"no CD drive: only the window closes",
         true,
         0,
         {"show", "yield", "proxy"},
         CDWindowController::LoadEnd::CloseWindow,
         {kNoCdDrive}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        steps.clear();
        control.calls.clear();
        env.dialogs.clear();
        // Nothing removes the file again, so the case without a specification has to be the first.
        if (c.spec)
            env.write("music_cdimport.txt", "DISCID=ID\r\n");
        // The counts 2, 2 and 0 keep or empty the list. The drive given as filler would be used if
        // a case asked for more than are there.
        control.drives.resize(c.drives, {"/dev/sr9", "X", fakeDisc(1)});
        controller.ui.addVisible = true;
        EXPECT_EQ(controller.load(load), c.end);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(env.dialogs.messages(), c.messages);
        if (c.end == CDWindowController::LoadEnd::Done) {
            // The list is filled and can be added whatever the CD database
            // answers later.
            EXPECT_FALSE(controller.ui.tracks.isEmpty());
            EXPECT_TRUE(controller.ui.addVisible);
            EXPECT_FALSE(controller.ui.deleteVisible);
            // The drive watch starts only once the load is through.
            EXPECT_EQ(control.callsOf("watchDrives"), QStringList{"watchDrives 1"});
            EXPECT_EQ(control.calls.last(), "watchDrives 1");
        } else {
            EXPECT_TRUE(control.callsOf("watchDrives").isEmpty());
        }
    }
}

// The line number in the message tells which step failed: 1 the proxy, 5 the specification, 10 the
// control, 30 the counter, 90 the catalogue. Proxy and counter failures let the load go on, the
// other three stop it.
TEST_F(CDWindowControllerTest, LoadFailuresByTheirStep)
{
    // Makes a step that throws the given error with its runtime text.
    const auto fail = [](int number) { return [number] { throw Error(number, runtimeErrorText(number)); }; };
    bool bound = false;
    struct Case {
        const char *name;
        CDLoadSteps steps;
        QStringList messages;
        CDWindowController::LoadEnd end;
        // Tells how far a stopped load came. The catalogue is bound after the drives are listed,
        // so its failure leaves them in place; the control and the specification fail before that.
        bool drivesListed;
    };
    const QString counterMessage = QStringLiteral("the counter file cannot be read");
    QList<Case> cases = {
        {"no proxy file: passed over", {}, {}, CDWindowController::LoadEnd::Done, true},
        {"a proxy file of two lines: its message, the load goes on",
         {},
         {"program error fdiscid.form.load Input past end of file err= 62 line= 1"},
         CDWindowController::LoadEnd::Done,
         true},
        {"the control",
         {},
         {"program error fdiscid.form.load Invalid procedure call or argument err= 5 line= 10"},
         CDWindowController::LoadEnd::Stopped,
         false},
        {"no counter file: passed over", {}, {}, CDWindowController::LoadEnd::Done, true},
        {"a counter that is no number: both messages, the load goes on",
         {},
         {counterMessage, "program error fdiscid.form.load Type mismatch err= 13 line= 30"},
         CDWindowController::LoadEnd::Done,
         true},
        {"the catalogue",
         {},
         {"program error fdiscid.form.load Path not found err= 76 line= 90"},
         CDWindowController::LoadEnd::Stopped,
         true},
        {"the specification unreadable",
         {},
         {"program error fdiscid.form.load Path/File access error err= 75 line= 5"},
         CDWindowController::LoadEnd::Stopped,
         false},
    };
    // The failing steps are put in by index, and the loop below picks out cases 2 and 6 by index
    // too. A case added or moved in the table means changing these numbers as well. Error 53, file
    // not found, is passed over in both the proxy and the counter step.
    cases[0].steps.readProxySettings = fail(53);
    cases[1].steps.readProxySettings = fail(62);
    cases[3].steps.readCounter = fail(53);
    cases[4].steps.readCounter = fail(13);
    cases[5].steps.bindData = fail(76);
    // A folder exists under its name but cannot be read as a file. That gives error 75 in place of
    // the match step a missing file would lead to.
    QDir(env.folder()).mkdir("folder_cdimport.txt");
    for (int i = 0; i < cases.size(); ++i) {
        Case &c = cases[i];
        SCOPED_TRACE(c.name);
        env.dialogs.clear();
        env.write("music_cdimport.txt", "DISCID=ID\r\n");
        c.steps.importSpecPath = env.path(i == 6 ? "folder_cdimport.txt" : "music_cdimport.txt");
        c.steps.counterError = counterMessage;
        bound = false;
        // Case 5 keeps its failing step. The others get one that sets the flag, which shows that
        // binding is reached exactly when the load ends as Done. Steps left unset, such as show,
        // are passed over by load().
        if (!c.steps.bindData)
            c.steps.bindData = [&bound] { bound = true; };
        // Start comes before the drives are counted, so a failure there leaves the drive list
        // empty.
        control.failing = i == 2 ? QSet<QString>{"start"} : QSet<QString>{};
        controller.ui.drives.clear();
        EXPECT_EQ(controller.load(c.steps), c.end);
        EXPECT_EQ(env.dialogs.messages(), c.messages);
        EXPECT_EQ(!controller.ui.drives.isEmpty(), c.drivesListed);
        EXPECT_EQ(bound, c.end == CDWindowController::LoadEnd::Done);
    }
}

// The CD database out of reach: the answers of the album lookup and of the
// server list both fail, the second arriving while the first message is
// still up. One message at a time: the next once the first is answered,
// the same one not twice.
TEST_F(CDWindowControllerTest, MessagesOfTheControlsEventsComeOneAtATime)
{
    const QString servers = QStringLiteral("Cannot actually retrieve CDDB servers");
    const auto album = [this] { emit control.albumInfoAnswered(0, 0); };
    const auto serverList = [this] { emit control.serverListAnswered(false); };
    const struct {
        const char *what;
        std::function<void()> first;
        std::function<void()> meanwhile;
        QStringList shown;
    } cases[] = {
        {"the album, then the servers", album, serverList, {kCddbNotAvailable, servers}},
        {"the servers, then the album", serverList, album, {servers, kCddbNotAvailable}},
        {"two lookups failing", album, album, {kCddbNotAvailable}},
        {"the servers, then the album of a drive no longer ready", serverList,
         [this] {
             // The drive is not made ready again afterwards, so this case has to stay the last.
             control.drives[0].disc.trackCount = cd::kDriveNotReady;
             emit control.albumInfoAnswered(0, 1);
         },
         {servers, "CD drive not ready"}},
    };
    controller.ui.drive = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        env.dialogs.clear();
        qsizetype shownMeanwhile = -1;
        // Runs while a message is up and sends the second event from there. The counter stops it
        // from doing so again when the next message appears: it is -1 until the event has been
        // handled.
        env.dialogs.whileShown([&] {
            if (shownMeanwhile >= 0)
                return;
            c.meanwhile();
            shownMeanwhile = env.dialogs.messages().size();
        });
        c.first();
        // The hook refers to variables of this round of the loop and must be taken out before they
        // are gone.
        env.dialogs.whileShown({});
        // One message was up when the second event had been handled, so its own message waited. By
        // the time the first event returns, the waiting one has been shown too, or dropped if it
        // had the same text.
        EXPECT_EQ(shownMeanwhile, 1);
        EXPECT_EQ(env.dialogs.messages(), c.shown);
    }
}
