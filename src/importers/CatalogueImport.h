// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The parts of the catalogue import ("Import another MDB database") that
// need no window: which files are refused before anything is opened, the
// comparison of the two catalogues' categories, and the copy of every song
// of the chosen catalogue into the open one.
//
// The copy maps nothing and converts nothing beyond what the engine does
// when a value is stored: each value goes into the category of the same
// name. It runs in one transaction of the open catalogue: when anything
// fails, nothing is imported and the open catalogue is as it was, so a
// second try never doubles songs.

#include <QString>
#include <QStringList>

namespace dao {
class Database;
struct TableDefInfo;
} // namespace dao

namespace corvane {
class Progress;
}

namespace corvane::importers {

// The listing databases of other services, which have their own importers.
enum class ListingDatabase { None, Rpm, Erg, Mms };

// Which listing database a path names, by its file name alone ("rpmfull.mdb",
// "erg.mdb", "mms.mdb", letter case ignored): "myerg.mdb" is none of them.
ListingDatabase listingDatabaseOf(const QString &path);
// The refusal shown for it.
QString listingRefusal(ListingDatabase which);

// True when both paths lead to one file: symbolic links, "." and "..",
// relative forms and other names of the same file (hard links) resolved.
// False when either does not exist.
bool sameFile(const QString &a, const QString &b);

// Refuses a chosen catalogue whose MUSIC keeps no rows of its own (a view or
// a virtual table: its rows would come from statements or a module the file
// chose) with 3343, as a file that is no catalogue. Called once the file is
// open, before anything of it is read.
void checkSourceIsTable(const dao::Database &source);

// The category names of a table, in alphabetical order, letter case ignored
// in the ordering (as the window's sorted lists show them).
QStringList sortedCategories(const dao::TableDefInfo &table);

// How two sorted category lists compare: the same names exactly (letter
// case included), another number of names, or another name.
enum class CategoryCheck { Same, CountDiffers, NamesDiffer };
CategoryCheck compareCategories(const QStringList &current, const QStringList &chosen);

// Refuses a source that cannot give its songs: one without an ID category
// (also accepted as "ID#") that holds a song, 3265 as the engine gives it.
void checkSourceSongs(dao::Database &source);

// Copies every song of MUSIC of source (the chosen catalogue), in stored
// order, into MUSIC of dest (the open catalogue) as new songs, each value
// into the category of the same name, converted and checked as the engine
// stores a value (3421 a text that is no number, 3163 a text too long...).
// The copy runs inside the engine (Database::appendFrom). Runs in one
// transaction of dest, committed at the end; on any error it is rolled back
// and the error thrown on. The progress step is the caption of the window
// ("Importing " and the time of day); window events run between batches
// of songs. Returns the songs copied.
long long copySongs(dao::Database &dest, dao::Database &source, Progress &progress);

// The caption while songs are copied.
QString copyingCaption();

} // namespace corvane::importers
