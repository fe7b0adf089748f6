// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The audio-file import run ("START importing NOW", FinalImport_Click): asks
// for the disc ID, reads the catalogue's import specification, then takes
// the queue file line by line, derives each file's song values and stores
// one song per file through the main window's import data control (data3).
// Bad files never stop the run: they get a line in errors.txt and the run
// goes on. The saves are grouped in transactions of the engine
// (dao::BatchedWrites); whatever ends the run (its end, STOP, a stop for a
// missing category, an unexpected error) commits the songs stored before
// it, before any message is shown.
//
// The window owns one run object and lends it its controls through
// MP3Window; the run goes on inside the window's long run, shows its step
// texts through the Progress, lets window events run between files, and a
// STOP (the Progress cancelled) ends it after the file it is on.

#include "audio/MP3SongValues.h"
#include "platform/core/Progress.h"

#include <QString>

namespace dao {
class DataControl;
}

namespace corvane::media {
class TagReader;
}

namespace corvane::audio {

class MP3Window;

// How a run ended.
enum class RunEnd {
    NotStarted, // Cancel at the disc ID prompt, or no "=ID" line
    NoSpec,     // no import specification: the matching window was opened
    Finished,   // the queue was done (or STOP was pressed): the window closes
    Stopped,    // a stop of a file's values or store: the window stays
    Failed,     // an unexpected error, reported: the window stays
};

class MP3ImportRun {
public:
    MP3ImportRun(MP3Window &window, dao::DataControl &data3, const media::TagReader &tags);

    RunEnd run(Progress &progress);

    bool active() const { return m_active; }
    qint32 songCount() const { return m_songs; }

private:
    MP3Window &m_window;
    dao::DataControl &m_data3;
    const media::TagReader &m_tags;
    bool m_active = false;
    qint32 m_songs = 0;
};

} // namespace corvane::audio
