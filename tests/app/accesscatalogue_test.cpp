// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AccessCatalogue.h"
#include "app/DemoCatalogue.h"
#include "app/getfields.h"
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

// Checks what happens when the catalogue file turns out to be an Access database: converted after
// a Yes, kept read-only after a No, or reported as unreadable when damaged. The fixture points the
// shared state at music.mdb in the temporary folder and fixes the clock, which makes the backup's
// dated name predictable. Tests that need an Access file call bringAccessFile() first, then script
// the dialog answers before calling offerAccessConversion().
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
    void bringAccessFile(const char *fixture = "/jet/testV1997.mdb")
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_FIXTURES_DIR) + QLatin1String(fixture),
                                env.path(QStringLiteral("music.mdb"))));
        // QFile::copy() carries the permissions over, so a read-only fixture would otherwise give
        // a catalogue that cannot be replaced.
        QFile(env.path(QStringLiteral("music.mdb"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
};

} // namespace

TEST_F(AccessCatalogueTest, YesConvertsUnderTheSameNameAfterADatedCopy)
{
    bringAccessFile();
    // The bytes are read before the conversion, because the file of that name is a SQLite database
    // afterwards and only the backup can still match them.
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
    // One answer is scripted for two calls, so the second has to return the remembered choice
    // without asking.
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

TEST_F(AccessCatalogueTest, ADamagedAccessFileIsNotOfferedForConversionAndGetsTheClearMessage)
{
    // libmdb crashes on this one: the program must not, nor ask about it.
    bringAccessFile("/hostile/segv_map_find_next.mdb");
    const QByteArray original = env.read(QStringLiteral("music.mdb"));
    EXPECT_EQ(offerAccessConversion(), AccessCatalogue::Unreadable);
    EXPECT_TRUE(env.dialogs.shown().isEmpty());

    state().version = QStringLiteral("2.324");
    // Reading the categories of the same file must end in a request for another database, not in a
    // crash.
    EXPECT_EQ(getfields().next, CategoryReadResult::Next::ChooseAnother);
    const QString unreadable = QDir::toNativeSeparators(env.path(QStringLiteral("music.mdb")))
                               + QStringLiteral(" could not be read: the file is damaged or not an Access database");
    EXPECT_TRUE(env.dialogs.messages().contains(
        QStringLiteral("database may not be in Access 97 format or may be corrupted.      error=") + unreadable
        + QStringLiteral(" code= 3343 line= 107")))
        << env.dialogs.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("Please choose another database")));
    // Unchanged bytes and no backup folder show that no conversion was begun.
    EXPECT_EQ(env.read(QStringLiteral("music.mdb")), original);
    EXPECT_FALSE(env.exists(QStringLiteral("backup")));
}
