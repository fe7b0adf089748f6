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

class MaintenanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkdir("backup");
        makeCatalogue(catalogue, 40);
    }
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    QTemporaryDir dir;
    QString catalogue = path("club.mdb");
};

} // namespace

TEST_F(MaintenanceTest, KeepsEverySongAndCategoryAndLeavesASafetyCopy)
{
    {
        auto db = openCatalogue(catalogue);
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

TEST_F(MaintenanceTest, NeverTouchesAFileNamedLikeTheOldWorkFile)
{
    makeCatalogue(path("musicC.mdb"), 7);
    Maintenance(catalogue, path("backup/safety.mdb")).run();
    EXPECT_EQ(songCount(path("musicC.mdb")), 7);
    EXPECT_EQ(songCount(catalogue), 40);
}

TEST_F(MaintenanceTest, ACatalogueNamedLikeTheOldWorkFileIsMaintainedToo)
{
    const QString named = path("musicC.mdb");
    makeCatalogue(named, 4);
    Maintenance(named, path("backup/safety.mdb")).run();
    EXPECT_EQ(songCount(named), 4);
}

TEST_F(MaintenanceTest, RemovesAWorkFolderLeftByACrashedRun)
{
    QDir(dir.path()).mkdir(Maintenance::workFolderPrefix() + "abc123");
    QFile stale(path(Maintenance::workFolderPrefix() + "abc123/club.mdb"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    Maintenance(catalogue, path("backup/safety.mdb")).run();
    EXPECT_FALSE(QDir(path(Maintenance::workFolderPrefix() + "abc123")).exists());
}

TEST_F(MaintenanceTest, WithoutTheBackupFolderItStopsBeforeTouchingTheCatalogue)
{
    QDir(path("backup")).removeRecursively();
    const QFileInfo before(catalogue);
    try {
        Maintenance(catalogue, path("backup/safety.mdb")).run();
        FAIL() << "ran without a safety copy";
    } catch (const StepError &e) {
        EXPECT_EQ(e.line, Maintenance::SafetyCopy);
        EXPECT_EQ(e.error.number(), 76);
    }
    EXPECT_EQ(songCount(catalogue), 40);
    EXPECT_EQ(QFileInfo(catalogue).lastModified(), before.lastModified());
}
