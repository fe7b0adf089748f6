// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/TagReader.h"

#include "support/AudioFiles.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane::media;
namespace af = corvane::test::audiofiles;

namespace {

// Writes silent audio files, tags them and checks what TagReader finds in them. The group of a
// case picks both the helper that writes the tag and the set of fields in which the reader must
// return it; Own stands for the tag format that belongs to the file type, or APE on MPEG. Further
// tests cover files without tags, the rounding of lengths, and paths that hold no audio, for which
// the reader gives an empty result.
enum class Group { Id3v2, Id3v1, Own };

// The date is longer than a year on purpose: formats that keep a text return "1999-05", those that
// keep a number only "1999".
const af::Tags kFull{"Band_Name", "Song", "Album", "1999-05", "Rock", "124"};

struct TagCase {
    const char *name;
    af::Kind kind;
    Group group;
    TagFields expected;
};

} // namespace

// Each file gets one group of tag, and the flags of the other groups must stay false, so a tag
// reported under the wrong group fails.
TEST(TagReader, ReadsEachKindOfTagWithItsLength)
{
    const TagCase cases[] = {
        {"ID3v2 on MPEG", af::Kind::Mp3, Group::Id3v2, {"Band_Name", "Song", "Album", "1999-05", "Rock", "124"}},
        // ID3v1 keeps a year number and knows no beats per minute.
        {"ID3v1 on MPEG", af::Kind::Mp3, Group::Id3v1, {"Band_Name", "Song", "Album", "1999", "Rock", ""}},
        {"APE on MPEG", af::Kind::Mp3, Group::Own, {"Band_Name", "Song", "Album", "1999-05", "Rock", "124"}},
        {"Xiph comment of FLAC", af::Kind::Flac, Group::Own, {"Band_Name", "Song", "Album", "1999-05", "Rock", "124"}},
        {"ID3v2 on FLAC", af::Kind::Flac, Group::Id3v2, {"Band_Name", "Song", "Album", "1999-05", "Rock", "124"}},
        {"Xiph comment of Ogg", af::Kind::Ogg, Group::Own, {"Band_Name", "Song", "Album", "1999-05", "Rock", "124"}},
        {"MP4 items with tmpo", af::Kind::M4a, Group::Own, {"Band_Name", "Song", "Album", "1999-05", "Rock", "124"}},
        {"Windows Media attributes",
         af::Kind::Wma,
         Group::Own,
         {"Band_Name", "Song", "Album", "1999-05", "Rock", "124"}},
        {"ID3v2 in a wave file", af::Kind::Wav, Group::Id3v2, {"Band_Name", "Song", "Album", "1999-05", "Rock", "124"}},
        // RIFF INFO keeps a year number and knows no beats per minute.
        {"RIFF INFO of a wave file", af::Kind::Wav, Group::Own, {"Band_Name", "Song", "Album", "1999", "Rock", ""}},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const TagCase &c : cases) {
        // Several cases share a file type, so the counter gives each its own file and no tag of an
        // earlier case is left in it.
        const QString path = dir.filePath(QStringLiteral("f%1").arg(++n) + af::extension(c.kind));
        // The audio has to exist before the tagging helpers can add to it.
        af::writeSilent(path, c.kind, 61000);
        switch (c.group) {
        case Group::Id3v2: af::tagId3v2(path, kFull); break;
        case Group::Id3v1: af::tagId3v1(path, kFull); break;
        case Group::Own: af::tagOwn(path, kFull); break;
        }
        const AudioFileTags t = TagReader().read(path);
        EXPECT_EQ(t.hasId3v2, c.group == Group::Id3v2) << c.name;
        EXPECT_EQ(t.hasId3v1, c.group == Group::Id3v1) << c.name;
        // TagLib gives a FLAC file it tags a comment block as well.
        if (c.kind != af::Kind::Flac) {
            EXPECT_EQ(t.hasOwnTag, c.group == Group::Own) << c.name;
        }
        // Refers to the matching set inside t without copying it, so t must live as long as got.
        const TagFields &got = c.group == Group::Id3v2 ? t.id3v2 : c.group == Group::Id3v1 ? t.id3v1 : t.ownTag;
        EXPECT_EQ(got.artist, c.expected.artist) << c.name;
        EXPECT_EQ(got.title, c.expected.title) << c.name;
        EXPECT_EQ(got.album, c.expected.album) << c.name;
        EXPECT_EQ(got.year, c.expected.year) << c.name;
        EXPECT_EQ(got.genre, c.expected.genre) << c.name;
        EXPECT_EQ(got.bpm, c.expected.bpm) << c.name;
        // Compressed formats store audio in whole frames, so the length may be slightly off. A
        // difference of 40 ms is too small to change the rounded 61 seconds.
        EXPECT_NEAR(t.lengthMs, 61000, 40) << c.name;
        EXPECT_EQ(t.lengthSeconds(), 61) << c.name;
    }
}

// An Ogg stream has a comment header even if nobody tagged it, so the header alone must not count
// as a tag.
TEST(TagReader, UntaggedFilesHaveNoTagButTheirLength)
{
    QTemporaryDir dir;
    for (af::Kind kind : {af::Kind::Mp3, af::Kind::Flac, af::Kind::Ogg, af::Kind::M4a, af::Kind::Wma, af::Kind::Wav}) {
        const QString path = dir.filePath(QStringLiteral("plain") + af::extension(kind));
        af::writeSilent(path, kind, 125000);
        const AudioFileTags t = TagReader().read(path);
        EXPECT_FALSE(t.hasId3v2 || t.hasId3v1 || t.hasOwnTag) << path.toStdString();
        EXPECT_EQ(t.lengthSeconds(), 125) << path.toStdString();
    }
}

// Halves go to the even second: 500 ms gives 0, while 1500 and 2500 ms both give 2. Other values
// go to the nearest, so 59600 ms gives 60 and 59400 ms gives 59.
TEST(TagReader, LengthsRoundToWholeSeconds)
{
    const struct {
        int ms;
        int seconds;
    } cases[] = {{60000, 60}, {59600, 60}, {59400, 59}, {125000, 125}, {500, 0}, {1500, 2}, {2500, 2}};
    QTemporaryDir dir;
    for (const auto &c : cases) {
        const QString path = dir.filePath(QStringLiteral("len.flac"));
        // FLAC is used because the length must come back exact to the millisecond, or the halves
        // could not be tested. Each round writes over the file of the one before.
        af::writeSilent(path, af::Kind::Flac, c.ms);
        const AudioFileTags t = TagReader().read(path);
        EXPECT_EQ(t.lengthMs, c.ms);
        EXPECT_EQ(t.lengthSeconds(), c.seconds) << c.ms;
    }
}

// An empty file, noise under known and unknown extensions, a missing file and a folder all give no
// tags and length 0, and no exception.
TEST(TagReader, WhatIsNoAudioGivesNothing)
{
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.mp3"));
    // The temporary QFile closes at the end of the statement and leaves a file of no bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    const QString noise = dir.filePath(QStringLiteral("noise.mp3"));
    af::writeNoise(noise, 20000);
    const QString noiseFlac = dir.filePath(QStringLiteral("noise.flac"));
    af::writeNoise(noiseFlac, 20000, 7);
    const QString unknown = dir.filePath(QStringLiteral("song.kar"));
    af::writeNoise(unknown, 3000, 3);
    for (const QString &path :
         {empty, noise, noiseFlac, unknown, dir.filePath(QStringLiteral("missing.mp3")), dir.path()}) {
        const AudioFileTags t = TagReader().read(path);
        EXPECT_FALSE(t.hasId3v2 || t.hasId3v1 || t.hasOwnTag) << path.toStdString();
        EXPECT_EQ(t.lengthMs, 0) << path.toStdString();
    }
}
