// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/DateText.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::datetext;

// Pins how dates and times turn into text and back. Some functions have a fixed layout, some take
// a pattern, and some use the user's current patterns when none is passed. Patterns from Qt are
// first rewritten into the program's own letters, and those then drive both formatting and
// parsing, so the tests also check that the two directions agree. Tests that rely on the user's
// patterns create a TestEnvironment first, because it supplies them.
TEST(DateText, FixedPatterns)
{
    const QDateTime at(QDate(2026, 3, 5), QTime(14, 7, 9));
    EXPECT_EQ(mmddyyyy(at.date()), "03-05-2026");
    EXPECT_EQ(yyyymmdd(at.date()), "20260305");
    EXPECT_EQ(stamp(at), "20260305_140709");
    EXPECT_EQ(stampMonthName(at), "2026Mar05_140709");
    EXPECT_EQ(hhmmss(at.time()), "14:07:09");
    EXPECT_EQ(hhmmss(QTime(0, 0, 1)), "00:00:01");
}

TEST(DateText, LocalePatternsMapToFourDigitYearsWithoutNamesOrZones)
{
    // A two-digit year widens to YYYY, and a weekday name goes together with its separator, so
    // "ddd, d MMM yyyy" becomes "D MMM YYYY". A pattern without date letters, such as "hh:mm",
    // gives an empty text.
    const struct {
        QString qt;
        QString ours;
    } dates[] = {
        {"M/d/yy", "M/D/YYYY"},           {"dd.MM.yyyy", "DD.MM.YYYY"}, {"yyyy-MM-dd", "YYYY-MM-DD"},
        {"d/M/yy", "D/M/YYYY"},           {"dd/MM/yyyy", "DD/MM/YYYY"}, {"ddd, d MMM yyyy", "D MMM YYYY"},
        {"yy/MM/dd dddd", "YYYY/MM/DD"},  {"d. M. yy", "D. M. YYYY"},   {"", ""},
        {"hh:mm", ""},
    };
    for (const auto &c : dates)
        EXPECT_EQ(shortDatePatternFromQt(c.qt), c.ours) << c.qt.toStdString();
    // The zone mark is dropped along with the blank before it, so no trailing blank is left.
    EXPECT_EQ(longTimePatternFromQt("h:mm:ss AP t"), "h:mm:ss AP");
    EXPECT_EQ(longTimePatternFromQt("HH:mm:ss tttt"), "HH:mm:ss");
    EXPECT_EQ(longTimePatternFromQt("HH:mm:ss"), "HH:mm:ss");
}

TEST(DateText, UserPatternsFormatAndReadBack)
{
    test::TestEnvironment env; // M/D/YYYY, h:mm:ss AP
    const QDate d(2003, 3, 1);
    EXPECT_EQ(shortDate(d), "3/1/2003");
    EXPECT_EQ(shortDate(d, "DD.MM.YYYY"), "01.03.2003");
    EXPECT_EQ(shortDate(d, "YYYY-MMM-DD"), "2003-Mar-01");
    EXPECT_EQ(longTime(QTime(22, 15, 0)), "10:15:00 PM");
    // A time of exactly midnight is left out, and two lines below the zero date is left out in the
    // same way.
    EXPECT_EQ(dateTimeText(QDateTime(d, QTime(0, 0))), "3/1/2003");
    EXPECT_EQ(dateTimeText(QDateTime(d, QTime(9, 5, 7))), "3/1/2003 9:05:07 AM");
    EXPECT_EQ(dateTimeText(QDateTime(zeroDate(), QTime(9, 5, 7))), "9:05:07 AM");

    for (const QString &pattern : {QStringLiteral("M/D/YYYY"), QStringLiteral("DD.MM.YYYY"),
                                   QStringLiteral("YYYY-MM-DD"), QStringLiteral("D MMM YYYY")}) {
        // Day 31 cannot be a month, so a parser that swaps day and month fails here instead of
        // passing by luck.
        const QDate day(2026, 12, 31);
        const auto back = parseDateTime(shortDate(day, pattern), pattern);
        ASSERT_TRUE(back.has_value()) << pattern.toStdString();
        EXPECT_EQ(back->date(), day) << pattern.toStdString();
    }
    const auto withTime = parseDateTime(dateTimeText(QDateTime(d, QTime(22, 15, 3))));
    ASSERT_TRUE(withTime);
    EXPECT_EQ(*withTime, QDateTime(d, QTime(22, 15, 3)));
}

TEST(DateText, ParsingRejectsWhatIsNoDate)
{
    const struct {
        QString text;
        QString pattern;
        bool ok;
        QDate date;
    } cases[] = {
        {"3/1/2003", "M/D/YYYY", true, {2003, 3, 1}},
        {"#3/1/2003#", "M/D/YYYY", true, {2003, 3, 1}},
        {"3-1-03", "M/D/YYYY", true, {2003, 3, 1}},
        {"3/1/45", "M/D/YYYY", true, {1945, 3, 1}},
        {"3/1/2003", "D/M/YYYY", true, {2003, 1, 3}},
        {"2003-03-01", "D/M/YYYY", true, {2003, 3, 1}},
        {"13/1/2003", "M/D/YYYY", false, {}},
        {"2/30/2003", "M/D/YYYY", false, {}},
        {"hello", "M/D/YYYY", false, {}},
        {"3/1", "M/D/YYYY", false, {}},
        {"3/1/2003 junk", "M/D/YYYY", false, {}},
        {"", "M/D/YYYY", false, {}},
    };
    // The pattern decides the order of day and month, but a text that starts with a four-digit
    // year is read year first whatever the pattern. Two-digit years get a century: 03 is 2003 and
    // 45 is 1945.
    for (const auto &c : cases) {
        const auto r = parseDateTime(c.text, c.pattern);
        EXPECT_EQ(r.has_value(), c.ok) << c.text.toStdString();
        if (r && c.ok) {
            EXPECT_EQ(r->date(), c.date) << c.text.toStdString();
        }
    }
    EXPECT_EQ(parseTime("10:15 PM"), QTime(22, 15));
    EXPECT_EQ(parseTime("12:00:00 AM"), QTime(0, 0));
    EXPECT_EQ(parseTime("23:59:59"), QTime(23, 59, 59));
    EXPECT_FALSE(parseTime("25:00"));
    // An hour above 12 contradicts the PM mark, and a lone number on the next line is not taken as
    // an hour.
    EXPECT_FALSE(parseTime("13:00 PM"));
    EXPECT_FALSE(parseTime("12"));
}

TEST(DateText, MissingPatternsFallBack)
{
    test::TestEnvironment env;
    // Empty patterns stand for a system that reports none.
    env.setDatePatterns({}, {});
    EXPECT_EQ(currentShortDatePattern(), "DD/MM/YYYY");
    EXPECT_EQ(currentLongTimePattern(), "HH:mm:ss");
}
