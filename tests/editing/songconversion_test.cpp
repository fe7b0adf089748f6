// SPDX-License-Identifier: GPL-3.0-or-later
// The conversion of one recorded answer by its category's kind.
#include "editing/SongSaver.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace corvane::entry;

namespace {
// Feeds typed answers to convertAnswer by kind code and compares the value to be stored and the
// capped flag. A separate test covers the one conversion here that throws instead of giving a
// value.
constexpr int YesNo = 1, Integer = 3, Long = 4, Currency = 5, Double = 7, Date = 8, Text = 10, Memo = 12;
}

TEST(SongConversionTest, ValuesByKind)
{
    const QVariant null;
    const struct {
        int kind;
        const char *answer;
        // An invalid QVariant means no value. Zero becomes that for Integer, Long and Double but
        // stays "0" for Currency, and negative whole numbers stay text.
        QVariant stored;
        // Set only when the number was lowered: 32001 becomes 32000 and is flagged, 32000 itself
        // is not.
        bool capped;
    } cases[] = {
        {Integer, "40000", QVariant(32000), true},
        {Integer, "32000", QVariant(32000), false},
        {Integer, "32001", QVariant(32000), true},
        {Integer, "12", QVariant(12), false},
        {Integer, "0", null, false},
        {Integer, "", null, false},
        {Integer, "-5", QVariant(QStringLiteral("-5")), false},
        {Long, "70000", QVariant(qint64(70000)), false},
        {Long, "0", null, false},
        {Long, "-7", QVariant(QStringLiteral("-7")), false},
        {Double, "0", null, false},
        {Double, "2.5", QVariant(QStringLiteral("2.5")), false},
        {Currency, "0", QVariant(QStringLiteral("0")), false},
        {YesNo, "y", QVariant(true), false},
        {YesNo, "n", QVariant(false), false},
        {YesNo, "Y", QVariant(false), false},
        {Text, "Bob", QVariant(QStringLiteral("Bob")), false},
        {Text, "", null, false},
        {Memo, "long notes", QVariant(QStringLiteral("long notes")), false},
        {Date, "31/12/24", QVariant(QDateTime(QDate(2024, 12, 31), QTime(0, 0))), false},
        {Date, "03/04/2024", QVariant(QDateTime(QDate(2024, 4, 3), QTime(0, 0))), false},
        {Date, "31/02/24", null, false},
        {Date, "", null, false},
    };
    for (const auto &c : cases) {
        // The pattern puts the day first, so 03/04/2024 is 3 April; 31/02/24 is no real date and
        // gives no value.
        const FieldValue v = convertAnswer(c.kind, QString::fromUtf8(c.answer), QStringLiteral("DD/MM/YYYY"));
        EXPECT_EQ(v.value, c.stored) << c.kind << " " << c.answer;
        EXPECT_EQ(v.value.isValid(), c.stored.isValid()) << c.kind << " " << c.answer;
        EXPECT_EQ(v.capped, c.capped) << c.kind << " " << c.answer;
    }
}

TEST(SongConversionTest, ALongBeyondItsRangeIsAnOverflow)
{
    try {
        // Above 2147483647, the largest Long. Unlike an Integer it is not capped but raises error
        // 6.
        convertAnswer(Long, QStringLiteral("3000000000"), QString());
        FAIL();
    } catch (const corvane::Error &e) {
        EXPECT_EQ(e.number(), 6);
    }
}
