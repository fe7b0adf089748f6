// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two locks of the main window.
//
// The control lock hides nearly every menu and button of the main window and
// makes the grid read-only until the password chosen when locking is typed
// again. It lasts across runs through the control-lock file lk.exe in the
// program folder, which holds the password only as a salted slow digest
// (LockDigest.h); a clear-text password left by an older installation is
// still accepted and replaced by a digest at the next lock. Unlocking deletes
// the file and ends the program.
//
// The grid lock switches the result grid between editable and read-only
// without a password; grid.txt in the program folder remembers it ("Locked"
// or "OPEN"). Permission flags, when present, freeze it.
//
// The main window's lock items call these with what the window must do; no
// window code lives here, so tests drive the whole flow.

#include <QString>

#include <functional>
#include <optional>

namespace corvane::locks {

// What locking and unlocking ask of the main window.
struct ControlLockWindow {
    // Hides the locked set and makes the grid read-only.
    std::function<void()> hideLockedSet;
    // Unloads the main window and ends the program.
    std::function<void()> unloadAndEnd;
};

// The File menu's lock item: locks when lockword is empty, otherwise asks for
// the password and unlocks. lockword holds the stored form of the password
// while the controls are locked; it is set only once lk.exe is written.
void controlLockItem(QString &lockword, const ControlLockWindow &window);

// The stored form of the lock password when lk.exe exists, else nothing.
std::optional<QString> storedControlLock();

// While the controls are locked, a command that could undo what the lock
// protects (the permission window) asks for the lock's password first with
// this prompt. True when the controls are not locked (lockword empty) or the
// password typed matches; Cancel gives false, a wrong password false after
// "SORRY, password did not match.".
bool lockPasswordGiven(const QString &lockword, const QString &prompt);

// What the grid lock item does to the grid and the window.
struct GridLockChange {
    bool lock = false;          // true: lock, false: unlock
    bool allowUpdate = true;
    bool allowDelete = true;
    int marqueeStyle = 6;
    bool cmdDeleteVisible = true;
    QString help;               // the help line above the grid
    QString caption;            // the item's new caption
    QString fileLine;           // what grid.txt holds afterwards
};

// The change the item makes on a grid that allows updates or not; nothing
// when the permission flags refuse it (refusal() gives the message).
std::optional<GridLockChange> gridLockChange(bool allowsUpdate, const QString &perms);

// Writes grid.txt. Throws Error.
void writeGridLockFile(const QString &line);

// The message shown when the grid lock item fails.
QString gridLockErrorMessage(const QString &errorText);

} // namespace corvane::locks
