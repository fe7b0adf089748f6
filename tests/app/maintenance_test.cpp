// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Maintenance.h"

#include "app/StepError.h"
#include "support/TestCatalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Runs Maintenance on real catalogues in a temporary folder and checks that the songs, the
// categories and the neighbouring files come through. run() writes a safety copy to the path it is
// given before it touches the catalogue, and it clears away what earlier broken runs left behind.
// The tests therefore look at the folder as well as at the data.
class MaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // run() does not make the folder for the safety copy, as the last test shows, so it has to
        // exist beforehand.
        QDir(dir.path()).mkdir("backup");
        makeCatalogue(catalogue, 40);
    }
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    // Must stay above catalogue: members are initialised in order of declaration, and path()
    // already uses the folder.
    QTemporaryDir dir;
    QString catalogue = path("club.mdb");
};

} // namespace

TEST_F(MaintenanceTest, KeepsEverySongAndCategoryAndLeavesASafetyCopy)
{
    {
        auto db = openCatalogue(catalogue);
        // ID is text and is compared as text. Of the 40 songs 30 remain, and both the catalogue
        // and its safety copy must hold that number.
        db->execute("DELETE * FROM MUSIC WHERE ID > 'A30'");
        db->close();
    }
    const QStringList before = categories(catalogue);
    Maintenance(catalogue, path("backup/club_backupB4Repair_x.mdb")).run();
    EXPECT_EQ(songCount(catalogue), 30);
    EXPECT_EQ(categories(catalogue), before);
    EXPECT_EQ(songCount(path("backup/club_backupB4Repair_x.mdb")), 30);
    // No work file or folder stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"backup", "club.mdb"}));
}

// Seven songs against 40, so a mix-up of the two files would change a count.
TEST_F(MaintenanceTest, NeverTouchesAFileNamedLikeTheOldWorkFile)
{
    makeCatalogue(path("musicC.mdb"), 7);
    Maintenance(catalogue, path("backup/safety.mdb")).run();
    EXPECT_EQ(songCount(path("musicC.mdb")), 7);
    EXPECT_EQ(songCount(catalogue), 40);
}

// Here the special name belongs to the catalogue itself, so it must be neither skipped nor
// overwritten by a work file.
TEST_F(MaintenanceTest, ACatalogueNamedLikeTheOldWorkFileIsMaintainedToo)
{
    const QString named = path("musicC.mdb");
    makeCatalogue(named, 4);
    Maintenance(named, path("backup/safety.mdb")).run();
    EXPECT_EQ(songCount(named), 4);
}

TEST_F(MaintenanceTest, RemovesAWorkFolderLeftByACrashedRun)
{
    // The folder holds a file, so removing it takes more than deleting an empty folder.
    QDir(dir.path()).mkdir(Maintenance::workFolderPrefix() + "abc123");
    QFile stale(path(Maintenance::workFolderPrefix() + "abc123/club.mdb"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    Maintenance(catalogue, path("backup/safety.mdb")).run();
    EXPECT_FALSE(QDir(path(Maintenance::workFolderPrefix() + "abc123")).exists());
}

// Runs killed while they copied left their unfinished copies, as large as
// the catalogue, and journals: beside the catalogue and in the backup
// folder. The next run removes them, and nothing else.
TEST_F(MaintenanceTest, RemovesTheUnfinishedCopiesOfKilledRuns)
{
    // These names have a leading dot, the full name of the catalogue or of a safety copy, and six
    // more characters, with or without -journal.
    const QStringList left = {".club.mdb.Q7x2Lm", ".club.mdb.Q7x2Lm-journal",
                              "backup/.club_backupB4Repair_2026Mar04_101010.mdb.a1B2c3",
                              "backup/.club_backupB4Repair_2026Mar04_101010.mdb.a1B2c3-journal"};
    // Each comes close to the pattern but misses it: the first has no leading dot, the second
    // another extension, the third just three characters at the end.
    const QStringList kept = {"club.mdb.Q7x2Lm", ".club.txt.Q7x2Lm", "backup/.club.mdb.abc"};
    for (const QString &name : left + kept) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("left");
    }
    Maintenance(catalogue, path("backup/club_backupB4Repair_x.mdb")).run();
    for (const QString &name : left)
        EXPECT_FALSE(QFile::exists(path(name))) << name.toStdString();
    for (const QString &name : kept)
        EXPECT_TRUE(QFile::exists(path(name))) << name.toStdString();
    EXPECT_EQ(songCount(catalogue), 40);
}

TEST_F(MaintenanceTest, WithoutTheBackupFolderItStopsBeforeTouchingTheCatalogue)
{
    QDir(path("backup")).removeRecursively();
    const QFileInfo before(catalogue);
    try {
        Maintenance(catalogue, path("backup/safety.mdb")).run();
        // Reached only if run() does not throw.
        FAIL() << "ran without a safety copy";
    } catch (const StepError &e) {
        // The step shows that the run stopped at the safety copy, before any work on the
        // catalogue.
        EXPECT_EQ(e.line, Maintenance::SafetyCopy);
        EXPECT_EQ(e.error.number(), 76);
    }
    EXPECT_EQ(songCount(catalogue), 40);
    EXPECT_EQ(QFileInfo(catalogue).lastModified(), before.lastModified());
}
