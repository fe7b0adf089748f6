// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/PrintServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <cups/cups.h>

namespace corvane::test {

namespace {

// Runs a CUPS scheduler of the test's own, with its configuration, spool and socket under m_dir,
// and points the CUPS client library at it. The constructor returns once the scheduler answers, or
// leaves the reason in m_whyNot. addQueue() then creates printers with the CUPS command line
// tools, waitForReason() polls a printer's state, and jobFiles() lists the documents in the spool,
// which stay there after printing because of PreserveJobFiles. The destructor stops the scheduler
// and restores the default server.
const char *const SchedulerConfig = R"(LogLevel warn
DefaultAuthType None
PreserveJobFiles Yes
PreserveJobHistory Yes
Browsing No
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
)";

// A printer that takes PDF as it comes (no filter needed) and holds Letter
// and A4 paper, paper its default.
QByteArray driver(const QString &paper)
{
    QByteArray ppd = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TESTPDF.PPD"
*Manufacturer: "Test"
*Product: "(Test)"
*ModelName: "Test PDF printer"
*ShortNickName: "Test PDF printer"
*NickName: "Test PDF printer"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: @
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: @
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: @
*ImageableArea Letter/US Letter: "18 36 594 756"
*ImageableArea A4/A4: "18 36 577 806"
*DefaultPaperDimension: @
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension A4/A4: "595 842"
)ppd";
    // Each @ stands for the default paper, so the text must hold no other. The name has to be one
    // of the two sizes listed, "Letter" or "A4".
    return ppd.replace('@', paper.toLatin1());
}

// A short write counts as a failure; the file is closed on return, so the program started next
// reads it whole.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

PrintServer::PrintServer()
{
    // With folders given, Qt searches only these and not PATH, which often lacks the sbin folders
    // for ordinary users.
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"),
                                                                                   QStringLiteral("/sbin")});
    if (cupsd.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("lpadmin"), {QStringLiteral("/usr/sbin")})
                               .isEmpty()) {
        m_whyNot = QStringLiteral("CUPS is not installed (cupsd and lpadmin: cups-daemon, cups-client)");
        return;
    }
    const QDir dir(m_dir.path());
    for (const char *sub : {"root", "spool", "cache", "state"})
        dir.mkpath(QString::fromLatin1(sub));
    m_socket = dir.filePath(QStringLiteral("cups.sock"));
    const QString root = dir.filePath(QStringLiteral("root"));
    // Every folder is named here so that the scheduler keeps off the system's own. FileDevice
    // allows queues that print to a file: device.
    const QByteArray files = QStringLiteral("ServerRoot %1\nRequestRoot %2\nCacheDir %3\nStateDir %4\nTempDir %2\n"
                                            "AccessLog %5/access_log\nErrorLog %5/error_log\nPageLog %5/page_log\n"
                                            "FileDevice Yes\n")
                                 .arg(root, dir.filePath(QStringLiteral("spool")), dir.filePath(QStringLiteral("cache")),
                                      dir.filePath(QStringLiteral("state")), m_dir.path())
                                 .toUtf8();
    // The socket is the only address listened on, so no network port is taken and a scheduler
    // already running is not disturbed.
    const QByteArray config = "Listen " + m_socket.toUtf8() + '\n' + SchedulerConfig;
    if (!writeFile(root + QStringLiteral("/cups-files.conf"), files)
        || !writeFile(root + QStringLiteral("/cupsd.conf"), config)) {
        m_whyNot = QStringLiteral("cannot write the scheduler's configuration in ") + m_dir.path();
        return;
    }
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // With -f the scheduler stays in the foreground and remains this process's child; otherwise
    // state() and terminate() would not apply to it.
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                          QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    if (!m_cupsd.waitForStarted()) {
        m_whyNot = QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        return;
    }
    // The variable reaches programs started from here, cupsSetServer() the CUPS calls made in this
    // process.
    qputenv("CUPS_SERVER", m_socket.toUtf8());
    cupsSetServer(m_socket.toUtf8().constData());
    // Ready once it answers on its socket.
    const QDeadlineTimer deadline(20000);
    // A started process does not listen at once, so connecting is tried again, each attempt
    // limited to 200 ms.
    for (;;) {
        if (http_t *http = httpConnect2(m_socket.toUtf8().constData(), 0, nullptr, AF_UNSPEC,
                                        HTTP_ENCRYPTION_NEVER, 1, 200, nullptr)) {
            httpClose(http);
            break;
        }
        // Checking the process as well reports a scheduler that quit, say over its configuration,
        // at once instead of after 20 seconds.
        if (m_cupsd.state() != QProcess::Running || deadline.hasExpired()) {
            m_whyNot = QStringLiteral("cupsd did not come up: ") + QString::fromLocal8Bit(m_cupsd.readAll());
            stop();
            return;
        }
        QThread::msleep(20);
    }
}

PrintServer::~PrintServer()
{
    // Also runs after a constructor that gave up early; stop() does nothing when no scheduler is
    // running.
    stop();
    qunsetenv("CUPS_SERVER");
    cupsSetServer(nullptr);
}

void PrintServer::stop()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        // The scheduler gets ten seconds to end by itself before it is killed; the second wait
        // collects the killed process.
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished();
        }
    }
}

bool PrintServer::tool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // waitForFinished() is also false for a program that could not be started. The message joins
    // the command line and its output, errors included.
    if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_whyNot = program + u' ' + arguments.join(u' ') + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

bool PrintServer::addQueue(const QString &name, Queue state, const QString &paper, const QString &device)
{
    const QString ppd = m_dir.filePath(name + QStringLiteral(".ppd"));
    if (!writeFile(ppd, driver(paper))) {
        m_whyNot = QStringLiteral("cannot write ") + ppd;
        return false;
    }
    // The place of -E matters: after -p it enables the queue and lets it accept jobs, before it
    // would ask for encryption. An accepting queue therefore needs no further step.
    if (!tool(QStringLiteral("lpadmin"), {QStringLiteral("-h"), m_socket, QStringLiteral("-p"), name,
                                          QStringLiteral("-E"), QStringLiteral("-v"), device,
                                          QStringLiteral("-P"), ppd}))
        return false;
    switch (state) {
    case Queue::Accepting:
        return true;
    case Queue::Rejecting:
        return tool(QStringLiteral("cupsreject"), {QStringLiteral("-h"), m_socket, name});
    case Queue::Stopped:
        // A stopped queue still takes jobs but keeps them waiting, whereas a rejecting one refuses
        // them.
        return tool(QStringLiteral("cupsdisable"), {QStringLiteral("-h"), m_socket, name});
    }
    return false;
}

bool PrintServer::waitForReason(const QString &queue, const QString &reason) const
{
    const QDeadlineTimer deadline(20000);
    for (;;) {
        if (cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), nullptr)) {
            // The text is copied into a QString, so the destination can be freed before the
            // comparison. A printer without the option gives an empty text.
            const QString reasons =
                QString::fromUtf8(cupsGetOption("printer-state-reasons", dest->num_options, dest->options));
            cupsFreeDests(1, dest);
            // Splitting at commas compares whole reasons: "offline" is not found in
            // "offline-report".
            if (reasons.split(u',').contains(reason))
                return true;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
}

QStringList PrintServer::jobFiles() const
{
    const QDir spool(m_dir.filePath(QStringLiteral("spool")));
    QStringList out;
    // CUPS names document files d and control files c, followed by the job number padded with
    // zeros, so sorting by name puts the jobs in order.
    for (const QString &f : spool.entryList({QStringLiteral("d*")}, QDir::Files, QDir::Name))
        out << spool.filePath(f);
    return out;
}

} // namespace corvane::test
