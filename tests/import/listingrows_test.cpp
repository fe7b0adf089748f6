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
    for (const QString &column : {QStringLiteral("asText"), QStringLiteral("asNumber"), QStringLiteral("asReal"),
                                  QStringLiteral("untyped"), QStringLiteral("asVarchar")}) {
        ListingRows rows;
        rows.read(*db, QStringLiteral("SELECT * FROM [tracklist]"), {column}, run);
        for (const QVariant &want : wanted) {
            SCOPED_TRACE(QStringLiteral("%1 = %2 (%3)").arg(column, want.toString(), QLatin1String(want.typeName()))
                             .toStdString());
            auto chosen = db->openRecordset(QStringLiteral("SELECT [n] FROM [tracklist] WHERE [%1] = [want]").arg(column),
                                            {{QStringLiteral("want"), want}});
            QList<int> engine;
            for (; !chosen->eof(); chosen->moveNext())
                engine << chosen->value(0).toInt();
            EXPECT_EQ(rows.rowsOf({want}), engine);
        }
    }

    // The case of the issue: a CD column of text, asked with a number.
    ListingRows bySeriesAndCd;
    bySeriesAndCd.read(*db, QStringLiteral("SELECT * FROM [tracklist]"), {QStringLiteral("asVarchar"),
                                                                          QStringLiteral("asText")}, run);
    EXPECT_EQ(bySeriesAndCd.rowsOf({QStringLiteral("abc"), QStringLiteral("ABC")}), (QList<int>{7, 8}));
    ListingRows byCd;
    byCd.read(*db, QStringLiteral("SELECT * FROM [tracklist]"), {QStringLiteral("asText")}, run);
    EXPECT_EQ(byCd.rowsOf({qint64(7)}), (QList<int>{0, 3}));
    db->close();
}
