// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The permission flags of this computer for the current catalogue.
//
// The flags are three-character tokens ("-R-" read only, "-U-" update,
// "-B-" new databases and backups, "-Z-" add from the CD database, "-A-" add
// by hand, "-D-" delete) kept as one text in state().perms; an empty text
// means every right. A flag is set when the text holds its token anywhere,
// in exact letter case. The permission file (dbbase + "_p.txt" in the
// program folder) holds the granted tokens on one line.
//
// This file holds what the flags mean, as plain data the main window
// applies: which of its items and buttons are shown or hidden (by object
// name), how the grid's switches are set, and which commands refuse with
// which message. The main window and the permission window call it; nothing
// here touches a window.

#include <QMap>
#include <QString>

#include <optional>

namespace corvane::permissions {

inline const QString kReadOnly = QStringLiteral("-R-");
inline const QString kUpdate = QStringLiteral("-U-");
inline const QString kBackups = QStringLiteral("-B-");
inline const QString kCdDatabase = QStringLiteral("-Z-");
inline const QString kAddManually = QStringLiteral("-A-");
inline const QString kDelete = QStringLiteral("-D-");

// Whether perms holds the token (exact letter case, anywhere).
bool has(const QString &perms, const QString &token);

// Read only with no other flag that grants a write: nothing may change the
// catalogue (no entry, no import, no bulk change, no category editing, no
// deleting every song), beyond the grid edits the flags already take away.
bool readOnlyWithoutWrites(const QString &perms);

// The file of the current catalogue: program folder, dbbase + "_p.txt".
QString permissionFile();

// The flags the file grants: its first item (up to the first comma or line
// end, quotes and leading blanks removed). Nothing when the file is missing
// or its first item is empty: such a file restricts nothing.
std::optional<QString> readPermissionFile(const QString &path);

// The ticked boxes of the permission window.
struct Ticks {
    bool R = false, U = false, B = false, Z = false, A = false, D = false;
};

// The tokens of the ticked boxes in file order: R, U, B, Z, A, D.
QString flagsText(const Ticks &ticks);
// The boxes a flags text ticks.
Ticks ticksOf(const QString &perms);

// How the main window looks under a set of flags. `shown` maps an object name
// (menu, item or button) to its visibility; names not in the map are left
// as they are. Grid switches that are not set are left alone too.
struct WindowRights {
    std::optional<bool> allowUpdate;
    std::optional<bool> allowDelete;
    std::optional<int> marqueeStyle; // 4 read only, 6 editable
    QMap<QString, bool> shown;
};

// Applied when the main window loads and the permission file granted perms:
// everything a flag can grant is taken away, then each flag gives back its
// part.
WindowRights rightsAtLoad(const QString &perms);

// Applied again after the grid layout is loaded. allowsUpdate is the grid's
// switch as it stands; gridLocked is the grid lock of this run; controlLocked
// means the control lock is on, which no flag lifts.
WindowRights rightsAfterLayout(const QString &perms, bool allowsUpdate, bool gridLocked, bool controlLocked);

// Commands that test the flags each time they run.
enum class Command {
    DeleteButton,        // cmdDelete_Click
    GridPopupDelete,     // mnuRCDelete_Click
    DeleteGridData,      // mnuDeleteGridData_Click
    DuplicateItem,       // mnuEditDuplicatethisitem_Click
    MassChanges,         // mnuChangesmass_Click
    ChangeWithinResults, // mnuChangedatawithinsearchresultsonly_Click
    ChangeWithinDatabase, // mnuchangewithindatabase_Click
    GridPopupEdit,       // mnuRCedit_Click
    GridPopupPaste,      // mnuPaste_Click
    GridLockItem,        // mnuSetupLock_Click
    DeleteAllSongs,      // mnuFileDeleteDemoData_Click
    AddManually,         // mnuAddManual_Click
    Import,              // every import item
    CategoryEditor,      // mnuAddField_Click
};

// The message a command refuses with under perms, or nothing when it may run.
std::optional<QString> refusal(Command command, const QString &perms);
// The check a command makes first under the catalogue's flags in force:
// says the refusal and gives false when it must not run.
bool allowed(Command command);

// The read-only refusal the commands share.
QString readOnlyMessage();

} // namespace corvane::permissions
