// SPDX-License-Identifier: GPL-3.0-or-later
// The Backup window with scripted answers, a fixed clock (2026-03-05
// 14:07:09) and a real catalogue in a temporary folder.
#include "app/Backup.h"

#include "app/BackupFiles.h"
#include "app/shared/AppState.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class BackupTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        // The folder has to exist before makeCatalogue() creates the database file in it.
        QDir(env.folder()).mkdir("data");
        state().ini[99] = env.path("data");
        state().dbfile = "music.mdb";
        state().dbbase = "music";
        state().dateformat = "MM/DD/YYYY";
        makeCatalogue(catalogue(), 3);
    }
    QString catalogue() const { return env.path("data/music.mdb"); }
    Backup *open() { return Forms::show<Backup>(); }
    QString drivePath(const QString &name) const { return QDir(drive.path()).filePath(name); }
    QTemporaryDir drive; // the removable drive
};

} // namespace

// With no music.bkp the menus are the reverse of the next test: restoring is offered and backing
// up is hidden.
TEST_F(BackupTest, LoadShowsNeverAndOffersRestoreWithoutALastBackupFile)
{
    Backup *w = open();
    EXPECT_EQ(w->lblbackup->text(), "Last Date you backed up the database was NEVER");
    EXPECT_TRUE(w->mnuRestore->menuAction()->isVisible());
    EXPECT_FALSE(w->mnubackup->menuAction()->isVisible());
}

TEST_F(BackupTest, LoadShowsTheRecordedDateInTheUsersFormatAndHidesRestore)
{
    // The first case shows that the text after the comma is ignored, and the second that an ISO
    // date is turned into the MM/DD/YYYY format set by the fixture.
    struct Case {
        QByteArray file;
        const char *shown;
    } cases[] = {
        {"02/01/2026,later\r\n", "02/01/2026"},
        {"2026-02-01\r\n", "02/01/2026"},
        {"sometime\r\n", "sometime"}, // no date: shown as it stands
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.constData());
        env.write("music.bkp", c.file);
        Backup *w = open();
        EXPECT_EQ(w->lblbackup->text(), QStringLiteral("Last Date you backed up the database was ") + c.shown);
        EXPECT_FALSE(w->mnuRestore->menuAction()->isVisible());
        // Removing the window makes the next open() load a new one, which reads the file written
        // for that case.
        Forms::destroyAll();
    }
}

TEST_F(BackupTest, BackupIntoTheCatalogueFolderUnderTheProposedName)
{
    Backup *w = open();
    // The empty answer leads to the proposed name, whose last part comes from the fixed clock:
    // 14:07:09 on 5 March 2026 gives 20260305_140709.
    env.dialogs.input("", "Enter the name for your backup file")
        .answer(Answer::Yes, "open the folder where we just created this backup file?");
    w->cmdbhd->click();

    const QString target = env.path("data/data_backup_music.mdb 20260305_140709.mdb");
    EXPECT_EQ(songCount(target), 3);
    // The program folder's backup folder is created as well, although this copy goes into the
    // catalogue folder.
    EXPECT_TRUE(QDir(env.path("backup")).exists());
    EXPECT_EQ(env.read("music.bkp"), "2026-03-05\r\n");
    EXPECT_EQ(w->lblbackup->text(), "Last Date you backed up the database was 03/05/2026");
    EXPECT_TRUE(env.dialogs.messages().contains("Backup created -> " + QDir::toNativeSeparators(target)));
    EXPECT_EQ(env.shell.opened, QStringList{env.path("data")});
    EXPECT_TRUE(w->mnuBackuptoharddrive->isEnabled());
}

// A backup killed while it copied left its unfinished copy (as large as
// the catalogue) and journal beside its target: the next backup there
// removes them, and no other file.
TEST_F(BackupTest, ABackupRemovesWhatAKilledBackupLeftBesideItsTarget)
{
    // Leftovers have a leading dot, a name ending in .mdb and a six-character suffix, with or
    // without -journal. The third carries another day's timestamp, so the match cannot depend on
    // the name of the current target.
    const QStringList left = {"data/.backup.mdb.Ab12Cd", "data/.backup.mdb.Ab12Cd-journal",
                              "data/.data_backup_music.mdb 20260304_101010.mdb.x9Y8z7"};
    // Each of these misses one part of the pattern: the first has no leading dot, the second no
    // .mdb.
    const QStringList kept = {"data/backup.mdb.Ab12Cd", "data/.notes.txt.Ab12Cd"};
    for (const QString &name : left + kept)
        env.write(name, "left");
    Backup *w = open();
    env.dialogs.input("", "Enter the name for your backup file").answer(Answer::No);
    w->cmdbhd->click();
    EXPECT_EQ(songCount(env.path("data/data_backup_music.mdb 20260305_140709.mdb")), 3);
    for (const QString &name : left)
        EXPECT_FALSE(env.exists(name)) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_TRUE(env.exists(name)) << name.toStdString();
}

TEST_F(BackupTest, TypedNamesGetMdbAppendedUnlessTheyEndInLowerCaseMdb)
{
    Backup *w = open();
    // The blanks around the name are trimmed, but the upper-case ending does not count as .mdb, so
    // the result is copy.MDB.mdb.
    env.dialogs.input("  copy.MDB ").answer(Answer::No);
    w->mnuBackuptoharddrive_Click();
    EXPECT_EQ(songCount(env.path("data/copy.MDB.mdb")), 3);
}

TEST_F(BackupTest, AnExistingTargetAnsweredNoIsLeftAlone)
{
    env.write("data/keep.mdb", "older backup");
    Backup *w = open();
    // The typed "keep" becomes keep.mdb, which already exists, so the overwrite question follows.
    env.dialogs.input("keep").answer(Answer::No, "FILE ALREADY EXISTS, Overwrite?");
    w->mnuBackuptoharddrive_Click();
    EXPECT_EQ(env.read("data/keep.mdb"), "older backup");
    EXPECT_EQ(env.dialogs.lastMessage(), "No changes made");
    EXPECT_TRUE(w->mnuBackuptoharddrive->isEnabled());
    // A backup that was declined must not be recorded as the last one.
    EXPECT_FALSE(env.exists("music.bkp"));
}

TEST_F(BackupTest, TheCatalogueItselfIsNeverABackupTarget)
{
    Backup *w = open();
    // "music" gets .mdb appended and so names the catalogue in its own folder.
    env.dialogs.input("music");
    w->mnuBackuptoharddrive_Click();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("The backup would be written over the database itself"));

    // The same file spelled with detours: comparing the path texts would miss it, so the paths
    // have to be resolved first.
    env.dialogs.save(env.path("data/../data/./music.mdb"));
    w->cmdBO->click();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("The backup would be written over the database itself"));

    EXPECT_EQ(songCount(catalogue()), 3);
    EXPECT_FALSE(env.exists("music.bkp"));
}

TEST_F(BackupTest, BackupToAnotherLocationProposesADatedName)
{
    QTemporaryDir elsewhere;
    const QString chosen = QDir(elsewhere.path()).filePath("stick copy.mdb");
    Backup *w = open();
    env.dialogs.save(chosen);
    w->mnubackupanotherlocation_Click();

    ASSERT_EQ(env.dialogs.fileRequests().size(), 1);
    const FileDialogRequest asked = env.dialogs.fileRequests().first();
    EXPECT_EQ(asked.title, "Save corvane file to where?");
    // The proposal keeps the catalogue's full file name, extension included, ahead of the
    // timestamp.
    EXPECT_EQ(asked.fileName, "music_backup_music.mdb 20260305_140709.mdb");
    EXPECT_EQ(asked.defaultExt, "mdb");
    EXPECT_EQ(songCount(chosen), 3);
    EXPECT_EQ(env.dialogs.lastMessage(), "Backup complete to file named " + QDir::toNativeSeparators(chosen));
    EXPECT_EQ(env.read("music.bkp"), "2026-03-05\r\n");
    // The dialog keeps the last choice for its next use.
    EXPECT_EQ(w->dia1.fileName, chosen);
}

TEST_F(BackupTest, CancelInTheSaveDialogCopiesNothing)
{
    Backup *w = open();
    env.dialogs.cancelFile();
    w->mnubackupanotherlocation_Click();
    EXPECT_EQ(env.dialogs.lastMessage(), "save canceled");
    EXPECT_FALSE(env.exists("music.bkp"));
}

TEST_F(BackupTest, CatalogueFileNamesUpToFiftyCharactersMayBeBackedUpElsewhere)
{
    Backup *w = open();
    state().dbfile = QString(47, 'x') + ".mdb"; // 51 characters
    // 47 characters and the four of ".mdb" make 51, which is refused before the save dialog opens.
    w->mnubackupanotherlocation_Click();
    EXPECT_EQ(env.dialogs.lastMessage(), "filename too big....rename the database to something smaller");
    EXPECT_TRUE(env.dialogs.fileRequests().isEmpty());

    state().dbfile = QString(46, 'x') + ".mdb"; // 50 characters
    // At 50 characters the dialog is reached. Cancelling it is enough, since no catalogue of that
    // name exists to be copied.
    env.dialogs.cancelFile();
    w->mnubackupanotherlocation_Click();
    EXPECT_EQ(env.dialogs.fileRequests().size(), 1);
}

TEST_F(BackupTest, RemovableDriveBackupCopiesTheCatalogueThere)
{
    removabledrive::setFolder(drive.path());
    Backup *w = open();
    w->mnubacktofloppy_Click();
    // On the drive the copy keeps the catalogue's own name, without a timestamp.
    EXPECT_EQ(songCount(drivePath("music.mdb")), 3);
    EXPECT_EQ(env.dialogs.lastMessage(), "saved as " + QDir::toNativeSeparators(drivePath("music.mdb")));
    EXPECT_EQ(env.read("music.bkp"), "2026-03-05\r\n");
}

TEST_F(BackupTest, WithoutARemovableDriveTheFloppyCommandsSaySo)
{
    // detect() looks at the real machine, so the absence of a drive can only be tested where none
    // is mounted.
    if (!removabledrive::detect().isEmpty())
        GTEST_SKIP() << "this machine has a removable medium mounted";
    Backup *w = open();
    env.dialogs.answer(Answer::No, "No removable drive");
    w->mnubacktofloppy_Click();
    // Restoring asks for the typed yes before it looks for the drive, so two answers are queued
    // here against one for the backup.
    env.dialogs.input("yes").answer(Answer::No, "No removable drive");
    w->mnuRestorefromfloppy_Click();
    EXPECT_FALSE(env.exists("music.bkp"));

    // Choosing a folder there makes it the drive from then on.
    env.dialogs.answer(Answer::Yes, "No removable drive").folder(drive.path());
    // The folder chosen in the dialog is used within the same command, so the copy is there
    // without a second attempt.
    w->mnubacktofloppy_Click();
    EXPECT_EQ(removabledrive::folder(), drive.path());
    EXPECT_EQ(songCount(drivePath("music.mdb")), 3);
}

TEST_F(BackupTest, AnUnpluggedRemovableDriveIsNotReady)
{
    // This folder is not created, which makes a configured drive look as if it had been removed.
    removabledrive::setFolder(drivePath("unplugged"));
    Backup *w = open();
    env.dialogs.answer(Answer::No, "Do you want to choose another folder");
    w->mnubacktofloppy_Click();
    EXPECT_TRUE(env.dialogs.messages().contains("Disk not ready or not in the drive.  Retry"));
    EXPECT_FALSE(env.exists("music.bkp"));
}

TEST_F(BackupTest, RemovableDriveRestoreTakesOnlyTheCatalogueAfterASafetyCopy)
{
    removabledrive::setFolder(drive.path());
    // Nine songs on the drive against three in the catalogue: afterwards the catalogue must hold 9
    // and the safety copy 3, which proves the copy was taken before the overwrite.
    makeCatalogue(drivePath("music.mdb"), 9);
    QFile other(drivePath("holiday.jpg"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    Backup *w = open();
    const QString caption = w->windowTitle();
    env.dialogs.input("YES", "Do you really want to restore the files from the FLOPPY");
    w->mnuRestorefromfloppy_Click();

    EXPECT_EQ(songCount(catalogue()), 9);
    // This restore puts its safety copy directly into the program folder, unlike the restores from
    // a file, which use the backup folder.
    EXPECT_EQ(songCount(env.path("music_backup_2026Mar05_140709.mdb")), 3);
    EXPECT_FALSE(env.exists("data/holiday.jpg"));
    EXPECT_EQ(env.dialogs.lastMessage(),
              "copied music.mdb from floppy to " + QDir::toNativeSeparators(env.path("data")) + "\r\n");
    // Whatever the title shows while files are copied, the earlier caption must be back at the
    // end.
    EXPECT_EQ(w->windowTitle(), caption);
}

TEST_F(BackupTest, RemovableDriveRestoreWithoutACatalogueThereCopiesNothing)
{
    removabledrive::setFolder(drive.path());
    Backup *w = open();
    env.dialogs.input("yes");
    w->mnuRestorefromfloppy_Click();
    EXPECT_EQ(env.dialogs.lastMessage(), "DID NOT copy any files");
    EXPECT_EQ(songCount(catalogue()), 3);
}

TEST_F(BackupTest, RestoreAskedWithAnythingButYesCopiesNothing)
{
    removabledrive::setFolder(drive.path());
    makeCatalogue(drivePath("music.mdb"), 9);
    makeCatalogue(env.path("other.mdb"), 9);
    Backup *w = open();
    env.dialogs.input("no");
    w->mnuRestorefromfloppy_Click();
    // Restoring from a file takes only the exact lower-case yes: capitals, a leading blank and an
    // empty answer are refused. The removable drive restore is more lenient and accepts "YES", as
    // tested above.
    for (const char *answer : {"YES", " yes", ""}) {
        env.dialogs.open(env.path("other.mdb")).input(answer);
        w->mnuRestorefromnetdrive_Click();
        EXPECT_EQ(env.dialogs.lastMessage(), "not copied ") << answer;
    }
    EXPECT_EQ(songCount(catalogue()), 3);
}

TEST_F(BackupTest, RestoreFromAnyFileRefusesWhatIsNoCatalogue)
{
    env.write("notes.mdb", "ID,Artist\r\nA01,Someone\r\n");
    // The explicit length is needed because the bytes contain zeros, and a plain C string would
    // end at the first one. The text after them marks the file as a Jet database.
    env.write("access.mdb", QByteArray("\x00\x01\x00\x00", 4) + "Standard Jet DB" + QByteArray(60, '\0'));
    Backup *w = open();
    env.dialogs.open(env.path("notes.mdb")).input("yes");
    w->mnuRestorefromnetdrive_Click();
    EXPECT_TRUE(env.dialogs.lastMessage().contains("is not a CORVANE database"));
    env.dialogs.open(env.path("access.mdb")).input("yes");
    w->mnuRestorefromnetdrive_Click();
    EXPECT_TRUE(env.dialogs.lastMessage().contains("Import another MDB database"));
    // The third refusal concerns a valid catalogue, turned down because source and target are the
    // same file.
    env.dialogs.open(catalogue()).input("yes");
    w->mnuRestorefromnetdrive_Click();
    EXPECT_TRUE(env.dialogs.lastMessage().contains("is the current database itself"));

    EXPECT_EQ(songCount(catalogue()), 3);
    // The refusals come before the safety copy, so not even its folder may have been created.
    EXPECT_FALSE(QDir(env.path("backup")).exists());
}

TEST_F(BackupTest, RestoreFromAnyFileKeepsASafetyCopy)
{
    makeCatalogue(env.path("saved.mdb"), 12);
    Backup *w = open();
    env.dialogs.open(env.path("saved.mdb")).input("yes");
    w->mnuRestorefromnetdrive_Click();
    EXPECT_EQ(env.dialogs.lastMessage(), "Complete.");
    EXPECT_EQ(songCount(catalogue()), 12);
    // The test does not create the backup folder itself, so the restore has to do so before saving
    // the old catalogue with its 3 songs.
    EXPECT_EQ(songCount(env.path("backup/music_backup_2026Mar05_140709.mdb")), 3);
}

TEST_F(BackupTest, RestoreFromTheBackupFolder)
{
    QDir(env.folder()).mkdir("backup");
    makeCatalogue(env.path("backup/older.mdb"), 2);
    Backup *w = open();
    // Only the file choice is scripted: this restore goes ahead without a typed yes.
    env.dialogs.open(env.path("backup/older.mdb"));
    w->cmdrhd->click();

    const FileDialogRequest asked = env.dialogs.fileRequests().last();
    EXPECT_EQ(asked.title, "RESTORE BACKUP DATABASE FROM WHAT FILE");
    EXPECT_EQ(asked.initialDir, env.path("backup"));
    EXPECT_EQ(asked.filter, "MDB Database (*.mdb)|*.mdb");
    EXPECT_EQ(songCount(catalogue()), 2);
    EXPECT_EQ(songCount(env.path("backup/music_backup_2026Mar05_140709.mdb")), 3);
    // Besides the program's backup folder, one inside the catalogue folder is expected too.
    EXPECT_TRUE(QDir(env.path("data/backup")).exists());
    EXPECT_EQ(env.dialogs.lastMessage(), QDir::toNativeSeparators(env.path("backup/older.mdb")) + " was COPIED OVER "
                                             + QDir::toNativeSeparators(catalogue()));
}

TEST_F(BackupTest, AnOldBakFileEndsUpOnlyInTheBackupFolderWhenBothFoldersAreOne)
{
    // Makes the catalogue folder and the program folder the same, so the old file's move cannot be
    // mistaken for a copy left in a second place.
    state().ini[99] = env.folder();
    makeCatalogue(env.path("music.mdb"), 3);
    env.write("music.bak", "old backup");
    Backup *w = open();
    // The move happens even though the restore is cancelled, so it does not depend on a file being
    // chosen.
    env.dialogs.cancelFile();
    w->mnuRestoreFromHardDrive_Click();
    EXPECT_FALSE(env.exists("music.bak"));
    EXPECT_FALSE(env.exists("music_backup_20260305_140709.mdb"));
    EXPECT_EQ(env.read("backup/music_backup_20260305_140709.mdb"), "old backup");
}

TEST_F(BackupTest, MaintenanceKeepsTheSongsAndLeavesASafetyCopy)
{
    // Maintenance needs this folder for its safety copy and does not create it, as the test
    // without the folder shows.
    QDir(env.folder()).mkdir("backup");
    Backup *w = open();
    w->mnuRepairDB_Click();
    EXPECT_EQ(env.dialogs.lastMessage(), "Maintenance Completed of music.mdb");
    EXPECT_EQ(songCount(catalogue()), 3);
    EXPECT_EQ(songCount(env.path("backup/music_backupB4Repair_2026Mar05_140709.mdb")), 3);
    EXPECT_TRUE(w->cmdMonthly->isEnabled());
}

TEST_F(BackupTest, MaintenanceTellsWhatRepairLeftOutOfADamagedCatalogue)
{
    QDir(env.folder()).mkdir("backup");
    {
        auto db = openCatalogue(catalogue());
        // The index is first built properly on Artist. The schema edit below changes only its text
        // to Song_Title, so its stored entries still hold artists and no longer agree with the
        // definition.
        db->execute("CREATE INDEX ixArtist ON MUSIC (Artist)");
        // Closes this connection before the raw one changes the schema behind its back.
        db->close();
    }
    // A trigger that would empty MUSIC at the next song added, and an index
    // that no longer matches its rows, so the check fails and repair runs.
    sqlite3 *raw = nullptr;
    sqlite3_open(QFile::encodeName(catalogue()).constData(), &raw);
    // With writable_schema on, SQLite accepts direct changes to sqlite_master. That plants the
    // trigger and alters the index text without SQLite rebuilding anything.
    sqlite3_exec(raw,
                 "PRAGMA writable_schema = ON;"
                 "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES ('trigger', 'wipe', 'MUSIC', 0, "
                 "'CREATE TRIGGER wipe AFTER INSERT ON MUSIC BEGIN DELETE FROM MUSIC; END');"
                 "UPDATE sqlite_master SET sql = 'CREATE INDEX ixArtist ON MUSIC (Song_Title)' WHERE name = 'ixArtist';",
                 nullptr, nullptr, nullptr);
    sqlite3_close(raw);
    Backup *w = open();
    w->mnuRepairDB_Click();
    const QStringList m = env.dialogs.messages();
    // Guards the access to the last but one message, which would be out of range if only one had
    // been shown.
    ASSERT_GE(m.size(), 2);
    EXPECT_EQ(m[m.size() - 2], "The repair of music.mdb left out what it could not make again safely: trigger wipe.  "
                               "The damaged database is kept beside it, its name ending in .damaged.");
    EXPECT_EQ(m.last(), "Maintenance Completed of music.mdb");
    EXPECT_EQ(songCount(catalogue()), 3);
}

TEST_F(BackupTest, MaintenanceWithoutTheBackupFolderOnlyAlerts)
{
    Backup *w = open();
    w->mnuRepairDB_Click();
    EXPECT_EQ(env.dialogs.lastMessage(),
              "PROGRAM ALERT # 11- 76 Details:I can't seem to make a backup of the current database at this time.  "
              "Please try-rebooting/restarting the computer and then RE-TRY this Database Maintenance function");
    // The button has to be usable again after the failure, since the message asks the user to
    // retry.
    EXPECT_TRUE(w->cmdMonthly->isEnabled());
    EXPECT_EQ(songCount(catalogue()), 3);
}

TEST_F(BackupTest, MonthlyButtonBacksUpFirstThenMaintains)
{
    Backup *w = open();
    // These answers belong to the backup that runs first. That step also creates the backup
    // folder, which the maintenance after it needs and this test does not provide.
    env.dialogs.input("").answer(Answer::No);
    w->cmdMonthly->click();
    EXPECT_TRUE(env.exists("data/data_backup_music.mdb 20260305_140709.mdb"));
    EXPECT_EQ(env.dialogs.lastMessage(), "Maintenance Completed of music.mdb");
}

TEST_F(BackupTest, CdInstructionsRecordTheDateAndOpenTheProgramFolder)
{
    Backup *w = open();
    env.dialogs.answer(Answer::Yes, "Do have XP or Vista or Windows 7 AND a CD BURNER?");
    w->cmdBCD->click();
    EXPECT_EQ(env.read("music.bkp"), "2026-03-05\r\n");
    // The folder opened is the program's own, not the data folder that holds the catalogue.
    EXPECT_EQ(env.shell.opened, QStringList{env.folder()});
}

TEST_F(BackupTest, HelpNamesTheCatalogueFile)
{
    Backup *w = open();
    w->mnuHelpWhat_Click();
    EXPECT_EQ(env.dialogs.lastMessage(),
              "your database is in a file called music.mdb located in a folder called " + env.path("data"));
}

TEST_F(BackupTest, AnEmptyCatalogueFolderSettingMeansTheProgramFolder)
{
    state().ini[99].clear();
    // Five songs here against three in the data folder: a count of 5 in the copy proves which
    // catalogue was read, and its path shows that the target folder follows the same rule.
    makeCatalogue(env.path("music.mdb"), 5);
    Backup *w = open();
    env.dialogs.input("copy").answer(Answer::No);
    w->mnuBackuptoharddrive_Click();
    EXPECT_EQ(songCount(env.path("copy.mdb")), 5);
}
