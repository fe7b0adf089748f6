// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// "Add this to my database" (cmdAdd_Click): the CD window's track list
// becomes one song per track in MUSIC, written through the window's Data1.
// In order: the CD import specification is read, the per-CD question list
// loaded (CDQuestions.h), the CD's ID asked for (proposed from the
// automatic counter when it is on) and optionally checked against the IDs
// in use, the drive's door opened, each track line taken apart (track
// number, time, artist and title, split on a various-artists CD) and
// written with the album's texts into the categories the specification
// maps, the list closed with "ADDED TO DATABASE", then the per-CD
// questions asked.
//
// Values reach the engine as bound values; the queries by ID give it the ID
// as one quoted text value. The rows are written in the batched writes of
// long runs: whatever ends the run, the songs written before it are
// committed before anything is shown. The same list is never written
// twice: once a row of it is written the Add button stays hidden until a
// new list is filled.

#include "audio/CDWindowOptions.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace dao {
class DataControl;
}

namespace corvane {
class Progress;
}

namespace corvane::audio {

class CDWindowController;

// How a track line is taken apart.
struct CDSplitOptions {
    bool various = false;            // the album's artist is "various"
    bool artistAfterEquals = false;  // chkorder: the artist stands between "=" and the delimiter
    bool sameArtistForAll = false;   // chkArt: every song gets the album's artist
    QString defaultArtist;           // the album's artist
    QStringList delims;              // tried in this order
};

// One track line as a song.
struct CDTrackSong {
    QString track;  // at least two digits
    QString time;   // "00:03:45" shortened to "03:45"
    QString artist;
    QString title;
};

// Takes a track line apart ("7  00:03:45    Singer A / Song B"). On a
// various-artists CD the first delimiter that occurs in the title splits
// it: the artist before it (or, with artistAfterEquals, between the first
// "=" and it), the title after it, both trimmed. Otherwise the whole title
// text is the title and the album's artist the artist. Throws error 5 for
// a line without a blank after the track number, or an "=" that stands
// after the delimiter when the artist is to be found between them.
CDTrackSong splitCdTrack(const QString &line, const CDSplitOptions &options);

// The whole number an ID starts with (an optional sign and digits; 0 when
// it starts with none: "A-17"); nothing when it is past 32 bits.
std::optional<qint32> idNumber(const QString &id);

// The message of an Add pressed without a list of tracks to add.
inline const QString kNoTracksToAdd = QStringLiteral("There are no tracks to add: list the CD's tracks first.");

class CDImportRun {
public:
    CDImportRun(CDWindowController &window, CDWindowSettings &settings, dao::DataControl &data1);

    enum class End {
        Added,    // the tracks are in the catalogue (the questions may have been cut short)
        NotAdded, // stopped before a row was written (a message said why, or the user declined)
        Failed,   // an error was reported
    };
    End run(Progress &progress);

    bool active() const { return m_active; }

private:
    CDWindowController &m_window;
    CDWindowSettings &m_settings;
    dao::DataControl &m_data1;
    bool m_active = false;
};

} // namespace corvane::audio
