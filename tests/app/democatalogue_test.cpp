// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DemoCatalogue.h"
#include "app/getfields.h"
#include "app/shared/AppState.h"
#include "platform/db/Dao.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

// Writes the demo catalogue into the test folder and opens it through getfields, which fills the
// shared state with the column list and types used for the query. The second test puts files of
// the same names there first and expects both to stay byte for byte.
TEST_F(CorvaneTest, DemoCatalogueOpensWithItsCategoriesAndSongs)
{
    EXPECT_EQ(demo::writeDemoCatalogue(env.folder()), 2);
    AppState &s = state();
    // The name and folder must be set before getfields runs, as it takes no arguments.
    s.dbfile = QStringLiteral("music.mdb");
    s.dbbase = QStringLiteral("music");
    s.ini[99] = env.folder();
    EXPECT_EQ(getfields().next, CategoryReadResult::Next::GoOn);
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
    EXPECT_EQ(s.fieldcount, 11);
    EXPECT_EQ(s.selectlist, QStringLiteral("SELECT [ID],[Song_Title],[Artist],[Album Title],[TrackNumber],[BPM],"
                                           "[Type_of_Music],[Decade],[dateadded],[colorbox],[location]"));
    // The index counts from 1 in select list order: ID is 1, BPM is 6.
    EXPECT_EQ(s.fieldtype[6], QStringLiteral("3")); // BPM is an Integer category
    auto db = dao::Database::open(env.path(QStringLiteral("music.mdb")));
    auto rs = db->openRecordset(s.selectlist + QStringLiteral(" FROM MUSIC WHERE [BPM] BETWEEN 120 AND 130"));
    // A DAO recordset counts only the records visited so far, so recordCount needs the move to the
    // end.
    rs->moveLast();
    EXPECT_GT(rs->recordCount(), 3);
    EXPECT_EQ(db->openRecordset(QStringLiteral("MUSIC"))->fullCount(), demo::demoSongCount());
    EXPECT_GE(demo::demoSongCount(), 30);
}

TEST_F(CorvaneTest, DemoCatalogueNeverReplacesAUsersFiles)
{
    env.write(QStringLiteral("music.mdb"), "the user's own catalogue");
    env.write(QStringLiteral("music_fieldord.txt"), "Artist\r\n");
    EXPECT_EQ(demo::writeDemoCatalogue(env.folder()), 0);
    EXPECT_EQ(env.read(QStringLiteral("music.mdb")), QByteArray("the user's own catalogue"));
    EXPECT_EQ(env.read(QStringLiteral("music_fieldord.txt")), QByteArray("Artist\r\n"));
}
