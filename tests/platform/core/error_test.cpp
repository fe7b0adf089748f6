// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Error.h"

#include <gtest/gtest.h>

// Checks that an Error hands back its number, description and source unchanged, and that what()
// gives the description as plain narrow text.
TEST(Error, CarriesNumberTextAndSource)
{
    const corvane::Error e(53, QStringLiteral("File not found"), QStringLiteral("getini"));
    EXPECT_EQ(e.number(), 53);
    EXPECT_EQ(e.description(), QStringLiteral("File not found"));
    EXPECT_EQ(e.source(), QStringLiteral("getini"));
    EXPECT_STREQ(e.what(), "File not found");
}
