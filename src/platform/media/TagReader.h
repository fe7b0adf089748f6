// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the audio-file import reads of one audio file, through TagLib: which
// tags the file holds and the artist, title, album, year, genre and beats
// per minute of each, and the playing length. The import window keeps one
// reader for its runs; reading a file never changes it.
//
// Tags come in three groups, as the import run chooses among them: ID3v2,
// ID3v1, and the format's own tag (Windows Media attributes, Xiph comments
// of FLAC and Ogg files, MP4 items, APE tags, RIFF INFO lists). A file
// holds a group when TagLib finds such a tag in it; an own tag with no
// field set counts as none (every Ogg file carries an empty comment block).
// An ID3 tag counts even when every field is empty.
//
// Values are TagLib's text as stored, not trimmed. The year is the stored
// date text ("1999", "1999-05-01"), the genre a name (ID3 genre numbers
// are resolved), the beats per minute the stored text (TBPM, BPM,
// WM/BeatsPerMinute, tmpo).

#include <QString>

namespace corvane::media {

struct TagFields {
    QString artist;
    QString title;
    QString album;
    QString year;
    QString genre;
    QString bpm;
};

struct AudioFileTags {
    bool hasId3v2 = false;
    bool hasId3v1 = false;
    bool hasOwnTag = false;
    TagFields id3v2;
    TagFields id3v1;
    TagFields ownTag;
    // The playing length; 0 when TagLib cannot read the file as audio (no
    // such file, an unknown kind of file, a broken or empty one).
    int lengthMs = 0;

    // The length rounded to whole seconds, halves to the even second.
    int lengthSeconds() const;
};

class TagReader {
public:
    // Reads path; a file that cannot be read gives no tags and length 0.
    AudioFileTags read(const QString &path) const;
};

} // namespace corvane::media
