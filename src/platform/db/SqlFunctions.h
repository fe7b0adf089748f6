// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The collation, LIKE and Jet functions of the engine, registered on every
// connection when it opens (never written into a file).

struct sqlite3;

namespace dao::detail {

// Name of the collation that compares text without regard to letter case.
inline constexpr const char *kCollation = "JETCI";

void registerFunctions(sqlite3 *db);

// Applies the engine's setting of helper threads for large sorts
// (dao::setSortThreads) to a connection.
void applySortThreads(sqlite3 *db);

// For every connection on a file, which may come from anywhere: nothing the
// file holds may run a function of ours or change its schema behind the
// engine's back (views, triggers and defaults stored in it use only the
// engine's harmless functions; no writable schema, no shadow tables written
// through SQL), and no trigger stored in it ever fires.
void distrustFile(sqlite3 *db);

// The Jet function names the translator maps (lower case) onto the names
// registered here; empty when the name is not a Jet function we know.
const char *sqliteFunctionFor(const char *jetNameLower);

} // namespace dao::detail
