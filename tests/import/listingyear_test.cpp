// SPDX-License-Identifier: GPL-3.0-or-later
// The year rule every listing import that widens years stores by.
#include "import/ListingYear.h"
#include "import/TopHitsImport.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(ListingYear, TwoDigitYearsGetTheirCenturyWhateverTheirLeadingZeros)
{
    const std::pair<const char *, const char *> cases[] = {
        {"98", "1998"},   {"99", "1999"},   {"26", "1926"},  {"25", "2025"}, {"05", "2005"},   {"5", "2005"},
        {"005", "2005"},  {"0005", "2005"}, {"098", "1998"}, {" 07 ", "2007"}, {"1", "2001"},  {"0", "0"},
        {"00", "00"},     {"000", "000"},   {"100", "100"},  {"0100", "0100"}, {"1998", "1998"}, {"", ""},
        {"N/A", "N/A"},   {"9x", "9x"},     {"-5", "-5"},    {"5.0", "5.0"},   {"+5", "+5"},
        {"99999999999999999999", "99999999999999999999"},
    };
    for (const auto &[year, widened] : cases)
        EXPECT_EQ(widenedYear(QLatin1String(year)), QLatin1String(widened)) << year;
    // The Top Hits run's rule is this one.
    EXPECT_EQ(tophits::widenedYear(QStringLiteral("005")), QStringLiteral("2005"));
}
