// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Genuine Access files are never read inside the program. libmdb crashes,
// loops or eats memory without end on some damaged files, so every read runs
// in a small program of ours, the Access reader (ollinar-mdbread, built and
// installed beside ollinar), under a time limit and a memory limit. It
// writes what it read into a new SQLite file; the program checks that file
// before it uses it. A reader that crashes, runs out of time or memory, or
// writes anything but a sound copy gives one error: 3343 with
// unreadableAccessMessage(), and nothing is left behind.
//
// The reader is found, in this order: the path given to
// setAccessReaderProgram(), the environment variable CORVANE_ACCESS_READER,
// the folder of the running executable.

#include "platform/core/Error.h"

#include <QString>

namespace dao::sources {

enum class AccessCopyKind {
    Tables,    // every table with its fields and rows, as the Access source shows them
    Catalogue, // the same with the fields' default values and the indexes: a catalogue of ours
};

// The one text for an Access file that could not be read.
QString unreadableAccessMessage(const QString &path);
corvane::Error unreadableAccess(const QString &path);

// The name of the reader program in the executable's folder.
QString accessReaderFileName();
void setAccessReaderProgram(const QString &path);
QString accessReaderProgram();

// Limits of one run of the reader. The time allowed grows with the size of
// the file (a big, sound file takes longer); memory and the size of the copy
// are capped.
struct AccessReaderLimits {
    int baseSeconds = 15;
    int secondsPerMegabyte = 1;
    qint64 memoryBytes = qint64(1) << 30;
    qint64 minCopyBytes = qint64(256) << 20; // the copy may reach this, or 8 times the file
};
void setAccessReaderLimits(const AccessReaderLimits &limits);
AccessReaderLimits accessReaderLimits();

// Runs the reader on the Access file at source; it writes the copy into
// target, a new file. Returns the rows copied once the copy has passed
// checkAccessCopy(). Throws 3024 (missing file), 3051 (cannot be opened),
// 3343 (not an Access file; damaged), 3026 (no room for the copy), 3170 (no
// reader program); target is then removed with any journal.
qint64 runAccessReader(const QString &source, const QString &target, AccessCopyKind kind);

// Checks a copy the reader wrote: an SQLite file that passes SQLite's own
// check, whose schema holds only tables (and, for a catalogue, indexes),
// whose tables read through the engine and hold `rows` rows in all. Throws
// unreadableAccess(source) when it does not.
void checkAccessCopy(const QString &copy, const QString &source, AccessCopyKind kind, qint64 rows);

// The reader's own work, run inside the reader program: reads the Access
// file with MdbReader and writes the copy into target (which must not
// exist). Returns the rows copied.
qint64 writeAccessCopy(const QString &source, const QString &target, AccessCopyKind kind);

} // namespace dao::sources
