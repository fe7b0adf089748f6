// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/CDWindowOptions.h"

#include "app/shared/AppState.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/MakerInfo.h"
#include "audio/CDImportSpec.h"
#include "platform/core/DateText.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/core/Trim.h"
#include "platform/core/UserSecret.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

namespace corvane::audio {

namespace {

// Both prompts are turned into strings with fromLatin1, so their text has to stay within Latin-1;
// a multi-byte character would come out garbled.
const char *const kIdQuestion = "Click Yes for the computer to assign automatically a unique ID per disk or No if you "
                                "want to assign each ID";
const char *const kClearPrompt =
    "Type yes and press <ENTER> to clear all the questions to ask when entiring a CD. This will just reset the list "
    "of questions to ask for each CD.  IT WILL NOT DELETE ANY DATA.";

// The port a proxy is reached on: a whole number 1 to 65535.
std::optional<int> proxyPort(const QString &text)
{
    // The range is checked on top of wholeNumber32, which also accepts zero and signed numbers:
    // "8080" gives 8080, while "0", "70000" and "80a" give nothing.
    const std::optional<qint32> n = wholeNumber32(trimBlanks(text));
    if (!n || *n < 1 || *n > 65535)
        return std::nullopt;
    return *n;
}

QString folderText()
{
    return QDir::toNativeSeparators(services().programFolder);
}

} // namespace

std::optional<qint32> wholeNumber32(const QString &text)
{
    // The pattern is tested first because toLongLong alone is more lenient: it would accept " 501"
    // with its leading blank. The expression is static, so it is built once and reused.
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    // Parsing at 64 bits lets the 32-bit limits be checked by plain comparison. "3000000000"
    // parses but exceeds 2147483647 and is refused; a number too long even for 64 bits clears ok.
    const qlonglong n = text.toLongLong(&ok);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(n);
}

bool removeProgramFile(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows a link to its target, so a link whose target is gone looks absent. The
    // isSymLink test still lets such a link be deleted.
    if (!info.exists() && !info.isSymLink())
        return false;
    // A folder of that name is refused before remove is tried, and both cases raise the same error
    // with the path attached.
    if (info.isDir() || !QFile::remove(path))
        throw Error(err::PathFileAccessError, runtimeErrorText(err::PathFileAccessError), path);
    return true;
}

qint32 readIdCounter(const QString &path)
{
    // Only the first item counts; whatever follows it is ignored. wholeNumber32 accepts no blank,
    // so this relies on the item reader dropping the leading blank that writeIdCounter puts before
    // the number.
    textfile::ItemReader reader = textfile::ItemReader::fromFile(path);
    const std::optional<qint32> n = wholeNumber32(reader.next());
    if (!n)
        throw runtimeError(err::TypeMismatch, path);
    return *n;
}

void writeIdCounter(const QString &path, qint32 counter)
{
    textfile::writeLines(path, {blankLed(counter)});
}

CDProxyValues readProxyFile(const QString &path)
{
    textfile::LineReader reader = textfile::LineReader::fromFile(path);
    // The lines are collected in a local value, so a file that ends early throws before the
    // caller's own values are touched.
    CDProxyValues v;
    v.host = reader.next();
    v.port = reader.next();
    v.user = reader.next();
    // A password that cannot be turned back does not fail the read: host, port and user name are
    // still returned.
    v.password = usersecret::unprotect(reader.next()).value_or(QString());
    return v;
}

void writeProxyFile(const QString &path, const CDProxyValues &values)
{
    // The order of these four lines is the file format. It has to match the order of the reads in
    // readProxyFile, which tells the fields apart by position only.
    textfile::writeLines(path, {values.host, values.port, values.user, usersecret::protect(values.password)});
}

QStringList defaultDelimiterLines()
{
    // The first entry is two backslash characters once the escapes are resolved. "/" is listed
    // although delimiter() already starts its list with it; duplicates are kept, so a freshly
    // written file gives seven entries, "/" twice.
    return {QStringLiteral("\\\\"), QStringLiteral("/"), QStringLiteral(";"),
            QStringLiteral("-"),     QStringLiteral(","), QStringLiteral(":")};
}

const QString CDWindowOptions::kLookupArtist = QStringLiteral("Various Artists");
const QString CDWindowOptions::kLookupTitle = QStringLiteral("greatest hits");

// All three are kept as references, so they must outlive this object, and changes made here are
// seen at once by whoever else holds them.
CDWindowOptions::CDWindowOptions(cd::CdControl &control, CDWindowSettings &settings, CDProxyValues &proxy)
    : m_control(control), m_settings(settings), m_proxy(proxy)
{
}

bool CDWindowOptions::handProxy()
{
    // The host is tested before the port so that having no proxy counts as success, even with an
    // empty port. Nothing is passed to the control then.
    if (trimBlanks(m_proxy.host).isEmpty())
        return true;
    const std::optional<int> port = proxyPort(m_proxy.port);
    if (!port)
        return false;
    m_control.setProxy(m_proxy.host, *port, m_proxy.user, m_proxy.password);
    return true;
}

void CDWindowOptions::readProxySettings()
{
    // A failed read throws before the assignment, so the values held for the run stay as they were
    // and handProxy is not reached.
    m_proxy = readProxyFile(programFile(kProxyFile));
    // A saved proxy serves this window's lookups from the start; one whose
    // port is no number is not used.
    handProxy();
}

void CDWindowOptions::readCounter()
{
    m_settings.autoid = readIdCounter(programFile(kIdCounterFile));
}

QString CDWindowOptions::counterErrorMessage()
{
    return QStringLiteral("program error trying to access ") + folderText() + QDir::separator()
           + QStringLiteral("computer.txt data file.  NON CRITICAL ERROR but you probably need to restart the program "
                            "and RIGHT-MOUSE-CLICK and RUN AS ADMINISTRATOR so there are no errors");
}

void CDWindowOptions::delimiter()
{
    // The list is reset before anything can fail. A repeated call therefore does not append to the
    // old list, and "/" is available even when the file cannot be read.
    m_settings.delims = {QStringLiteral("/")};
    // Holds the label of the step reached last; the catch block prints it after " line=", so each
    // label must be set before the work it stands for.
    Step at;
    try {
        at = 10;
        const QString path = programFile(kDelimiterFile);
        // Only a missing file gets the defaults. One that exists but is empty is left alone, and
        // the list is then just "/".
        if (!textfile::exists(path))
            textfile::writeLines(path, defaultDelimiterLines());
        at = 20;
        textfile::LineReader reader = textfile::LineReader::fromFile(path);
        while (!reader.atEnd()) {
            at = 30;
            const QString delimiter = trimBlanks(reader.next());
            if (delimiter.isEmpty())
                continue;
            // The leading "/" counts towards the limit, so the file can add 99 entries. The next
            // line that is not blank throws, the message shows line=30, and the 100 entries
            // already held remain.
            if (m_settings.delimcount() >= kMaxDelimiters)
                throw runtimeError(err::SubscriptOutOfRange, path);
            m_settings.delims << delimiter;
        }
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("form Fdiscid  program error    sub.delimiter    ") + e.description()
            + QStringLiteral(" code=") + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(int(at)));
    }
}

void CDWindowOptions::automaticIds()
{
    const QString path = programFile(kIdCounterFile);
    Step at;
    try {
        at = 10;
        if (askYes(QString::fromLatin1(kIdQuestion))) {
            at = 20;
            // A counter in place goes on from where it stands; only without
            // one does a new one start at 500.
            qint32 counter = 0;
            try {
                counter = readIdCounter(path);
            } catch (const Error &e) {
                // A missing file, an empty one or one without a whole number leaves counter at 0
                // and leads to a new start. Other errors go to the outer catch, so a counter that
                // merely could not be read is not overwritten.
                if (e.number() != err::FileNotFound && e.number() != err::TypeMismatch
                    && e.number() != err::InputPastEndOfFile)
                    throw;
            }
            // Zero and negative counters count as none, because autoid 0 means the user types each
            // ID. A file with 501 gives autoid 501 and is not rewritten; one with -3 is replaced
            // by 500.
            if (counter <= 0) {
                at = 30;
                counter = 500;
                textfile::writeLines(path, {QString::number(counter)});
            }
            // Set only after any new file has been written, so a failed write leaves the previous
            // setting in force.
            m_settings.autoid = counter;
            say(QStringLiteral("computer will assign an automatic ID per disk"));
        } else {
            say(QStringLiteral("The computer will NOT assign an ID automatically per disk and IT WILL NOW FORGET THE "
                               "LAST NUMBER YOU USED."));
            at = 40;
            // The result is ignored because having no file is already the wanted state. If the
            // deletion throws, autoid is not zeroed and keeps agreeing with the file still there.
            removeProgramFile(path);
            m_settings.autoid = 0;
            say(QStringLiteral("computer will NOT assign an automatic ID per disk"));
        }
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("error in mnuOTHERID.CLICK   ") + e.description() + QStringLiteral(" code=")
            + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(int(at)));
    }
}

void CDWindowOptions::autoOpenDoor()
{
    // Only the exact text "yes" counts as on. The switch changes the window's settings in memory
    // and writes no file.
    if (m_settings.autoopen == QLatin1String("yes")) {
        say(QStringLiteral("auto open/close turned OFF"));
        m_settings.autoopen.clear();
    } else {
        say(QStringLiteral("auto open/close turned ON"));
        m_settings.autoopen = QStringLiteral("yes");
    }
}

void CDWindowOptions::proxySettings()
{
    const QString path = programFile(kProxyFile);
    const auto fail = [](const Error &e) { say(QStringLiteral("configure proxy section error ") + e.description()); };
    try {
        // An existing file that cannot be read ends the command before any prompt, so it is not
        // overwritten below.
        m_proxy = readProxyFile(path);
    } catch (const Error &e) {
        // Without a file the values stay as they are.
        if (e.number() != err::FileNotFound) {
            fail(e);
            return;
        }
    }

    DialogService &dialogs = *services().dialogs;
    m_proxy.host = dialogs.inputBox(QStringLiteral("Enter proxy IP address"));
    if (!m_proxy.host.isEmpty()) {
        m_proxy.port = dialogs.inputBox(QStringLiteral("Enter proxy port number"));
        m_proxy.user = dialogs.inputBox(QStringLiteral("Enter proxy username"));
        m_proxy.password = dialogs.passwordBox(QStringLiteral("Enter proxy password"));
    } else {
        say(QStringLiteral("This will clear all proxy details"));
        m_proxy.port.clear();
        m_proxy.user.clear();
        m_proxy.password.clear();
    }

    try {
        // Runs for the cleared values too. The next load then reads an empty host, and handProxy
        // gives the control no proxy.
        writeProxyFile(path, m_proxy);
    } catch (const Error &e) {
        fail(e);
        return;
    }

    if (m_proxy.host.isEmpty()) {
        // The CD control keeps a proxy it was given until it starts again.
        say(QStringLiteral("restart program to stop using proxy server"));
        return;
    }
    say(QStringLiteral("setting control to use proxy now"));
    try {
        // The file is already saved here, so a port such as "80a" is reported as a type mismatch
        // but stays stored as typed.
        if (!handProxy())
            throw runtimeError(err::TypeMismatch);
    } catch (...) {
        fail(currentError());
        return;
    }
    say(QStringLiteral("saved and ready to use"));
}

void CDWindowOptions::autoPlayAdvice()
{
    Step at;
    try {
        at = 10;
        say(QStringLiteral("You can temporarily press and hold the SHIFT key FOR TEN SECONDS when you insert a CDROM "
                           "OR see the next box for information"));
        at = 20;
        const QString answer = services().dialogs->inputBox(
            QStringLiteral("If you have a connection to the Internet type yes  otherwise type  no "));
        // Blanks and case are ignored, so " YES " opens the web page; any other answer, an empty
        // one included, leads to the telephone advice.
        if (trimBlanks(answer).toLower() == QLatin1String("yes")) {
            at = 30;
            say(QStringLiteral("After you are Connected to the Internet -- CLICK OK Below"));
            openThroughDesktop(maker::webSite() + QStringLiteral("/music/autoplay.htm"));
        } else {
            at = 40;
            say(QStringLiteral("please read the help section on the main menu (after you click OK on this box) for "
                               "turning OFF auto-play instructions.  If your version does not have that help section "
                               "then call us ")
                + maker::supportPhone() + QStringLiteral(" / ") + maker::supportPhoneIntl() + QLatin1Char(' ')
                + maker::supportHours());
        }
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("error in MAIN SEARCH SCREEN   click  CONNECT TO WEBSITE Autoplay.htm ") + e.description()
            + QStringLiteral(" err=") + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(int(at)));
    }
}

void CDWindowOptions::viewImportSpec()
{
    try {
        // The text is shown only after the whole file has been read, one item per line; an error
        // midway shows the error message alone.
        textfile::ItemReader reader = textfile::ItemReader::fromFile(state().catalogFile(kCdImportSuffix));
        QString text = QStringLiteral("CDIIMPORT.TXT data is \r\n");
        while (!reader.atEnd())
            text += reader.next() + QStringLiteral("\r\n");
        say(text);
    } catch (const Error &e) {
        say(QStringLiteral("cdiimport.text error ") + e.description());
    }
}

void CDWindowOptions::supportDump()
{
    try {
        // The clock is read once so that the date and the time in the heading belong to the same
        // moment, even around midnight.
        const QDateTime now = services().clock->now();
        QStringList lines{QStringLiteral("CORVANE CDDB string data ") + datetext::longDate(now.date())
                              + QLatin1Char(' ') + datetext::longTime(now.time()),
                          QStringLiteral("  PROGRAM VERSION ") + state().version, QStringLiteral("DATA")};
        // The CD database's last reply in this run, line by line; one empty
        // line when none came.
        QString reply = m_control.lastDatabaseReply();
        // The pairs must be replaced before the single carriage returns, or each pair would become
        // two line ends. "A\r\nB\rC" becomes the three lines A, B and C.
        reply.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        while (reply.endsWith(u'\n'))
            reply.chop(1);
        lines << reply.split(u'\n');
        lines << QStringLiteral("END OF DATA");
        textfile::writeLines(programFile(kSupportDumpFile), lines);
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("program error in getting string data for cddb ") + e.description()
            + QStringLiteral(" code=") + blankLed(e.number()));
        // Leaves here so that the message announcing the created file appears only after a
        // successful write.
        return;
    }
    say(QStringLiteral("A file named cddb.txt  located in the folder named ") + folderText()
        + QStringLiteral("  has been created.  Please dbl-click to open that file and email the data to ")
        + maker::supportEmail() + QStringLiteral(" or PRINT it and fax it to ") + maker::supportFax());
}

void CDWindowOptions::clearQuestions()
{
    try {
        const QString answer = services().dialogs->inputBox(QString::fromLatin1(kClearPrompt));
        // The answer is compared without trimming, so "YES" clears the list but "yes" with a blank
        // beside it changes nothing. A successful clearing shows no message, nor does a file that
        // was already absent.
        if (answer.toLower() == QLatin1String("yes"))
            removeProgramFile(programFile(kQuestionFile));
        else
            say(QStringLiteral("NOTHING CHANGED"));
    } catch (...) {
        say(QStringLiteral("program error in fdiskid.mnuHELPclear.click error$=") + currentError().description());
    }
}

void CDWindowOptions::manualLookup()
{
    try {
        m_control.manualLookup(kLookupArtist, kLookupTitle, QString());
    } catch (...) {
        say(currentError().description());
        return;
    }
    // Reached only when the control accepted the call without throwing; a failure shows its own
    // text and returns before this.
    say(QStringLiteral("line 100 "));
}

} // namespace corvane::audio
