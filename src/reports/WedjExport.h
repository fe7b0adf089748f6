// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The WeDJ export run: the songs of the main window's current query (or of
// the report preview that made itself the current query) written to
// wedj.txt in the program folder, one line per song of ten fields in double
// quotes separated by TABs, in Windows-1252 for the service's import.

#include "platform/core/Step.h"

#include <QString>

#include <array>
#include <functional>

namespace dao {
class DataControl;
}

namespace corvane {
class Progress;
}

namespace corvane::reports {

// The ten columns of wedj.txt in file order: artist, song title, album
// title, track, year, time, BPM, disc id, genre, media.
enum WedjColumn { WArtist, WTitle, WAlbum, WTrack, WYear, WTime, WBpm, WDiscId, WGenre, WMedia, WedjColumns };
// The export key of each column.
QString wedjKey(int column);

// The category chosen for each column; empty for "DO NOT EXPORT".
using WedjChoice = std::array<QString, WedjColumns>;

// The query the export runs for the current query: every field of the
// current query's table and condition, its select list and sort dropped
// (keywords found outside brackets and quotes, the text kept as written).
// An empty current query or "SELECT *" gives every song.
QString wedjQuery(const QString &current);

// One line of the file (without its line end).
QString wedjLine(const std::array<QString, WedjColumns> &values);

// The export run of the window's button. data is the window's own data
// control on the catalogue (it keeps the export query afterwards); the
// progress shows the countdown (" 12 to go") as its step and lets window
// events run on a timer; a cancelled progress stops the run and leaves the
// earlier file. Messages, refusals and the open offer are the run's own.
class WedjExport {
public:
    enum class Outcome { Refused, NoSongs, Written, Stopped, Failed };

    WedjExport(dao::DataControl &data, Progress &progress) : m_data(data), m_progress(progress) { }
    Outcome run(const WedjChoice &choice, const QString &currentQuery);
    // The file's path.
    static QString file();

private:
    Outcome write(const WedjChoice &choice);
    dao::DataControl &m_data;
    Progress &m_progress;
    QString m_query;
    Step m_at;
};

} // namespace corvane::reports
