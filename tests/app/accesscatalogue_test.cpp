// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AccessCatalogue.h"
#include "app/DemoCatalogue.h"
#include "app/shared/AppState.h"
#include "platform/db/Dao.h"
#include "platform/db/DatabaseFile.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class AccessCatalogueTest : public CorvaneTest {
protected:
    AccessCatalogueTest()
    {
        AppState &s = state();
        s.dbfile = QStringLiteral("music.mdb");
        s.dbbase = QStringLiteral("music");
        s.ini[99] = env.folder();
        env.clock.at = QDateTime(QDate(2026, 12, 17), QTime(9, 30, 0));
    }
    void bringAccessFile()
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_FIXTURES_DIR "/jet/testV1997.mdb"),
                                env.path(QStringLiteral("music.mdb"))));
        QFile(env.path(QStringLiteral("music.mdb"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
};

} // namespace

TEST_F(AccessCatalogueTest, YesConvertsUnderTheSameNameAfterADatedCopy)
{
    bringAccessFile();
    const QByteArray original = env.read(QStringLiteral("music.mdb"));
    env.dialogs.answer(Answer::Yes, QStringLiteral("Microsoft Access database"));
    EXPECT_EQ(offerAccessConversion(), AccessCatalogue::Converted);
    EXPECT_EQ(dao::fileKind(env.path(QStringLiteral("music.mdb"))), dao::FileKind::SQLite);
    EXPECT_EQ(env.read(QStringLiteral("backup/music_20261217_093000_access.mdb")), original);
    auto db = dao::Database::open(env.path(QStringLiteral("music.mdb")));
    EXPECT_TRUE(db->tableNames().contains(QStringLiteral("Table1"), Qt::CaseInsensitive));
    // Converted once: nothing more to ask.
    EXPECT_EQ(offerAccessConversion(), AccessCatalogue::NotAccess);
}

TEST_F(AccessCatalogueTest, NoKeepsTheFileAndAsksOncePerRun)
{
    bringAccessFile();
    env.dialogs.answer(Answer::No, QStringLiteral("Microsoft Access database"));
    EXPECT_EQ(offerAccessConversion(), AccessCatalogue::ReadOnly);
    EXPECT_EQ(offerAccessConversion(), AccessCatalogue::ReadOnly);
    EXPECT_EQ(dao::fileKind(env.path(QStringLiteral("music.mdb"))), dao::FileKind::Access);
    EXPECT_FALSE(env.exists(QStringLiteral("backup")));
}

TEST_F(AccessCatalogueTest, CataloguesOfOurOwnAreNotAsked)
{
    demo::writeDemoCatalogue(env.folder());
    EXPECT_EQ(offerAccessConversion(), AccessCatalogue::NotAccess);
    EXPECT_TRUE(env.dialogs.shown().isEmpty());
}
