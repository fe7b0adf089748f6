// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The audio-file import specification: the per-catalogue file (dbbase +
// "_mp3import.txt" in the program folder) that says which category receives
// each value the audio-file import derives from a file. One line per mapped
// key, the key immediately followed by the category name, in a fixed order;
// a key left at "DO NOT IMPORT" has no line. The disc ID always goes to
// "ID". The matching window (frmMP3i) fills its lists from
// matchingEntries() and saves with saveSpec(); the import run reads the
// file with readSpec().

#include <QString>
#include <QStringList>

#include <array>

namespace corvane::audio {

// The keys in the order their lines are written.
enum class Mp3Key { Artist, SongTitle, Bpm, TypeOfMusic, DiscId, Track, Time, Year, AlbumTitle, Location };
inline constexpr std::array<Mp3Key, 10> kMp3KeyOrder{
    Mp3Key::Artist, Mp3Key::SongTitle, Mp3Key::Bpm,  Mp3Key::TypeOfMusic, Mp3Key::DiscId,
    Mp3Key::Track,  Mp3Key::Time,      Mp3Key::Year, Mp3Key::AlbumTitle,  Mp3Key::Location};

// "ARTIST=", "SONGTITLE=", ...
QString keyText(Mp3Key key);

// The first entry of every visible list of the matching window.
QString doNotImport();

// The entries of a key's list for the catalogue's categories (in table
// order): "DO NOT IMPORT" then every category; for BPM only a category
// named exactly "BPM", for the location only categories whose lower-case
// name is "location"; the disc ID's hidden list "ID" then every category.
QStringList matchingEntries(Mp3Key key, const QStringList &categories);

// The file's lines for the entries shown in the lists (indexed by Mp3Key):
// one line per key not at "DO NOT IMPORT", in the file order.
QStringList specLines(const std::array<QString, 10> &shown);

// The program-folder path of the current catalogue's specification.
QString specPath();

// Writes the lines, replacing the file (CR LF line ends). Throws
// corvane::Error when it cannot be written.
void saveSpec(const QStringList &lines);

// The message of a failed save.
QString saveErrorMessage(const QString &errorText, int errorNumber);

// The specification as the import run reads it: item by item (a comma ends
// an item as a line end does), empty items left out.
struct Mp3ImportSpec {
    QStringList lines;        // the kept items, in file order
    QString artistCategory;   // after "ARTIST="; empty: not mapped
    QString titleCategory;    // after "SONGTITLE="
    QString locationCategory; // after "LOCATION="
    QString idColumn;         // "ID" when some line holds "DISCID="
    bool idMapped = false;    // some line holds "=ID"
};

// Reads the file; throws corvane::Error 53 when it is missing and error 9
// when it holds more than 100 items.
Mp3ImportSpec readSpec(const QString &path);

} // namespace corvane::audio
