// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shared/PermissionFlags.h"

#include "app/shared/AppState.h"
#include "app/shared/MainWindowFiles.h"
#include "platform/core/Services.h"

namespace corvane::permissions {

// Turns the flags text into window rights and command refusals. The permission file's first item
// supplies the text, and has() is the single test on it. rightsAtLoad() and then
// rightsAfterLayout() return plain data for the window to apply, in which an unset switch or an
// unlisted name means no change. refusal() decides separately when a command runs, so hiding an
// item is not its only guard; allowed() feeds it the flags in force and shows the message.
bool has(const QString &perms, const QString &token)
{
    return perms.contains(token, Qt::CaseSensitive);
}

// True for "-R-" alone, false for "-R--A-" because one grant is enough, and false for an empty
// text, which carries no read-only flag.
bool readOnlyWithoutWrites(const QString &perms)
{
    if (!has(perms, kReadOnly))
        return false;
    for (const QString &grant : {kUpdate, kDelete, kAddManually, kCdDatabase, kBackups})
        if (has(perms, grant))
            return false;
    return true;
}

QString permissionFile()
{
    return state().catalogFile(QStringLiteral("_p.txt"));
}

std::optional<QString> readPermissionFile(const QString &path)
{
    return mainfiles::firstItem(path);
}

// The order is fixed whatever was ticked first: R and D give "-R--D-". With no box ticked the text
// is empty, which stands for every right, not for none.
QString flagsText(const Ticks &t)
{
    QString text;
    if (t.R)
        text += kReadOnly;
    if (t.U)
        text += kUpdate;
    if (t.B)
        text += kBackups;
    if (t.Z)
        text += kCdDatabase;
    if (t.A)
        text += kAddManually;
    if (t.D)
        text += kDelete;
    return text;
}

// The reverse of flagsText(), but the order of the tokens does not matter and any other text is
// ignored.
Ticks ticksOf(const QString &perms)
{
    Ticks t;
    t.R = has(perms, kReadOnly);
    t.U = has(perms, kUpdate);
    t.B = has(perms, kBackups);
    t.Z = has(perms, kCdDatabase);
    t.D = has(perms, kDelete);
    t.A = has(perms, kAddManually);
    return t;
}

namespace {

// Items that change the catalogue and that read only takes away when no other
// flag grants a write.
const char *const kWritePaths[] = {
    "mnuFileDeleteDemoData", "mnuAddManual",  "mnuAddManGet", "mnuAddManual2", "mnuImportText", "mnuAddMP3",
    "mnuImportMMS",          "mnuImportERG",  "mnuImportTM",  "mnuImportXmix", "mnuImportMDBdatabase",
};

} // namespace

// Starts from everything denied and lets each flag add its part, so the hiding must come before
// the grants: a later entry for the same name replaces the earlier one. With "-U-" the grid may be
// updated, but deleting stays off and cmdDelete stays hidden.
WindowRights rightsAtLoad(const QString &perms)
{
    WindowRights r;
    r.allowUpdate = false;
    r.allowDelete = false;
    for (const char *name : {"cmdDelete", "cmdRep", "mnuReports", "mnuChanging", "mnuNewDatabase",
                             "mnuBackupRestoremenu", "mnuBackupCopy", "mnuImportRPM", "mnuImportPromo",
                             "mnuImportConnectDB", "mnuAddField", "mnuMaintSetup"})
        r.shown[QString::fromLatin1(name)] = false;

    if (has(perms, kUpdate))
        r.allowUpdate = true;
    if (has(perms, kDelete)) {
        r.allowDelete = true;
        r.allowUpdate = true;
        r.shown[QStringLiteral("cmdDelete")] = true;
        r.shown[QStringLiteral("mnuChanging")] = true;
    }
    if (has(perms, kBackups)) {
        r.allowDelete = true;
        r.allowUpdate = true;
        r.shown[QStringLiteral("cmdDelete")] = true;
        r.shown[QStringLiteral("mnuBackupCopy")] = true;
    }
    if (has(perms, kCdDatabase))
        r.shown[QStringLiteral("mnuImportConnectDB")] = true;
    // Any flag at all hides this item, matching refusal(), which turns down DuplicateItem whenever
    // the text is not empty.
    if (!perms.isEmpty())
        r.shown[QStringLiteral("mnuEditDuplicatethisitem")] = false;
    if (has(perms, kAddManually)) {
        r.shown[QStringLiteral("mnuImportRPM")] = true;
        r.shown[QStringLiteral("mnuImportPromo")] = true;
    }
    // With "-R-" alone these items are hidden; with "-R--U-" they are not entered in the map and
    // keep the visibility they have.
    if (readOnlyWithoutWrites(perms))
        for (const char *name : kWritePaths)
            r.shown[QString::fromLatin1(name)] = false;
    return r;
}

// Locks outrank flags: the control lock settles everything, the grid lock overrides the update,
// delete and backup flags, and only then do the flags count. With empty perms and no lock the
// result is empty and the window stays as it is.
WindowRights rightsAfterLayout(const QString &perms, bool allowsUpdate, bool gridLocked, bool controlLocked)
{
    WindowRights r;
    // The control lock hid the buttons and menus and made the grid read-only;
    // giving any of it back here would undo the lock.
    if (controlLocked) {
        r.allowUpdate = false;
        r.allowDelete = false;
        r.marqueeStyle = 4;
        // Returning with an empty map leaves hidden whatever the lock has hidden.
        return r;
    }
    // This comes before the grants so that they can override it: "-R--U-" ends with updating
    // allowed, "-R-" alone with it off.
    if (allowsUpdate && has(perms, kReadOnly))
        r.allowUpdate = false;
    if (gridLocked) {
        r.allowUpdate = false;
        r.allowDelete = false;
        r.marqueeStyle = 4;
    } else {
        if (has(perms, kUpdate)) {
            r.marqueeStyle = 6;
            r.allowUpdate = true;
        }
        if (has(perms, kDelete)) {
            r.marqueeStyle = 6;
            r.allowDelete = true;
            r.shown[QStringLiteral("cmdDelete")] = true;
            r.shown[QStringLiteral("mnuChanging")] = true;
            r.allowUpdate = true;
        }
        if (has(perms, kBackups)) {
            r.marqueeStyle = 6;
            r.allowDelete = true;
            r.allowUpdate = true;
            r.shown[QStringLiteral("cmdDelete")] = true;
            r.shown[QStringLiteral("mnuBackupCopy")] = true;
        }
    }
    // Outside the grid-lock branch, so this import item is shown even when the grid is locked.
    if (has(perms, kCdDatabase))
        r.shown[QStringLiteral("mnuImportConnectDB")] = true;
    return r;
}

// Reads the flags afresh on each call, so a change to them takes effect with the next command.
bool allowed(Command command)
{
    if (const auto refused = refusal(command, state().perms)) {
        say(*refused);
        return false;
    }
    return true;
}

QString readOnlyMessage()
{
    return QStringLiteral("sorry this database is marked read only");
}

// Looks only at the flags it is given and shows nothing, so the answer can be had without a
// window.
std::optional<QString> refusal(Command command, const QString &perms)
{
    const bool flagsSet = !perms.isEmpty();
    const bool readOnly = has(perms, kReadOnly);
    // An empty text permits deleting, but once any flag is set the delete flag itself is needed:
    // "-U-" alone refuses.
    const bool mayDelete = !flagsSet || has(perms, kDelete);
    const QString noDelete =
        QStringLiteral("You do not have permissions to delete items in this database.  See your software administrator.");
    switch (command) {
    case Command::DeleteButton:
    case Command::DeleteGridData:
        if (!mayDelete)
            return noDelete;
        break;
    // Read only is tested first here, so "-R--D-" is refused, while the two delete commands above
    // accept it.
    case Command::GridPopupDelete:
        if (readOnly)
            return readOnlyMessage();
        if (!mayDelete)
            return QStringLiteral("permissions do not permit you to delete data");
        break;
    case Command::DuplicateItem:
        if (flagsSet)
            return QStringLiteral("Sorry, you do not have the correct database permissions to duplicate items");
        break;
    case Command::MassChanges:
    case Command::ChangeWithinResults:
    case Command::ChangeWithinDatabase:
    case Command::GridPopupEdit:
        if (readOnly)
            return readOnlyMessage();
        break;
    case Command::GridPopupPaste:
        if (readOnly)
            return QStringLiteral("Permission denied. database is read only");
        break;
    case Command::GridLockItem:
        if (flagsSet)
            return QStringLiteral("no changes made as specific permissions are set on this computer for this "
                                  "database. See setup above");
        break;
    // "-R-" gives the read-only message, "-U-" the missing delete permission, and "-R--D-" passes
    // both tests.
    case Command::DeleteAllSongs:
        if (readOnlyWithoutWrites(perms))
            return readOnlyMessage();
        if (!mayDelete)
            return noDelete;
        break;
    case Command::AddManually:
    case Command::Import:
    case Command::CategoryEditor:
        if (readOnlyWithoutWrites(perms))
            return readOnlyMessage();
        break;
    }
    // Reached by every command whose tests passed. A new Command without a case above would also
    // arrive here and run unrestricted.
    return std::nullopt;
}

} // namespace corvane::permissions
