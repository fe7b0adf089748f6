// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/LockDigest.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(LockDigest, StoredFormNeverHoldsThePassword)
{
    const QString stored = lockdigest::protect(QStringLiteral("Secret42"));
    EXPECT_FALSE(stored.contains(QStringLiteral("Secret42"), Qt::CaseInsensitive));
    EXPECT_FALSE(stored.contains(QLatin1Char(',')));
    EXPECT_TRUE(lockdigest::isProtected(stored));
    // A fresh salt each time: the same password never gives the same line.
    EXPECT_NE(stored, lockdigest::protect(QStringLiteral("Secret42")));
}

TEST(LockDigest, UnlockIgnoresLetterCaseAndBlanksButNothingElse)
{
    const QString stored = lockdigest::protect(QStringLiteral("Secret42"));
    struct Case { const char *typed; bool opens; };
    const Case cases[] = {
        {"Secret42", true}, {"secret42", true}, {"  SECRET42 ", true},
        {"Secret4", false}, {"Secret42x", false}, {"", false}, {"Secret 42", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lockdigest::matches(stored, QString::fromUtf8(c.typed)), c.opens) << c.typed;
}

TEST(LockDigest, LegacyClearTextStillOpensTheLock)
{
    EXPECT_FALSE(lockdigest::isProtected(QStringLiteral("oldword")));
    EXPECT_TRUE(lockdigest::matches(QStringLiteral("OldWord"), QStringLiteral(" oldword")));
    EXPECT_FALSE(lockdigest::matches(QStringLiteral("oldword"), QStringLiteral("other")));
    // A damaged digest line is taken as clear text, never as "any password".
    EXPECT_FALSE(lockdigest::matches(QStringLiteral("$pbkdf2-sha256$0$$"), QString()));
}
