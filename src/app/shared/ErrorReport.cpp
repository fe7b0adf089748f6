// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shared/ErrorReport.h"

#include "app/shared/AppState.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/DateText.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"

#include <QDir>
#include <QScopeGuard>
#include <QUrl>

namespace corvane {

namespace {

// Turns a caught error into a message, a log line and, if the user agrees, a report page in the
// browser. reportError is the way in: it sets aside a busy catalogue, lets one report run at a
// time and copies the error into the shared state. errorhandler then works through numbered steps,
// each of which must succeed before the next starts: address, saving it, advice, question, log,
// browser. The question decides only about the browser; the log line is written for either answer.
QString enc(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString advice(int number)
{
    switch (number) {
    case 53:
        return QStringLiteral("Error 53 occurred which usually means that the program can not locate a data file "
                              "that it needs to process your request.");
    case 70:
        return QStringLiteral("Error 70 occurred which usually means that you are trying to access a file or save "
                              "a file into a folder that you do not have permission to save into OR is marked READ "
                              "ONLY OR the file is in use at this moment.  Re-booting your computer sometimes "
                              "releases the file locks.");
    case 91:
        return QStringLiteral("Error 91 occurred which usually means that the program was not able to load all the "
                              "modules required to run properly. Re-booting your computer usually fixes this error.");
    case 490:
        return QStringLiteral("Error 490 occurred which usually means that you need to 1. Re-boot the computer and "
                              "try again or 2. re-download the complete version at ")
               + maker::webSite() + QStringLiteral("/download.htm") + QStringLiteral(".");
    // An empty text tells errorhandler that there is no advice, so no box is shown for other
    // numbers.
    default:
        return {};
    }
}

// Step 1: the address from this run, the settings store or the user.
void askEmail()
{
    AppState &s = state();
    if (!s.erremail.isEmpty() || s.erremailDeclined)
        return;
    // The stored address is used without asking unless it is blank. The loop then asks until
    // something other than blanks is typed or the user cancels. Cancel also clears a stored value
    // of mere blanks, because the saving step tests for empty without trimming.
    s.erremail = services().settings->get(QStringLiteral("Email"));
    while (s.erremail.trimmed().isEmpty()) {
        const auto answer = services().dialogs->askText(
            QStringLiteral("Please enter your email address for the error report documentation (required to "
                           "respond to you)"));
        if (!answer) {
            // Cancel: no address for the rest of this run.
            s.erremail.clear();
            s.erremailDeclined = true;
            return;
        }
        s.erremail = answer->trimmed();
    }
}

} // namespace

// The texts are encoded so that their characters cannot break up the query: "&" becomes %26 and a
// blank %20. The error number and line go in as plain digits. Product code and version are taken
// from the shared state, not from the caller.
QString errorReportAddress(const QString &location, const QString &errtext, int number, int line,
                           const QString &email, const QString &detail)
{
    return maker::errorReportSite() + QStringLiteral("/cgi-bin/bugrep.cgi?s=") + enc(location)
           + QStringLiteral("&er=") + enc(errtext) + QStringLiteral("&e=") + numText(number)
           + QStringLiteral("&l=") + numText(line) + QStringLiteral("&u=") + enc(email)
           + QStringLiteral("&so=") + enc(state().productcode) + QStringLiteral("&v=") + enc(state().version)
           + QStringLiteral("&n=") + enc(detail);
}

void errorhandler(QString &location, QString &errtext, const Error &error, int line, QString &detail)
{
    AppState &s = state();
    auto &dialogs = *services().dialogs;
    const QString inUse = QStringLiteral("file in use  error.txt   Try again.");

    // Runs one step; error 70 (a file in use) runs it again, any other
    // failure ends the report with a message naming the step. The log
    // step may be given up with Cancel.
    auto step = [&](int number, const auto &body) {
        for (;;) {
            try {
                body();
                return true;
            } catch (...) {
                // Must be called inside the catch block, where the exception is still current.
                const Error e = currentError();
                if (e.number() == err::PermissionDenied) {
                    if (number != 100) {
                        dialogs.msgBox(inUse);
                        continue;
                    }
                    // Cancel counts as success, so giving up the log line does not stop the
                    // report: if the user answered Yes at step 50, step 300 still runs.
                    if (dialogs.msgBox(inUse, Buttons::RetryCancel) == Answer::Cancel)
                        return true;
                    continue;
                }
                // The number here is that of the failed step, not of the error being reported.
                // Returning false makes errorhandler stop, so a failure before step 100 leaves no
                // log line.
                dialogs.msgBox(QStringLiteral("program error in errorhandler CORVANE ") + e.description()
                               + QLatin1Char(' ') + blankLed(number));
                return false;
            }
        }
    };

    Answer send = Answer::No;
    if (!step(10, [&] { askEmail(); }))
        return;
    // After Cancel the address is empty and the stored value is left alone.
    if (!step(12, [&] {
            if (!s.erremail.isEmpty())
                services().settings->set(QStringLiteral("Email"), s.erremail);
        }))
        return;
    if (!step(15, [&] {
            const QString tip = advice(error.number());
            if (!tip.isEmpty())
                dialogs.msgBox(tip);
        }))
        return;
    if (!step(50, [&] {
            const QString question =
                QStringLiteral("PROGRAM ERROR ver=") + s.version + QStringLiteral(" details= ") + QChar(13)
                + QStringLiteral("section= [") + location + QStringLiteral("]") + QChar(10)
                + QStringLiteral("Error is [") + errtext + QStringLiteral("] ") + QChar(10)
                + QStringLiteral("Error Code is [") + blankLed(error.number()) + QStringLiteral("] ") + QChar(10)
                + QStringLiteral("at line number [") + blankLed(line) + QStringLiteral("]") + QChar(13) + QChar(13)
                + QStringLiteral("Would you like to submit this error through the Internet to the programmers? "
                                 "(yes is suggested) No will write it to a local error file");
            send = dialogs.msgBox(question, Buttons::YesNo);
            // Done after the question is built, so the user reads the text with blanks while the
            // log and the address get underscores. The comparison at step 300 relies on this form.
            errtext.replace(u' ', u'_');
        }))
        return;
    // One line of nine fields parted by "|", from date and time to the detail. The detail comes
    // last, so a "|" inside it does not shift the fields before it. The clock is read inside the
    // step, so a retry logs the time of the retry.
    if (!step(100, [&] {
            const QDateTime now = services().clock->now();
            const QString entry = QStringList{datetext::mmddyyyy(now.date()), datetext::hhmmss(now.time()),
                                              s.erremail, location, errtext, blankLed(error.number()),
                                              blankLed(line), s.version, detail}
                                      .join(u'|');
            textfile::appendLines(programFile(QStringLiteral("error.txt")), {entry});
        }))
        return;
    // The log line is already written at this point, so No needs nothing more.
    if (send != Answer::Yes)
        return;
    step(300, [&] {
        if (errtext == QLatin1String("Path/File_access_error"))
            dialogs.msgBox(QStringLiteral("If running WINDOWS VISTA then see the instructions after you submit "
                                          "this report"));
        // A browser that cannot be started is said as the handler's own
        // failure; the log line is written already.
        openThroughDesktop(errorReportAddress(location, errtext, error.number(), line, s.erremail, detail));
    });
}

bool toldCatalogueBusy(const Error &error)
{
    if (!dao::isLockedByAnotherProgram(error))
        return false;
    services().dialogs->msgBox(kCatalogueBusyMessage);
    return true;
}

void reportError(const QString &location, const Error &error, int line, const QString &detail)
{
    // Another program writing the catalogue is no fault of the program's:
    // the user is told so, and nothing is reported or logged.
    if (toldCatalogueBusy(error))
        return;
    // The report's boxes let window events run: a handler they set off
    // again (a box taking the focus from the control whose lost-focus
    // handler failed) would stack a second report over the first. Only the
    // first is shown; one raised meanwhile is dropped.
    static bool reporting = false;
    if (reporting)
        return;
    reporting = true;
    // Clears the flag on every way out, an exception included. Left set, it would make later
    // reports be dropped without a word for the rest of the run.
    const auto done = qScopeGuard([] { reporting = false; });
    AppState &s = state();
    s.errlocation = location;
    s.errtext = error.description();
    s.errobject = error;
    s.errline = line;
    s.errdetail = detail;
    // The state's own copies are passed because errorhandler changes the text in place; afterwards
    // errtext in the state holds underscores instead of blanks.
    errorhandler(s.errlocation, s.errtext, *s.errobject, s.errline, s.errdetail);
}

} // namespace corvane
