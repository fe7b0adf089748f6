// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the quick print's data on a real catalogue: refusals, the saved
// categories, the retry after a renamed category, and a refused re-query.
#include "SimplePrintFixture.h"
#include "reports/SimplePrintData.h"
#include "support/TestEnvironment.h"

namespace {

using namespace corvane;
using namespace corvane::reports;
using Opened = SimplePrintData::Opened;

// Runs SimplePrintData against a catalogue file made anew for each test. A test may first write
// the saved category list, then calls open() with a main window query, and reads the outcome from
// two data controls: data1 holds the printed rows and data2 the songs for the caption. The later
// tests cover failure, where open() retries without the saved list and run() must leave the
// earlier query and rows in place.
class SimplePrintDataTest : public test::CorvaneTest {
protected:
    void SetUp() override { test::makePrintCatalogue(catalogue); }

    Opened open(const char *mainQuery)
    {
        return data.open(QString::fromUtf8(mainQuery), catalogue, QStringLiteral("Access"), files,
                         test::printCategories());
    }
    QStringList fields(const dao::DataControl &d) const
    {
        QStringList out;
        for (int i = 0; i < d.recordset()->fieldCount(); ++i)
            out << d.recordset()->field(i).name;
        return out;
    }
    // The values of one field in the order of the rows.
    QStringList column(const dao::DataControl &d, const char *field) const
    {
        // Walks the rows by number up to fullCount, so the list shows the order in which the query
        // returned them.
        QStringList out;
        dao::Recordset *rs = d.recordset();
        for (int row = 0; row < rs->fullCount(); ++row)
            out << rs->valueAt(row, rs->fieldIndex(QString::fromUtf8(field))).toString();
        return out;
    }

    QString catalogue = env.path(QStringLiteral("music.mdb"));
    SimplePrintFiles files = SimplePrintFiles::in(env.folder(), QStringLiteral("music"));
    // Both controls must be declared before data, which is constructed from them; members are
    // built in the order of declaration.
    dao::DataControl data1, data2;
    SimplePrintData data{data1, data2};
};

TEST_F(SimplePrintDataTest, SavedCategoriesOverTheMainConditionSortedByTrack)
{
    // The list must be on disk before open(), which reads it and uses it in place of the columns
    // in the main query.
    env.write("musicssf.txt", "Song_Title\r\nArtist\r\n");
    ASSERT_EQ(open("SELECT [ID],[Artist] FROM MUSIC WHERE [Artist] = 'Blue Band'"), Opened::Opened);
    // The main query has no sort, so the rows come by [TrackNumber], and First Song moves ahead of
    // Second Song although it is stored after it.
    EXPECT_EQ(data1.recordSource(),
              QStringLiteral("SELECT [Song_Title],[Artist] FROM MUSIC WHERE [Artist] = 'Blue Band' ORDER BY [TrackNumber]"));
    EXPECT_EQ(fields(data1), QStringList({QStringLiteral("Song_Title"), QStringLiteral("Artist")}));
    EXPECT_EQ(column(data1, "Song_Title"), QStringList({QStringLiteral("First Song"), QStringLiteral("Second Song")}));
    // the caption's songs: every category, in stored order
    EXPECT_EQ(fields(data2), test::printCategories());
    EXPECT_EQ(column(data2, "Song_Title"), QStringList({QStringLiteral("Second Song"), QStringLiteral("First Song")}));
}

TEST_F(SimplePrintDataTest, OnlyOneSelectOpens)
{
    // Semicolons and words such as DELETE or ORDER BY count only outside quoted values: 'Delete
    // Me' and '*; b ORDER BY*' are plain text to search for, while a second statement after the
    // closing quote is refused.
    const struct {
        const char *main;
        Opened opened;
        int rows;
    } cases[] = {
        {"", Opened::NoSearch, 0},
        {"SELECT * FROM MUSIC WHERE [Artist] = 'x'; DELETE * FROM MUSIC", Opened::Refused, 0},
        {"DELETE * FROM MUSIC WHERE [Artist] = 'Blue Band'", Opened::Refused, 0},
        {"SELECT * FROM MUSIC WHERE [Song_Title] = 'Delete Me'", Opened::Opened, 1},
        {"SELECT * FROM MUSIC WHERE [Song_Title] LIKE '*; b ORDER BY*'", Opened::Opened, 1},
        {"select * from music where [artist] like '*choir*' order by [Song_Title]", Opened::Opened, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.main);
        EXPECT_EQ(open(c.main), c.opened);
        // Rows are counted only after a successful open; the zeros in the refused cases are not
        // compared.
        if (c.opened == Opened::Opened) {
            EXPECT_EQ(data1.recordset()->fullCount(), c.rows);
        }
    }
    // data1 still holds the last case. Its keywords were typed in lower case and come out in upper
    // case, while the condition keeps its spelling.
    EXPECT_EQ(data1.recordSource(),
              QStringLiteral("SELECT * FROM MUSIC WHERE [artist] like '*choir*' ORDER BY [Song_Title]"));
    // Counts the rows through a connection of its own to show that neither DELETE ran: all four
    // songs remain, including the two by Blue Band.
    auto db = dao::Database::open(catalogue);
    EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT * FROM MUSIC"))->fullCount(), 4);
}

TEST_F(SimplePrintDataTest, RenamedCategoryDropsTheSavedListAndShowsEveryCategory)
{
    // The catalogue has no Singer category, so the first attempt with this list fails and open()
    // falls back to every category.
    env.write("musicssf.txt", "Song_Title\r\nSinger\r\n");
    ASSERT_EQ(open("SELECT * FROM MUSIC WHERE [Artist] = 'Blue Band' ORDER BY [Song_Title]"), Opened::Opened);
    EXPECT_FALSE(env.exists("musicssf.txt"));
    // An empty column list stands for "*".
    EXPECT_TRUE(data.query().columns.isEmpty());
    EXPECT_EQ(fields(data1), test::printCategories());
    EXPECT_EQ(data1.recordset()->fullCount(), 2);
}

TEST_F(SimplePrintDataTest, UnknownFieldWithEveryCategoryEndsTheRetryAndKeepsTheSavedList)
{
    env.write("musicssf.txt", "Song_Title\r\n");
    // Here the sort names the unknown field, so the query fails with every category too. The saved
    // list was not the cause, and it must survive.
    EXPECT_EQ(open("SELECT * FROM MUSIC ORDER BY [Gone]"), Opened::NoDataFile);
    EXPECT_EQ(env.read("musicssf.txt"), QByteArray("Song_Title\r\n"));
}

TEST_F(SimplePrintDataTest, RefusedRequeryKeepsTheQueryAndTheRows)
{
    env.write("musicssf.txt", "Artist\r\n");
    ASSERT_EQ(open("SELECT * FROM MUSIC WHERE [Artist] = 'Blue Band'"), Opened::Opened);
    const QString before = data1.recordSource();
    // A copy, so adding the bad column does not touch the query that data holds.
    SimplePrintQuery next = data.query();
    next.columns << QStringLiteral("No Such Category");
    EXPECT_THROW(data.run(next), Error);
    // The query and the record source have to stay in step after a failed run(), as later edits
    // start from data.query().
    EXPECT_EQ(data.query().text(), before);
    EXPECT_EQ(data1.recordSource(), before);
    EXPECT_EQ(data1.recordset()->fullCount(), 2);

    // Starts again from the query still in force; the earlier copy carries the refused column.
    next = data.query();
    next.columns.prepend(QStringLiteral("Year"));
    data.run(next);
    EXPECT_EQ(fields(data1), QStringList({QStringLiteral("Year"), QStringLiteral("Artist")}));
    EXPECT_EQ(data.query().columns, next.columns);
}

} // namespace
