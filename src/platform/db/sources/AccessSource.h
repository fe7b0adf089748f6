// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Genuine Access databases as the engine opens them, and their conversion
// into a catalogue of ours.
//
// Opening an Access file gives a read-only database: every table is read once,
// by the Access reader program (AccessReader.h), into an in-memory database of
// the engine, so SELECTs have the catalogue's
// Jet SQL meaning (collation, LIKE, functions); any write fails with 3027.
// The loaded tables are kept per file path and modification time, so opening
// the same unchanged file again costs nothing; each open hands out its own
// Database object (its own close()). A file the reader could not read fails
// at once while it stays unchanged.

#include "platform/db/Dao.h"

namespace dao::sources {

// True when path holds a Jet or ACE database (its header says so).
bool isAccessDatabase(const QString &path);

// The read-only database of an Access file (3343 when it is none).
std::shared_ptr<Database> openAccessDatabase(const QString &path);

// Forgets every loaded Access file (their memory is freed once no Database
// object uses them any more).
void clearAccessCache();

// Writes a catalogue of ours at targetPath holding every table of the Access
// file at sourcePath with its fields (name, kind, size) and every value.
// targetPath may name the source itself: the catalogue is built beside it (by
// the reader program) and replaces it only once complete and checked, so a
// failure leaves the original in place.
// Returns the number of rows copied.
qint64 convertAccessToCatalog(const QString &sourcePath, const QString &targetPath);

} // namespace dao::sources
