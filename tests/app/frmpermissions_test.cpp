// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frmMusic.h"
#include "app/frmPermissions.h"
#include "app/shared/AppState.h"
#include "platform/core/LockDigest.h"
#include "support/TestEnvironment.h"
#include "support/forms/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>

using namespace corvane;
using corvane::test::CorvaneTest;

namespace {

// Checks the window that edits the permission string, kept in state().perms and in music_p.txt.
// Each granted flag is a letter between dashes, and an empty string with no file means full
// access. Tests set the string before open(), because the boxes are filled on loading, then click
// boxes, save, and compare file, state and message. The last test goes through the main window's
// menu, where a lock password can stand in the way.
const QString kChanged =
    QStringLiteral("Permissions changed.  Permissions go into effect upon re-starting the program.");

class frmPermissionsTest : public CorvaneTest {
protected:
    // Closing the window shows the main window, which loads the catalogue.
    void SetUp() override { test::prepareMainWindow(env); }

    frmPermissions *open()
    {
        frmPermissions *w = Forms::show<frmPermissions>();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in
        // a function that returns a pointer.
        EXPECT_NE(w, nullptr);
        return w;
    }

    // Turns the ticked boxes into a short string such as "RA", so one comparison covers all seven.
    // The letters follow the order of the table here, not that of the permission string:
    // "-D--U--B--Z-" reads as "UBZD".
    QString ticked(frmPermissions *w)
    {
        QString out;
        const std::pair<const char *, QCheckBox *> boxes[] = {{"R", w->chkR}, {"U", w->chkU}, {"B", w->chkB},
                                                              {"Z", w->chkZ}, {"A", w->chkA}, {"D", w->chkD},
                                                              {"F", w->chkFull}};
        for (const auto &[name, box] : boxes)
            if (box->isChecked())
                out += QLatin1String(name);
        return out;
    }
};

} // namespace

TEST_F(frmPermissionsTest, LoadShowsFullAccessOrTheGrantedFlags)
{
    struct Case {
        const char *perms;
        const char *ticks;
        const char *statusStart;
    } cases[] = {
        {"", "F", "Full permissions are currently granted"},
        {"-R--A-", "RA", "Permissions are currently restricted"},
        {"-D--U--B--Z-", "UBZD", "Permissions are currently restricted"},
        {"-u-", "", "Permissions are currently restricted"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.perms);
        state().perms = QString::fromLatin1(c.perms);
        frmPermissions *w = open();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Set Database Permissions for music.mdb"));
        EXPECT_EQ(ticked(w), QString::fromLatin1(c.ticks));
        EXPECT_TRUE(w->txtstatus->toPlainText().startsWith(QString::fromLatin1(c.statusStart)));
        // The boxes are filled on loading, so the window has to be unloaded or the next round
        // would not read its own string.
        Forms::unload(w);
        env.processEvents();
    }
}

TEST_F(frmPermissionsTest, FullAccessAndFlagBoxesExcludeEachOther)
{
    state().perms = QStringLiteral("-R--U-");
    frmPermissions *w = open();
    // R and U are ticked at the start, and ticking full access must clear both.
    w->chkFull->click();
    EXPECT_EQ(ticked(w), QStringLiteral("F"));
    w->chkD->click();
    EXPECT_EQ(ticked(w), QStringLiteral("D"));
    w->chkD->click(); // unticking a flag keeps full access off
    EXPECT_EQ(ticked(w), QString());
    w->chkFull->click();
    w->chkFull->click(); // unticking full access clears the flags too
    EXPECT_EQ(ticked(w), QString());
}

TEST_F(frmPermissionsTest, SavingWritesTheTicksInFileOrder)
{
    frmPermissions *w = open();
    // The string is empty, so the window opens with full access ticked and this click takes it
    // off. The flags are then clicked as D, A, R but written as R, A, D, so the file does not
    // depend on the order of clicks.
    w->chkFull->click();
    w->chkD->click();
    w->chkA->click();
    w->chkR->click();
    w->cmdSaveUpdate->click();
    EXPECT_EQ(env.read("music_p.txt"), QByteArray("-R--A--D-\r\n"));
    EXPECT_EQ(state().perms, QStringLiteral("-R--A--D-"));
    EXPECT_EQ(env.dialogs.lastMessage(), kChanged);
    EXPECT_TRUE(w->isVisible()); // the window stays open after saving
}

TEST_F(frmPermissionsTest, SavingNoTickKeepsTheOldFile)
{
    env.write("music_p.txt", "-U-\r\n");
    state().perms = QStringLiteral("-U-");
    frmPermissions *w = open();
    // Unticks the only flag. With neither a flag nor full access chosen, saving is refused, and
    // both the file and the string in memory stay as they were.
    w->chkU->click();
    w->cmdSaveUpdate->click();
    EXPECT_EQ(env.dialogs.lastMessage(),
              QStringLiteral("you need to assign some permissions by clicking the boxes above before pressing save"));
    EXPECT_EQ(env.read("music_p.txt"), QByteArray("-U-\r\n"));
    EXPECT_EQ(state().perms, QStringLiteral("-U-"));
}

TEST_F(frmPermissionsTest, FullAccessDeletesTheFileOrOnlySaysSo)
{
    for (bool withFile : {true, false}) {
        SCOPED_TRACE(withFile);
        if (withFile)
            env.write("music_p.txt", "-R-\r\n");
        // The first round starts restricted with a file to delete, the second with full access and
        // no file. Both must end in the same state with the same message.
        state().perms = withFile ? QStringLiteral("-R-") : QString();
        frmPermissions *w = open();
        // A click toggles the box, so in the second round, where full access is already ticked, it
        // would take it off.
        if (!w->chkFull->isChecked())
            w->chkFull->click();
        w->cmdSaveUpdate->click();
        EXPECT_FALSE(env.exists("music_p.txt"));
        EXPECT_TRUE(state().perms.isEmpty());
        EXPECT_EQ(env.dialogs.lastMessage(), kChanged);
        Forms::unload(w);
        env.processEvents();
    }
}

TEST_F(frmPermissionsTest, SaveFailureIsReportedAndPermsKept)
{
    // A folder where the file should be: nothing can be written there.
    ASSERT_TRUE(QDir(env.folder()).mkdir(QStringLiteral("music_p.txt")));
    frmPermissions *w = open();
    // Takes off the full access that an empty string gives, so that U is the only choice and
    // saving has to write the file.
    w->chkFull->click();
    w->chkU->click();
    w->cmdSaveUpdate->click();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(
        QStringLiteral("program error in permissions.form.command.Save.Update.Click ")));
    // The string in memory changes only after the file is written. Otherwise it would be "-U-"
    // here, with nothing on disk to match.
    EXPECT_TRUE(state().perms.isEmpty());
}

TEST_F(frmPermissionsTest, ExitShowsTheMainWindowAgain)
{
    frmMusic *main = Forms::show<frmMusic>();
    ASSERT_NE(main, nullptr);
    frmPermissions *w = open();
    // The main window is hidden first, so its being visible at the end can only come from the exit
    // button.
    Forms::hide(main);
    w->cmdExit->click();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmPermissions>());
    EXPECT_TRUE(main->isVisible());
}

TEST_F(frmPermissionsTest, WhileTheControlsAreLockedOnlyTheLockPasswordOpensTheWindow)
{
    frmMusic *main = Forms::show<frmMusic>();
    ASSERT_NE(main, nullptr);
    QAction *item = main->menuItem(QStringLiteral("mnuSetupPermissions"));
    const QString prompt = QStringLiteral("Enter the password of the lock");
    struct Case {
        const char *name;
        bool locked;
        // Keeps Cancel apart from an empty answer: Cancel closes the prompt without a word, while
        // an empty password is compared and refused with a message.
        std::optional<QString> typed; // nothing: Cancel
        bool opens;
        const char *message;
    } cases[] = {
        {"not locked", false, std::nullopt, true, ""},
        {"cancel", true, std::nullopt, false, ""},
        {"wrong password", true, QStringLiteral("guess"), false, "SORRY, password did not match."},
        {"empty password", true, QString(), false, "SORRY, password did not match."},
        {"the password", true, QStringLiteral(" secret "), true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The lock holds a protected form of the password, not the text itself. No lock is an
        // empty string, and then no prompt comes up. The typed " secret " still matches, so the
        // spaces around it are ignored.
        frmMusic::kept().lockword = c.locked ? lockdigest::protect(QStringLiteral("secret")) : QString();
        env.dialogs.clear();
        // An answer is queued only when a prompt is expected. One left over from the unlocked case
        // could be taken by the next round.
        if (c.locked) {
            if (c.typed)
                env.dialogs.input(*c.typed, prompt);
            else
                env.dialogs.cancelInput(prompt);
        }
        item->trigger();
        env.processEvents();
        EXPECT_EQ(Forms::isLoaded<frmPermissions>(), c.opens);
        // All messages are joined and compared in full, so an empty expectation means that none
        // appeared.
        EXPECT_EQ(env.dialogs.messages().join(QLatin1Char('|')), QString::fromLatin1(c.message));
        // Each round has to start with the permissions window closed, or a refused password would
        // look as if it had opened the window.
        Forms::unload<frmPermissions>();
        env.processEvents();
        // The main window may have been hidden or loaded anew in the meantime, so both it and its
        // menu item are fetched again rather than reused.
        main = Forms::show<frmMusic>();
        ASSERT_NE(main, nullptr);
        item = main->menuItem(QStringLiteral("mnuSetupPermissions"));
    }
}
