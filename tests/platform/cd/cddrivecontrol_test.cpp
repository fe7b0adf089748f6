// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cd/CdDriveControl.h"

#include "support/CdTestImage.h"
#include "support/CddbTestServer.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// The third track has no name, so the drive is expected to list it as "Track 03". The album names
// on the disc differ from those in addEntry(), which shows which source a text came from.
const ImageDisc kDisc{{{235, "One", {}}, {150, "Two", {}}, {305, {}, {}}}, "Album", "Artist"};

// A control whose last drive is a CUE/BIN image named by CORVANE_CD_IMAGE,
// and a CD database on loopback that the settings point at.
class CdDriveControlTest : public ::testing::Test {
protected:
    // The order matters: the image variable and the settings are in place before start(), and the
    // drives are counted after it. The image is listed last, so its index is the count less one.
    void SetUp() override
    {
        cue = writeCueImage(dir.path(), QStringLiteral("disc"), kDisc);
        qputenv(cd::kImageVariable, cue.toUtf8());
        env.settings.values = {
            {"CddbServer", "127.0.0.1"}, {"CddbPort", QString::number(server.port())}, {"CddbTimeout", "5"}};
        control.start();
        image = control.driveCount() - 1;
    }
    // The environment belongs to the whole process, so a variable left set would give later tests
    // this image as a drive.
    void TearDown() override { qunsetenv(cd::kImageVariable); }

    // Registers the entry under the disc ID of kDisc, with names of its own. A test calls it
    // before its request; without it the server has no match to offer.
    void addEntry(const QStringList &tracks)
    {
        CddbEntry e = imageEntry(kDisc, QStringLiteral("0e000903"), "Server Artist", "Server Album", tracks);
        e.year = QStringLiteral("0");
        e.genre = QStringLiteral("Pop");
        server.add(e);
    }

    // Members are destroyed in reverse order, so the control goes before the server, the image
    // folder and the settings it works with.
    TestEnvironment env;
    QTemporaryDir dir;
    CddbTestServer server;
    QString cue;
    cd::CdDriveControl control;
    int image = -1;
};

} // namespace

// Lengths come in whole seconds, while durationText takes milliseconds, hence the factor of 1000.
// Tracks outside the disc give 0 or an empty name, and drive indexes outside the list count as not
// ready.
TEST_F(CdDriveControlTest, ImageDriveListsItsTracks)
{
    ASSERT_GE(image, 0);
    EXPECT_EQ(control.driveName(image), cue);
    EXPECT_EQ(control.driveDescription(image), QStringLiteral("Disc image disc.cue"));
    EXPECT_EQ(control.trackCount(image), 3);
    const QList<int> seconds{3, 2, 4};
    const QStringList names{"One", "Two", "Track 03"};
    for (int t = 1; t <= 3; ++t) {
        EXPECT_EQ(control.trackLength(image, t), seconds[t - 1]);
        EXPECT_EQ(control.trackName(image, t), names[t - 1]);
    }
    EXPECT_EQ(control.durationText(control.trackLength(image, 3) * 1000LL), "00:00:04");
    EXPECT_EQ(control.trackLength(image, 4), 0);
    EXPECT_EQ(control.trackName(image, 0), QString());
    EXPECT_EQ(control.trackCount(image + 1), cd::kDriveNotReady);
    EXPECT_EQ(control.trackCount(-1), cd::kDriveNotReady);

    // The disc is read afresh at each count: an image taken away is no disc.
    QFile::remove(dir.filePath(QStringLiteral("disc.bin")));
    QFile::remove(cue);
    EXPECT_EQ(control.trackCount(image), cd::kDriveNotReady);
}

TEST_F(CdDriveControlTest, ImageReportsNothingWhenTheWatchStarts)
{
    // The window lists the image's disc in its load and starts the watch
    // after it: the disc never changes, so nothing is reported (a report
    // would list and look it up a second time).
    EXPECT_TRUE(control.isImage(image));
    EXPECT_FALSE(control.isImage(image + 1));
    // Attached before the watch starts, so a report made during watchDrives() itself would be
    // counted too.
    QSignalSpy states(&control, &cd::CdControl::driveStateChanged);
    EXPECT_EQ(control.trackCount(image), 3);
    control.watchDrives(true);
    // Starting a watch that already runs, and starting again after a stop, must not report the
    // image either.
    control.watchDrives(true);
    // Runs the event loop for a moment, so that queued or timed reports have a chance to arrive
    // before they are counted.
    QTest::qWait(50);
    control.watchDrives(false);
    control.watchDrives(true);
    QTest::qWait(50);
    EXPECT_EQ(states.count(), 0);
    // The door of an image does nothing.
    control.openDoor(image);
    control.closeDoor(image);
    EXPECT_EQ(control.trackCount(image), 3);
}

TEST_F(CdDriveControlTest, AlbumLookupAnswersLaterOnTheWindowThread)
{
    addEntry({"Server One", "Guest / Server Two", "Server Three"});
    QSignalSpy answers(&control, &cd::CdControl::albumInfoAnswered);
    control.trackCount(image);
    control.requestAlbumInfo(image);
    // The request returns before there is an answer; the signal comes while wait() below runs the
    // event loop.
    EXPECT_EQ(answers.count(), 0);
    ASSERT_TRUE(answers.wait(5000));
    EXPECT_EQ(answers[0][0].toInt(), image);
    // The second argument tells the outcome, 1 for an album found and 0 for a failed lookup.
    EXPECT_EQ(answers[0][1].toInt(), 1);
    EXPECT_EQ(control.albumText(image, cd::AlbumField::Title), "Server Album");
    EXPECT_EQ(control.albumText(image, cd::AlbumField::Artist), "Server Artist");
    EXPECT_EQ(control.albumText(image, cd::AlbumField::Year), "0");
    EXPECT_EQ(control.albumText(image, cd::AlbumField::Genre), "Pop");
    EXPECT_EQ(control.databaseTrackTitle(image, 1), "Server One");
    EXPECT_EQ(control.databaseTrackTitle(image, 2), "Guest / Server Two");
    EXPECT_EQ(control.databaseTrackTitle(image, 4), QString());
    EXPECT_TRUE(control.lastDatabaseReply().startsWith("210 rock 0e000903 CD database entry follows"));
    // The xmcd format numbers titles from 0, so TTITLE2 belongs to track 3.
    EXPECT_TRUE(control.lastDatabaseReply().contains("TTITLE2=Server Three\r\n"));
}

TEST_F(CdDriveControlTest, LookupThatFailsAnswersZeroAndNeverBlocksTheWindow)
{
    server.setSilent(true);
    // Changed after start(), so the control has to read the timeout when a request is made.
    env.settings.values["CddbTimeout"] = "1";
    QSignalSpy answers(&control, &cd::CdControl::albumInfoAnswered);
    QElapsedTimer clock;
    clock.start();
    control.requestAlbumInfo(image);
    control.requestServerList();
    // The bound is half the timeout of one request, so a call that waited for the silent server
    // would exceed it.
    EXPECT_LT(clock.elapsed(), 500);
    // This spy can be attached after the request because the server stays silent, so an answer has
    // to wait for the one-second timeout.
    QSignalSpy servers(&control, &cd::CdControl::serverListAnswered);
    ASSERT_TRUE(servers.wait(8000));
    // The album was asked for first, and its answer must be in by the time the server list's
    // arrives.
    ASSERT_EQ(answers.count(), 1);
    EXPECT_EQ(answers[0][1].toInt(), 0);
    EXPECT_FALSE(servers[0][0].toBool());
    EXPECT_EQ(control.albumText(image, cd::AlbumField::Title), QString());
    // The support dump is told how the last lookup failed.
    EXPECT_EQ(control.lastDatabaseReply(), "no answer in time");
}

TEST_F(CdDriveControlTest, ProxyGivenToTheControlCarriesLaterRequests)
{
    addEntry({"a", "b", "c"});
    // This name cannot be resolved, so an answer can come only through the proxy set on the next
    // line.
    env.settings.values["CddbServer"] = "cddb.example.invalid";
    // The blanks around the address must be trimmed, or it would be no usable host.
    control.setProxy(QStringLiteral(" 127.0.0.1 "), server.port(), QStringLiteral("user"), QStringLiteral("pw"));
    QSignalSpy servers(&control, &cd::CdControl::serverListAnswered);
    control.requestServerList();
    ASSERT_TRUE(servers.wait(5000));
    EXPECT_TRUE(servers[0][0].toBool());
    // With no sites set, this one line is what the test server offers; its port 80 is part of that
    // text and not the port it listens on.
    EXPECT_EQ(control.servers(), QStringList{"127.0.0.1:80/~cddb/cddb.cgi"});
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_TRUE(server.requests()[0].requestLine.startsWith("GET http://cddb.example.invalid:"));
}

// Follows player 0 from idle to stopped and back. A refused load leaves it idle, and stopping
// twice is the same as stopping once.
TEST_F(CdDriveControlTest, PlayerLoadsTracksOfTheDisc)
{
    EXPECT_EQ(control.playerState(0), int(cd::PlayerIdle));
    // The disc has tracks 1 to 3, so 0 and 4 are the nearest numbers outside it.
    const QList<std::pair<int, int>> refused{{0, cd::kLoadReadError}, {4, cd::kLoadReadError}};
    for (const auto &[track, result] : refused)
        EXPECT_EQ(control.loadTrack(0, image, track), result) << track;
    EXPECT_EQ(control.loadTrack(0, image + 1, 1), cd::kLoadReadError);
    EXPECT_EQ(control.playerState(0), int(cd::PlayerIdle));

    EXPECT_EQ(control.loadTrack(0, image, 2), cd::kLoadDone);
    EXPECT_EQ(control.playerState(0), int(cd::PlayerStopped));
    control.stop(0);
    control.stop(0);
    EXPECT_EQ(control.playerState(0), int(cd::PlayerStopped));
    control.unloadTrack(0);
    EXPECT_EQ(control.playerState(0), int(cd::PlayerIdle));
    control.play(0); // nothing loaded: nothing happens
    EXPECT_EQ(control.playerState(0), int(cd::PlayerIdle));
}
