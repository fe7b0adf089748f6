// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of another database appended inside the engine (Database::appendFrom):
// every value stored exactly as a recordset walk would store it, the source
// only read, and the source let go once the copy's transaction ends.
#include "PlainSqlite.h"
#include "platform/db/Dao.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using corvane::test::errorNumberOf;
using corvane::test::fld;

namespace {

// Each category: its kind in the source, its kind in the target.
struct Category {
    const char *name;
    int from;
    int fromSize;
    int to;
    int toSize;
};

const Category kCategories[] = {
    {"Title", dao::dbText, 50, dao::dbText, 10},     {"Memo", dao::dbMemo, 0, dao::dbText, 12},
    {"Count", dao::dbText, 50, dao::dbInteger, 0},   {"Small", dao::dbLong, 0, dao::dbInteger, 0},
    {"Whole", dao::dbInteger, 0, dao::dbInteger, 0}, {"Day", dao::dbDate, 0, dao::dbDate, 0},
    {"DayText", dao::dbText, 50, dao::dbDate, 0},    {"Played", dao::dbBoolean, 0, dao::dbBoolean, 0},
    {"Rate", dao::dbDouble, 0, dao::dbDouble, 0},    {"Price", dao::dbCurrency, 0, dao::dbCurrency, 0},
    {"Weight", dao::dbSingle, 0, dao::dbSingle, 0},  {"Tiny", dao::dbLong, 0, dao::dbByte, 0},
    {"Asked", dao::dbText, 50, dao::dbBoolean, 0},   {"Number", dao::dbLong, 0, dao::dbText, 20},
};
constexpr int kCount = int(std::size(kCategories));

// Rows as SQL values in the order above, written straight into the file
// so that the odd stored forms other programs leave are there too.
const char *kRows[] = {
    "'short', 'a memo', '12', 7, 3, '2024-02-29 10:11:12', '3/4/2001', -1, 1.5, 2.25, 0.1, 200, 'yes', 42",
    "'exactly10!', 'twelve chars', ' 13 ', 32767, -3, '2001-01-01', '2001-02-03 04:05:06', 0, 2, 1, 3, 0, 'off', -7",
    // Five emoji are ten UTF-16 units: they fit a text of 10.
    "'\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80', NULL, '12.5', 2.5, 3.5, "
    "'2001-02-03 23:59:59', NULL, 5, NULL, 1.23456, 1e10, 3.4, 'TRUE', 2147483647",
    "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
    "'caf\xC3\xA9 na\xC3\xAFve', 'x', '-0', '7', '8', 45000.25, 'Dec 1, 1999', '1', '2.5', '3', '4', '5', '0', '3.0'",
    // Texts another tool stored that are not UTF-8: a Latin-1 letter, an
    // overlong form, a surrogate, a code point past U+10FFFF.
    "CAST(X'41E9' AS TEXT), CAST(X'C0AF2DEDA0802DF4908080' AS TEXT), NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
    "NULL, NULL, NULL, NULL",
};

// Values the target refuses, each alone on a row: the category and the value.
struct Refused {
    const char *category;
    const char *value;
};
const Refused kRefused[] = {
    {"Title", "'eleven char'"},
    {"Title", "''"},
    {"Title", "'\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80'"},
    {"Memo", "'thirteen char'"},
    {"Count", "'fast'"},
    {"Small", "70000"},
    {"Day", "'2023-02-30 00:00:00'"},
    {"Day", "'2001-02-03 24:00:00'"},
    {"DayText", "'someday'"},
    {"Tiny", "-1"},
    {"Asked", "'maybe'"},
};

class TableCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        dao::setUserDateFormat(QStringLiteral("M/d/yyyy"));
    }
    void TearDown() override { dao::setUserDateFormat({}); }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A source catalogue of the categories' source kinds holding rows.
    QString source(const QString &name, const QStringList &rows) const
    {
        QList<dao::FieldInfo> fields;
        for (const Category &c : kCategories)
            fields << fld(QString::fromLatin1(c.name), c.from, c.fromSize);
        const QString file = path(name);
        corvane::test::TestCatalogue(file).fields(fields).create()->close();
        for (const QString &row : rows)
            plain::exec(file, QStringLiteral("INSERT INTO MUSIC VALUES (%1)").arg(row));
        return file;
    }
    // An empty target of the categories' target kinds.
    QString target(const QString &name) const
    {
        QList<dao::FieldInfo> fields;
        for (const Category &c : kCategories)
            fields << fld(QString::fromLatin1(c.name), c.to, c.toSize);
        const QString file = path(name);
        corvane::test::TestCatalogue(file).fields(fields).create()->close();
        return file;
    }

    // What a recordset walk stores: each value read and assigned by name.
    static int walk(const QString &from, const QString &to)
    {
        auto src = dao::Database::open(from);
        auto dest = dao::Database::open(to);
        return errorNumberOf([&] {
            dao::Transaction t(*dest);
            auto in = src->openRecordset(QStringLiteral("MUSIC"));
            auto out = dest->openRecordset(QStringLiteral("MUSIC"));
            for (; !in->eof(); in->moveNext()) {
                out->addNew();
                for (int i = 0; i < out->fieldCount(); ++i)
                    out->setValue(i, in->value(out->field(i).name));
                out->update();
            }
            t.commit();
        });
    }
    static int append(const QString &from, const QString &to)
    {
        auto src = dao::Database::open(from, QString(), true);
        auto dest = dao::Database::open(to);
        return errorNumberOf([&] {
            dao::Transaction t(*dest);
            dest->appendFrom(*src, QStringLiteral("music"), QStringLiteral("MUSIC"));
            t.commit();
        });
    }
    // Every stored value with its storage class, row by row; texts as their
    // bytes, which a read as text would take for the same when one is not
    // UTF-8.
    static QStringList stored(const QString &file)
    {
        QStringList columns;
        for (const Category &c : kCategories)
            columns << QStringLiteral("typeof(%1) || ':' || iif(typeof(%1) = 'text', hex(%1), quote(%1))")
                           .arg(QString::fromLatin1(c.name));
        return plain::rows(file, QStringLiteral("SELECT %1 FROM MUSIC ORDER BY rowid").arg(columns.join(u',')));
    }

    QTemporaryDir m_dir;
};

TEST_F(TableCopyTest, EveryValueIsStoredAsARecordsetStoresIt)
{
    QStringList rows;
    for (const char *row : kRows)
        rows << QString::fromUtf8(row);
    // Each row alone, then all of them in one copy.
    for (int i = 0; i <= rows.size(); ++i) {
        SCOPED_TRACE(i);
        const QStringList some = i < rows.size() ? QStringList{rows.at(i)} : rows;
        const QString from = source(QStringLiteral("source%1.mdb").arg(i), some);
        const QString walked = target(QStringLiteral("walked%1.mdb").arg(i));
        const QString copied = target(QStringLiteral("copied%1.mdb").arg(i));
        ASSERT_EQ(walk(from, walked), 0);
        EXPECT_EQ(append(from, copied), 0);
        EXPECT_EQ(stored(copied), stored(walked));
        EXPECT_EQ(stored(copied).size(), some.size());
    }
}

TEST_F(TableCopyTest, AValueTheTargetRefusesFailsAsTheWalkFailsAndStoresNothing)
{
    int n = 0;
    for (const Refused &r : kRefused) {
        SCOPED_TRACE(std::string(r.category) + " = " + r.value);
        QStringList row;
        for (const Category &c : kCategories)
            row << (qstrcmp(c.name, r.category) == 0 ? QString::fromUtf8(r.value) : QStringLiteral("NULL"));
        // A good row before the refused one: it must not stay either.
        const QString from =
            source(QStringLiteral("src%1.mdb").arg(n), {QString::fromUtf8(kRows[0]), row.join(QStringLiteral(", "))});
        const QString walked = target(QStringLiteral("walk%1.mdb").arg(n));
        const QString copied = target(QStringLiteral("copy%1.mdb").arg(n++));
        const int expected = walk(from, walked);
        EXPECT_NE(expected, 0);
        EXPECT_EQ(append(from, copied), expected);
        EXPECT_EQ(stored(copied), QStringList());
    }
}

// Categories of the same kinds on both sides: rows go as they stand, and
// the few that hold a value to convert, in any batch, are converted.
TEST_F(TableCopyTest, RowsOfTheSameKindsGoAsTheyStandAndTheOddOnesAreConverted)
{
    const QList<dao::FieldInfo> fields = {fld("ID", dao::dbText, 10), fld("Whole", dao::dbInteger),
                                          fld("Day", dao::dbDate), fld("Played", dao::dbBoolean)};
    const QString from = path(QStringLiteral("source.mdb"));
    const QString walked = path(QStringLiteral("walked.mdb"));
    const QString copied = path(QStringLiteral("copied.mdb"));
    for (const QString &file : {from, walked, copied})
        corvane::test::TestCatalogue(file).fields(fields).create()->close();
    plain::exec(from, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                     "INSERT INTO MUSIC SELECT 'A' || i, i % 1000, '2001-02-03 04:05:06', -(i % 2) "
                                     "FROM n"));
    // A number with a fraction, a day number, a 1 for yes, a text too long,
    // in the first, the second and the last batch; a text that is not UTF-8.
    plain::exec(from, QStringLiteral("UPDATE MUSIC SET Whole = 2.5 WHERE rowid = 5; "
                                     "UPDATE MUSIC SET Day = 45000.25 WHERE rowid = 9000; "
                                     "UPDATE MUSIC SET Played = 1 WHERE rowid IN (9001, 20000); "
                                     "UPDATE MUSIC SET Day = NULL, ID = NULL WHERE rowid = 12000;"
                                     "UPDATE MUSIC SET ID = CAST(X'41E9' AS TEXT) WHERE rowid = 17000;"));
    ASSERT_EQ(walk(from, walked), 0);
    EXPECT_EQ(append(from, copied), 0);
    const QString all = QStringLiteral("SELECT rowid, hex(ID), quote(Whole), quote(Day), quote(Played) FROM MUSIC "
                                       "ORDER BY rowid");
    EXPECT_EQ(plain::rows(copied, all), plain::rows(walked, all));
    EXPECT_EQ(
        plain::rows(copied, QStringLiteral("SELECT Whole, Day, Played FROM MUSIC WHERE rowid IN (5, 9000, 9001)")),
        (QStringList{"3|2001-02-03 04:05:06|-1", "0|2023-03-15 06:00:00|0", "1|2001-02-03 04:05:06|-1"}));

    plain::exec(from, QStringLiteral("UPDATE MUSIC SET ID = 'eleven char' WHERE rowid = 15000"));
    const QString again = path(QStringLiteral("again.mdb"));
    corvane::test::TestCatalogue(again).fields(fields).create()->close();
    EXPECT_EQ(append(from, again), dao::jeterr::FieldTooSmall);
    EXPECT_EQ(corvane::test::songCount(again), 0);
}

// One category of another kind among categories of the same kinds: its
// values are converted in every row while the others still go as they
// stand, and whatever the rows hold, the copy stores and refuses exactly
// what the walk does.
TEST_F(TableCopyTest, OneCategoryOfAnotherKindIsConvertedInEveryRowAlone)
{
    const QList<dao::FieldInfo> from = {fld("ID", dao::dbText, 10), fld("Count", dao::dbText, 50),
                                        fld("Day", dao::dbDate), fld("Played", dao::dbBoolean)};
    const QList<dao::FieldInfo> to = {fld("ID", dao::dbText, 10), fld("Count", dao::dbInteger),
                                      fld("Day", dao::dbDate), fld("Played", dao::dbBoolean)};
    struct Case {
        const char *what;
        const char *changes; // on the 20,000 rows of the source
    };
    const Case cases[] = {
        {"every value fits", ""},
        {"values of the same kinds to convert, in the first, second and last batch",
         "UPDATE MUSIC SET Day = 45000.25 WHERE rowid = 9000; UPDATE MUSIC SET Played = 1 WHERE rowid IN (5, 20000); "
         "UPDATE MUSIC SET Day = NULL, ID = NULL WHERE rowid = 12000;"},
        {"texts the other kind reads differently", "UPDATE MUSIC SET Count = ' 13 ' WHERE rowid = 3; "
                                                   "UPDATE MUSIC SET Count = '12.5', Played = 1 WHERE rowid = 8193; "
                                                   "UPDATE MUSIC SET Count = NULL WHERE rowid = 19999;"},
        {"a value of the other kind refused in a later batch", "UPDATE MUSIC SET Count = 'fast' WHERE rowid = 15000;"},
        {"a number of the other kind past the category's range", "UPDATE MUSIC SET Count = '32768' WHERE rowid = 12000;"},
        {"a number of the other kind of many digits", "UPDATE MUSIC SET Count = '0000000000012' WHERE rowid = 7;"},
        {"a value of the other kind refused before a text too long",
         "UPDATE MUSIC SET Count = 'fast' WHERE rowid = 50; UPDATE MUSIC SET ID = 'eleven char' WHERE rowid = 100;"},
        {"a text too long before a value of the other kind refused",
         "UPDATE MUSIC SET ID = 'eleven char' WHERE rowid = 50; UPDATE MUSIC SET Count = 'fast' WHERE rowid = 100;"},
        {"both refused in one row", "UPDATE MUSIC SET ID = 'eleven char', Count = '70000' WHERE rowid = 9000;"},
    };
    const QString all = QStringLiteral("SELECT rowid, quote(ID), quote(Count), quote(Day), quote(Played) FROM MUSIC "
                                       "ORDER BY rowid");
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = path(QStringLiteral("kinds%1.mdb").arg(n));
        const QString walked = path(QStringLiteral("kindswalked%1.mdb").arg(n));
        const QString copied = path(QStringLiteral("kindscopied%1.mdb").arg(n++));
        corvane::test::TestCatalogue(source).fields(from).create()->close();
        for (const QString &file : {walked, copied})
            corvane::test::TestCatalogue(file).fields(to).create()->close();
        plain::exec(source,
                    QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                   "INSERT INTO MUSIC SELECT 'A' || i, CAST(i % 1000 AS TEXT), '2001-02-03 04:05:06', "
                                   "-(i % 2) FROM n"));
        if (*c.changes)
            plain::exec(source, QString::fromLatin1(c.changes));
        const int expected = walk(source, walked);
        EXPECT_EQ(append(source, copied), expected);
        EXPECT_EQ(plain::rows(copied, all), plain::rows(walked, all));
        EXPECT_EQ(corvane::test::songCount(copied), expected == 0 ? 20000 : 0);
    }
    // Whole numbers stored, not texts.
    EXPECT_EQ(plain::rows(path(QStringLiteral("kindscopied2.mdb")),
                          QStringLiteral("SELECT quote(Count) FROM MUSIC WHERE rowid IN (3, 7, 8193, 19999)")),
              (QStringList{"13", "7", "12", "NULL"}));
}

TEST_F(TableCopyTest, ARequiredCategoryLeftEmptyIsRefused)
{
    const QString from = path(QStringLiteral("src.mdb"));
    corvane::test::TestCatalogue(from)
        .fields({fld("ID", dao::dbText, 10), fld("Artist", dao::dbText, 10)})
        .row({"A1", "Abba"})
        .row({"A2"})
        .create()
        ->close();
    dao::FieldInfo artist = fld("Artist", dao::dbText, 10);
    artist.required = true;
    const QString to = path(QStringLiteral("to.mdb"));
    corvane::test::TestCatalogue(to).fields({fld("ID", dao::dbText, 10), artist}).create()->close();
    EXPECT_EQ(append(from, to), dao::jeterr::RequiredField);
    EXPECT_EQ(corvane::test::songCount(to), 0);
}

TEST_F(TableCopyTest, TheSourceIsOnlyReadWhateverItsName)
{
    // A name full of what a URI or an SQL text would take for something else.
    const QString folder = path(QStringLiteral("it's a ?mode=rw&x=1 #1 %41"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString from =
        source(QStringLiteral("it's a ?mode=rw&x=1 #1 %41/source ?.mdb"), {QString::fromUtf8(kRows[0])});
    QFile file(from);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const QString to = target(QStringLiteral("to.mdb"));
    EXPECT_EQ(append(from, to), 0);
    EXPECT_EQ(corvane::test::songCount(to), 1);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(TableCopyTest, ManyCopiesInARowEachLetTheirSourceGo)
{
    const QString from =
        source(QStringLiteral("source.mdb"), {QString::fromUtf8(kRows[0]), QString::fromUtf8(kRows[1])});
    const QString to = target(QStringLiteral("to.mdb"));
    auto src = dao::Database::open(from, QString(), true);
    auto dest = dao::Database::open(to);
    // More copies than SQLite lets a connection hold attached at once.
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        dao::Transaction t(*dest);
        EXPECT_EQ(dest->appendFrom(*src, QStringLiteral("MUSIC"), QStringLiteral("MUSIC")), 2);
        t.commit();
    }
    EXPECT_EQ(corvane::test::songCount(to), 24);
    // Let go: another program may now change the source.
    plain::exec(from, QStringLiteral("DELETE FROM MUSIC"));
    EXPECT_EQ(plain::rows(from, QStringLiteral("SELECT count(*) FROM MUSIC")), QStringList{"0"});
}

// A category named like the row id hides nothing of the rows.
TEST_F(TableCopyTest, ACategoryNamedRowIdIsCopiedLikeAnyOther)
{
    const QList<dao::FieldInfo> fields = {fld("ID", dao::dbText, 10), fld("rowid", dao::dbText, 10)};
    const QString from = path(QStringLiteral("source.mdb"));
    const QString to = path(QStringLiteral("to.mdb"));
    corvane::test::TestCatalogue(from).fields(fields).row({"A1", "z"}).row({"A2"}).row({"A3", "a"}).create()->close();
    corvane::test::TestCatalogue(to).fields(fields).create()->close();
    EXPECT_EQ(append(from, to), 0);
    EXPECT_EQ(plain::rows(to, QStringLiteral("SELECT ID, quote(\"rowid\") FROM MUSIC ORDER BY _rowid_")),
              (QStringList{"A1|'z'", "A2|NULL", "A3|'a'"}));
}

// The rows a copy adds are never copied in turn, even into the table read.
TEST_F(TableCopyTest, ATableCopiedOntoItselfDoublesOnce)
{
    const QString file = source(QStringLiteral("source.mdb"), {});
    plain::exec(file, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                     "INSERT INTO MUSIC (Title) SELECT 'song ' || i FROM n"));
    auto db = dao::Database::open(file);
    dao::Transaction t(*db);
    EXPECT_EQ(db->appendFrom(*db, QStringLiteral("MUSIC"), QStringLiteral("MUSIC")), 20000);
    t.commit();
    EXPECT_EQ(plain::rows(file, QStringLiteral("SELECT count(*), count(DISTINCT Title) FROM MUSIC")),
              QStringList{"40000|20000"});
}

TEST_F(TableCopyTest, ASourceHeldInMemoryIsCopiedToo)
{
    auto memory = dao::Database::createInMemory(QStringLiteral("listing"));
    memory->createTable(QStringLiteral("music"), {fld("Artist", dao::dbText, 50), fld("BPM", dao::dbText, 5)});
    int i = 0;
    memory->appendRows(QStringLiteral("music"), [&i](QVariantList &row) {
        row = {QStringLiteral("Artist %1").arg(i), QString::number(100 + i)};
        return i++ < 20000;
    });
    memory->setReadOnly(true);
    const QString to = path(QStringLiteral("to.mdb"));
    corvane::test::TestCatalogue(to)
        .fields({fld("BPM", dao::dbInteger), fld("Artist", dao::dbText, 50)})
        .create()
        ->close();
    auto dest = dao::Database::open(to);
    QList<long long> steps;
    dao::Transaction t(*dest);
    EXPECT_EQ(dest->appendFrom(*memory, QStringLiteral("MUSIC"), QStringLiteral("music"),
                               [&steps](long long n) { steps << n; }),
              20000);
    t.commit();
    EXPECT_EQ(steps, (QList<long long>{8192, 16384, 20000}));
    EXPECT_EQ(plain::rows(to, QStringLiteral("SELECT BPM, typeof(BPM), Artist FROM MUSIC WHERE rowid IN (1, 20000)")),
              (QStringList{"100|integer|Artist 0", "20099|integer|Artist 19999"}));
}

} // namespace
