// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shared/ErrorReport.h"

#include "app/shared/AppState.h"
#include "app/shared/MakerInfo.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QUrl>
#include <QUrlQuery>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Runs reportError whole against a test environment: scripted answers go in, and the tests read
// back the boxes shown, the line appended to error.txt and the address handed to the shell.
// Answers are queued before the call, because the boxes are worked through inside it. The
// fixture's version, product code and e-mail address turn up again in the expected log lines and
// query items, so changing them here breaks those texts.
class ErrorReportTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        state().version = "2.324";
        state().productcode = "CORVANE";
        // A stored address keeps the e-mail question away; tests about that question empty this
        // value first.
        env.settings.values["Email"] = "dj@example.org";
    }
    QUrlQuery sentQuery() const
    {
        // A function that returns a value cannot use ASSERT, so after a failed count the guard
        // below keeps front() off an empty list.
        EXPECT_EQ(env.shell.opened.size(), 1);
        if (env.shell.opened.isEmpty())
            return {};
        return QUrlQuery(QUrl(env.shell.opened.front()));
    }
};

} // namespace

TEST_F(ErrorReportTest, PermissionErrorIsAdvisedAskedLoggedAndSent)
{
    // Only one answer is queued for two boxes: the advice for error 70 comes first, and the answer
    // belongs to the question after it.
    env.dialogs.answer(Answer::Yes, "PROGRAM ERROR");
    reportError("welcome.mnuhelpdeleteref.click", Error(70, "Permission denied"), 100, "trouble saving INI");

    ASSERT_EQ(env.dialogs.messages().size(), 2);
    EXPECT_TRUE(env.dialogs.messages()[0].startsWith("Error 70 occurred which usually means"));
    EXPECT_EQ(env.dialogs.messages()[1],
              "PROGRAM ERROR ver=2.324 details= \rsection= [welcome.mnuhelpdeleteref.click]\n"
              "Error is [Permission denied] \nError Code is [ 70] \nat line number [ 100]\r\r"
              "Would you like to submit this error through the Internet to the programmers? (yes is suggested) "
              "No will write it to a local error file");
    // Number and line carry a leading blank here but not in the query, and the blank in the error
    // text becomes an underscore here while the box above keeps it.
    EXPECT_EQ(env.read("error.txt"),
              "03-05-2026|14:07:09|dj@example.org|welcome.mnuhelpdeleteref.click|Permission_denied| 70| 100|2.324|"
              "trouble saving INI\r\n");
    EXPECT_EQ(state().errtext, "Permission_denied"); // the caller's record, in place
    const QUrl url(env.shell.opened.value(0));
    EXPECT_EQ(url.scheme(), "https");
    EXPECT_EQ(url.path(), "/cgi-bin/bugrep.cgi");
    const QUrlQuery q = sentQuery();
    const QList<std::pair<QString, QString>> expected = {
        {"s", "welcome.mnuhelpdeleteref.click"}, {"er", "Permission_denied"}, {"e", "70"}, {"l", "100"},
        {"u", "dj@example.org"}, {"so", "CORVANE"}, {"v", "2.324"}, {"n", "trouble saving INI"}};
    // The loop indexes the sent items by the length of expected, so a shorter query has to stop
    // the test here.
    ASSERT_EQ(q.queryItems(QUrl::FullyDecoded).size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(q.queryItems(QUrl::FullyDecoded)[i].first, expected[i].first);
        EXPECT_EQ(q.queryItems(QUrl::FullyDecoded)[i].second, expected[i].second);
    }
}

TEST_F(ErrorReportTest, ReportsAreAppendedAndNoSendsNothing)
{
    env.dialogs.answer(Answer::No).answer(Answer::No);
    reportError("frmmusic.searchit", Error(3075, "Syntax error"), 20, "-");
    // 61 seconds move both minute and second, 14:07:09 to 14:08:10, which shows that the second
    // report reads the clock anew.
    env.clock.advance(61);
    reportError("frmmusic.searchit", Error(3075, "Syntax error"), 30, "-");
    EXPECT_EQ(env.read("error.txt"),
              "03-05-2026|14:07:09|dj@example.org|frmmusic.searchit|Syntax_error| 3075| 20|2.324|-\r\n"
              "03-05-2026|14:08:10|dj@example.org|frmmusic.searchit|Syntax_error| 3075| 30|2.324|-\r\n");
    EXPECT_TRUE(env.shell.opened.isEmpty());
}

TEST_F(ErrorReportTest, AdviceOnlyForItsFourErrorNumbers)
{
    // An empty adviceStart means that only the send question appears. The case {5, 53} puts an
    // advice number in the line position, to show that the error number decides and not the line.
    const struct {
        int number;
        int line;
        QString adviceStart;
    } cases[] = {
        {53, 0, "Error 53 occurred which usually means that the program can not locate a data file"},
        {70, 0, "Error 70 occurred"},
        {91, 0, "Error 91 occurred which usually means that the program was not able to load all the modules"},
        {490, 0, "Error 490 occurred which usually means that you need to 1. Re-boot the computer"},
        {5, 53, ""},
        {3021, 0, ""},
    };
    for (const auto &c : cases) {
        env.dialogs.clear();
        env.dialogs.answer(Answer::No);
        reportError("x.y", Error(c.number, "e"), c.line, "-");
        if (c.adviceStart.isEmpty()) {
            EXPECT_EQ(env.dialogs.messages().size(), 1) << c.number;
        } else {
            ASSERT_EQ(env.dialogs.messages().size(), 2) << c.number;
            EXPECT_TRUE(env.dialogs.messages()[0].startsWith(c.adviceStart)) << c.number;
        }
    }
    env.dialogs.clear();
    env.dialogs.answer(Answer::No);
    reportError("x.y", Error(490, "e"), 0, "-");
    EXPECT_TRUE(env.dialogs.messages()[0].endsWith("re-download the complete version at " + maker::webSite()
                                                   + "/download.htm."));
}

TEST_F(ErrorReportTest, EmailIsAskedUntilGivenThenKept)
{
    env.settings.values.clear();
    // The empty and the blank answer are both refused, and the third is kept without its outer
    // blanks. The two No answers serve one report each.
    env.dialogs.input("").input("   ").input("  me@example.org ").answer(Answer::No).answer(Answer::No);
    reportError("a.b", Error(5, "x"), 0, "-");
    reportError("a.b", Error(5, "x"), 0, "-"); // no second question this run
    EXPECT_EQ(env.settings.values.value("Email"), "me@example.org");
    EXPECT_EQ(state().erremail, "me@example.org");
    int questions = 0;
    for (const auto &s : env.dialogs.shown())
        questions += s.kind == "inputbox";
    EXPECT_EQ(questions, 3);
    EXPECT_TRUE(env.dialogs.shown()[0].text.startsWith("Please enter your email address for the error report"));
}

TEST_F(ErrorReportTest, CancelledEmailQuestionLeavesTheAddressEmptyForTheRun)
{
    env.settings.values.clear();
    // Cancel, unlike an empty answer, ends the asking; the second report finds the question
    // already settled.
    env.dialogs.cancelInput().answer(Answer::No).answer(Answer::No);
    reportError("a.b", Error(5, "x"), 1, "-");
    reportError("a.b", Error(5, "x"), 2, "-");
    EXPECT_EQ(env.read("error.txt"), "03-05-2026|14:07:09||a.b|x| 5| 1|2.324|-\r\n"
                                     "03-05-2026|14:07:09||a.b|x| 5| 2|2.324|-\r\n");
    EXPECT_FALSE(env.settings.values.contains("Email"));
}

TEST_F(ErrorReportTest, PathFileAccessErrorShowsTheNoteBeforeThePage)
{
    env.dialogs.answer(Answer::Yes);
    reportError("welcome.form.load", Error(75, "Path/File access error"), 10, "path=" + env.folder());
    // As the last message, the note comes after the send question has been answered.
    EXPECT_EQ(env.dialogs.lastMessage(),
              "If running WINDOWS VISTA then see the instructions after you submit this report");
    EXPECT_TRUE(env.read("error.txt").contains("|Path/File_access_error| 75| 10|"));
    EXPECT_EQ(sentQuery().queryItemValue("er", QUrl::FullyDecoded), "Path/File_access_error");
}

TEST_F(ErrorReportTest, DetailIsLoggedUnchangedAndSentEncoded)
{
    // An unencoded & would split this text into two query items and # would cut off the rest,
    // which is why eight items are counted below. In the log the | does not upset the field order,
    // as the detail is the last field.
    const QString query = "SELECT * FROM MUSIC WHERE [Artist] LIKE '*AC/DC & \"Co\" #1=*' | x";
    env.dialogs.answer(Answer::Yes);
    reportError("frmmusic.searchit", Error(3075, "Syntax error (missing operator)"), 20, query);
    EXPECT_TRUE(env.read("error.txt").endsWith(("|2.324|" + query + "\r\n").toUtf8()));
    const QUrlQuery q = sentQuery();
    EXPECT_EQ(q.queryItemValue("n", QUrl::FullyDecoded), query);
    EXPECT_EQ(q.queryItemValue("er", QUrl::FullyDecoded), "Syntax_error_(missing_operator)");
    EXPECT_EQ(q.queryItems().size(), 8);
}

TEST_F(ErrorReportTest, LogThatCannotBeWrittenEndsTheReportWithoutSending)
{
    // A folder by that name makes opening the log for writing fail. Yes was answered, yet nothing
    // is sent, so the log has to come before the sending.
    QDir(env.folder()).mkdir("error.txt");
    env.dialogs.answer(Answer::Yes);
    reportError("a.b", Error(5, "x"), 0, "-");
    EXPECT_EQ(env.dialogs.lastMessage(), "program error in errorhandler CORVANE Path/File access error  100");
    EXPECT_TRUE(env.shell.opened.isEmpty());
}

TEST_F(ErrorReportTest, LogInUseIsRetriedUntilCancelled)
{
    env.write("error.txt", "");
    // Another program holds the log locked.
    const int fd = ::open(env.path("error.txt").toLocal8Bit().constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    // Zeroed start and length make the lock cover the whole file, and F_OFD_SETLK requires l_pid
    // to be zero.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // A lock of this kind belongs to the open file description, so it also conflicts with one
    // taken through another open in this same process; an ordinary F_SETLK lock would not.
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);

    env.dialogs.answer(Answer::Yes).answer(Answer::Retry, "file in use").answer(Answer::Cancel, "file in use");
    reportError("a.b", Error(5, "x"), 0, "-");
    ::close(fd);
    EXPECT_EQ(env.dialogs.messages().filter("file in use  error.txt   Try again.").size(), 2);
    EXPECT_EQ(env.read("error.txt"), "");
    EXPECT_EQ(env.shell.opened.size(), 1); // still sent, as the user asked
}

// A handler set off again by the report's own boxes (a lost focus) raises
// its error again while the first report is up: only the first is shown
// and logged, whichever box it was at.
TEST_F(ErrorReportTest, AReportRaisedWhileAnotherIsShownIsDropped)
{
    const struct {
        const char *what;
        int number;
        bool askEmail;
    } cases[] = {
        {"at the e-mail question", 3075, true},
        {"at the advice", 70, false},
        {"at the send question", 3075, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        env.dialogs.clear();
        QFile::remove(env.path("error.txt"));
        state().erremail = c.askEmail ? QString() : QStringLiteral("dj@example.org");
        env.settings.values["Email"] = c.askEmail ? QString() : QStringLiteral("dj@example.org");
        if (c.askEmail)
            env.dialogs.input("dj@example.org", "email address");
        env.dialogs.answer(Answer::No, "PROGRAM ERROR");
        int raised = 0;
        // Runs while a box is up and reports again from inside it. It refers to raised and c of
        // this round, so it is taken out below before they go.
        env.dialogs.whileShown([&] {
            ++raised;
            reportError("frmmusic.combo1.lostfocus", Error(c.number, "again"), 0, "-");
        });
        reportError("frmmusic.combo1.lostfocus", Error(c.number, "first"), 0, "-");
        env.dialogs.whileShown({});
        // Without this, the checks below would also pass if no report had been raised from a box.
        EXPECT_GE(raised, 1);
        int questions = 0;
        for (const QString &m : env.dialogs.messages())
            questions += m.startsWith("PROGRAM ERROR") ? 1 : 0;
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(env.read("error.txt").count('\n'), 1) << env.read("error.txt").constData();
        EXPECT_TRUE(env.read("error.txt").contains("|first|"));
        // An unused answer would mean that a box, such as the e-mail question, never came up.
        env.dialogs.expectAllUsed();
    }
}
