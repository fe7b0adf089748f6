// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Welcome.h"

#include "app/DemoCatalogue.h"
#include "app/frmMusic.h"
#include "app/shared/AppState.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/Runtime.h"
#include "platform/ui/HelpViewer.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Drives the welcome window with scripted dialogs, a recording shell and settings held in memory,
// and checks the files, messages and windows that result. Marker files have to be in place before
// start(), because loading the window reads them, and dialog answers have to be queued before the
// action that asks. start() keeps in ended whether the load ended the program; later actions that
// end it are wrapped in endsProgram() by the test itself.
class WelcomeTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        env.settings.values["Email"] = "dj@example.org";
        // The main window that OK shows opens a catalogue.
        demo::writeDemoCatalogue(env.folder());
    }

    // Gives null when the load goes straight to the main window, so a test may use the pointer
    // only where the welcome window is expected to stay open.
    Welcome *start()
    {
        Welcome *w = nullptr;
        ended = env.endsProgram([&] { w = Forms::show<Welcome>(); });
        return w;
    }
    // Tests that need the program file call this before the action that copies it. Without it the
    // install folder has no "ollinar", which is the case the failure tests rely on.
    void installExecutable(const QByteArray &bytes = "#!binary")
    {
        QFile f(QDir(env.installFolder()).filePath("ollinar"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Takes the real pages from the source tree, so the help test also checks their names. The
    // folder is made first because QFile::copy does not create it.
    void shipHelp()
    {
        const QDir from(QStringLiteral(CORVANE_SOURCE_DIR) + "/data/help");
        QDir().mkpath(env.path("help"));
        for (const QString &f : from.entryList(QDir::Files))
            QFile::copy(from.filePath(f), QDir(env.path("help")).filePath(f));
    }
    bool ended = false;
};

} // namespace

TEST_F(WelcomeTest, StartUpWaitsForTheUserWithCaptionsAndFirstStartNote)
{
    Welcome *w = start();
    // Stops the test here on null, since the checks below use the pointer.
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Welcome to Vornel Software v2.324");
    EXPECT_EQ(w->Label4->text(), "Vornel Software v2.324");
    EXPECT_TRUE(w->Label5->text().contains("2026"));
    EXPECT_EQ(w->Command1->text(), "Ok - Run the Program");
    EXPECT_EQ(w->chk1->text(), "Don't show me this OK screen again.");
    EXPECT_FALSE(w->lblMoment->isVisible());
    // The button must be found by its object name as well as through the member.
    EXPECT_EQ(w->findChild<QPushButton *>("Command1"), w->Command1);
    EXPECT_EQ(state().version, "2.324");
    EXPECT_EQ(state().productcode, "CORVANE");
    EXPECT_EQ(state().dateformat, "M/D/YYYY");
    EXPECT_EQ(state().maxflag, 0);
    EXPECT_EQ(state().dbfile, "music.mdb");
    // The date is the fixed one of the test environment, written as month, day and year.
    EXPECT_EQ(env.read("first.txt"), "03-05-2026\r\n");
    EXPECT_FALSE(Forms::isLoaded<frmMusic>());
    EXPECT_TRUE(env.dialogs.shown().isEmpty()); // version.txt missing: nothing said
}

TEST_F(WelcomeTest, MarkerFilesAreReadAndFirstTxtWrittenOnce)
{
    env.write("first.txt", "01-01-2020\r\n");
    // An empty file is enough: its presence alone turns maxflag from 0 to 1.
    env.write("max.txt", "");
    // The same version as the program's own, so no message is expected.
    env.write("version.txt", "2.324\r\n");
    start();
    EXPECT_EQ(env.read("first.txt"), "01-01-2020\r\n");
    EXPECT_EQ(state().maxflag, 1);
    EXPECT_TRUE(env.dialogs.shown().isEmpty());
}

TEST_F(WelcomeTest, OpenTxtGoesStraightToTheMainWindow)
{
    env.write("open.txt", "01-01-2020\r\n");
    Welcome *w = start();
    EXPECT_EQ(w, nullptr);
    EXPECT_FALSE(Forms::isLoaded<Welcome>());
    frmMusic *main = Forms::find<frmMusic>();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(), "CVX Main Search Screen - Vornel Software v2.324");
    // The change from the welcome window to the main one must not count as closing the last
    // window, which would end a real run.
    EXPECT_EQ(env.lastUnloadedCount, 0);
    EXPECT_FALSE(ended);
}

TEST_F(WelcomeTest, OkWithTheBoxTickedWritesOpenTxt)
{
    Welcome *w = start();
    w->chk1->setChecked(true);
    // A real mouse click also tests that the button is connected to its handler; other tests call
    // the handler directly.
    QTest::mouseClick(w->Command1, Qt::LeftButton);
    EXPECT_EQ(env.read("open.txt"), "03-05-2026\r\n");
    EXPECT_TRUE(Forms::isLoaded<frmMusic>());
    EXPECT_FALSE(Forms::isLoaded<Welcome>());
    // Lets pending events run before counting, so a window that opens or lingers late would show
    // up in the total.
    env.processEvents();
    EXPECT_EQ(Forms::loaded().size(), 1);
}

TEST_F(WelcomeTest, OkWithoutTheBoxLeavesNoMarker)
{
    Welcome *w = start();
    w->Command1_Click();
    EXPECT_FALSE(env.exists("open.txt"));
    EXPECT_TRUE(Forms::isLoaded<frmMusic>());
}

TEST_F(WelcomeTest, ReadOnlyVersionFileEndsTheProgram)
{
    QDir(env.folder()).mkdir("version.txt"); // cannot be read: error 75
    start();
    EXPECT_TRUE(ended);
    // Has to hold before the first message is read, as an empty list has no element 0.
    ASSERT_EQ(env.dialogs.messages().size(), 1);
    EXPECT_TRUE(env.dialogs.messages()[0].startsWith("Seems to me that there are files located in " + env.folder()
                                                     + " that are set for READ ONLY"));
    EXPECT_TRUE(env.dialogs.messages()[0].endsWith("PROGRAM WILL NOW END."));
    EXPECT_FALSE(env.exists("first.txt")); // the load stopped there
}

TEST_F(WelcomeTest, UnreadableOpenTxtIsAStartUpFailure)
{
    QDir(env.folder()).mkdir("open.txt");
    // Declines the offer made by the error report. The text names the section that must have
    // failed, so a failure elsewhere would not match.
    env.dialogs.answer(Answer::No, "section= [welcome.form.load]");
    start();
    EXPECT_TRUE(ended);
    // The line ends with the error number, the step, the version and a detail: error 75 at step
    // 99, with the folder as its path.
    EXPECT_TRUE(env.read("error.txt").endsWith(("| 75| 99|2.324|path=" + env.folder() + "\r\n").toUtf8()));
    EXPECT_FALSE(Forms::isLoaded<frmMusic>());
}

TEST_F(WelcomeTest, FirstStartNoteThatCannotBeCheckedIsReportedAndTheLoadGoesOn)
{
    QDir(env.folder()).mkdir("first.txt");
    env.dialogs.answer(Answer::No, "section= [welcome.firstrun]");
    Welcome *w = start();
    EXPECT_FALSE(ended);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // This failure is reported under its own section, at step 10, and the window still opens. The
    // same error on open.txt ends the program.
    EXPECT_TRUE(env.read("error.txt").endsWith("|welcome.firstrun|Path/File_access_error| 75| 10|2.324|-\r\n"));
}

TEST_F(WelcomeTest, FailedOkIsReportedAndLeavesTheWindowOpenWithTheNormalPointer)
{
    Welcome *w = start();
    // The folder is made after start(), because an unreadable open.txt during the load would
    // already end the program.
    QDir(env.folder()).mkdir("open.txt"); // cannot be written
    w->chk1->setChecked(true);
    env.dialogs.answer(Answer::No, "section= [welcome.command1.click]");
    w->Command1_Click();
    EXPECT_TRUE(env.read("error.txt").contains("| 75| 100|2.324|-\r\n"));
    EXPECT_TRUE(Forms::isLoaded<Welcome>());
    EXPECT_FALSE(Forms::isLoaded<frmMusic>());
    // The handler must restore the pointer on the failing path too, or the window would stay open
    // with a busy pointer.
    EXPECT_FALSE(hourglassShown());
}

TEST_F(WelcomeTest, ExecutableCheckMakesNoCopyWhenTheProgramIsThere)
{
    installExecutable();
    start();
    EXPECT_FALSE(env.exists("ollinar2"));
    // Under another name (nothing at the expected place): both fail silently.
    Forms::destroyAll();
    QFile::remove(QDir(env.installFolder()).filePath("ollinar"));
    // The first window was destroyed above, so this is a complete second load, now with no program
    // file to find.
    start();
    EXPECT_FALSE(env.exists("ollinar2"));
    EXPECT_TRUE(env.dialogs.shown().isEmpty());
}

TEST_F(WelcomeTest, CheckForUpdatesCopiesTheProgramOpensThePageAndCloses)
{
    installExecutable("program bytes");
    Welcome *w = start();
    w->mnuCheckforupdate->trigger();
    EXPECT_EQ(env.dialogs.messages(),
              QStringList{"Your current version is 2.324 Please write this down when checking the website for "
                          "QUICK-UPGRADES."});
    // The copy is named after the program and its version, "ollinar" plus "_2.324", and holds the
    // same bytes.
    EXPECT_EQ(env.read("ollinar_2.324"), "program bytes");
    EXPECT_EQ(env.shell.opened, QStringList{maker::webSite() + "/upgrade.htm"});
    EXPECT_TRUE(env.shell.opened[0].startsWith("https://"));
    EXPECT_FALSE(Forms::isLoaded<Welcome>());
    EXPECT_EQ(env.lastUnloadedCount, 1); // the last window: a real run ends here
}

TEST_F(WelcomeTest, CheckForUpdatesWithoutTheProgramIsReported)
{
    Welcome *w = start();
    env.dialogs.answer(Answer::No, "section= [welcome.mnucheckforupdate.click]");
    w->mnuCheckforupdate_Click();
    // Error 53 at step 15 comes from the copy. The page is opened after it, so a failed copy
    // leaves the browser unused and the window open.
    EXPECT_TRUE(env.read("error.txt").contains("|File_not_found| 53| 15|"));
    EXPECT_TRUE(env.shell.opened.isEmpty());
    EXPECT_TRUE(Forms::isLoaded<Welcome>());
}

TEST_F(WelcomeTest, JustDownloadOpensTheUpdatePageNeverTheInstaller)
{
    installExecutable();
    Welcome *w = start();
    // The handler is called directly and ends the program, so the call is wrapped here; start()
    // covers just the load.
    EXPECT_TRUE(env.endsProgram([&] { w->mnuJustDownload_Click(); }));
    EXPECT_TRUE(env.exists("ollinar_2.324"));
    EXPECT_EQ(env.dialogs.lastMessage(), "I will connect to the Internet to get the latest update. Please just click "
                                         "run or open the file from "
                                             + maker::webSite() + " when prompted by your computer.");
    EXPECT_EQ(env.shell.opened, QStringList{maker::webSite() + "/upgrade.htm"});
}

TEST_F(WelcomeTest, ResetOfTheCatalogueReferenceRewritesTheSettings)
{
    env.write("corvane.ini", "a\r\nb\r\n");
    Welcome *w = start(); // first start: slots 1, 2 from the file
    // Damages the three places that are checked after the reset: the database name in slot 31, the
    // folder in slot 99 and the stored setting.
    state().ini[31] = "broken.mdb";
    state().ini[99] = "/gone";
    env.settings.values["CurrentDatabaseName"] = "broken.mdb";
    EXPECT_TRUE(env.endsProgram([&] { w->mnuHelpDeleteRef_Click(); }));
    EXPECT_EQ(env.dialogs.lastMessage(), "Re-start the program after pressing OK");
    EXPECT_EQ(env.settings.values.value("CurrentDatabaseName"), "music.mdb");
    EXPECT_EQ(env.settings.values.value("CurrentDatabasePath"), env.folder());
    QByteArray expected;
    for (int i = 1; i <= 100; ++i)
        expected += (i == 1 ? QByteArray("a") : i == 2 ? QByteArray("b") : i == 31 ? QByteArray("music.mdb")
                     : i == 32 ? QByteArray("CORVANE") // the store's default on the second pass
                     : i == 99 ? env.folder().toUtf8() : QByteArray())
                    + "\r\n";
    EXPECT_EQ(env.read("corvane.ini"), expected);
}

TEST_F(WelcomeTest, InstallationLogIsStampedCopiedAndShown)
{
    Welcome *w = start();
    w->mnuHelpInstallLog_Click();
    EXPECT_EQ(env.dialogs.messages(), QStringList{"There is no installation log file found"});
    EXPECT_TRUE(env.shell.edited.isEmpty());

    // Clears the message about the missing log, so the checks below see just the second click.
    env.dialogs.clear();
    env.write("install.log", "installed\r\n");
    w->mnuHelpInstallLog_Click();
    // The stamp is added after the text already in the log.
    const QByteArray log = "installed\r\n03-05-2026 14:07:09\r\nCORVANE VERSION 2.324\r\nSEND THIS FILE TO "
                           + maker::supportEmail().toUtf8()
                           + "\r\nYou can send as an email attachment OR EDIT COPY AND PASTE into your email text "
                             "message\r\n";
    EXPECT_EQ(env.read("install.log"), log);
    // Both files are equal, so the copy is taken after the stamp is written. The editor is given
    // the copy, not the log itself.
    EXPECT_EQ(env.read("install.txt"), log);
    EXPECT_EQ(env.dialogs.lastMessage(), "For troubleshooting you can send this file to " + maker::supportEmail()
                                             + "   Press OK to display the log file");
    EXPECT_EQ(env.shell.edited, QStringList{env.path("install.txt")});
}

TEST_F(WelcomeTest, FeedbackAndWebPages)
{
    Welcome *w = start();
    // Answers are used in order: the first click gets No and opens nothing, the second gets Yes.
    env.dialogs.answer(Answer::No, "CLICK YES to go to our Internet Feedback page").answer(Answer::Yes);
    w->mnuFeedback_Click();
    EXPECT_TRUE(env.shell.opened.isEmpty());
    w->mnuFeedback_Click();
    w->mnuHelpWeb_Click();
    // Three clicks give two pages, in the order they were asked for.
    EXPECT_EQ(env.shell.opened,
              (QStringList{maker::webSite() + "/feedback.htm", maker::webSite() + "/database.html"}));

    // No browser: the message with the support contacts, then the report.
    env.shell.succeed = false;
    // Yes agrees to open the page, which then fails; No declines the error report that follows.
    env.dialogs.answer(Answer::Yes).answer(Answer::No, "welcome.mnuFeedback.click");
    w->mnuFeedback_Click();
    EXPECT_TRUE(env.dialogs.messages().filter("Seems I'm having trouble connecting to the Internet page.").size() == 1);
    EXPECT_TRUE(env.read("error.txt").endsWith("|trouble connecting to the feedback page website\r\n"));
}

TEST_F(WelcomeTest, WhereInstalledAndSupportContacts)
{
    Welcome *w = start();
    // The location is shown as the preset text of an input box, so a reply is queued. None of the
    // checks below depend on it.
    env.dialogs.input("ignored");
    w->mnuHelpWhereInstalled_Click();
    const Shown &box = env.dialogs.shown().back();
    EXPECT_EQ(box.title, "Program Name and Location");
    EXPECT_EQ(box.text, "The program name name and location is below:");
    // The path is given although no program file was installed in this test.
    EXPECT_EQ(box.preset, QDir(env.installFolder()).filePath("ollinar"));

    // Set after the window has loaded, so the number must be read when the item is chosen.
    env.settings.values["SupportPhone"] = "1-800-555-0100";
    w->mnuSupportPhone_Click();
    EXPECT_TRUE(env.dialogs.lastMessage().contains("1-800-555-0100"));
    EXPECT_TRUE(env.dialogs.lastMessage().contains(maker::supportEmail()));
    EXPECT_TRUE(env.dialogs.lastMessage().contains(maker::webSite()));
}

TEST_F(WelcomeTest, HelpShowsContentsAndLooksUpTechnicalSupport)
{
    shipHelp();
    Welcome *w = start();
    QTest::keyClick(w, Qt::Key_F1);
    ASSERT_NE(HelpWindow::instance(), nullptr);
    EXPECT_EQ(HelpWindow::instance()->currentPage(), "index.html");
    w->mnuHelpSupport_Click();
    EXPECT_EQ(HelpWindow::instance()->currentPage(), "technical-support.html");
    // An unknown keyword still counts as success and falls back to the contents page, where a
    // known one opens its own page.
    EXPECT_TRUE(showHelp(cdlHelpKey, "no such keyword"));
    EXPECT_EQ(HelpWindow::instance()->currentPage(), "index.html");
    EXPECT_TRUE(showHelp(cdlHelpKey, "getting started"));
    EXPECT_EQ(HelpWindow::instance()->currentPage(), "getting-started.html");
    // The help window is reached through a static instance, so it is deleted here to keep it from
    // staying open into the next test.
    delete HelpWindow::instance();
}

TEST_F(WelcomeTest, MissingHelpPagesAreSaidOnce)
{
    Welcome *w = start();
    // shipHelp() was not called, so there are no pages to show and one message is expected
    // instead.
    w->mnuGettingStarted_Click();
    ASSERT_EQ(env.dialogs.messages().size(), 1);
    EXPECT_TRUE(env.dialogs.messages()[0].startsWith("Cannot find the help pages in "));
    env.processEvents();
}

TEST_F(WelcomeTest, ExitEndsTheProgram)
{
    Welcome *w = start();
    // Triggering the menu action, not the handler, also tests the connection between them.
    EXPECT_TRUE(env.endsProgram([&] { w->mnuFileExit->trigger(); }));
}
