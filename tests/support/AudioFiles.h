// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small audio files made by the tests themselves: silent files of a given
// length in the formats the audio-file import reads (MPEG layer III, FLAC,
// Ogg Vorbis, MP4 audio, Windows Media audio, PCM wave), built byte by byte
// with just what TagLib needs to read them, then tagged through TagLib.
// Nothing here decodes: the point is a file that TagLib reads the way it
// reads a real one.
//
//     const QString f = dir + "/song.mp3";
//     audiofiles::writeSilent(f, audiofiles::Kind::Mp3, 60000);
//     audiofiles::tagId3v2(f, {.artist = "Band", .title = "Song"});

#include "platform/media/TagReader.h"

#include <QString>

namespace corvane::test::audiofiles {

enum class Kind { Mp3, Flac, Ogg, M4a, Wma, Wav };

// The usual file name ending of a kind (".mp3", ".flac", ...).
QString extension(Kind kind);

// Writes a silent file of about lengthMs milliseconds (FLAC, Ogg, MP4, WMA
// and wave exactly; MPEG to the length of a whole number of frames, within
// 36 ms). Replaces an existing file.
void writeSilent(const QString &path, Kind kind, int lengthMs);

// The fields of one tag, as the reader gives them back.
using Tags = media::TagFields;

// Adds an ID3v2 tag (MPEG, FLAC, wave), an ID3v1 tag (MPEG, FLAC) or the
// format's own tag (Xiph comment, MP4 items with tmpo, Windows Media
// attributes with WM/BeatsPerMinute, APE tag on MPEG, RIFF INFO on wave).
// Fields left empty are not written. Throws std::runtime_error on failure.
void tagId3v2(const QString &path, const Tags &tags);
void tagId3v1(const QString &path, const Tags &tags);
void tagOwn(const QString &path, const Tags &tags);

// Bytes that are no audio file of any kind (random, from a fixed seed).
void writeNoise(const QString &path, int bytes, unsigned seed = 1);

} // namespace corvane::test::audiofiles
