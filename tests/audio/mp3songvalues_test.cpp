// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/MP3SongValues.h"

#include "MP3Fixture.h"
#include "platform/media/TagReader.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::audio;
using namespace corvane::test;
namespace af = corvane::test::audiofiles;

TEST_F(MP3Test, FileNameRule)
{
    // The default options read a name as artist, delimiter, title.
    const SongOptions artistFirst{};
    SongOptions titleFirst;
    titleFirst.order = NameOrder::TitleFirst;
    SongOptions neither;
    neither.order = NameOrder::Neither;
    SongOptions removeFirst;
    // Removing the first part, such as a track number, uses the delimiter in delimiterBox and not
    // the one that splits artist from title.
    removeFirst.removeFirstPart = true;
    removeFirst.delimiterBox = "-";

    // first is the first delimiter of each case, while the second is always "#". For
    // "01-Band-Song" the removal drops "01-" and the rest splits into Band and Song. "Band#Song"
    // loses "Band#", which leaves "Song" without a delimiter or a folder, so it serves as both
    // artist and title.
    const struct {
        const char *name;
        QString path;
        QString first;
        SongOptions options;
        QString artist;
        QString title;
        QString folder;
    } cases[] = {
        {"artist first", "/Music/Band/Band - Song.mp3", "-", artistFirst, "Band", "Song", "Band"},
        {"title first", "/Music/Band/Band - Song.mp3", "-", titleFirst, "Song", "Band", "Band"},
        {"no delimiter: the folder is the artist", "/Music/Band/Ballad.mp3", "-", artistFirst, "Band", "Ballad",
         "Band"},
        {"no delimiter at the top", "/Ballad.mp3", "-", artistFirst, "Ballad", "Ballad", ""},
        {"first part removed", "/Various/01-Band-Song.mp3", "-", removeFirst, "Band", "Song", "Various"},
        {"second delimiter found by the removal", "/Band#Song.mp3", "-", removeFirst, "Song", "Song", ""},
        {"one delimiter: nothing removed", "/M/Band-Song.mp3", "-", removeFirst, "Band", "Song", "M"},
        {"second delimiter splits", "/M/Band#Song.mp3", "-", artistFirst, "Band", "Song", "M"},
        {"long ending cut at its dot", "/M/Band - Song.flac", "-", artistFirst, "Band", "Song", "M"},
        {"dots inside the title kept", "/M/Band - Song.Live.m4a", "-", artistFirst, "Band", "Song.Live", "M"},
        {"no ending at all", "/M/Band - Song", "-", artistFirst, "Band", "Song", "M"},
        {"a dot in the words is no ending", "/M/Band - Vol. 2", "-", artistFirst, "Band", "Vol. 2", "M"},
        {"short second part", "/M/Band-X.mp3", "-", artistFirst, "Band", "X", "M"},
        {"neither option", "/M/Band - Song.mp3", "-", neither, "", "", "M"},
        {"empty first delimiter is a dash", "/M/Band - Song.mp3", "", artistFirst, "Band", "Song", "M"},
        {"only the delimiter's first character goes", "/M/Band - Song.mp3", " -", artistFirst, "Band", "- Song", "M"},
        {"underscores stay for the store", "/M/Best_Band - A_Song.mp3", "-", artistFirst, "Best_Band", "A_Song", "M"},
        {"folder blanks trimmed", "/M/ Band /Tune.mp3", "-", artistFirst, "Band", "Tune", "Band"},
    };
    for (const auto &c : cases) {
        // The folder is passed in and changed by the call. Starting from a wrong value shows that
        // each path sets it, even to empty for a file at the top.
        QString folder = "previous";
        const NameSplit s = splitFileName(c.path, c.first, "#", c.options, folder);
        EXPECT_EQ(s.outcome, FileOutcome::Use) << c.name;
        EXPECT_EQ(s.artist, c.artist) << c.name;
        EXPECT_EQ(s.title, c.title) << c.name;
        EXPECT_EQ(folder, c.folder) << c.name;
    }
    // A path without any separator keeps the folder name of the file before.
    QString folder = "Band";
    // With no separator the folder is left alone, and with no delimiter it becomes the artist. The
    // caller must therefore keep one folder variable across files.
    EXPECT_EQ(splitFileName("Tune.mp3", "-", "#", artistFirst, folder).artist, "Band");
}

TEST_F(MP3Test, FileNameRuleStopsAndSkips)
{
    // Removal is asked for, but no delimiter says where the first part ends.
    SongOptions noDelimiter;
    noDelimiter.removeFirstPart = true;
    noDelimiter.delimiterBox = "";
    QString folder;
    // A wrong setting would affect each file in the same way, so it stops the run with a message,
    // whereas a bad name costs only its own file.
    EXPECT_EQ(splitFileName("/M/a-b-c.mp3", "-", "#", noDelimiter, folder).outcome, FileOutcome::Stop);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(
        "If you are going to use the function called remove track # from the front of a filename"));

    // A name too short to give a title is logged and skipped; nothing ends.
    EXPECT_EQ(splitFileName("/M/a.b", "-", "#", SongOptions{}, folder).outcome, FileOutcome::Skip);
    // The log holds just this one line, so the Stop above reported through the dialog only.
    EXPECT_EQ(errorLines(), QStringList{"file name too short to give a title /M/a.b"});
}

TEST(MP3SongValues, TimeTextAndQueueFields)
{
    // Minutes are not carried into hours: 3600 seconds give 60:00, and 40000 are 666 minutes
    // (39960 seconds) and 40 seconds. Seconds have two digits, minutes are not padded.
    const struct {
        qint32 seconds;
        const char *text;
    } times[] = {{0, "0:00"}, {59, "0:59"}, {60, "1:00"}, {125, "2:05"}, {3600, "60:00"}, {40000, "666:40"}};
    for (const auto &t : times)
        EXPECT_EQ(timeText(t.seconds), t.text);

    EXPECT_EQ(queuedPath("/m/a.mp3|none|none"), "/m/a.mp3");
    // A line without a bar has no fields to take a path from. The throw is what turns a damaged
    // queue into a failed run.
    EXPECT_THROW(queuedPath("/m/a.mp3"), Error);
    const struct {
        const char *line;
        qint32 position;
        qint32 track;
    } tracks[] = {{"/a|MP-0001|0001", 9, 1},
                  {"/a|MP-0012|0012", 9, 12},
                  {"/a|MP-10000|10000", 9, 10000},
                  {"/a|none|none", 7, 7},
                  {"/a|HD|none", 3, 3}};
    for (const auto &t : tracks)
        EXPECT_EQ(queuedTrackNumber(t.line, t.position), t.track) << t.line;
}

TEST_F(MP3Test, ValuesOfEachKindOfFile)
{
    // The tag writer is passed in as a function, so one helper can give each kind of file its own
    // tag format.
    const auto tagged = [this](const QString &name, af::Kind kind, void (*tag)(const QString &, const af::Tags &),
                               const af::Tags &t) {
        const QString path = audioFile(name, kind);
        tag(path, t);
        return path;
    };
    // All the fields are filled, so a value missing from a result points to the tag format and not
    // to the input.
    const af::Tags full{"Band_One", "Song", "Album", "1999", "Rock", "124"};
    struct Expected {
        QString artist, title, album, year, genre, bpm;
        qint32 seconds;
        QString timeText;
    };
    // BPM is where the kinds differ. In ID3v2 "abc" becomes empty and "0.5" becomes "0", ID3v1 has
    // no place for one, and Windows Media hands back "fast" unchanged. The reader leaves such
    // values in, so the store must check a BPM before it keeps it.
    const struct {
        const char *name;
        QString path;
        Expected expected;
    } cases[] = {
        {"ID3v2",
         tagged("v2.mp3", af::Kind::Mp3, af::tagId3v2, full),
         {"Band_One", "Song", "Album", "1999", "Rock", "124", 61, "1:01"}},
        {"ID3v2 BPM not a number",
         tagged("abc.mp3", af::Kind::Mp3, af::tagId3v2, {"A", "T", "", "", "", "abc"}),
         {"A", "T", "", "", "", "", 61, "1:01"}},
        {"ID3v2 BPM below one",
         tagged("half.mp3", af::Kind::Mp3, af::tagId3v2, {"A", "T", "", "", "", "0.5"}),
         {"A", "T", "", "", "", "0", 61, "1:01"}},
        {"ID3v1 has no BPM",
         tagged("v1.mp3", af::Kind::Mp3, af::tagId3v1, full),
         {"Band_One", "Song", "Album", "1999", "Rock", "", 61, "1:01"}},
        {"FLAC comment",
         tagged("a.flac", af::Kind::Flac, af::tagOwn, full),
         {"Band_One", "Song", "Album", "1999", "Rock", "124", 61, "1:01"}},
        {"Ogg comment",
         tagged("a.ogg", af::Kind::Ogg, af::tagOwn, full),
         {"Band_One", "Song", "Album", "1999", "Rock", "124", 61, "1:01"}},
        {"MP4 items",
         tagged("a.m4a", af::Kind::M4a, af::tagOwn, full),
         {"Band_One", "Song", "Album", "1999", "Rock", "124", 61, "1:01"}},
        {"Windows Media, BPM as returned",
         tagged("a.wma", af::Kind::Wma, af::tagOwn, {"A", "T", "", "", "", "fast"}),
         {"A", "T", "", "", "", "fast", 61, "1:01"}},
    };
    const media::TagReader tags;
    // One reader serves all the cases in turn, as it would for a whole queue.
    SongReader reader(tags, "-", "#");
    for (const auto &c : cases) {
        // A fresh object for each case, so a value from the file before cannot hide one that was
        // not set.
        SongValues v;
        // Asserted, because the comparisons below mean nothing when the file was not used.
        ASSERT_EQ(reader.read(c.path + "|none|none", 1, SongOptions{}, v), FileOutcome::Use) << c.name;
        EXPECT_EQ(v.artist, c.expected.artist) << c.name;
        EXPECT_EQ(v.title, c.expected.title) << c.name;
        EXPECT_EQ(v.album, c.expected.album) << c.name;
        EXPECT_EQ(v.year, c.expected.year) << c.name;
        EXPECT_EQ(v.genre, c.expected.genre) << c.name;
        EXPECT_EQ(v.bpm, c.expected.bpm) << c.name;
        EXPECT_EQ(v.seconds, c.expected.seconds) << c.name;
        EXPECT_EQ(v.timeText, c.expected.timeText) << c.name;
        // Track numbering is off in the default options, which gives "000" whatever the position.
        EXPECT_EQ(v.trackText, "000") << c.name;
    }
}

TEST_F(MP3Test, TagWithoutArtistOrTitleGivesThePath)
{
    const QString path = audioFile("Band/Band - Song.mp3", af::Kind::Mp3);
    // The tag has an artist and no title. The file name could supply "Song", but once a tag is
    // used the gap is filled with the full path instead.
    af::tagId3v2(path, {"Someone", "", "Album", "", "", ""});
    const media::TagReader tags;
    SongValues v;
    ASSERT_EQ(SongReader(tags, "-", "#").read(path + "|none|none", 1, SongOptions{}, v), FileOutcome::Use);
    EXPECT_EQ(v.artist, "Someone");
    EXPECT_EQ(v.title, path);

    // An artist of blanks counts as missing, just as an empty one does.
    af::tagId3v2(path, {"   ", "", "", "", "", ""});
    // The reader is a new one, but v still holds the first result, so "Someone" would remain if
    // the artist were not set again.
    ASSERT_EQ(SongReader(tags, "-", "#").read(path + "|none|none", 1, SongOptions{}, v), FileOutcome::Use);
    EXPECT_EQ(v.artist, path);
    EXPECT_EQ(v.title, path);
}

TEST_F(MP3Test, UntaggedOrNamesOnlyFilesGoByName)
{
    const QString plain = audioFile("Band/Band - Song.mp3", af::Kind::Mp3);
    const QString tagged = audioFile("Other/X - Y.flac", af::Kind::Flac);
    // The tag differs from the name in both fields, so the result shows which of the two was read.
    af::tagOwn(tagged, {"Tag Artist", "Tag Title", "", "", "", ""});
    const media::TagReader tags;
    SongReader reader(tags, "-", "#");
    SongValues v;
    ASSERT_EQ(reader.read(plain + "|none|none", 1, SongOptions{}, v), FileOutcome::Use);
    EXPECT_EQ(v.artist, "Band");
    EXPECT_EQ(v.title, "Song");
    EXPECT_EQ(v.timeText, "0:00"); // the length of a file read by its name is not kept

    SongOptions namesOnly;
    // The tag is there and readable, but this option makes the reader pass over it. The time is
    // then 0:00 as for an untagged file.
    namesOnly.namesOnly = true;
    ASSERT_EQ(reader.read(tagged + "|none|none", 1, namesOnly, v), FileOutcome::Use);
    EXPECT_EQ(v.artist, "X");
    EXPECT_EQ(v.title, "Y");
    EXPECT_EQ(v.timeText, "0:00");
}

TEST_F(MP3Test, LengthsInTheTimeText)
{
    // Milliseconds are rounded to the nearest second before the text is made: 59600 becomes 60 and
    // gives 1:00, while 59400 becomes 59 and gives 0:59.
    const struct {
        int ms;
        const char *text;
    } cases[] = {{60000, "1:00"}, {59600, "1:00"}, {125000, "2:05"}, {59400, "0:59"}};
    const media::TagReader tags;
    SongReader reader(tags, "-", "#");
    for (const auto &c : cases) {
        // The length is part of the name, so each case gets a file of its own.
        const QString path = audioFile(QStringLiteral("len%1.flac").arg(c.ms), af::Kind::Flac, c.ms);
        // Without a tag the file would be read by its name and its time would be 0:00 in each
        // case.
        af::tagOwn(path, {"A", "T", "", "", "", ""});
        SongValues v;
        ASSERT_EQ(reader.read(path + "|none|none", 1, SongOptions{}, v), FileOutcome::Use);
        EXPECT_EQ(v.timeText, c.text) << c.ms;
    }
}

TEST_F(MP3Test, TrackNumbersComeFromTheQueue)
{
    const QString path = audioFile("Band - Song.mp3", af::Kind::Mp3);
    const media::TagReader tags;
    SongReader reader(tags, "-", "#");
    SongOptions numbered;
    numbered.trackNumbering = true;
    // Position 3 with the field 10000 shows that the queue's number comes before the position. The
    // last line has no number, so 42 is used. Short numbers are padded to three digits and longer
    // ones are kept whole.
    const struct {
        QString line;
        qint32 position;
        const char *text;
    } cases[] = {{path + "|MP001-0001|0001", 1, "001"},
                 {path + "|MP001-0002|0002", 2, "002"},
                 {path + "|MP001-10000|10000", 3, "10000"},
                 {path + "|none|none", 42, "042"}};
    for (const auto &c : cases) {
        SongValues v;
        ASSERT_EQ(reader.read(c.line, c.position, numbered, v), FileOutcome::Use);
        EXPECT_EQ(v.trackText, c.text) << c.line.toStdString();
    }
}

TEST_F(MP3Test, FilesThatAreNoAudioAreLoggedAndSkipped)
{
    const QString empty = music("empty.mp3");
    // Leaves a file of zero bytes on disk, which exists and can be opened but holds no audio.
    QFile(empty).open(QIODevice::WriteOnly);
    const QString noise = music("noise.mp3");
    af::writeNoise(noise, 30000, 11);
    // The file is valid FLAC and its name would split well, but 300 ms rounds to 0 seconds. A file
    // without length is skipped before its name can be used as a fallback.
    const QString silent = audioFile("Band - Nothing.flac", af::Kind::Flac, 300);
    const media::TagReader tags;
    SongReader reader(tags, "-", "#");
    for (const QString &path : {empty, noise, silent}) {
        // v is not looked at afterwards, since a skipped file promises no values.
        SongValues v;
        EXPECT_EQ(reader.read(path + "|none|none", 1, SongOptions{}, v), FileOutcome::Skip) << path.toStdString();
    }
    // Each skipped file leaves one line with its full path, in the order read, and the reader goes
    // on to the next file after each of them.
    EXPECT_EQ(errorLines(), (QStringList{"invalid audio file " + empty, "invalid audio file " + noise,
                                         "invalid audio file " + silent}));
}
