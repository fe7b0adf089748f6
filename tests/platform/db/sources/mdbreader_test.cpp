// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/sources/MdbReader.h"
#include "platform/db/sources/JetValues.h"
#include "platform/db/sources/TextDecoding.h"

#include "sources_test_util.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace dao::sources;
using namespace sourcestest;

// Checks the Jet file reader against small Access fixtures and its decoding helpers against
// hand-made bytes. The file tests build an MdbReader over a fixture, then ask for a table's
// definition or open the table and drain it through readAll; the decoding tests call the helper
// functions directly, with no file. Expected names, values and row order come from the fixtures'
// contents, so exchanging a fixture means changing the numbers here too.
TEST(MdbReader, ListsTheUserTablesOnly)
{
    MdbReader reader(jetFixture("testV1997.mdb"));
    EXPECT_TRUE(reader.isJet3());
    EXPECT_EQ(reader.tableNames(), (QStringList{"Table1", "Table2", "Table3", "Table4"}));
}

TEST(MdbReader, EveryScalarTypeHasItsDaoCodeAndSize)
{
    MdbReader reader(jetFixture("testV1997.mdb"));
    const dao::TableDefInfo def = reader.tableDef(QStringLiteral("table1")); // any letter case
    struct Expected {
        const char *name;
        int type;
        // For Text the size is the declared width in characters; for the other types here it is
        // the byte width of one value, such as 8 for Double, Date and Currency.
        int size;
    };
    const Expected expected[] = {
        {"A", dao::dbText, 50},   {"B", dao::dbText, 100},    {"C", dao::dbByte, 1},
        {"D", dao::dbInteger, 2}, {"E", dao::dbLong, 4},      {"F", dao::dbDouble, 8},
        {"G", dao::dbDate, 8},    {"H", dao::dbCurrency, 8},  {"I", dao::dbBoolean, 1},
    };
    // Stops the test on a mismatch, because the loop below indexes expected by the table's own
    // field count and would run past the array.
    ASSERT_EQ(def.fields.size(), std::size(expected));
    for (int i = 0; i < def.fields.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(def.fields[i].name, QLatin1String(expected[i].name));
        EXPECT_EQ(def.fields[i].type, expected[i].type);
        EXPECT_EQ(def.fields[i].size, expected[i].size);
        EXPECT_EQ(def.fields[i].ordinalPosition, i);
    }
    // The default is kept as text, even for a Byte column.
    EXPECT_EQ(def.field(QStringLiteral("C")).defaultValue, QStringLiteral("0"));
    // Both indexes are addressed by position below, so their number has to be right first.
    ASSERT_EQ(def.indexes.size(), 2);
    EXPECT_EQ(def.indexes[0].fields, QStringList{QStringLiteral("B")});
    EXPECT_FALSE(def.indexes[0].unique);
    EXPECT_EQ(def.indexes[1].name, QStringLiteral("PrimaryKey"));
    EXPECT_EQ(def.indexes[1].fields, QStringList{QStringLiteral("A")});
    EXPECT_TRUE(def.indexes[1].primary);
}

TEST(MdbReader, EveryScalarTypeReadsItsValues)
{
    MdbReader reader(jetFixture("testV1997.mdb"));
    auto source = reader.openTable(QStringLiteral("Table1"));
    const QList<QVariantList> rows = readAll(*source);
    ASSERT_EQ(rows.size(), 2);

    const QVariantList &first = rows[0];
    EXPECT_EQ(first[0], QVariant(QStringLiteral("a")));
    EXPECT_EQ(first[1], QVariant(QStringLiteral("b")));
    EXPECT_EQ(first[2].toInt(), 0);
    // A date without a time reads as midnight of that day.
    EXPECT_EQ(first[6].toDateTime(), QDateTime(QDate(1981, 12, 12), QTime(0, 0)));
    EXPECT_EQ(first[7].toDouble(), 0.0);
    EXPECT_EQ(first[8], QVariant(false));

    const QVariantList &second = rows[1];
    EXPECT_EQ(second[0].toString(), QStringLiteral("abcdefg"));
    EXPECT_EQ(second[1].toString(), QStringLiteral("hijklmnop"));
    EXPECT_EQ(second[2].toInt(), 2);
    EXPECT_EQ(second[3].toInt(), 222);
    EXPECT_EQ(second[4].toInt(), 333333333);
    EXPECT_DOUBLE_EQ(second[5].toDouble(), 444.555);
    EXPECT_EQ(second[6].toDateTime(), QDateTime(QDate(1974, 9, 21), QTime(0, 0)));
    EXPECT_DOUBLE_EQ(second[7].toDouble(), 3.5);
    EXPECT_EQ(second[8], QVariant(true));
}

TEST(MdbReader, MemoColumnsReadWholeAndJet3TextDecodedFromItsCodePage)
{
    MdbReader reader(jetFixture("test2V1997.mdb"));
    EXPECT_EQ(reader.codePage(), 1252);
    auto source = reader.openTable(QStringLiteral("MSP_PROJECTS"));
    // Positions in the table's field list, counted from 0; the same positions index each row.
    const int author = 2;
    const int category = 4;
    const int symbol = 9;
    ASSERT_EQ(source->fields()[author].type, dao::dbMemo);
    // A Memo has no declared width, so its size is given as 0.
    EXPECT_EQ(source->fields()[author].size, 0);
    const QList<QVariantList> rows = readAll(*source);
    ASSERT_EQ(rows.size(), 1);
    const QString memo = rows[0][author].toString();
    // 348 characters is more than the 255 a Text column can hold, so a memo cut at the Text limit
    // would show here.
    EXPECT_EQ(memo.size(), 348);
    EXPECT_TRUE(memo.startsWith(QStringLiteral("Jon Iles this is a a vawesrasoih")));
    EXPECT_FALSE(rows[0][category].isValid()); // a Null Memo stays Null
    EXPECT_EQ(rows[0][symbol].toString(), QString(QChar(0x00A3))); // the pound sign, byte 0xA3
}

TEST(MdbReader, DeletedRowsAreNotReturned)
{
    MdbReader reader(jetFixture("delTestV1997.mdb"));
    auto source = reader.openTable(QStringLiteral("Table"));
    const QList<QVariantList> rows = readAll(*source);
    // The exact count catches a deleted row that comes back. The rows are not sorted: "z" before
    // "v" is the order the reader gives.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("z"));
    EXPECT_EQ(rows[1][0].toString(), QStringLiteral("v"));
}

TEST(MdbReader, RefusesWhatIsNotAnAccessFile)
{
    QTemporaryDir dir;
    // Two ways of not being an Access file: a whole 4096 bytes of wrong content, and no bytes at
    // all. Both must give UnrecognizedFormat, while a path with nothing behind it gives
    // FileNotFound.
    const QString random = writeFile(dir.filePath(QStringLiteral("random.mdb")), QByteArray(4096, '\x5A'));
    const QString empty = writeFile(dir.filePath(QStringLiteral("empty.mdb")), {});

    EXPECT_FALSE(MdbReader::isJetFile(random));
    EXPECT_TRUE(MdbReader::isJetFile(jetFixture("testV1997.mdb")));
    // The constructor itself throws, so no reader exists for a file that was refused.
    EXPECT_EQ(errorNumberOf([&] { MdbReader r(random); }), dao::jeterr::UnrecognizedFormat);
    EXPECT_EQ(errorNumberOf([&] { MdbReader r(empty); }), dao::jeterr::UnrecognizedFormat);
    EXPECT_EQ(errorNumberOf([&] { MdbReader r(dir.filePath(QStringLiteral("missing.mdb"))); }),
              dao::jeterr::FileNotFound);
    // With a good file the constructor succeeds and only the lookup of the unknown table fails,
    // with a number of its own.
    MdbReader reader(jetFixture("testV1997.mdb"));
    EXPECT_EQ(errorNumberOf([&] { reader.tableDef(QStringLiteral("NoSuchTable")); }),
              dao::jeterr::ItemNotFound);
}

TEST(JetTextDecoding, Jet3TextFollowsTheCodePageAndFallsBackToWindows1252)
{
    // Bytes above 0x7F, where code pages differ: 0x80 is the euro sign in 1252 but U+0402 in 1251,
    // while 0x93 is the same quotation mark in both.
    const QByteArray bytes("\x80\x93\xE9\xA3\x9F", 5);
    struct Case {
        int codePage;
        QString expected;
    };
    const QString western = QString::fromUtf8("\u20AC\u201C\u00E9\u00A3\u0178");
    const Case cases[] = {
        {1252, western},
        {0, western},     // none recorded
        {12345, western}, // unknown
        {1251, QString::fromUtf8("\u0402\u201C\u0439\u0408\u045F")}, // Cyrillic
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codePage);
        // The true selects Jet 3 decoding, one byte per character; the Jet 4 test below passes
        // false.
        EXPECT_EQ(decodeJetText(bytes, true, c.codePage), c.expected);
    }
    // The five bytes the code page leaves unassigned keep their numbers.
    EXPECT_EQ(fromWindows1252(QByteArray("\x81\x8D", 2)), QString::fromUtf16(u"\u0081\u008D"));
}

TEST(JetTextDecoding, Jet4TextPlainAndCompressed)
{
    // "Aé€" as UCS-2LE, and compressed: "Aé" one byte each, then a zero
    // switching to two-byte characters for the euro sign.
    const QByteArray plain("A\0\xE9\0\xAC\x20", 6);
    // The literal is split after \xFE because a hex escape takes every hex digit that follows, and
    // the "A" would be read as part of it. The length is given because the text holds a zero byte:
    // FF FE marks compression, 41 and E9 are one character each, 00 switches, AC 20 is U+20AC.
    const QByteArray compressed("\xFF\xFE" "A\xE9\0\xAC\x20", 7);
    const QString expected = QString::fromUtf8("A\u00E9\u20AC");
    EXPECT_EQ(decodeJetText(plain, false, 0), expected);
    EXPECT_EQ(decodeJetText(compressed, false, 0), expected);
}

TEST(JetValues, DatesCurrencyAndSingles)
{
    // Whole days count from 30 December 1899 and the fraction is the time of day. The fraction
    // counts forward even for negative numbers: -1.25 is 29 December at 06:00, not 28 December at
    // 18:00. 36526.99999999 lies less than a millisecond before midnight and must round up into
    // the next day.
    struct Case {
        double days;
        QDateTime expected;
    };
    const Case cases[] = {
        {0.0, QDateTime(QDate(1899, 12, 30), QTime(0, 0))},
        {27293.0, QDateTime(QDate(1974, 9, 21), QTime(0, 0))},
        {36526.5, QDateTime(QDate(2000, 1, 1), QTime(12, 0))},
        {-1.25, QDateTime(QDate(1899, 12, 29), QTime(6, 0))},
        {36526.99999999, QDateTime(QDate(2000, 1, 2), QTime(0, 0))},
        {1.0 / 3.0, QDateTime(QDate(1899, 12, 30), QTime(8, 0))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.days);
        EXPECT_EQ(jetDateTime(c.days), c.expected);
    }
    // Currency is stored as a whole number of ten-thousandths: 35000 / 10000 = 3.5.
    EXPECT_DOUBLE_EQ(currencyValue(35000), 3.5);
    EXPECT_DOUBLE_EQ(currencyValue(-12345678901234), -1234567890.1234);
    // Widening 0.1f directly gives about 0.1000000015, which this comparison rejects; the value
    // has to come out as the double nearest to 0.1.
    EXPECT_DOUBLE_EQ(singleValue(0.1f), 0.1);
}
