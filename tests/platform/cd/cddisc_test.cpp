// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cd/CdDisc.h"
#include "platform/cd/CddbLookup.h"
#include "platform/cd/CdioSource.h"

#include "support/CdTestImage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// One image together with what reading it must yield. seconds and names cover the audio tracks
// alone, while discId counts a data track as well.
struct ImageCase {
    const char *name;
    ImageDisc disc;
    // Whole seconds with the remainder dropped, at 75 sectors a second: 235 sectors give 3, 150
    // give 2 and 305 give 4.
    QList<int> seconds;
    QStringList names;
    QString albumTitle;
    QString albumPerformer;
    unsigned discId; // worked out by hand: digit sums of the offsets in seconds, length, count
};

// Twelve tracks of 150 sectors, two seconds each. With the first at offset 150, track i starts at
// 150 * i and the lead-out is at 150 + 12 * 150 = 1950.
QList<ImageTrack> twelveTwoSecondTracks()
{
    QList<ImageTrack> tracks;
    for (int i = 1; i <= 12; ++i)
        tracks << ImageTrack{150, QStringLiteral("Song %1").arg(i), {}};
    return tracks;
}

// Has to spell the names exactly as twelveTwoSecondTracks() does, since the two lists are compared
// through the disc read back.
QStringList twelveNames()
{
    QStringList names;
    for (int i = 1; i <= 12; ++i)
        names << QStringLiteral("Song %1").arg(i);
    return names;
}

} // namespace

// Each image goes through writeCueImage and readDisc, so the checks cover reading the tracks, the
// names and the disc ID together. A track without a name is expected as "Track" and its two-digit
// number.
TEST(CdDisc, ImagesGiveTracksLengthsNamesAndDiscId)
{
    const QList<ImageCase> cases = {
        // offsets 150, 385, 535 (2, 5, 7 s: digit sum 14), lead-out 840 (11 s): 0e 0009 03
        {"CD-TEXT on the disc and two tracks, none on the third",
         {{{235, "First Song", "Singer A"}, {150, "Second Song é", {}}, {305, {}, {}}}, "Disc Title", "Disc Artist"},
         {3, 2, 4},
         {"First Song", "Second Song é", "Track 03"},
         "Disc Title",
         "Disc Artist",
         0x0e000903},
        // no CD-TEXT at all
        {"no CD-TEXT",
         {{{235, {}, {}}, {150, {}, {}}, {305, {}, {}}}, {}, {}},
         {3, 2, 4},
         {"Track 01", "Track 02", "Track 03"},
         {},
         {},
         0x0e000903},
        // offsets 2, 4 ... 24 s (digit sum 57), lead-out 1950 (26 s): 39 0018 0c
        {"twelve tracks", {twelveTwoSecondTracks(), {}, {}}, QList<int>(12, 2), twelveNames(), {}, {}, 0x3900180c},
        // a data session after the audio: the gap between the sessions is
        // not the last audio track's; the ID counts the data track too:
        // offsets 2, 4, 157 s (digit sum 19), lead-out 11925 (159 s): 13 009d 03
        {"audio and a data track",
         {{{150, "A", {}}, {11400 + 75, "B", {}}, {150, {}, {}, true}}, {}, {}},
         {2, 1},
         {"A", "B"},
         {},
         {},
         0x13009d03},
    };
    for (const ImageCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString cue = writeCueImage(dir.path(), QStringLiteral("disc"), c.disc);
        const cd::DiscContents disc = cd::readDisc(cue);
        ASSERT_TRUE(disc.ready);
        EXPECT_EQ(disc.audioTrackCount(), c.seconds.size());
        // Tracks are numbered from 1 and the list from 0, hence t - 1. For track B before the data
        // track the gap comes off first: 11475 - 11400 = 75 sectors, so 1 second.
        for (int t = 1; t <= c.seconds.size(); ++t)
            EXPECT_EQ(disc.audioTrack(t)->sectors / 75, c.seconds[t - 1]) << "track " << t;
        // Track numbers outside the disc, zero and one past the last, give a null pointer.
        EXPECT_EQ(disc.audioTrack(0), nullptr);
        EXPECT_EQ(disc.audioTrack(int(c.seconds.size()) + 1), nullptr);
        EXPECT_EQ(disc.names, c.names);
        EXPECT_EQ(disc.albumTitle, c.albumTitle);
        EXPECT_EQ(disc.albumPerformer, c.albumPerformer);
        // The ID packs three numbers. In the first case these are the digit sum 14 (0e), the
        // playing time 11 - 2 = 9 seconds (0009) and 3 tracks (03).
        EXPECT_EQ(cd::discId(disc), c.discId);
    }
}

TEST(CdDisc, NoReadableDiscIsNotReady)
{
    QTemporaryDir dir;
    const QString cue = writeCueImage(dir.path(), QStringLiteral("gone"), {{{150, {}, {}}}, {}, {}});
    // The sheet itself stays valid; only the sound data it names is gone.
    QFile::remove(dir.filePath(QStringLiteral("gone.bin")));
    const QString garbage = dir.filePath(QStringLiteral("garbage.cue"));
    QFile f(garbage);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("this is no cue sheet\n");
    f.close();

    // Four ways to have no disc: no sheet, a sheet without its BIN, a file that is no cue sheet,
    // and a device that does not exist.
    for (const QString &source :
         {dir.filePath(QStringLiteral("missing.cue")), cue, garbage, QStringLiteral("/dev/null-drive")}) {
        SCOPED_TRACE(source.toStdString());
        const cd::DiscContents disc = cd::readDisc(source);
        EXPECT_FALSE(disc.ready);
        // A disc that is not ready has the ID 0, so discId can be called without checking ready
        // first.
        EXPECT_EQ(cd::discId(disc), 0u);
    }
}

// Fractions are cut off, not rounded: 999 ms is still 00:00:00, and 4 hours plus 61500 ms gives
// 04:01:01.
TEST(CdDisc, DurationTextIsHoursMinutesSecondsOfWholeSeconds)
{
    const QList<std::pair<long long, QString>> cases = {
        {0, "00:00:00"},       {999, "00:00:00"},     {245000, "00:04:05"},
        {3599000, "00:59:59"}, {3600000, "01:00:00"}, {4 * 3600000LL + 61500, "04:01:01"},
    };
    for (const auto &[ms, text] : cases)
        EXPECT_EQ(cd::durationText(ms), text) << ms;
}

// In UTF-8 é is the bytes C3 A9. Read as Latin-1 they become two characters, which encode again as
// C3 83 C2 A9; the repair undoes that step. A genuine é is the single Latin-1 byte E9, which is
// not valid UTF-8 by itself, and the Japanese text lies outside Latin-1, so both must come back
// unchanged.
TEST(CdDisc, TextConvertedTwiceIsRepairedOtherTextKept)
{
    const QList<std::pair<QString, QString>> cases = {
        {QString::fromUtf8("Caf\xC3\x83\xC2\xA9"), QString::fromUtf8("Caf\xC3\xA9")}, // UTF-8 read as Latin-1
        {QString::fromUtf8("Caf\xC3\xA9"), QString::fromUtf8("Caf\xC3\xA9")},         // genuine Latin-1 é
        {QStringLiteral("Plain"), QStringLiteral("Plain")},
        {QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC"), QString::fromUtf8("\xE6\x97\xA5\xE6\x9C\xAC")},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(cd::repairDoubleUtf8(in), out) << in.toStdString();
}

TEST(CdDisc, ImageNamedByTheEnvironmentIsListedAsADrive)
{
    QTemporaryDir dir;
    const QString cue = writeCueImage(dir.path(), QStringLiteral("env"), {{{150, {}, {}}}, {}, {}});
    qputenv(cd::kImageVariable, cue.toUtf8());
    const QList<cd::Drive> drives = cd::listDrives();
    // Unset before the first assertion, which could leave the test early and let later tests see
    // the image as a drive.
    qunsetenv(cd::kImageVariable);
    ASSERT_FALSE(drives.isEmpty());
    // The image comes after whatever real drives the machine has, so it is looked for at the end.
    EXPECT_EQ(drives.last().device, cue);
    EXPECT_TRUE(drives.last().image);
    EXPECT_EQ(drives.last().description, QStringLiteral("Disc image env.cue"));
    // The door of an image does nothing, and says it did.
    EXPECT_TRUE(cd::openDoor(cue));
    EXPECT_TRUE(cd::closeDoor(cue));

    qputenv(cd::kImageVariable, dir.filePath(QStringLiteral("absent.cue")).toUtf8());
    const QList<cd::Drive> without = cd::listDrives();
    qunsetenv(cd::kImageVariable);
    // The machine may have real drives, so the list need not be empty; it just must not hold an
    // image.
    for (const cd::Drive &d : without)
        EXPECT_FALSE(d.image);
}

// A cue sheet names its BIN on its FILE line, relative to the sheet's
// folder; the BIN need not share the sheet's name. A FILE line naming what
// is missing, or no regular file, gives no disc (and never waits on a pipe).
TEST(CdDisc, TheBinIsTheFileTheCueSheetNames)
{
    const ImageDisc image{{{235, "One", {}}, {150, "Two", {}}}, {}, {}};
    const struct {
        const char *what;
        const char *fileLine; // the sheet's FILE line; the BIN is written as disc1.bin in sub/ when it says so
        bool inSub;
        bool ready;
    } cases[] = {
        {"another name beside the sheet", "FILE \"disc1.bin\" BINARY", false, true},
        {"unquoted", "FILE disc1.bin BINARY", false, true},
        {"in a folder below the sheet's", "FILE \"sub/disc1.bin\" BINARY", true, true},
        {"in a folder below, written with a backslash", "FILE \"sub\\disc1.bin\" BINARY", true, true},
        {"a file that is not there", "FILE \"elsewhere.bin\" BINARY", false, false},
        {"a pipe", "FILE \"pipe.bin\" BINARY", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString written = writeCueImage(dir.path(), QStringLiteral("disc1"), image);
        if (c.inSub) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
            ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("disc1.bin")), dir.filePath(QStringLiteral("sub/disc1.bin"))));
        }
        // The pipe exists in each case, though one sheet names it. Opening a pipe for reading
        // normally waits for a writer, and none ever comes here, so code that opened it that way
        // would hang the test.
        ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.bin"))).constData(), 0600), 0);
        QFile in(written);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray sheet = in.readAll();
        in.close();
        // Depends on writeCueImage writing exactly this FILE line; with other text nothing would
        // be replaced and the cases would all test the same sheet.
        sheet.replace("FILE \"disc1.bin\" BINARY", c.fileLine);
        // The new sheet has a name that matches no BIN, and the first sheet is removed below, so
        // the sound can be found through the FILE line alone.
        const QString cue = dir.filePath(QStringLiteral("disc1n.cue"));
        QFile out(cue);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(sheet);
        out.close();
        QFile::remove(written);

        const cd::DiscContents disc = cd::readDisc(cue);
        EXPECT_EQ(disc.ready, c.ready);
        const cd::Track *second = disc.audioTrack(2);
        // Cases that expect no disc end here, since there is no second track to compare.
        if (!c.ready || !second)
            continue;
        EXPECT_EQ(disc.names, (QStringList{"One", "Two"}));
        EXPECT_EQ(second->sectors, 150);
        // The sound is read from that file: its second track's first frame.
        QFile bin(dir.filePath(c.inSub ? QStringLiteral("sub/disc1.bin") : QStringLiteral("disc1.bin")));
        ASSERT_TRUE(bin.open(QIODevice::ReadOnly));
        // The first track fills 235 sectors of 2352 bytes, so the second begins at byte 552720 of
        // the BIN.
        ASSERT_TRUE(bin.seek(qint64(235) * CDIO_CD_FRAMESIZE_RAW));
        const QByteArray expected = bin.read(CDIO_CD_FRAMESIZE_RAW);
        CdIo_t *p = cd::openCdio(cue);
        ASSERT_NE(p, nullptr);
        QByteArray frame(CDIO_CD_FRAMESIZE_RAW, '\0');
        // An expectation and not an assertion, so a failed read still gets to cdio_destroy, which
        // releases the handle opened above.
        EXPECT_EQ(cdio_read_audio_sectors(p, frame.data(), second->startLsn, 1), DRIVER_OP_SUCCESS);
        cdio_destroy(p);
        EXPECT_EQ(frame, expected);
    }
}
