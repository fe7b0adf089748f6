// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CatalogueCopies.h"

#include "app/StepError.h"
#include "support/TestCatalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::makeCatalogue;
using corvane::test::songCount;

namespace {

// Each test starts with a three-song catalogue in data and an empty backup folder. Backups to
// restore from are given five songs, so a song count tells which of the two files a path now
// holds.
class CatalogueCopiesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir(dir.path()).mkdir("data");
        QDir(dir.path()).mkdir("backup");
        makeCatalogue(catalogue, 3);
    }
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QTemporaryDir dir;
    // Must stay declared after dir: its initializer calls path(), which reads dir, and members are
    // initialized in declaration order.
    QString catalogue = path("data/music.mdb");
};

} // namespace

TEST_F(CatalogueCopiesTest, TellsWhichFilesMayBeRestored)
{
    makeCatalogue(path("backup/good.mdb"), 5);
    write("notes.mdb", "ID,Artist\r\n");
    // The length 4 is needed because the literal begins with a zero byte and would otherwise be
    // taken as an empty string. The file has the signature text but is no usable database, so it
    // must be told apart from both plain text and a real catalogue.
    write("jet.mdb", QByteArray("\x00\x01\x00\x00", 4) + "Standard Jet DB" + QByteArray(60, '\0'));
    {
        // A genuine database that opens but has no MUSIC table, so being readable is not enough to
        // count as a catalogue.
        auto db = dao::Database::create(path("nomusic.mdb"));
        dao::FieldInfo f;
        f.name = "Name";
        db->createTable("PLAYLIST", {f});
        db->close();
    }
    struct Case {
        QString chosen;
        RestoreSource want;
    } cases[] = {
        {path("backup/good.mdb"), RestoreSource::Catalogue},
        {path("missing.mdb"), RestoreSource::Missing},
        {path("data/../data/music.mdb"), RestoreSource::SameAsCatalogue},
        {path("jet.mdb"), RestoreSource::AccessFile},
        {path("notes.mdb"), RestoreSource::NotCatalogue},
        {path("nomusic.mdb"), RestoreSource::NotCatalogue},
        {path("backup"), RestoreSource::NotCatalogue},
    };
    // The path data/../data/music.mdb differs from the catalogue's as text but names the same
    // file, so the check has to compare resolved paths. A folder is reported as NotCatalogue, not
    // as Missing.
    for (const Case &c : cases)
        EXPECT_EQ(checkRestoreSource(c.chosen, catalogue), c.want) << c.chosen.toStdString();
    EXPECT_TRUE(restoreRefusal(RestoreSource::AccessFile, path("jet.mdb")).contains("Import another MDB database"));
    EXPECT_TRUE(restoreRefusal(RestoreSource::Catalogue, path("x")).isEmpty());
}

TEST_F(CatalogueCopiesTest, ABackupNeverWritesOntoTheCatalogue)
{
    // The "./" again spells the catalogue's own path differently. The refusal must come before
    // anything is written, which the count of 3 afterwards confirms.
    EXPECT_THROW(backupCatalogue(catalogue, path("data/./music.mdb")), Error);
    EXPECT_EQ(songCount(catalogue), 3);

    backupCatalogue(catalogue, path("backup/copy.mdb"));
    EXPECT_EQ(songCount(path("backup/copy.mdb")), 3);
}

TEST_F(CatalogueCopiesTest, WriteCheckLeavesAnExistingTargetAlone)
{
    write("backup/old.mdb", "precious");
    checkWritable(path("backup/old.mdb"));
    QFile f(path("backup/old.mdb"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "precious");
    // Hidden files are listed too, so a probe file left behind by the write check would show up
    // here.
    EXPECT_EQ(QDir(path("backup")).entryList(QDir::Files | QDir::Hidden), QStringList{"old.mdb"});
    try {
        checkWritable(path("nofolder/x.mdb"));
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), 76);
    }
}

// The order shows in the counts: the safety copy holds 3 songs, the old content. Had it been made
// after the restore it would hold 5.
TEST_F(CatalogueCopiesTest, RestoreMakesTheSafetyCopyFirst)
{
    makeCatalogue(path("backup/good.mdb"), 5);
    restoreCatalogue(path("backup/good.mdb"), catalogue, path("backup/safety.mdb"), 231, 238);
    EXPECT_EQ(songCount(catalogue), 5);
    EXPECT_EQ(songCount(path("backup/safety.mdb")), 3);
    EXPECT_EQ(songCount(path("backup/good.mdb")), 5);
}

TEST_F(CatalogueCopiesTest, RestoreStopsWithTheCatalogueUntouchedWhenNoSafetyCopyCanBeMade)
{
    makeCatalogue(path("backup/good.mdb"), 5);
    try {
        // The folder "gone" does not exist, so the safety copy fails. The exception carries 231,
        // the first of the two numbers passed in, which marks the safety copy as the failing step;
        // 238 is not reported.
        restoreCatalogue(path("backup/good.mdb"), catalogue, path("gone/safety.mdb"), 231, 238);
        FAIL() << "restored without a safety copy";
    } catch (const StepError &e) {
        EXPECT_EQ(e.line, 231);
        EXPECT_EQ(e.error.number(), 76);
    }
    EXPECT_EQ(songCount(catalogue), 3);
}

// With no catalogue in place there is nothing to save, so the restore goes ahead and leaves no
// safety file.
TEST_F(CatalogueCopiesTest, RestoreOfAMissingCatalogueNeedsNoSafetyCopy)
{
    makeCatalogue(path("backup/good.mdb"), 5);
    QFile::remove(catalogue);
    restoreCatalogue(path("backup/good.mdb"), catalogue, path("backup/safety.mdb"), 231, 238);
    EXPECT_EQ(songCount(catalogue), 5);
    EXPECT_FALSE(QFile::exists(path("backup/safety.mdb")));
}
