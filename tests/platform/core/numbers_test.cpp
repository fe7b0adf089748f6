// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvane;

// Pins the conversion between numbers and text in both directions. val() reads as much of a text's
// start as forms a number and gives 0 when nothing does, without reporting an error, while
// numText() and blankLed() write numbers out. The tables cover ordinary input, then values too
// large or too small for a double.
TEST(Val, ReadsTheNumberAtTheStartOfAText)
{
    // Blanks between digits are skipped, so "1 2 3" is 123, while a comma ends the number. D works
    // as an exponent letter like E, and an exponent without digits is ignored: "1e" is 1.
    const struct {
        QString text;
        double value;
    } cases[] = {
        {"12", 12},       {"  12abc", 12},   {"1 2 3", 123},     {"-3.5e1x", -35}, {"abc", 0},
        {"", 0},          {".5", 0.5},       {"1.2.3", 1.2},     {"+7", 7},        {"&HFF", 255},
        {"&O17", 15},     {"1e", 1},         {"2D2", 200},       {"-", 0},         {"120 BPM", 120},
        {"\t\n42", 42},   {"1,000", 1},      {"0099", 99},
        // Whole numbers up to 15 digits and longer ones, signed or not.
        {"-12", -12},     {"+0042x", 42},    {"999999999999999", 999999999999999.0},
        {"-999999999999999", -999999999999999.0}, {"1234567890123456", 1234567890123456.0},
        {"123456789012345678901", 123456789012345678901.0}, {"12e2", 1200},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(val(c.text), c.value) << c.text.toStdString();
}

TEST(Val, NumbersBeyondRangeAreReadAsTheLargestDoubleOfTheirSign)
{
    const double largest = std::numeric_limits<double>::max();
    const struct {
        QString text;
        double value;
    } cases[] = {
        // Past 64 bits a &H or &O number is rounded, never wrapped.
        {"&H10000000000000000", 18446744073709551616.0},
        {"&HFFFFFFFFFFFFFFFF", 18446744073709551615.0},
        {"&O7777777777777777777777", 73786976294838206463.0},
        {"&H" + QString(300, u'F'), largest},
        {"&O" + QString(400, u'7'), largest},
        {"1E400", largest},
        {"-1d999", -largest},
        {"1" + QString(400, u'0'), largest},
        {"-" + QString(500, u'9') + ".5", -largest},
        {"1e-400", 0},
        {"12e99999999999999999999", largest},
    };
    for (const auto &c : cases) {
        const double v = val(c.text);
        // Needed beside the comparison below, because EXPECT_DOUBLE_EQ counts infinity as almost
        // equal to the largest double.
        EXPECT_TRUE(std::isfinite(v)) << c.text.left(40).toStdString();
        EXPECT_DOUBLE_EQ(v, c.value) << c.text.left(40).toStdString();
    }
}

TEST(NumberText, ShortestDecimalAndBlankLedForms)
{
    EXPECT_EQ(numText(12), "12");
    EXPECT_EQ(numText(-3), "-3");
    EXPECT_EQ(numText(0.5), "0.5");
    EXPECT_EQ(numText(1234567.25), "1234567.25");
    // The sum is slightly above 0.3 as a double; the text must not show that rounding noise.
    EXPECT_EQ(numText(0.1 + 0.2), "0.3");
    EXPECT_EQ(numText(120.0), "120");
    EXPECT_EQ(numText(1e20), "1E+20");
    // The blank holds the place of the sign, so negative numbers get none.
    EXPECT_EQ(blankLed(53), " 53");
    EXPECT_EQ(blankLed(0), " 0");
    EXPECT_EQ(blankLed(-3), "-3");
    EXPECT_EQ(blankLed(2.5), " 2.5");
}
