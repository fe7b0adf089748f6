// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the text playlist's and the M3u list's menu items do alike with
// their file in the program folder: open it through the shell, or delete it;
// and the characters neither file may take inside a line.

#include <QString>

namespace corvane::playlists {

// True for a character a reader of a playlist file may take as the end of
// a line or that no line of text should hold: every control character (TAB,
// CR, LF, VT, FF, NEL U+0085 among them) and the line and paragraph
// separators U+2028 and U+2029.
bool breaksPlaylistLine(QChar c);

// Opens path through the shell; says missing when there is no such file.
// Any failure goes to the error report under location.
void viewPlaylistFile(const QString &path, const QString &missing, const QString &location);

// Deletes path and says deleted; says missing when there is no such file.
// A file that cannot be deleted says "view playlist error " and why.
void deletePlaylistFile(const QString &path, const QString &deleted, const QString &missing);

} // namespace corvane::playlists
