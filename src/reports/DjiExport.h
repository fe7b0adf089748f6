// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The DJ Intelligence export run: the whole catalogue, or the songs whose
// chosen text category contains a value, written to djix.txt in the program
// folder, one line of comma-separated values in double quotes per song, in
// Windows-1252 for the service's import.

#include "platform/core/Step.h"

#include <QString>

#include <array>

namespace dao {
class DataControl;
}

namespace corvane {
class Progress;
}

namespace corvane::reports {

// The ten column lists of the window, by their key.
enum DjiList { DArtist, DTitle, DAlbum, DGenre, DDiscId, DTrack, DTime, DYear, DBpm, DMedia, DjiLists };

struct DjiChoice {
    // The category of each list; empty for "DO NOT EXPORT".
    std::array<QString, DjiLists> lists;
    // The categories of the two filter columns; empty for none.
    QString filter1;
    QString filter2;
    // The contains filter: its category (empty for none) and its value as
    // the box holds it.
    QString containsCategory;
    QString containsValue;
};

// The lists that are mapped.
int mappedLists(const DjiChoice &choice);

// The line of one song. values holds each list's value and the two filter
// columns' values (as exportValue gives them) in the order of DjiValues.
enum DjiValue { VArtist, VTitle, VFilter1, VFilter2, VAlbum, VDiscId, VYear, VTime, VBpm, VTrack, VMedia, DjiValues };
QString djiLine(const DjiChoice &choice, const std::array<QString, DjiValues> &values);

// The export run of the window's button; see WedjExport for data and
// progress. The progress's step is the count still to come followed by
// " remaining".
class DjiExport {
public:
    enum class Outcome { Refused, NoSongs, Written, Stopped, Failed };

    DjiExport(dao::DataControl &data, Progress &progress) : m_data(data), m_progress(progress) { }
    Outcome run(const DjiChoice &choice);
    // The songs read by the last run that got as far as writing.
    long long songs() const { return m_songs; }
    static QString file();

private:
    Outcome write(const DjiChoice &choice);
    dao::DataControl &m_data;
    Progress &m_progress;
    Step m_at;
    long long m_songs = 0;
};

} // namespace corvane::reports
