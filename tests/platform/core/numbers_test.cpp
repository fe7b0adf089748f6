// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Numbers.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(Val, ReadsTheNumberAtTheStartOfAText)
{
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

TEST(NumberText, ShortestDecimalAndBlankLedForms)
{
    EXPECT_EQ(numText(12), "12");
    EXPECT_EQ(numText(-3), "-3");
    EXPECT_EQ(numText(0.5), "0.5");
    EXPECT_EQ(numText(1234567.25), "1234567.25");
    EXPECT_EQ(numText(0.1 + 0.2), "0.3");
    EXPECT_EQ(numText(120.0), "120");
    EXPECT_EQ(numText(1e20), "1E+20");
    EXPECT_EQ(blankLed(53), " 53");
    EXPECT_EQ(blankLed(0), " 0");
    EXPECT_EQ(blankLed(-3), "-3");
    EXPECT_EQ(blankLed(2.5), " 2.5");
}
