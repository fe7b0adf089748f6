// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The song values of one queued audio file: artist, title, album, year,
// genre, beats per minute, length and track number, taken from the file's
// ID3v2 tag, else its ID3v1 tag, else the format's own tag, else (or when
// the user asks for it) from the file's name and folder. The import run
// makes one SongReader per run (it keeps the delimiters read at the start
// and the folder name of the last file) and calls read() for each line of
// the queue.

#include "audio/MP3Window.h"

#include <QString>

namespace corvane::media {
class TagReader;
}

namespace corvane::audio {

struct SongValues {
    QString artist; // t_artist
    QString title;  // t_title
    QString album;
    QString year;
    QString genre;
    QString bpm;
    qint32 seconds = 0;     // 0: unknown
    QString timeText;       // "m:ss"
    qint32 trackNumber = 0; // with track numbering
    QString trackText;      // at least three digits, "000" without track numbering
};

// What becomes of the file.
enum class FileOutcome {
    Use,  // store the values
    Skip, // a line went to errors.txt; go on with the next file
    Stop, // a message has been shown; the run stops
};

// Whether a text reads as a number (blanks around it allowed).
bool isNumber(const QString &text);

// "m:ss": whole minutes, then the seconds in two digits.
QString timeText(qint32 seconds);

// The file's path in a queue line: the text before the first "|". Throws
// corvane::Error 5 when the line has none.
QString queuedPath(const QString &line);

// The track number of a queue line: the number in its last "|" field, or,
// when that is no number, the line's position in the queue (from 1).
qint32 queuedTrackNumber(const QString &line, qint32 position);

// The file name without its ending: the text before the last "." of the
// name when what follows the dot holds no blank.
QString withoutEnding(const QString &name);

// Artist and title by the file-name rule.
struct NameSplit {
    FileOutcome outcome = FileOutcome::Use;
    QString artist;
    QString title;
};
NameSplit splitFileName(const QString &path, QString firstDelimiter, const QString &secondDelimiter,
                        const SongOptions &options, QString &foldername);

class SongReader {
public:
    SongReader(const media::TagReader &tags, QString firstDelimiter, QString secondDelimiter);

    // The values of the queue line at position (from 1); a Skip has
    // written its line to errors.txt.
    FileOutcome read(const QString &line, qint32 position, const SongOptions &options, SongValues &values);

    const QString &foldername() const { return m_foldername; }

private:
    const media::TagReader &m_tags;
    QString m_first;
    QString m_second;
    QString m_foldername;
};

} // namespace corvane::audio
