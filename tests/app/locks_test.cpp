// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Locks.h"
#include "platform/core/LockDigest.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::locks;
using corvane::test::CorvaneTest;

namespace {

// Records what the lock asks of the main window.
class ControlLockTest : public CorvaneTest {
protected:
    // Both counters let a test prove that something did not happen, such as controls hidden after
    // a failed lock.
    int hidden = 0;
    int ended = 0;
    // Empty while the controls are unlocked. controlLockItem() changes it in place, so one test
    // can lock and unlock by calling item() twice.
    QString lockword;

    // Both callbacks hold the fixture's pointer, so the returned window must not outlive the test.
    ControlLockWindow window()
    {
        return {[this] { ++hidden; },
                [this] {
                    // Counted before end(), so the count holds even if end() does not return here.
                    ++ended;
                    services().programEnd->end();
                }};
    }
    // One menu item for both directions: an empty lockword leads to the question for a new
    // password, a filled one to the question for unlocking.
    void item()
    {
        controlLockItem(lockword, window());
    }
};

} // namespace

TEST_F(ControlLockTest, LockKeepsOnlyADigestOfThePassword)
{
    env.dialogs.input(QStringLiteral("  Secret Word "), QStringLiteral("Enter a password to LOCK controls"));
    item();
    EXPECT_EQ(hidden, 1);
    ASSERT_TRUE(env.exists("lk.exe"));
    const QByteArray file = env.read("lk.exe");
    // The file is lowered before the search, so the password would be found in any letter case it
    // might have been stored in.
    EXPECT_FALSE(file.toLower().contains("secret"));
    EXPECT_TRUE(file.endsWith("\r\n"));
    EXPECT_TRUE(lockdigest::isProtected(lockword));
    // The file and the running program must hold the same text, or the lock could not be opened
    // the same way after a restart.
    EXPECT_EQ(storedControlLock(), lockword);
}

// Blanks are trimmed first, so three of them count as no password. Neither file nor lockword is
// made.
TEST_F(ControlLockTest, BlankPasswordLocksNothing)
{
    env.dialogs.input(QStringLiteral("   "));
    item();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("no password entered: exiting now"));
    EXPECT_TRUE(lockword.isEmpty());
    EXPECT_FALSE(env.exists("lk.exe"));
    EXPECT_EQ(hidden, 0);
}

TEST_F(ControlLockTest, FailedWriteLeavesTheWindowUnlocked)
{
    // A folder with the name of the lock file makes the write fail. The controls then stay
    // visible, since a lock that was never stored would be gone at the next start.
    ASSERT_TRUE(QDir(env.folder()).mkdir(QStringLiteral("lk.exe")));
    env.dialogs.input(QStringLiteral("pw"));
    item();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("program error in LOCK/UNLOCK controls ")));
    EXPECT_TRUE(lockword.isEmpty());
    EXPECT_EQ(hidden, 0);
}

TEST_F(ControlLockTest, UnlockAfterRestartAcceptsAnyCaseAndBlanks)
{
    env.dialogs.input(QStringLiteral("Open Sesame"));
    item();
    // The next run reads the lock back from the file.
    lockword = storedControlLock().value_or(QString());
    ASSERT_FALSE(lockword.isEmpty());

    // One letter short of the stored password, to show that the beginning of it is not enough. The
    // lock file stays and the program runs on.
    env.dialogs.input(QStringLiteral("open sesam"), QStringLiteral("Enter password to unlock"));
    item();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("SORRY, password did not match."));
    EXPECT_TRUE(env.exists("lk.exe"));
    EXPECT_EQ(ended, 0);

    // Trimmed and compared without letter case, this equals "Open Sesame". Unlocking removes the
    // file, empties lockword and then ends the program.
    env.dialogs.input(QStringLiteral("  OPEN SESAME  "));
    EXPECT_TRUE(env.endsProgram([this] { item(); }));
    EXPECT_EQ(env.dialogs.lastMessage(),
              QStringLiteral("unlocked. Please press OK to exit the program and then manually re-start the program"));
    EXPECT_FALSE(env.exists("lk.exe"));
    EXPECT_TRUE(lockword.isEmpty());
    EXPECT_EQ(ended, 1);
}

TEST_F(ControlLockTest, LegacyClearTextLockOpensAndTheNextLockStoresADigest)
{
    // An older lock file holds the password itself in quotes. It is read back without them and can
    // still be unlocked in another letter case.
    env.write("lk.exe", "\"Old Word\"\r\n");
    lockword = storedControlLock().value_or(QString());
    EXPECT_EQ(lockword, QStringLiteral("Old Word"));
    env.dialogs.input(QStringLiteral("old word"));
    EXPECT_TRUE(env.endsProgram([this] { item(); }));
    EXPECT_FALSE(env.exists("lk.exe"));

    env.dialogs.input(QStringLiteral("Old Word"));
    // Unlocking emptied lockword, so the same item now locks again, this time with a digest in the
    // file.
    item();
    EXPECT_FALSE(env.read("lk.exe").contains("Old"));
}

// The argument is the present state of the grid, and the result is the opposite one: a grid that
// allows updates gets locked.
TEST(GridLock, ItemTogglesOnTheGridsUpdateSwitch)
{
    const auto lock = gridLockChange(/*allowsUpdate=*/true, {});
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->lock);
    EXPECT_FALSE(lock->allowUpdate);
    EXPECT_FALSE(lock->allowDelete);
    EXPECT_EQ(lock->marqueeStyle, 4);
    EXPECT_FALSE(lock->cmdDeleteVisible);
    EXPECT_EQ(lock->fileLine, QStringLiteral("Locked"));
    EXPECT_EQ(lock->caption, QStringLiteral("UNLOCK Grid so you can EDIT/Delete data"));
    EXPECT_EQ(lock->help, QStringLiteral("Grid is locked so that no accidental changes can be made"));

    const auto unlock = gridLockChange(/*allowsUpdate=*/false, {});
    ASSERT_TRUE(unlock);
    EXPECT_FALSE(unlock->lock);
    EXPECT_TRUE(unlock->allowUpdate);
    EXPECT_TRUE(unlock->allowDelete);
    EXPECT_EQ(unlock->marqueeStyle, 6);
    EXPECT_TRUE(unlock->cmdDeleteVisible);
    EXPECT_EQ(unlock->fileLine, QStringLiteral("OPEN"));
    EXPECT_EQ(unlock->caption, QStringLiteral("LOCK Grid so no edits/deletes can be made"));
    EXPECT_EQ(unlock->help, QStringLiteral("Grid is UNLOCKED. You can now make changes to the data."));

    // With these permissions the result is empty, even for a grid that could be locked, so callers
    // must test it before use.
    for (const char *perms : {"-U-", "-R-", "-u-"})
        EXPECT_FALSE(gridLockChange(true, QString::fromLatin1(perms))) << perms;
}

TEST_F(CorvaneTest, GridLockFileLivesInsideTheProgramFolder)
{
    writeGridLockFile(QStringLiteral("Locked"));
    EXPECT_EQ(env.read("grid.txt"), QByteArray("Locked\r\n"));
    // The second word is shorter than the first, so an exact match proves that the file is
    // replaced and not partly overwritten.
    writeGridLockFile(QStringLiteral("OPEN"));
    EXPECT_EQ(env.read("grid.txt"), QByteArray("OPEN\r\n"));
}
