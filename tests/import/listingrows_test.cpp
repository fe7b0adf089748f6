// SPDX-License-Identifier: GPL-3.0-or-later
// The grouping of a listing's rows by key columns, against what the engine's
// "=" picks from the same table.
#include "import/ListingRows.h"

#include "import/ImportRun.h"
#include "platform/core/Progress.h"
#include "platform/db/Dao.h"
#include "platform/db/PlainSqlite.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace corvane;
using corvane::test::fld;

namespace {

class NoWindow final : public ImportWindow {
public:
    dao::DataControl data1;
    int entryCount() const override { return 0; }
    QString entry(int) const override { return {}; }
    int selectedEntry() const override { return -1; }
    void selectEntry(int) override {}
    void setHelp(const QString &) override {}
    dao::DataControl &catalogue() override { return data1; }
    void showMappingWindow() override {}
};

class NoSource final : public ImportSource {
public:
    bool selectRows(ImportRun &) override { return false; }
    bool nextRow(ImportRun &) override { return false; }
    void store(const QString &, ImportRun &) override {}
};

} // namespace

TEST(ListingRows, EachValueFindsTheRowsTheEnginesEqualsPicks)
{
    test::TestEnvironment env;
    const QString file = env.path("listing.mdb");
    test::TestCatalogue(file)
        .table(QStringLiteral("tracks"))
        .fields({fld("Series", dao::dbText, 20), fld("CD", dao::dbDouble), fld("Code", dao::dbMemo)})
        .row({"DJ", 7, "Ab"})
        .row({"dj", 7.0, "AB"})
        .row({"DJ", 12, QVariant()})
        .row({QVariant(), 7, "ab "})
        .row({"Dj", 7.5, "7"})
        .row({"DJ ", 7, "007"})
        .create()
        ->close();
    auto db = dao::Database::open(file);
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM [tracks]"));
    NoWindow window;
    NoSource source;
    Progress progress;
    ImportRun run({}, window, source, {}, progress);

    ListingRows byBoth;
    byBoth.read(*rs, {QStringLiteral("SERIES"), QStringLiteral("cd")}, run);
    EXPECT_TRUE(byBoth.isRead());
    EXPECT_EQ(byBoth.rowsOf({QStringLiteral("DJ"), 7.0}), (QList<int>{0, 1}));
    EXPECT_EQ(byBoth.rowsOf({QStringLiteral("dj"), QStringLiteral("7")}), (QList<int>{0, 1}));
    EXPECT_EQ(byBoth.rowsOf({QStringLiteral("DJ"), 7.5}), QList<int>{4});
    EXPECT_EQ(byBoth.rowsOf({QStringLiteral("DJ "), 7}), QList<int>{5});
    EXPECT_TRUE(byBoth.rowsOf({QVariant(), 7}).isEmpty());

    ListingRows byCode;
    byCode.read(*rs, {QStringLiteral("Code")}, run);
    EXPECT_EQ(byCode.rowsOf({QStringLiteral("aB")}), (QList<int>{0, 1}));
    EXPECT_EQ(byCode.rowsOf({QStringLiteral("7")}), QList<int>{4});
    EXPECT_TRUE(byCode.rowsOf({QString()}).isEmpty());

    // Against the engine's own choice of the same rows.
    for (const QString &code : {QStringLiteral("ab"), QStringLiteral("007"), QStringLiteral("ab ")}) {
        auto chosen = db->openRecordset(QStringLiteral("SELECT [Code] FROM [tracks] WHERE [Code] = [want]"),
                                        {{QStringLiteral("want"), code}});
        int n = 0;
        for (; !chosen->eof(); chosen->moveNext())
            ++n;
        EXPECT_EQ(byCode.rowsOf({code}).size(), n) << code.toStdString();
    }

    // A key column the table lacks fails as reading it fails.
    ListingRows missing;
    EXPECT_EQ(test::errorNumberOf([&] { missing.read(*rs, {QStringLiteral("Disc")}, run); }), 3265);
    rs.reset();
    db->close();
}

// A listing made by another tool declares its own column types. Whatever
// the type, a value finds the rows the engine's "=" finds: a number in a
// text column finds the text that writes it, a text that reads as a number
// finds the number in a numeric column, nothing is turned in a column
// without a type.
TEST(ListingRows, ValuesFindWhatTheEnginesEqualsFindsByTheColumnsType)
{
    test::TestEnvironment env;
    const QString file = env.path("tool.mdb");
    plain::exec(file, QStringLiteral("CREATE TABLE tracklist (n INTEGER, asText TEXT, asNumber INTEGER, "
                                     "asReal DOUBLE, untyped, asVarchar VARCHAR(20))"));
    // Each row holds one value in every column, as the column's type keeps it.
    const QStringList stored = {"7", "7.0", "7.5", "'7'", "'007'", "' 7'", "'7.0'", "'abc'", "'ABC'", "NULL"};
    for (int i = 0; i < stored.size(); ++i)
        plain::exec(file, QStringLiteral("INSERT INTO tracklist VALUES (%1, %2, %2, %2, %2, %2)").arg(i).arg(stored[i]));

    auto db = dao::Database::open(file);
    NoWindow window;
    NoSource source;
    Progress progress;
    ImportRun run({}, window, source, {}, progress);
    const QVariantList wanted = {7,      qint64(7), 7.0,         7.5,         QStringLiteral("7"), QStringLiteral("007"),
                                 QStringLiteral(" 7"), QStringLiteral("7.0"), QStringLiteral("7.5"),
                                 QStringLiteral("abc"), QStringLiteral("ABC"), QStringLiteral("x"), true};
    // The table itself, read by key, and a snapshot of it, read as a whole.
    for (const QString &listing :
         {QStringLiteral("SELECT * FROM [tracklist]"), QStringLiteral("SELECT * FROM (SELECT * FROM [tracklist])")}) {
        auto rs = db->openRecordset(listing);
        for (const QString &column : {QStringLiteral("asText"), QStringLiteral("asNumber"), QStringLiteral("asReal"),
                                      QStringLiteral("untyped"), QStringLiteral("asVarchar")}) {
            ListingRows rows;
            rows.read(*rs, {column}, run);
            for (const QVariant &want : wanted) {
                SCOPED_TRACE(QStringLiteral("%1: %2 = %3 (%4)")
                                 .arg(listing, column, want.toString(), QLatin1String(want.typeName()))
                                 .toStdString());
                auto chosen = db->openRecordset(
                    QStringLiteral("SELECT [n] FROM [tracklist] WHERE [%1] = [want]").arg(column),
                    {{QStringLiteral("want"), want}});
                QList<int> engine;
                for (; !chosen->eof(); chosen->moveNext())
                    engine << chosen->value(0).toInt();
                EXPECT_EQ(rows.rowsOf({want}), engine);
            }
        }
    }

    // The case of the issue: a CD column of text, asked with a number.
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM [tracklist]"));
    ListingRows bySeriesAndCd;
    bySeriesAndCd.read(*rs, {QStringLiteral("asVarchar"), QStringLiteral("asText")}, run);
    EXPECT_EQ(bySeriesAndCd.rowsOf({QStringLiteral("abc"), QStringLiteral("ABC")}), (QList<int>{7, 8}));
    ListingRows byCd;
    byCd.read(*rs, {QStringLiteral("asText")}, run);
    EXPECT_EQ(byCd.rowsOf({qint64(7)}), (QList<int>{0, 3}));
    // The values walked are the rows' own as their fields' kinds give them
    // (a number in the column without a type reads as its text).
    const QList<int> positions = byCd.rowsOf({qint64(7)});
    byCd.walk(positions);
    for (const int position : positions) {
        ASSERT_TRUE(byCd.next());
        for (int f = 0; f < rs->fieldCount(); ++f)
            EXPECT_EQ(byCd.value(f), rs->valueAt(position, f)) << position << " " << f;
    }
    EXPECT_FALSE(byCd.next());
    rs.reset();
    db->close();
}

// An entry's rows are walked with their values read from the listing a block
// at a time: the values are those of the rows at the positions, whether the
// rows lie together, a few rows apart or far apart, across blocks; and no
// more than one block of rows' values is held at once, whatever the size of
// the listing or the entry.
TEST(ListingRows, WalkGivesTheValuesOfEachRowHoldingOneBlockAtMost)
{
    test::TestEnvironment env;
    const QString file = env.path("walk.mdb");
    const int rows = 3000;
    auto db = test::TestCatalogue(file)
                  .table(QStringLiteral("tracks"))
                  .fields({fld("Disc", dao::dbText, 10), fld("Track", dao::dbLong), fld("Title", dao::dbText, 40)})
                  .create();
    // Disc "A": rows 0-799 together; "B": every 3rd row from 800 (gaps
    // inside one pass); "C": every 100th row from 801 (a new pass each);
    // "D": the rest.
    {
        dao::Transaction t(*db);
        auto add = db->openRecordset(QStringLiteral("tracks"));
        for (int r = 0; r < rows; ++r) {
            QString disc = QStringLiteral("D");
            if (r < 800)
                disc = QStringLiteral("A");
            else if ((r - 800) % 3 == 0)
                disc = QStringLiteral("B");
            else if (r % 100 == 1)
                disc = QStringLiteral("C");
            add->addNew();
            add->setValue(0, disc);
            add->setValue(1, r);
            add->setValue(2, QStringLiteral("Title %1").arg(r));
            add->update();
        }
        add->close();
        t.commit();
    }
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM [tracks]"));
    NoWindow window;
    NoSource source;
    Progress progress;
    ImportRun run({}, window, source, {}, progress);
    ListingRows grouped;
    grouped.read(*rs, {QStringLiteral("Disc")}, run);
    EXPECT_EQ(grouped.heldRows(), 0);
    int walked = 0;
    for (const char *disc : {"C", "A", "B", "D", "A"}) {
        SCOPED_TRACE(disc);
        const QList<int> positions = grouped.rowsOf({QString::fromLatin1(disc)});
        grouped.walk(positions);
        qsizetype at = 0;
        qsizetype mostHeld = 0;
        while (grouped.next()) {
            ASSERT_LT(at, positions.size());
            EXPECT_EQ(grouped.value(1).toInt(), positions[at]);
            EXPECT_EQ(grouped.value(2).toString(), QStringLiteral("Title %1").arg(positions[at]));
            EXPECT_EQ(grouped.value(0).toString(), QString::fromLatin1(disc));
            mostHeld = std::max(mostHeld, grouped.heldRows());
            ++at;
        }
        EXPECT_EQ(at, positions.size());
        EXPECT_LE(mostHeld, ListingRows::kBlockRows);
        EXPECT_FALSE(grouped.next());
        walked += int(at);
    }
    EXPECT_EQ(walked, rows + 800);
    rs.reset();
    db->close();
}
