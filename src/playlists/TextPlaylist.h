// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The simple text playlist without a window: playlist.txt in the program
// folder, one line per song added, the values of the chosen categories in
// columns of one width; and its settings file playlistsettings.txt, the
// width on its first line and the category names in column order on the
// lines after it.

#include <QString>

#include <array>
#include <optional>

namespace dao {
class Recordset;
}

namespace corvane::playlists {

inline constexpr int kTextPlaylistColumns = 50;
using TextPlaylistFields = std::array<QString, kTextPlaylistColumns>;

QString textPlaylistPath();         // playlist.txt
QString textPlaylistSettingsPath(); // playlistsettings.txt

struct TextPlaylistSettings {
    QString width;
    TextPlaylistFields fields{}; // empty entries take no part
};
// Reads the settings file: its first line is the width, the next lines the
// first 50 category names (more are left out). Throws 53 when it is missing.
TextPlaylistSettings readTextPlaylistSettings();

// The widest column four typed digits give.
inline constexpr int kMaxTextPlaylistWidth = 9999;

// The width answer of the settings questions: nothing when it must be asked
// again (more than four characters, a negative number, or one above the
// widest); else the whole part of its number, 30 for 0, no number or no answer.
std::optional<int> widthFromAnswer(const QString &answer);

// The line for the song at the current row of song: for each chosen
// category in order, each field of the result set of that name (letter
// case ignored) among its first fieldcount fields, a blank and the value
// (Null as empty; tabs, line breaks and other control characters made
// blanks) trimmed, padded with
// blanks to the width and cut to it.
// Throws 3021 without a current row, 5 for a negative width.
QString textPlaylistLine(const dao::Recordset &song, const TextPlaylistFields &fields, int fieldcount,
                         const QString &width);

} // namespace corvane::playlists
