// SPDX-License-Identifier: GPL-3.0-or-later
// Print jobs on a real print system: the scheduler of the test's own, with
// queues that take jobs, refuse them or only hold them, and printers whose
// own paper is US Letter or A4.

#include "platform/core/Error.h"
#include "platform/ui/PrintJobs.h"

#include "support/PrintServer.h"
#include "support/TestEnvironment.h"

#include <QFont>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// pdfinfo's "Page size" of a PDF file, e.g. "612 x 792".
QString pageSize(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    // waitForFinished is also false when pdfinfo could not be started, so a missing tool gives an
    // empty string and a failed size comparison rather than a test that hangs.
    if (!p.waitForFinished(30000))
        return {};
    // MultilineOption lets ^ match at the start of any line, as "Page size" is not the first line
    // pdfinfo prints. The capture ends before " pts": "Page size: 612 x 792 pts (letter)" gives
    // "612 x 792".
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+ x [\\d.]+) pts"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.captured(1);
}

// Runs pdftotext with "-" as the output name, which sends the text to standard output, and with
// -layout, which keeps words of one printed line together. The result is empty when the tool
// cannot start or takes longer than 30 seconds.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    return p.waitForFinished(30000) ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
}

// Each test gets a fresh fixture and so a scheduler of its own, which is why job files can be
// counted from none. env is declared first, so it is made before cups and outlives it.
class PrintJobsOnCups : public ::testing::Test {
protected:
    TestEnvironment env;
    PrintServer cups;

    // printPage takes no queue argument; the target is chosen through the Printer setting, which
    // therefore has to be set before the call. An Error thrown by the print passes through to the
    // test.
    void print(const QString &queue, const QStringList &lines)
    {
        env.settings.set(QStringLiteral("Printer"), queue);
        printjobs::printPage(lines, QFont(QStringLiteral("DejaVu Sans Mono"), 10), QStringLiteral("Page # 1"));
    }
};

} // namespace

TEST_F(PrintJobsOnCups, AJobTheQueueRefusesOrOnlyHoldsIsAnError)
{
    // Where the scheduler cannot be started the test is skipped with the reason, not failed.
    if (!cups.running())
        GTEST_SKIP() << cups.whyNot().toStdString();
    struct Case {
        const char *queue;
        PrintServer::Queue state;
        const char *error; // empty: printed
        int jobsKept;      // the job files the scheduler has after the print
    };
    // The cases share one scheduler and run in this order, so jobsKept is a running total: the
    // accepted job makes 1, the refused one adds nothing, the held one makes 2.
    const Case cases[] = {
        {"office", PrintServer::Queue::Accepting, "", 1},
        {"closed", PrintServer::Queue::Rejecting, "Printer error: the printer closed does not accept jobs", 1},
        {"paused", PrintServer::Queue::Stopped,
         "Printer error: the printer paused is stopped: the job is held in its queue and not printed", 2},
    };
    // All queues must exist before the first print; otherwise a queue that could not be made might
    // pass for one that refuses jobs.
    for (const Case &c : cases)
        ASSERT_TRUE(cups.addQueue(QString::fromLatin1(c.queue), c.state)) << cups.whyNot().toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.queue);
        QString error;
        int number = 0;
        try {
            print(QString::fromLatin1(c.queue), {QStringLiteral("A01 Beat It")});
        } catch (const Error &e) {
            error = e.description();
            number = e.number();
        }
        if (*c.error) {
            EXPECT_EQ(number, 482);
            EXPECT_TRUE(error.startsWith(QString::fromLatin1(c.error))) << error.toStdString();
        } else {
            // Without an exception the string is still as it was declared, and a null QString
            // equals an empty one.
            EXPECT_EQ(error, QString());
        }
        EXPECT_EQ(cups.jobFiles().size(), c.jobsKept);
    }
}

TEST_F(PrintJobsOnCups, AJobForAPrinterThatCannotBeReachedIsAnErrorWhileItWaits)
{
    if (!cups.running())
        GTEST_SKIP() << cups.whyNot().toStdString();
    // Names under .invalid are reserved and never resolve, so the printer is out of reach on any
    // network while its queue still accepts jobs.
    ASSERT_TRUE(cups.addQueue(QStringLiteral("gone"), PrintServer::Queue::Accepting, QStringLiteral("Letter"),
                              QStringLiteral("ipp://nosuchhost.invalid/ipp/print")))
        << cups.whyNot().toStdString();
    // The first page: the print system may not have tried the printer yet.
    try {
        print(QStringLiteral("gone"), {QStringLiteral("A01 Beat It")});
    } catch (const Error &) {
    }
    // The scheduler tries the printer in its own time. Without this wait the second print could
    // run before the first attempt has failed and find a queue that still looks healthy.
    ASSERT_TRUE(cups.waitForReason(QStringLiteral("gone"), QStringLiteral("connecting-to-device")));
    try {
        print(QStringLiteral("gone"), {QStringLiteral("A02 Billie Jean")});
        ADD_FAILURE() << "printed on a printer that cannot be reached";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), 482);
        EXPECT_TRUE(e.description().startsWith(
            QStringLiteral("Printer error: the printer gone cannot print now: the job waits in its queue")))
            << e.description().toStdString();
    }
    // Both jobs are still there: the error tells that the job waits, it does not withdraw it.
    EXPECT_EQ(cups.jobFiles().size(), 2);
}

TEST_F(PrintJobsOnCups, APrintSystemThatIsNotRunningIsAnError)
{
    if (!cups.running())
        GTEST_SKIP() << cups.whyNot().toStdString();
    ASSERT_TRUE(cups.addQueue(QStringLiteral("office"), PrintServer::Queue::Accepting)) << cups.whyNot().toStdString();
    // The queue is made while the scheduler still runs, so the failure below comes from the
    // stopped print system and not from an unknown printer.
    cups.stop();
    try {
        print(QStringLiteral("office"), {QStringLiteral("A01 Beat It")});
        ADD_FAILURE() << "printed without a print system";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), 482);
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("Printer error: "))) << e.description().toStdString();
    }
}

TEST_F(PrintJobsOnCups, ThePageIsLaidOutOnThePrintersOwnPaper)
{
    if (!cups.running())
        GTEST_SKIP() << cups.whyNot().toStdString();
    struct Case {
        const char *queue;
        const char *paper;
        const char *size;
    };
    // Sizes are in points, 72 to the inch: Letter is 8.5 x 11 inches, so 612 x 792; A4 is 210 x
    // 297 mm, which rounds to 595 x 842.
    const Case cases[] = {{"letter", "Letter", "612 x 792"}, {"a4", "A4", "595 x 842"}};
    // A full column page: the title, a blank line and 78 song lines.
    QStringList lines{QStringLiteral("       Page # 1 My Songs"), QString()};
    // One arg call fills both %1 places, padded with zeros to three digits: 7 gives "X007  Title
    // 007". Together with the title and the blank line the page has 80 lines.
    for (int i = 1; i <= 78; ++i)
        lines << QStringLiteral("       X%1  Title %1").arg(i, 3, 10, QLatin1Char('0'));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.queue);
        ASSERT_TRUE(cups.addQueue(QString::fromLatin1(c.queue), PrintServer::Queue::Accepting,
                                  QString::fromLatin1(c.paper)))
            << cups.whyNot().toStdString();
        const qsizetype before = cups.jobFiles().size();
        print(QString::fromLatin1(c.queue), lines);
        const QStringList files = cups.jobFiles();
        // Job files of the earlier case are still there, so only the growth by one is checked. It
        // must hold before files.last() is used, which is taken to be the job just printed.
        ASSERT_EQ(files.size(), before + 1);
        EXPECT_EQ(pageSize(files.last()), QString::fromLatin1(c.size));
        const QString text = pdfText(files.last());
        // The last line is on the sheet.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("X078\\s+Title 078")))) << text.toStdString();
    }
}
