// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MainMenuCommands.h"
#include "app/Welcome.h"
#include "app/shared/AppState.h"
#include "app/shared/MakerInfo.h"
#include "platform/grid/DBGridPrintInfo.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::CorvaneTest;

namespace {

// Calls the main menu's commands directly and checks what they leave behind: pages and folders
// opened through the recorded shell, dialogs shown, files written and the chosen printer. The
// commands read version, settings and clock from shared state, so a test sets these before the
// call. Downloading is the one command here that ends the program, and it receives the window's
// unload step as a callback that the fixture counts.
class MainMenuTest : public CorvaneTest {
protected:
    // The version is part of the checked results: it names the copy of the program file and
    // appears in the upgrade and about texts.
    void SetUp() override
    {
        state().version = QStringLiteral("2.324");
        state().productcode = QStringLiteral("CORVANE");
    }
    int unloads = 0;
    // The callback counts into the fixture, so calls made through separate callbacks add up in
    // unloads.
    std::function<void()> unload()
    {
        return [this] { ++unloads; };
    }
};

} // namespace

TEST_F(MainMenuTest, DownloadKeepsAVersionedCopyOpensTheUpdatePageAndEnds)
{
    // The first pass stores "old" and the second "new" under the same version. Finding "new" in
    // ollinar_2.324 shows that an existing copy does not stop the next one.
    for (bool full : {false, true}) {
        SCOPED_TRACE(full);
        // A small file stands at the program's path, because the command has to copy it. It is
        // closed first so that the bytes are on disk.
        QFile exe(Welcome::executablePath());
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        exe.write(full ? "new" : "old");
        exe.close();
        EXPECT_TRUE(env.endsProgram([&] { mainmenu::download(full, unload()); }));
        // A second update on the same version replaces the earlier copy.
        EXPECT_EQ(env.read("ollinar_2.324"), QByteArray(full ? "new" : "old"));
        // The list of opened pages grows over both passes, so only its last entry belongs to this
        // one.
        EXPECT_EQ(env.shell.opened.last(), maker::webSite() + QStringLiteral("/upgrade.htm"));
        EXPECT_TRUE(env.dialogs.lastMessage().startsWith(full ? QStringLiteral("I will connect to the Internet to get "
                                                                               "the latest full version.")
                                                              : QStringLiteral("I will connect to the Internet to get "
                                                                               "the latest update.")));
    }
    // One unload for each of the two passes.
    EXPECT_EQ(unloads, 2);
}

// No file is put at the program's path, so the copy fails. The command must stop there, before the
// page is opened or the window unloaded, because the user would otherwise update without the
// earlier version at hand.
TEST_F(MainMenuTest, DownloadWithoutTheProgramFileOpensNothingAndGoesOn)
{
    env.dialogs.cancelInput(); // the error report's e-mail question
    env.dialogs.answer(Answer::No);
    EXPECT_FALSE(env.endsProgram([&] { mainmenu::download(false, unload()); }));
    EXPECT_TRUE(env.shell.opened.isEmpty());
    EXPECT_EQ(unloads, 0);
    // The report names the place of the failure, which shows that it came from the download
    // command.
    EXPECT_TRUE(env.read("error.txt").contains("welcome.mnuhelpdownload.click"));
}

TEST_F(MainMenuTest, PagesOpenOnTheMakersSite)
{
    // The feedback page is opened only after a Yes. The No comes first, while the list of opened
    // pages is still empty.
    env.dialogs.answer(Answer::No, QStringLiteral("Feedback page"));
    mainmenu::feedback();
    EXPECT_TRUE(env.shell.opened.isEmpty());
    env.dialogs.answer(Answer::Yes, QStringLiteral("Feedback page"));
    mainmenu::feedback();
    mainmenu::website();
    mainmenu::helpUpgrade();
    // Compares the whole list in order, so the refused feedback page or a page opened twice would
    // show up.
    EXPECT_EQ(env.shell.opened,
              (QStringList{maker::webSite() + QStringLiteral("/feedback.htm"),
                           maker::webSite() + QStringLiteral("/database.html"),
                           maker::webSite() + QStringLiteral("/upgrade.htm")}));
    EXPECT_EQ(env.dialogs.lastMessage(),
              QStringLiteral("Your current version is 2.324 Please write this down when checking the website for "
                             "QUICK-UPGRADES."));
}

TEST_F(MainMenuTest, PrinterChoiceIsKeptAndCancelChangesNothing)
{
    env.dialogs.printer(QStringLiteral("Office Laser"));
    mainmenu::choosePrinter();
    EXPECT_EQ(DBGridPrintInfo::chosenPrinter(), QStringLiteral("Office Laser"));
    ASSERT_FALSE(env.dialogs.shown().isEmpty());
    EXPECT_EQ(env.dialogs.shown().back().kind, QStringLiteral("printer"));
    EXPECT_EQ(env.dialogs.shown().back().title, QStringLiteral("Select the printer for all reports to print on"));
    // A cancelled dialog must not be taken for an empty printer name, which would lose the choice
    // made before.
    env.dialogs.cancelPrinter();
    mainmenu::choosePrinter();
    EXPECT_EQ(DBGridPrintInfo::chosenPrinter(), QStringLiteral("Office Laser"));
}

TEST_F(MainMenuTest, SupportNumbersNameTheContacts)
{
    // Phone and e-mail come from the settings, so the text must show these values and not fixed
    // ones.
    env.settings.values[QStringLiteral("SupportPhone")] = QStringLiteral("1-800-000");
    env.settings.values[QStringLiteral("SupportEmail")] = QStringLiteral("help@example.org");
    mainmenu::supportNumbers();
    ASSERT_EQ(env.dialogs.shown().size(), 1);
    const test::Shown &m = env.dialogs.shown().first();
    EXPECT_EQ(m.title, QStringLiteral("Tech Support #'s and Website"));
    // The text is broken by a single carriage return, without a line feed.
    const QStringList lines = m.text.split(QChar(13));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], QStringLiteral("or our website at ") + maker::webSite()
                            + QStringLiteral(" 24 hours a day OR e-mail us at help@example.org PROGRAM ERRORS can be "
                                             "called in to 1-800-000 (TOLL FREE USA)"));
}

TEST_F(MainMenuTest, AboutShowsThisYear)
{
    // A fixed year far from the present proves that the year is taken from the program's clock.
    env.clock.at = QDateTime(QDate(2031, 1, 2), QTime(3, 4, 5));
    mainmenu::about();
    EXPECT_TRUE(env.dialogs.lastMessage().contains(QStringLiteral("2031")));
    EXPECT_TRUE(env.dialogs.lastMessage().contains(QStringLiteral("2.324")));
}

TEST_F(MainMenuTest, WhereInstalledOffersTheProgramPathWithoutExtension)
{
    // What the user types is ignored by the checks; the box matters for its preset, from which the
    // path can be copied.
    env.dialogs.input(QStringLiteral("changed"));
    mainmenu::whereInstalled();
    const test::Shown &box = env.dialogs.shown().last();
    EXPECT_EQ(box.title, QStringLiteral("Program Name and Location"));
    // The path is shown with the separators of the platform, so the expected value is converted as
    // well.
    EXPECT_EQ(box.preset, QDir::toNativeSeparators(Welcome::executablePath()));
    EXPECT_FALSE(box.preset.endsWith(QStringLiteral(".exe")));
}

TEST_F(MainMenuTest, ProgramFolderOpensInTheFileManager)
{
    mainmenu::openProgramFolder();
    // Comparing with a list of one also rules out a second folder or page being opened.
    EXPECT_EQ(env.shell.opened, QStringList{env.folder()});
}
