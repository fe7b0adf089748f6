// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole-file work on catalogue files that are not open in a window: telling
// what kind of file a path holds, checking that a file is a catalogue, and
// copying one. Backups, restores, the maintenance run and new catalogue
// copies all copy through copyDatabaseFile, never with a plain file copy, so
// a copy never catches an SQLite file half-written or misses its journal.
// Every failure is thrown as corvane::Error with the run-time numbers the
// windows test: 53 source missing, 76 target folder missing, 70 permission
// denied, 61 disk full, 75 any other path or file access error, 3343 a
// source that is not a database.

#include <QString>

namespace dao {

enum class FileKind {
    Missing,  // nothing at that path
    Folder,   // a folder, not a file
    Unreadable,
    SQLite,   // a catalogue file of this program's own format
    Access,   // a genuine Jet (Access 97/2000) database
    Other,    // anything else, the empty file included
};

FileKind fileKind(const QString &path);

// True when path is an SQLite file that holds a table MUSIC (any letter case).
// Reads only; an SQLite file that cannot be read counts as no catalogue.
bool holdsMusicTable(const QString &path);

// Copies src to dst whole. An SQLite source is read through SQLite's online
// backup, which first brings back the last committed state when a journal
// was left behind. The copy is always made as a new file in dst's folder
// and moved over dst only once complete, after leftover journal files of
// dst are removed: a failed copy (a full disk) leaves dst as it was and
// nothing beside it. What copies into that folder that were killed left
// (".name.mdb.XXXXXX" and its journals) is removed first, unless a copy
// still running holds it. A catalogue at dst that another program is writing is
// left to it (70). Database objects of this process open on dst go over to
// the copy; other programs still holding the old file open keep it. src and
// dst must not be the same file (refused with 75).
void copyDatabaseFile(const QString &src, const QString &dst);

// Removes the rollback journal and write-ahead log files of path, if any.
void removeJournalFiles(const QString &path);

// True when a and b name the same existing file, however they are spelled
// (relative parts, symbolic links, hard links). Paths that do not exist
// compare by their cleaned absolute spelling.
bool sameFile(const QString &a, const QString &b);

} // namespace dao
