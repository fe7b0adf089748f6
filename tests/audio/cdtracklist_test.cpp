// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/CDTrackList.h"

#include "support/FakeCdControl.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::audio;
using namespace corvane::test;

TEST(CDTrackList, LinesOfTheDiscAndOfTheDatabase)
{
    TestEnvironment env;
    FakeCdControl control;
    FakeDisc twelve = fakeDisc(12);
    // Seconds are indexed from 0, so entry 9 is track 10: 3845 seconds is 1 hour, 4 minutes and 5
    // seconds, shown as 01:04:05.
    twelve.seconds[9] = 3600 + 245; // an hour and four minutes
    FakeDisc other = fakeDisc(2);
    other.databaseTitles = {"Other A", "Other B"};
    control.drives = {{"/dev/sr0", "A", twelve}, {"/dev/sr1", "B", other}};

    const CDTrackListing disc = listDiscTracks(control, 0);
    ASSERT_TRUE(disc.ready);
    ASSERT_EQ(disc.lines.size(), 12);
    EXPECT_EQ(disc.lines[0], "1  00:03:01    Disc 1");
    EXPECT_EQ(disc.lines[9], "10  01:04:05    Disc 10");
    EXPECT_EQ(disc.lines[11], "12  00:03:12    Disc 12");

    // Count and lengths from the selected drive, titles from the drive the
    // answer was for.
    const CDTrackListing fromDb = listDatabaseTracks(control, 0, 1);
    // Drive 0 supplies the twelve tracks although the disc in drive 1, the source of the titles,
    // has only two.
    ASSERT_EQ(fromDb.lines.size(), 12);
    EXPECT_EQ(fromDb.lines[0], "1  00:03:01    Other A");
    // Only two titles exist, so track 3 gets an empty one. The separator is still written, which
    // leaves four spaces at the end.
    EXPECT_EQ(fromDb.lines[2], "3  00:03:03    ");
}

TEST(CDTrackList, NotReadyNoTracksAndAFailingControl)
{
    TestEnvironment env;
    FakeCdControl control;
    FakeDisc none;
    // The track count doubles as the drive state: this special value means not ready, whereas a
    // count of 0 is a ready disc without tracks.
    none.trackCount = cd::kDriveNotReady;
    control.drives = {{"/dev/sr0", "A", none}, {"/dev/sr1", "B", fakeDisc(0)}, {"/dev/sr2", "C", fakeDisc(3)}};

    const CDTrackListing notReady = listDiscTracks(control, 0);
    EXPECT_FALSE(notReady.ready);
    EXPECT_TRUE(notReady.lines.isEmpty());
    const CDTrackListing empty = listDiscTracks(control, 1);
    EXPECT_TRUE(empty.ready);
    EXPECT_TRUE(empty.lines.isEmpty());

    // An error while reading titles does not escape listDiscTracks. It comes back as failed plus
    // its message, with no partial lines.
    control.failing = {"trackName"};
    const CDTrackListing failed = listDiscTracks(control, 2);
    EXPECT_TRUE(failed.failed);
    EXPECT_EQ(failed.failure, "Invalid procedure call or argument");
    EXPECT_TRUE(failed.lines.isEmpty());
}

TEST(CDTrackList, LinesReadBackAsTheAddStepReadsThem)
{
    struct Case {
        QString line;
        QString track, time, title;
    };
    // Most lines are built by cdTrackLine, so writing and splitting must agree. A zero hour is
    // dropped, turning 00:04:05 into 04:05, but 01:04:05 stays whole. Double spaces inside a title
    // survive, and a bare "7" gives a track with empty time and title.
    const QList<Case> cases = {
        {cdTrackLine(3, "00:04:05", "Title"), "3", "04:05", "Title"},
        {cdTrackLine(10, "01:04:05", "Long  Song"), "10", "01:04:05", "Long  Song"},
        {cdTrackLine(1, "00:03:45", "Singer A / Song B"), "1", "03:45", "Singer A / Song B"},
        {cdTrackLine(2, "03:45", ""), "2", "03:45", ""},
        {"7", "7", "", ""},
    };
    for (const Case &c : cases) {
        const CDTrackLineParts parts = splitCdTrackLine(c.line);
        EXPECT_EQ(parts.track, c.track) << c.line.toStdString();
        EXPECT_EQ(parts.time, c.time) << c.line.toStdString();
        EXPECT_EQ(parts.title, c.title) << c.line.toStdString();
    }
}
