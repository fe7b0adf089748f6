// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The copy and restore steps of the backup commands, on a closed catalogue.
// Every copy goes through dao::copyDatabaseFile. No step here asks the user
// anything; the Backup window asks first and then calls these.
//
// Rules kept here so that no command can lose the catalogue:
//  - a backup never writes onto the catalogue it backs up (any spelling of
//    its path);
//  - a restore takes only a file that opens as a catalogue with a table
//    MUSIC, never the catalogue itself, never a genuine Access file (those
//    come in through the catalogue import), and makes a dated safety copy of
//    the current catalogue before anything is written over it.

#include <QString>

namespace corvane {

enum class RestoreSource {
    Catalogue,       // fine to restore from
    Missing,         // no such file
    SameAsCatalogue, // the current catalogue itself
    AccessFile,      // a genuine Access database
    NotCatalogue,    // not a database, or one without a MUSIC table
};

RestoreSource checkRestoreSource(const QString &chosen, const QString &catalogue);

// The message that refuses a restore source (empty for Catalogue).
QString restoreRefusal(RestoreSource check, const QString &chosen);

// True when target is the catalogue file itself.
bool isCatalogueItself(const QString &target, const QString &catalogue);

// Copies the catalogue to target (replacing it). Throws Error; a target that
// is the catalogue itself is refused with 75 before anything is written.
void backupCatalogue(const QString &catalogue, const QString &target);

// Checks that a file can be created in target's folder without touching
// target itself (a backup never empties a file before the copy is made).
// Throws 76 for a missing folder, 75 when nothing can be written there.
void checkWritable(const QString &target);

// Puts the chosen file in place of the catalogue: first a safety copy of the
// catalogue to safetyCopy (skipped when the catalogue file does not exist),
// then the copy. Throws StepError at safetyLine or restoreLine; when the
// safety copy fails, the catalogue is untouched.
void restoreCatalogue(const QString &chosen, const QString &catalogue, const QString &safetyCopy,
                      int safetyLine, int restoreLine);

} // namespace corvane
