// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shared/MainWindowFiles.h"
#include "platform/core/Error.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::mainfiles;

namespace {
// Checks on plain values, with no window open, how the lines of the window size file become a
// WindowSize and back, and when the date of the last backup leads to a reminder. applyWinset takes
// the lines together with the size in force, so each case shows which starting values survive. The
// output of winsetLines is fed back into it to prove that a written size loads again. The reminder
// gets the current day and the date pattern as arguments, which fixes its day counts.
QStringList L(std::initializer_list<const char *> xs)
{
    QStringList out;
    for (const char *x : xs)
        out << QString::fromUtf8(x);
    return out;
}
} // namespace

TEST(WindowSizeFile, AppliesTheNumbersItHolds)
{
    // The three starting numbers differ from each other and from the numbers in the files, so a
    // value that was kept can be told from one that was set or reset.
    const WindowSize start{false, 5000, 4000, 300};
    struct Case {
        const char *name;
        QStringList items;
        WindowSize expect;
    };
    // Numbers are taken in the order width, height, top, and the first unreadable one ends the
    // reading: "9000", "abc", "600" sets the width and leaves 4000 and 300. A width of 50 throws
    // away the good 7000 and 600 as well. Three nines only set the maximized flag.
    const Case cases[] = {
        {"three numbers", L({"9000", "7000", "600"}), {false, 9000, 7000, 600}},
        {"maximized", L({"9", "9", "9"}), {true, 5000, 4000, 300}},
        {"two numbers keep the top", L({"9000", "7000"}), {false, 9000, 7000, 300}},
        {"zero leaves a value alone", L({"0", "7000", "0"}), {false, 5000, 7000, 300}},
        {"narrow width resets", L({"50", "7000", "600"}), {false, 1500, 1500, 500}},
        {"blanks around numbers", L({" 9000 ", "7000 ", " 600"}), {false, 9000, 7000, 600}},
        {"no number stops", L({"9000", "abc", "600"}), {false, 9000, 4000, 300}},
        {"empty file", QStringList(), {false, 5000, 4000, 300}},
    };
    for (const Case &c : cases) {
        const WindowSize got = applyWinset(c.items, start);
        EXPECT_EQ(got.maximized, c.expect.maximized) << c.name;
        EXPECT_EQ(got.width, c.expect.width) << c.name;
        EXPECT_EQ(got.height, c.expect.height) << c.name;
        EXPECT_EQ(got.top, c.expect.top) << c.name;
    }
}

TEST(WindowSizeFile, UnloadWritesWhatTheLoadReadsBack)
{
    EXPECT_EQ(winsetLines({true, 100, 100, 10}), L({"9", "9", "9"}));
    EXPECT_EQ(winsetLines({false, 9000, 7000, 600}), L({"9000", "7000", "600"}));
    // A width that is too small replaces all three numbers on writing too, here with a top of 551,
    // where loading a narrow width gives 500.
    EXPECT_EQ(winsetLines({false, 5, 7000, 600}), L({"1500", "1500", "551"}));
    const WindowSize back = applyWinset(winsetLines({false, 9000, 7000, 600}), {});
    EXPECT_EQ(back.width, 9000);
    EXPECT_EQ(back.height, 7000);
    EXPECT_EQ(back.top, 600);
}

TEST(BackupReminderRule, OverdueFromThirtyOneDays)
{
    const QDate today(2026, 12, 17);
    const QString us = QStringLiteral("MM/DD/YYYY");
    // From 16 November to 17 December is 31 days, so this is the first overdue day; 17 November is
    // 30 days back and still quiet.
    EXPECT_EQ(backupReminder(QStringLiteral("11/16/2026 10:00:00"), today, us), BackupReminder::Overdue);
    EXPECT_EQ(backupReminder(QStringLiteral("11/17/2026 10:00:00"), today, us), BackupReminder::Nothing);
    EXPECT_EQ(backupReminder(QStringLiteral("12/17/2026"), today, us), BackupReminder::Nothing);
    EXPECT_EQ(backupReminder(std::nullopt, today, us), BackupReminder::Suggest);
    EXPECT_EQ(backupReminder(QStringLiteral("16.11.2026"), today, QStringLiteral("DD.MM.YYYY")),
              BackupReminder::Overdue);
    // A year-first date is read under either pattern: 31 days here is overdue, 16 days in the next
    // check is not.
    EXPECT_EQ(backupReminder(QStringLiteral("2026-11-16"), today, us), BackupReminder::Overdue);
    EXPECT_EQ(backupReminder(QStringLiteral("2026-12-01"), today, QStringLiteral("DD.MM.YYYY")),
              BackupReminder::Nothing);
    // A date this computer's settings cannot read, or none at all, is no
    // backup the reminder knows of: the suggestion, never an error.
    EXPECT_EQ(backupReminder(QStringLiteral("25.12.2026"), today, us), BackupReminder::Suggest);
    EXPECT_EQ(backupReminder(QStringLiteral("yesterday"), today, us), BackupReminder::Suggest);
}
