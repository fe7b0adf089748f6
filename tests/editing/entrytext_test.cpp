// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/EntryText.h"

#include "platform/core/Numbers.h"
#include "platform/core/TextFile.h"

#include "platform/core/Error.h"

#include <gtest/gtest.h>

using namespace corvane::entry;
using corvane::numText;
using corvane::val;

// The numeric reading answers rely on (track counting, whole numbers, sizes).
TEST(EntryTextTest, NumericReadingTakesTheLeadingNumber)
{
    // Blanks are skipped, so " 1 2 3" reads as 123, and reading stops at the first character that
    // cannot continue the number: "3.4.5" gives 3.4 and "12,5" gives 12. D marks an exponent as E
    // does, so "2D2" is 200, and an exponent mark without digits is ignored. &H10 is read in base
    // 16 and &O17 in base 8.
    const struct {
        const char *text;
        double expected;
    } cases[] = {
        {"12abc", 12},  {"abc", 0},      {"", 0},         {"-2.5", -2.5}, {" 1 2 3", 123},
        {"07", 7},      {"+4", 4},       {"1e3", 1000},   {"2D2", 200},   {"1e", 1},
        {".5", 0.5},    {"3.4.5", 3.4},  {"&H10", 16},    {"&O17", 15},
        {"-", 0},       {"12,5", 12},    {"9 9x", 99},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(val(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(EntryTextTest, NumberTextWritesWholeNumbersPlainly)
{
    EXPECT_EQ(numText(12), "12");
    EXPECT_EQ(numText(-3), "-3");
    // Negative zero must lose its sign, or a zero answer could be written as "-0".
    EXPECT_EQ(numText(-0.0), "0");
    EXPECT_EQ(numText(2.5), "2.5");
    EXPECT_EQ(numText(1e20), "1E+20");
    EXPECT_EQ(numText(123456789012345.0), "123456789012345");
}

TEST(EntryTextTest, RoundHalfEvenAsCInt)
{
    // A tie goes to the even neighbour, so 2.5 drops to 2 while 3.5 rises to 4. Other values go to
    // the nearest whole number.
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(2.6), 3);
    EXPECT_EQ(roundHalfEven(-0.4), 0);
}

TEST(EntryTextTest, UserDatesFollowThePatternOrderOnly)
{
    // Two-digit years turn at 30: 29 means 2029 and 30 means 1930. A text that starts with a
    // four-digit year is read as year, month, day whatever the pattern says, so 2024/31/12 fails
    // on month 31.
    const struct {
        const char *text;
        const char *pattern;
        int y, m, d; // y 0: not a date
    } cases[] = {
        {"03/04/2024", "DD/MM/YYYY", 2024, 4, 3},
        {"03/04/2024", "MM/DD/YYYY", 2024, 3, 4},
        {"31/12/24", "DD/MM/YYYY", 2024, 12, 31},
        {"12/31/24", "DD/MM/YYYY", 0, 0, 0}, // no swap when the month cannot be 31
        {"12/31/99", "MM/DD/YYYY", 1999, 12, 31},
        {"1/2/29", "M/D/YYYY", 2029, 1, 2},
        {"1/2/30", "M/D/YYYY", 1930, 1, 2},
        {"29.2.2023", "D.M.YYYY", 0, 0, 0},
        {"29.2.2024", "D.M.YYYY", 2024, 2, 29},
        {"2024-12-31", "DD/MM/YYYY", 2024, 12, 31},
        {"2024/31/12", "DD/MM/YYYY", 0, 0, 0},
        {"12/31", "MM/DD/YYYY", 0, 0, 0},
        {"abc", "MM/DD/YYYY", 0, 0, 0},
        {"", "MM/DD/YYYY", 0, 0, 0},
        {"0/1/2024", "MM/DD/YYYY", 0, 0, 0},
    };
    for (const auto &c : cases) {
        const auto d = userDate(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern));
        if (c.y == 0) {
            EXPECT_FALSE(d.has_value()) << c.text << " " << c.pattern;
        } else {
            // ASSERT and not EXPECT, because the next line reads through d and must not run when
            // it is empty.
            ASSERT_TRUE(d.has_value()) << c.text << " " << c.pattern;
            EXPECT_EQ(d->date(), QDate(c.y, c.m, c.d)) << c.text;
        }
    }
}

TEST(EntryTextTest, ListItemsSplitLikeTheProgramsOtherLists)
{
    // Commas and line ends both separate items, except a comma inside quotes. A blank line between
    // two items gives an empty item, while the line end after the last item adds none.
    const struct {
        const char *text;
        QStringList items;
    } cases[] = {
        {"Rock\r\nPop\r\n", {"Rock", "Pop"}},
        {"Rock,Pop", {"Rock", "Pop"}},
        {"  Rock  \nPop", {"Rock", "Pop"}},
        {"\"Rock, Pop\",Jazz", {"Rock, Pop", "Jazz"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"Track_ID#\r\nAlbum Title", {"Track_ID#", "Album Title"}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(listItems(QString::fromUtf8(c.text)), c.items) << c.text;
}
