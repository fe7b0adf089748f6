// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Stores one audio file's song (storefield and the steps around it): the
// optional duplicate check, the song counter, one new row added through
// the record set of the main window's import data control (data3) with
// each value written into the category the import specification maps to
// its key, and the row saved. Values go to the engine as bound values,
// never pasted into a statement; the duplicate query quotes them through
// the engine's one quoting function. The saves go through the run's
// batched writes, which group them in transactions.
//
// The duplicate check compares the values as they would be stored
// (underscores made blanks, cut to the column): artist, title and the ID
// this file would get; with a location category mapped, a song whose
// location is the file's path is a duplicate too. Artist, title and ID
// compare without regard to letter case, as the catalogue's queries compare
// them; a location compares exactly, since two paths that differ only in
// letter case are two files on the systems the program runs on. The
// songs already in the catalogue are read once, at the first check, and
// the songs the run adds join them, so a run does not search the whole
// table again for every file.

#include "audio/MP3ImportSpec.h"
#include "audio/MP3SongValues.h"
#include "platform/core/Progress.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

namespace dao {
class BatchedWrites;
class DataControl;
class Recordset;
} // namespace dao

namespace corvane::audio {

class MP3Window;

enum class StoreOutcome {
    Stored,
    Duplicate, // skipped, nothing counted
    Refused,   // a value its category refuses: skipped with a line in errors.txt
    Stop,      // a mapped category is missing: message() says so; nothing saved
};

// The disc ID a file gets: with track numbering the track number follows
// in at least three digits ("MP001-007").
QString idFor(const QString &discId, bool trackNumbering, qint32 trackNumber);

// The value a text category holds of a text: "_" made blanks, cut to size
// (0: no limit).
QString storedText(const QString &text, int size);

// The year as stored: a number when the trimmed text is exactly the decimal
// text of its own value ("1999", "99"); otherwise none ("1999-05", "01").
std::optional<qint64> storedYear(const QString &year);

// Whether a beats-per-minute text is stored: a number of at least 1.
bool storesBpm(const QString &bpm);

class SongStore {
public:
    SongStore(dao::DataControl &data3, const Mp3ImportSpec &spec, int fieldcount, MP3Window &window, Progress &progress,
              dao::BatchedWrites &writes);

    StoreOutcome store(const QString &path, const QString &discId, const SongValues &values);

    // The song counter (songs counted, the first one into an empty
    // catalogue excepted).
    qint32 counter() const { return m_counter; }
    // The message of a Stop.
    const QString &message() const { return m_message; }

private:
    struct Column {
        int index = -1;
        int type = 0;
        int size = 0;
    };
    // The column of a category among the catalogue's columns (exact name).
    Column column(const dao::Recordset &rs, const QString &category);
    // The key of a song for the duplicate check, from its stored values.
    static QString songKey(const QVariant &artist, const QVariant &title, const QVariant &id);
    void readStoredSongs();
    bool isStored(const dao::Recordset &rs, const QString &path, const QString &id, const SongValues &v);
    // Notes a saved song (its values by column) for the checks that follow.
    void remember(const dao::Recordset &rs, const QHash<int, QVariant> &written);

    dao::DataControl &m_data3;
    const Mp3ImportSpec &m_spec;
    int m_fieldcount;
    MP3Window &m_window;
    Progress &m_progress;
    dao::BatchedWrites &m_writes;
    qint32 m_counter = 0;
    QString m_message;
    QHash<QString, Column> m_columns;
    bool m_haveStoredSongs = false;
    QSet<QString> m_songs;     // songKey of every song of the catalogue
    QSet<QString> m_locations; // locations as stored, letter case kept
};

} // namespace corvane::audio
