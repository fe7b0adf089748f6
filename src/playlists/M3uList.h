// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The M3u song lists in the program folder, without a window: the current
// list m3u.txt (one song file path a line, in the order added) and the saved
// lists in the folder m3u, each a copy of the current list under a name the
// user gave, ending ".m3u". Every list is UTF-8 without a byte-order mark,
// each line ended by CR LF, as players read M3u files.

#include <QString>

namespace corvane::playlists {

QString currentM3uPath(); // m3u.txt
QString m3uFolder();      // the folder m3u

// Appends one song's path to the current list (made when missing).
void addToCurrentList(const QString &path);

// True when a song's location can stand as one line of a list: not empty
// and without a control character or a line or paragraph separator (a line
// break in it would write further entries that are no song of the
// catalogue).
bool isUsableSongPath(const QString &path);

// True when a list name keeps its file inside the folder m3u: no path
// separator, no "..", no control character or line or paragraph
// separator, not starting with ".".
bool isUsableListName(const QString &name);
// The file name of a list: the name with ".m3u" after it, unless it ends so
// already (any letter case).
QString listFileName(const QString &name);
// True when a list's file name is longer than a file name may be.
bool isTooLongForAFile(const QString &fileName);
// The saved list's full path.
QString savedListPath(const QString &fileName);

// Saves the current list under fileName in the folder m3u (made when
// missing), line by line, replacing a list of that name. Throws 53 when
// there is no current list; nothing is written then.
void saveCurrentList(const QString &fileName);

} // namespace corvane::playlists
