// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Locks.h"

#include "app/shared/MainWindowFiles.h"
#include "app/shared/MakerInfo.h"
#include "app/shared/PermissionFlags.h"
#include "platform/core/LockDigest.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"

#include <QFile>

namespace corvane::locks {

namespace {

// Locks and unlocks the main window's controls by password, and works out the texts and switches
// for the grid lock. The caller's lockword is the shared state: empty means unlocked, otherwise it
// holds the protected form that is also in the lock file. controlLockItem picks lockControls or
// unlockControls by it, and both change the file before they change lockword, so a file error
// leaves the lock state in memory as it was.
void lockControls(QString &lockword, const ControlLockWindow &window)
{
    const QString password =
        services().dialogs->inputBox(QStringLiteral("Enter a password to LOCK controls on this computer.")).trimmed();
    if (password.isEmpty()) {
        say(QStringLiteral("no password entered: exiting now"));
        return;
    }
    const QString stored = lockdigest::protect(password);
    textfile::writeLines(mainfiles::controlLockFile(), {stored});
    // Only now: a lock whose file could not be written leaves the window
    // as it was, closable and with its controls.
    lockword = stored;
    window.hideLockedSet();
}

void unlockControls(QString &lockword, const ControlLockWindow &window)
{
    // Trimmed as it was when the lock was set, so blanks around the password make no difference.
    const QString typed =
        services().dialogs->inputBox(QStringLiteral("Enter password to unlock back to regular mode")).trimmed();
    if (!lockdigest::matches(lockword, typed)) {
        say(QStringLiteral("SORRY, password did not match."));
        return;
    }
    const QString file = mainfiles::controlLockFile();
    // A lock file that is already gone is no error; one that cannot be removed throws, and the
    // controls stay locked.
    if (textfile::exists(file)) {
        QFile f(file);
        if (!f.remove())
            throw textfile::openError(file, /*forWriting=*/true);
    }
    say(QStringLiteral("unlocked. Please press OK to exit the program and then manually re-start the program"));
    // Cleared before unloadAndEnd, so the window unloads with no lock in force.
    lockword.clear();
    window.unloadAndEnd();
}

} // namespace

void controlLockItem(QString &lockword, const ControlLockWindow &window)
{
    // Errors from either direction end here as a message and do not reach the caller.
    try {
        if (lockword.isEmpty())
            lockControls(lockword, window);
        else
            unlockControls(lockword, window);
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("program error in LOCK/UNLOCK controls ") + e.description());
    }
}

std::optional<QString> storedControlLock()
{
    return mainfiles::firstItem(mainfiles::controlLockFile());
}

// True at once when no lock is set, without a prompt. A cancelled prompt gives false silently; a
// wrong password gives false with a message.
bool lockPasswordGiven(const QString &lockword, const QString &prompt)
{
    if (lockword.isEmpty())
        return true;
    const std::optional<QString> typed = services().dialogs->askText(prompt);
    if (!typed)
        return false;
    if (lockdigest::matches(lockword, typed->trimmed()))
        return true;
    say(QStringLiteral("SORRY, password did not match."));
    return false;
}

std::optional<GridLockChange> gridLockChange(bool allowsUpdate, const QString &perms)
{
    // No value means the permission flags refuse the command, and the caller has nothing to apply.
    if (permissions::refusal(permissions::Command::GridLockItem, perms))
        return std::nullopt;
    GridLockChange c;
    // allowsUpdate is the state before the click, so true leads to locking. The unlocking branch
    // sets the texts alone and leaves the switches at the defaults of GridLockChange.
    if (allowsUpdate) {
        c.lock = true;
        c.allowUpdate = false;
        c.allowDelete = false;
        c.marqueeStyle = 4;
        c.cmdDeleteVisible = false;
        c.help = QStringLiteral("Grid is locked so that no accidental changes can be made");
        c.caption = QStringLiteral("UNLOCK Grid so you can EDIT/Delete data");
        c.fileLine = QStringLiteral("Locked");
    } else {
        c.help = QStringLiteral("Grid is UNLOCKED. You can now make changes to the data.");
        c.caption = QStringLiteral("LOCK Grid so no edits/deletes can be made");
        c.fileLine = QStringLiteral("OPEN");
    }
    return c;
}

void writeGridLockFile(const QString &line)
{
    textfile::writeLines(mainfiles::gridLockFile(), {line});
}

QString gridLockErrorMessage(const QString &errorText)
{
    return QStringLiteral("PROGRAM ERROR     menu SETUP LOCK - CLICK   ") + errorText
           + QStringLiteral("  relay this line to the programmer at ") + maker::supportEmail()
           + QStringLiteral(" with your program version #");
}

} // namespace corvane::locks
