// SPDX-License-Identifier: GPL-3.0-or-later
// The restore commands and the monthly maintenance of the Backup window.
// Every restore checks the chosen file first and makes a dated safety copy
// of the current catalogue before it writes anything over it.
#include "app/Backup.h"

#include "app/shared/AppState.h"
#include "app/BackupFiles.h"
#include "app/CatalogueCopies.h"
#include "app/Maintenance.h"
#include "app/shared/MainWindowFiles.h"
#include "platform/core/Numbers.h"
#include "app/StepError.h"
#include "platform/core/Runtime.h"
#include "platform/core/Step.h"
#include "platform/db/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace corvane {

namespace {

// Brings a saved database back over the current catalogue, and starts its repair. The buttons lead
// to three restore routes, which differ in where the source comes from and in how the user
// confirms. Each route passes its source through acceptRestoreSource and then gives
// restoreCatalogue the source, the catalogue and a safety name, with two step numbers. A failure
// comes back as a StepError whose number tells the handler which of the two copies failed. The two
// routes that ask for a file share the dialog object dia1.
DialogService &dialogs()
{
    return *services().dialogs;
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The dated safety copy made before a restore, in the program folder's
// backup folder (made when missing).
QString safetyCopyInBackupFolder()
{
    // The result is not looked at here: without the folder the safety copy itself cannot be
    // written, and restoreCatalogue then stops before the catalogue is touched.
    QDir(services().programFolder).mkpath(QStringLiteral("backup"));
    return programFile(QStringLiteral("backup/")
                       + backupnames::restoreSafetyCopy(state().dbbase, services().clock->now()));
}

// Shows why a file cannot be restored; true when it can.
bool acceptRestoreSource(const QString &chosen, const QString &catalogue)
{
    const RestoreSource check = checkRestoreSource(chosen, catalogue);
    if (check == RestoreSource::Catalogue)
        return true;
    dialogs().msgBox(restoreRefusal(check, chosen));
    return false;
}

// This wording holds because restoreCatalogue makes the safety copy first and does not reach the
// overwrite when that copy fails.
const QString kNoSafetyCopy = QStringLiteral(
    "I can't make a safety copy of the current database, so nothing was restored and the current database was "
    "not changed.");

} // namespace

void Backup::cmdrestore1_Click()
{
    // The try block covers only the offered backup. After No, or after an error here, the restore
    // below still starts, with its own question and safety copy.
    try {
        if (dialogs().msgBox(QStringLiteral("Do you want to backup the current database on this machine BEFORE you "
                                            "restore from FLOPPY?"),
                             Buttons::YesNo)
            == Answer::Yes)
            mnuBackuptoharddrive_Click();
    } catch (...) {
        dialogs().msgBox(QStringLiteral("error ") + currentError().description());
    }
    mnuRestorefromfloppy_Click();
}

void Backup::cmdrhd_Click()
{
    mnuRestoreFromHardDrive_Click();
}

void Backup::cmdRother_Click()
{
    mnuRestoreFromHardDrive_Click();
}

void Backup::cmdRestoreFromCDR_Click()
{
    dialogs().msgBox(QStringLiteral("When the next window opens, click MY COMPUTER, then click your CDROM drive, then "
                                    "click the database file to restore (usually called MUSIC or MUSIC.MDB)"));
    mnuRestoreFromHardDrive_Click();
}

void Backup::mnuRestorefromfloppy_Click()
{
    // Kept because the title changes during the copy; both the normal end and the two handlers put
    // it back.
    const QString caption = windowTitle();
    Step at;
    try {
        const QString answer = dialogs().inputBox(QStringLiteral(
            "Do you really want to restore the files from the FLOPPY over any current CORVANE database files on your "
            "hard drive? If you still want to copy, type yes and press enter or OK"));
        // Upper and lower case count the same, so YES is taken; y, an empty answer or yes with a
        // space is not.
        if (answer.toLower() != QStringLiteral("yes")) {
            dialogs().msgBox(QStringLiteral("not copied "));
            return;
        }
        const QString folder = removableFolder();
        if (folder.isEmpty())
            return;
        if (!QFileInfo(folder).isDir()) {
            dialogs().msgBox(QStringLiteral("Disk not ready or not in the drive.  Retry"));
            return;
        }
        // Only the catalogue's own file is taken from the drive.
        const QString source = QDir(folder).filePath(state().dbfile);
        // A missing source is let through here; the else branch below deals with it. An existing
        // one that is refused ends the command before anything is written.
        if (QFileInfo::exists(source) && !acceptRestoreSource(source, catalogue()))
            return;

        Hourglass busy;
        at = 100;
        const QDir catalogueFolder(state().ini[99]);
        // A failure is only shown and does not stop the restore, because this route puts its
        // safety copy directly in the program folder and does not use the backup folder.
        if (!catalogueFolder.exists(QStringLiteral("backup")) && !catalogueFolder.mkdir(QStringLiteral("backup")))
            dialogs().msgBox(QStringLiteral("error trying to create a backup directory called backup ")
                             + QStringLiteral("Path/File access error"));
        at = 105;
        const QString safety =
            programFile(backupnames::restoreSafetyCopy(state().dbbase, services().clock->now()));
        QString reportText;
        at = 108;
        if (QFileInfo::exists(source)) {
            at = 110;
            reportText += QStringLiteral("copied ") + state().dbfile + QStringLiteral(" from floppy to ")
                          + native(state().ini[99]) + QStringLiteral("\r\n");
            at = 113;
            setWindowTitle(QStringLiteral("Copying ") + state().dbfile + QStringLiteral(" from FLOPPY to HARD DRIVE ")
                           + native(state().ini[99]));
            doEvents();
            // 106 marks the safety copy and 113 the overwrite; the first handler below looks for
            // 106.
            restoreCatalogue(source, catalogue(), safety, 106, 113);
            at = 115;
            doEvents();
        } else if (QFileInfo::exists(catalogue())) {
            // With no source on the drive the current catalogue still gets a safety copy, while
            // reportText stays empty and the closing message says that nothing was copied.
            at = 106;
            dao::copyDatabaseFile(catalogue(), safety);
        }
        at = 200;
        busy.release();
        setWindowTitle(caption);
        dialogs().msgBox(reportText.isEmpty() ? QStringLiteral("DID NOT copy any files") : reportText);
    } catch (const StepError &s) {
        setHourglass(false);
        setWindowTitle(caption);
        if (s.line == 106)
            dialogs().msgBox(kNoSafetyCopy);
        report(QStringLiteral("backup.mnuRestoreFromFloppy.click"), s.error, s.line,
               QStringLiteral("FROM ") + native(QDir(removabledrive::folder()).filePath(state().dbbase))
                   + QStringLiteral(".mdb TO ") + native(catalogue()));
    } catch (...) {
        const Error e = currentError();
        setHourglass(false);
        setWindowTitle(caption);
        report(QStringLiteral("backup.mnuRestoreFromFloppy.click"), e, at,
               QStringLiteral("FROM ") + native(QDir(removabledrive::folder()).filePath(state().dbbase))
                   + QStringLiteral(".mdb TO ") + native(catalogue()));
    }
}

void Backup::mnuRestoreFromHardDrive_Click()
{
    Step at;
    const QString detail = QStringLiteral("FROM ") + native(programFile(state().dbbase + QStringLiteral(".bak")))
                           + QStringLiteral(" TO ") + native(catalogue());
    try {
        at = 105;
        const QDir catalogueFolder(state().ini[99]);
        // Unlike the removable drive route, this one gives up when the folder cannot be made: the
        // throw leads to the last handler, which reports step 105.
        if (!catalogueFolder.exists(QStringLiteral("backup")) && !catalogueFolder.mkdir(QStringLiteral("backup"))) {
            dialogs().msgBox(QStringLiteral("seems to be a problem creating a new backup folder called backup in ")
                             + native(state().ini[99]) + QStringLiteral("   ERROR=Path/File access error line=")
                             + blankLed(105));
            throw Error(err::PathFileAccessError, QStringLiteral("Path/File access error"), QStringLiteral("backup"));
        }

        // An old ".bak" file of earlier versions is put aside under a dated name.
        at = 107;
        const QString bak = programFile(state().dbbase + QStringLiteral(".bak"));
        if (QFileInfo::exists(bak)) {
            const QString dated = backupnames::oldBackupFile(state().dbbase, services().clock->now());
            // The rename comes first, so the old file already has its dated name if the copy after
            // it fails. If the rename itself fails, the .bak file stays and the restore goes on.
            if (QFile::rename(bak, programFile(dated))) {
                try {
                    at = 120;
                    dao::copyDatabaseFile(programFile(dated), catalogueFolder.filePath(QStringLiteral("backup/") + dated));
                    at = 130;
                    // The dated file is removed only when it is seen in the catalogue folder and
                    // in its backup folder. With the catalogue in the program folder, the first
                    // test finds the renamed file itself and the second its copy. With the
                    // catalogue elsewhere, the first test normally fails and the file stays.
                    if (QFileInfo::exists(catalogueFolder.filePath(dated))
                        && QFileInfo::exists(catalogueFolder.filePath(QStringLiteral("backup/") + dated)))
                        QFile::remove(programFile(dated));
                } catch (const Error &) {
                    // The dated file stays in the program folder.
                }
            }
        }

        at = 210;
        dia1.initialDir = programFile(QStringLiteral("backup"));
        dia1.filter = QStringLiteral("MDB Database (*.mdb)|*.mdb");
        // dia1 is shared with the other commands, so a name left from an earlier dialog is
        // cleared.
        dia1.fileName.clear();
        dia1.title = QStringLiteral("RESTORE BACKUP DATABASE FROM WHAT FILE");
        const FileDialogResult chosen = dialogs().openFile(dia1);
        if (chosen.cancelled)
            return;
        at = 220;
        dia1.fileName = chosen.fileName;
        if (!acceptRestoreSource(chosen.fileName, catalogue()))
            return;
        at = 230;
        const QString safety = safetyCopyInBackupFolder();
        // 231 is the safety copy and 238 the overwrite, so the handler can tell the user when the
        // catalogue was left alone.
        restoreCatalogue(chosen.fileName, catalogue(), safety, 231, 238);
        doEvents();
        at = 240;
        dialogs().msgBox(native(chosen.fileName) + QStringLiteral(" was COPIED OVER ") + native(catalogue()));
    } catch (const StepError &s) {
        if (s.line == 231)
            dialogs().msgBox(kNoSafetyCopy);
        report(QStringLiteral("backup.mnuRestoreFromHardDrive.click"), s.error, s.line, detail);
    } catch (...) {
        report(QStringLiteral("backup.mnuRestoreFromHardDrive.click"), currentError(), at, detail);
    }
}

void Backup::mnuRestorefromnetdrive_Click()
{
    Step at;
    QString safety;
    try {
        at = 100;
        // Only the title is set; folder, filter and file name stay as the last use of dia1 left
        // them.
        dia1.title = QStringLiteral("Select file to restore or copy from location");
        const FileDialogResult chosen = dialogs().openFile(dia1);
        if (chosen.cancelled)
            return;
        dia1.fileName = chosen.fileName;
        const QString answer = dialogs().inputBox(QStringLiteral(
            "Do you really want to restore the backup copy over the current copy type yes and press enter "));
        // Only yes in small letters is accepted here; Yes or YES ends the command, unlike in the
        // removable drive route.
        if (answer != QStringLiteral("yes")) {
            dialogs().msgBox(QStringLiteral("not copied "));
            return;
        }
        if (!acceptRestoreSource(chosen.fileName, catalogue()))
            return;
        at = 200;
        {
            Hourglass busy;
            safety = safetyCopyInBackupFolder();
            // Both steps carry 200, so the number cannot tell which copy failed; the handler looks
            // at the files instead.
            restoreCatalogue(chosen.fileName, catalogue(), safety, 200, 200);
            doEvents();
        }
        at = 300;
        dialogs().msgBox(QStringLiteral("Complete."));
    } catch (const StepError &s) {
        setHourglass(false);
        // The catalogue exists, so a safety copy was due, and its file is absent: the failure is
        // taken to have come before the overwrite. Otherwise only the report is shown.
        if (QFileInfo::exists(catalogue()) && !QFileInfo::exists(safety))
            dialogs().msgBox(kNoSafetyCopy);
        report(QStringLiteral("backup.mnuRestoreFromNetDrive.click"), s.error, s.line, QStringLiteral("-"));
    } catch (...) {
        setHourglass(false);
        report(QStringLiteral("backup.mnuRestoreFromNetDrive.click"), currentError(), at, QStringLiteral("-"));
    }
}

void Backup::cmdMonthly_Click()
{
    // The backup method handles its own errors and returns normally after a refusal, so the repair
    // runs in each case; it has its own safety copy.
    mnuBackuptoharddrive_Click();
    mnuRepairDB_Click();
}

void Backup::mnuRepairDB_Click()
{
    setHourglass(true);
    // Disabled so that a second click cannot start another run; the normal end and both handlers
    // enable it again.
    cmdMonthly->setEnabled(false);
    const QString safety = programFile(QStringLiteral("backup/")
                                       + backupnames::repairSafetyCopy(state().dbbase, services().clock->now()));
    try {
        Maintenance maintenance(catalogue(), safety);
        maintenance.run();
        setHourglass(false);
        // A repair that left parts out still counts as completed, so this message is followed by
        // the normal one.
        if (!maintenance.refused().isEmpty())
            dialogs().msgBox(QStringLiteral("The repair of ") + state().dbfile
                             + QStringLiteral(" left out what it could not make again safely: ")
                             + maintenance.refused().join(QStringLiteral(", "))
                             + QStringLiteral(".  The damaged database is kept beside it, its name ending in "
                                              ".damaged."));
        dialogs().msgBox(QStringLiteral("Maintenance Completed of ") + state().dbfile);
        cmdMonthly->setEnabled(true);
    } catch (const StepError &s) {
        setHourglass(false);
        cmdMonthly->setEnabled(true);
        // A failed safety copy gets its own advice and no error report; other steps show the error
        // and then report it.
        if (s.line == Maintenance::SafetyCopy) {
            dialogs().msgBox(QStringLiteral("PROGRAM ALERT #") + blankLed(s.line) + QStringLiteral("-")
                             + blankLed(s.error.number())
                             + QStringLiteral(" Details:I can't seem to make a backup of the current database at this "
                                              "time.  Please try-rebooting/restarting the computer and then RE-TRY "
                                              "this Database Maintenance function"));
            return;
        }
        dialogs().msgBox(QStringLiteral("Maintenance of ") + state().dbfile
                         + QStringLiteral(" was NOT successful  error is ") + s.error.description()
                         + QStringLiteral(" err=") + blankLed(s.error.number())
                         + QStringLiteral(" at line number = ") + blankLed(s.line));
        report(QStringLiteral("backup.mnuRepairDB.click"), s.error, s.line, QStringLiteral("-"));
    } catch (...) {
        const Error e = currentError();
        setHourglass(false);
        cmdMonthly->setEnabled(true);
        report(QStringLiteral("backup.mnuRepairDB.click"), e, 0, QStringLiteral("-"));
    }
}

} // namespace corvane
