// SPDX-License-Identifier: GPL-3.0-or-later
// Opening pages and files through the desktop: a failure is an error the
// caller reports, or a message where the caller has no report of its own.
#include "platform/core/Error.h"
#include "platform/core/Services.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace corvane;

TEST(DesktopOpen, AFailureIsAnErrorOrAMessageNeverNothing)
{
    test::TestEnvironment env;
    openThroughDesktop(QStringLiteral("https://example.org/page"));
    EXPECT_TRUE(openThroughDesktopOrSay(QStringLiteral("/tmp/list.txt")));
    EXPECT_EQ(env.shell.opened, (QStringList{"https://example.org/page", "/tmp/list.txt"}));
    EXPECT_TRUE(env.dialogs.texts().isEmpty());

    env.shell.succeed = false;
    struct Case {
        QString target;
        QString description;
    };
    const QList<Case> cases = {
        {"https://example.org/page", "The web browser could not be started"},
        {"www.example.org/rpm/", "The web browser could not be started"},
        {"/tmp/list.txt", "No program could open /tmp/list.txt"},
    };
    for (const Case &c : cases) {
        try {
            openThroughDesktop(c.target);
            ADD_FAILURE() << "no error for " << c.target.toStdString();
        } catch (const Error &e) {
            EXPECT_EQ(e.number(), 68);
            EXPECT_EQ(e.description(), c.description);
        }
        env.dialogs.clear();
        EXPECT_FALSE(openThroughDesktopOrSay(c.target));
        EXPECT_EQ(env.dialogs.messages(), QStringList{c.description + " (" + c.target + ")."});
    }
}
