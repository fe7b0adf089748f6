// SPDX-License-Identifier: GPL-3.0-or-later
// The backup commands of the Backup window: to the removable drive, to
// another location, into the catalogue folder, and the CD instructions.
#include "app/Backup.h"
#include "platform/core/TextFile.h"

#include "app/shared/AppState.h"
#include "app/BackupFiles.h"
#include "app/CatalogueCopies.h"
#include "platform/core/Numbers.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/Runtime.h"
#include "platform/core/Step.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane {

namespace {

// Copies the catalogue to a place the user chooses, or explains how to burn it to a CD. The three
// copying commands follow one path: settle the target, refuse it when it is the catalogue itself,
// call backupCatalogue, tell the user and then call savebackupdate. That last call is reached only
// when the copy did not throw. Failures, and in one command a cancelled dialog, are thrown to the
// handler at the end, which picks its message from the error number and the step held in at.
DialogService &dialogs()
{
    return *services().dialogs;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

const QString kNetworkMessage = QStringLiteral(
    "Please make sure if you have a NETWORK copy of the software that NO OTHER USERS are logged into the "
    "database  (ERROR 70)");

// Thrown by mnubacktofloppy_Click itself, so that its handler offers another folder.
constexpr int kDiskNotReady = 71;
// Lets a cancelled save dialog go through the handler, which then shows a short message and no
// error report.
constexpr int kCancelled = 32755;

} // namespace

// The commands show this before they try to copy; backupCatalogue refuses the same case again with
// an error of its own.
QString selfTargetMessage(const QString &target)
{
    return QStringLiteral("The backup would be written over the database itself (") + QDir::toNativeSeparators(target)
           + QStringLiteral(").  Please choose another file name or folder.  Nothing was copied.");
}

QString Backup::removableFolder()
{
    // A folder that was set or detected is returned as it is, without a test that it can be
    // reached; callers do that with isDir.
    const QString folder = removabledrive::folder();
    if (!folder.isEmpty())
        return folder;
    if (dialogs().msgBox(QStringLiteral("No removable drive (USB flash drive, memory card or floppy disk) was found "
                                        "and none has been chosen.  Do you want to choose the folder of your "
                                        "removable drive now?"),
                         Buttons::YesNo)
        != Answer::Yes)
        return {};
    const QString chosen = dialogs().chooseFolder(QStringLiteral("Choose your removable drive"), QDir::homePath());
    // A cancelled dialog gives an empty path, which must not replace the stored setting. Callers
    // take the empty result as a quiet stop.
    if (!chosen.isEmpty())
        removabledrive::setFolder(chosen);
    return chosen;
}

void Backup::cmdbf_Click()
{
    // The first command catches its own errors, so the second backup is still offered when the
    // drive fails or is declined.
    mnubacktofloppy_Click();
    mnuBackuptoharddrive_Click();
}

void Backup::cmdbhd_Click()
{
    mnuBackuptoharddrive_Click();
}

void Backup::cmdBO_Click()
{
    mnubackupanotherlocation_Click();
}

void Backup::mnubacktofloppy_Click()
{
    Step at;
    QString folder;
    try {
        at = 10;
        dialogs().msgBox(QStringLiteral(
            "Note: Floppy disks are known to have defects about 20% of the time. It is highly suggested to make TWO "
            "backups to your floppy just in case one is bad. Also store them away from direct sunlight and away "
            "from any magnetics or metal objects."));
        folder = removableFolder();
        if (folder.isEmpty())
            return;
        at = 20;
        const QString target = QDir(folder).filePath(state().dbfile);
        // The copy keeps the catalogue's file name, so a drive folder that is the catalogue's own
        // folder would make source and target one file.
        if (isCatalogueItself(target, catalogue())) {
            dialogs().msgBox(selfTargetMessage(target));
            return;
        }
        if (!QFileInfo(folder).isDir())
            throw Error(kDiskNotReady, QStringLiteral("Disk not ready"), QStringLiteral("backup"));
        Hourglass copying;
        backupCatalogue(catalogue(), target);
        doEvents();
        copying.release();
        dialogs().msgBox(QStringLiteral("saved as ") + native(target));
        at = 200;
        savebackupdate();
    } catch (...) {
        const Error e = currentError();
        setHourglass(false);
        // This advice does not end the handler; the general message with number and step follows
        // it.
        if (e.number() == err::PermissionDenied)
            dialogs().msgBox(kNetworkMessage);
        if (e.number() == kDiskNotReady) {
            dialogs().msgBox(QStringLiteral("Disk not ready or not in the drive.  Retry"));
            if (dialogs().msgBox(QStringLiteral("The removable drive is set to the folder ") + native(folder)
                                     + QStringLiteral(".  Do you want to choose another folder for it?"),
                                 Buttons::YesNo)
                == Answer::Yes) {
                const QString chosen =
                    dialogs().chooseFolder(QStringLiteral("Choose your removable drive"), QDir::homePath());
                // The new folder is only stored. The user has to start the backup again.
                if (!chosen.isEmpty())
                    removabledrive::setFolder(chosen);
            }
            return;
        }
        dialogs().msgBox(QStringLiteral("Floppy is bad or not ready OR not enough space left on it to store data OR "
                                        "the database is too large for a floppy disk ....error code = ")
                         + blankLed(e.number()) + QStringLiteral(" error details=") + e.description()
                         + QStringLiteral(" code=") + blankLed(e.number()) + QStringLiteral(" line=")
                         + blankLed(at));
    }
}

void Backup::mnubackupanotherlocation_Click()
{
    Step at;
    try {
        at = 5;
        dia1.title = QStringLiteral("Save corvane file to where?");
        // A name of 50 characters passes and one of 51 is refused; the ending counts too, so
        // music.mdb is 9.
        if (state().dbfile.size() > backupnames::kMaxFileNameLength) {
            dialogs().msgBox(QStringLiteral("filename too big....rename the database to something smaller"));
            return;
        }
        at = 6;
        // For dbbase music, dbfile music.mdb and 17 December 2026, 14:30:05, the proposal is
        // music_backup_music.mdb 20261217_143005.mdb.
        dia1.fileName = backupnames::anotherLocation(state().dbbase, state().dbfile, services().clock->now());
        at = 7;
        const FileDialogResult chosen = dialogs().saveFile(dia1);
        if (chosen.cancelled)
            throw Error(kCancelled, QStringLiteral("Cancel was selected."), QStringLiteral("CommonDialog"));
        dia1.fileName = chosen.fileName;
        if (isCatalogueItself(dia1.fileName, catalogue())) {
            dialogs().msgBox(selfTargetMessage(dia1.fileName));
            return;
        }
        at = 50;
        {
            // Opens the source once only to learn whether it can be read. A file that exists but
            // does not open becomes PermissionDenied and a missing one FileNotFound; the end of
            // the block closes it again before the copy.
            QFile source(catalogue());
            if (!textfile::openForReading(source))
                throw Error(QFileInfo::exists(catalogue()) ? err::PermissionDenied : err::FileNotFound,
                            source.errorString(), QStringLiteral("backup"));
        }
        at = 55;
        // Has its own step number because the handler explains a failure at 55 as missing write
        // permission.
        checkWritable(dia1.fileName);
        doEvents();
        at = 60;
        dialogs().msgBox(QStringLiteral("about to copy \n") + native(catalogue()) + QStringLiteral("\n  TO   \n")
                         + native(dia1.fileName));
        {
            Hourglass copying;
            backupCatalogue(catalogue(), dia1.fileName);
            doEvents();
        }
        dialogs().msgBox(QStringLiteral("Backup complete to file named ") + native(dia1.fileName));
        at = 70;
        savebackupdate();
    } catch (...) {
        const Error e = currentError();
        setHourglass(false);
        const QString folder = native(state().ini[99]);
        if (e.number() == err::PermissionDenied)
            dialogs().msgBox(kNetworkMessage);
        // Both numbers can come from checkWritable: PathNotFound for a missing folder,
        // PathFileAccessError when its test file cannot be made. This branch does not return, so
        // the error report follows, while the two branches after it return without one.
        if (at == 55 && (e.number() == err::PathFileAccessError || e.number() == err::PathNotFound)) {
            dialogs().msgBox(QStringLiteral("You don't seem to have WRITE permission in this folder.  You may be "
                                            "writing to a CD Read/Write and it is not enabled to write files to it.")
                             + folder);
            dialogs().msgBox(QStringLiteral("Can't save this file to folder called ") + folder
                             + QStringLiteral("   because the folder or drive is read only OR you don't have "
                                              "permission to save files here OR there is a network or disk error"));
        } else if (at == 50 && e.number() == err::FileNotFound) {
            dialogs().msgBox(QStringLiteral("Can't find ") + folder + QDir::separator() + state().dbfile
                             + QStringLiteral(" data file"));
            return;
        } else if (e.number() == kCancelled) {
            dialogs().msgBox(QStringLiteral("save canceled"));
            return;
        }
        report(QStringLiteral("backup.mnuBackupAnotherLocation.click"), e, at,
               QStringLiteral("ini$(99) + ") + QDir::separator() + QStringLiteral(" + DB$ = ") + native(catalogue())
                   + QStringLiteral("  and  dia1.filename = ") + native(dia1.fileName));
    }
}

void Backup::mnuBackuptoharddrive_Click()
{
    Step at;
    QString target;
    try {
        at = 50;
        // mkdir returns false when the folder already exists, so the result is not used. The
        // backup itself goes to the catalogue folder, not into this one.
        QDir(services().programFolder).mkdir(QStringLiteral("backup"));
        at = 100;
        const QString proposal = backupnames::catalogueFolder(state().dbfile, services().clock->now());
        const QString answer = dialogs().inputBox(
            QStringLiteral("Enter the name for your backup file or use the one displayed below"), {}, proposal);
        // An empty answer takes the proposal, friday becomes friday.mdb, and friday.MDB becomes
        // friday.MDB.mdb because the ending is compared exactly.
        const QString name = backupnames::typedBackupName(answer, proposal);
        at = 200;
        // Disabled while the command waits in dialogs and copies; the two early returns, the
        // normal path and the handler each enable it again.
        mnuBackuptoharddrive->setEnabled(false);
        at = 211;
        // QDir::filePath returns an absolute name unchanged, so a typed full path is not placed in
        // the catalogue folder.
        target = QDir(state().ini[99]).filePath(name);
        if (isCatalogueItself(target, catalogue())) {
            dialogs().msgBox(selfTargetMessage(target));
            mnuBackuptoharddrive->setEnabled(true);
            return;
        }
        at = 230;
        // Only an answer of No stops here; the existing file is then left as it was.
        if (QFileInfo::exists(target)
            && dialogs().msgBox(QStringLiteral("FILE ALREADY EXISTS, Overwrite?"), Buttons::YesNo) == Answer::No) {
            dialogs().msgBox(QStringLiteral("No changes made"));
            mnuBackuptoharddrive->setEnabled(true);
            return;
        }
        at = 231;
        dialogs().msgBox(QStringLiteral("about to save to ") + native(target));
        // Tested before the copy so that a missing or read-only folder fails at 231, where the
        // handler has a message naming the target.
        checkWritable(target);
        at = 235;
        backupCatalogue(catalogue(), target);
        at = 240;
        mnuBackuptoharddrive->setEnabled(true);
        doEvents();
        at = 300;
        dialogs().msgBox(QStringLiteral("Backup created -> ") + native(target));
        at = 400;
        // The backup already exists at this point, so an error from here on is reported without
        // undoing it.
        savebackupdate();
        at = 450;
        if (dialogs().msgBox(QStringLiteral("open the folder where we just created this backup file?"), Buttons::YesNo)
            == Answer::Yes)
            openThroughDesktop(state().ini[99]);
    } catch (...) {
        const Error e = currentError();
        mnuBackuptoharddrive->setEnabled(true);
        // At most one of these three messages is shown, then the report follows in each case.
        // PathNotFound from checkWritable comes with step 231 and so gets the last message, not
        // the one for 230.
        if (e.number() == err::PermissionDenied)
            dialogs().msgBox(kNetworkMessage);
        else if (e.number() == err::PathNotFound && at == 230)
            dialogs().msgBox(QStringLiteral("error 76 in backup to hard drive line 230 nn$=") + native(target)
                             + QStringLiteral(" relay this message to ") + maker::supportEmail());
        else if (at == 231)
            dialogs().msgBox(QStringLiteral("ERROR NN$=") + native(target)
                             + QStringLiteral(" Please relay to the programmer unless an error report form shows next"));
        report(QStringLiteral("backup.mnuBackuptoHardDrive"), e, at,
               QStringLiteral("PATHS ARE ") + native(state().ini[99]) + QDir::separator() + state().dbfile
                   + QStringLiteral(" to copy to ") + native(target) + QStringLiteral("   APP-PATH=")
                   + native(services().programFolder));
    }
}

void Backup::cmdBCD_Click()
{
    try {
        // Nothing is copied by the program here: either answer leads to instructions, and the user
        // burns the CD.
        if (dialogs().msgBox(QStringLiteral("Do have XP or Vista or Windows 7 AND a CD BURNER?"), Buttons::YesNo)
            == Answer::Yes) {
            dialogs().msgBox(QStringLiteral(
                "XP/Vista backup is easy.  put a blank CD in your CDROM and wait for the open writeable window to "
                "come up.  right click and copy the c:\\program files\\corvane folder to memory and then right-click "
                "and paste it into the CDROM writer window and go to File burn cd"));
        } else {
            dialogs().msgBox(
                QStringLiteral("You need to open your CD BURNER SOFTWARE and then create a DATA CD and put the files "
                               "from ")
                + native(services().programFolder)
                + QStringLiteral("\\corvane  into the folder that have the name of your database.  The name of the "
                                 "database is shown when you go into the database and search for songs (the database "
                                 "name is at the top of the search grid) The database name is usually music or "
                                 "music.mdb"));
        }
        dialogs().msgBox(
            QStringLiteral("If you are using a NETWORK copy please make sure ALL USERS are logged out of the database"));
        dialogs().msgBox(QStringLiteral(
            "The next screen will open the databases and files in your corvane folder.  If it does not open a window "
            "then right mouse click on the START button and choose Explorer. Then scroll to the top left window and "
            "slowly scroll down until you get to program files. dbl-click to open it. then scroll to corvane folder "
            "and click it. The files show up in the right side of the window then."));
        // Called once the instructions have been shown, since the program does not learn whether a
        // CD was made.
        savebackupdate();
        mnuHelpOpenDB_Click();
    } catch (...) {
        report(QStringLiteral("backup.cmdBCD"), currentError(), 0, QStringLiteral("-"));
    }
}

} // namespace corvane
