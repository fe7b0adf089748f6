// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/CddbTestServer.h"

#include <QEventLoop>
#include <QMutexLocker>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <memory>

namespace corvane::test {

namespace {

// Answers CDDB requests over HTTP from a list of entries the test fills in. A thread with its own
// event loop accepts the connections, cuts cmd and proto out of the request line, records the
// request and sends what answer() builds. The test's thread adds entries and reads the recorded
// requests meanwhile, so the lists and the HTTP status are guarded by one mutex and the two
// switches are atomic.
QString decodeParam(const QString &value)
{
    QString v = value;
    // Plus signs must go before the percent decoding: "a+b%2Bc" becomes "a b+c", whereas the other
    // order would lose the real plus.
    v.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(v.toUtf8());
}

} // namespace

// The listening socket and its connections are created inside run(), so they belong to this thread
// and are served by its event loop even while the test's thread is blocked.
class CddbTestServer::Thread final : public QThread {
public:
    Thread(CddbTestServer *owner) : m_owner(owner) { }
    QSemaphore ready;
    int port = 0;

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        // Port 0 above lets the system choose a free port; the number is stored before ready is
        // released, so the constructor reads it only once it is set.
        port = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                // Each connection has its own buffer, kept alive by the lambda, because a request
                // may arrive in several pieces.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    // Nothing is answered until the blank line that ends the headers has arrived.
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const QStringList lines = QString::fromUtf8(buffer->left(end)).split(QStringLiteral("\r\n"));
                    buffer->clear();
                    CddbRequest request;
                    request.requestLine = lines.value(0);
                    request.headers = lines.mid(1);
                    const QString target = request.requestLine.section(u' ', 1, 1);
                    // Taking all that follows the first question mark works for a plain path and
                    // for the absolute URL sent to a proxy alike.
                    const QString query = target.section(u'?', 1);
                    for (const QString &pair : query.split(u'&')) {
                        const QString key = pair.section(u'=', 0, 0);
                        const QString value = decodeParam(pair.section(u'=', 1));
                        if (key == QLatin1String("cmd"))
                            request.command = value;
                        else if (key == QLatin1String("proto"))
                            request.proto = value;
                    }
                    // Recording comes before the silent check, so a test can see a request that is
                    // never answered.
                    m_owner->record(request);
                    if (m_owner->silent())
                        return; // holds the connection and never answers
                    const QByteArray status = m_owner->httpStatus();
                    if (!status.isEmpty()) {
                        socket->write(status + "\r\nContent-Type: text/html\r\n\r\n<html>failed</html>\r\n");
                        socket->disconnectFromHost();
                        return;
                    }
                    socket->write("HTTP/1.0 200 OK\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n");
                    socket->write(m_owner->answer(request));
                    // The reply carries no length, so closing the connection marks its end; Qt
                    // sends the bytes still waiting before it closes.
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        ready.release();
        exec();
    }

private:
    CddbTestServer *m_owner;
};

// The thread is started in the body, when all members it uses through the owner exist. The
// constructor then blocks until the server listens, so port() is valid as soon as the object is.
CddbTestServer::CddbTestServer() : m_thread(new Thread(this))
{
    m_sites = {QStringLiteral("127.0.0.1 http 80 /~cddb/cddb.cgi N000.00 W000.00 Test server")};
    m_thread->start();
    m_thread->ready.acquire();
    m_port = m_thread->port;
}

// The thread works on this object's members, so its event loop is ended and the thread waited for
// before anything is destroyed.
CddbTestServer::~CddbTestServer()
{
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void CddbTestServer::add(const CddbEntry &entry)
{
    QMutexLocker lock(&m_mutex);
    m_entries.append(entry);
}

void CddbTestServer::setHttpStatus(const QByteArray &statusLine)
{
    QMutexLocker lock(&m_mutex);
    m_httpStatus = statusLine;
}

QByteArray CddbTestServer::httpStatus() const
{
    QMutexLocker lock(&m_mutex);
    return m_httpStatus;
}

void CddbTestServer::setSites(const QStringList &lines)
{
    QMutexLocker lock(&m_mutex);
    m_sites = lines;
}

QList<CddbRequest> CddbTestServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

// Works on the copy that requests() returns and takes no lock itself; the mutex is not recursive,
// so locking here as well would deadlock.
QStringList CddbTestServer::commands() const
{
    QStringList out;
    for (const CddbRequest &r : requests())
        out << r.command;
    return out;
}

void CddbTestServer::record(const CddbRequest &request)
{
    QMutexLocker lock(&m_mutex);
    m_requests.append(request);
}

// The system picks a free port for the probe, which gives it up again before the number is
// returned.
int CddbTestServer::closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}

// Offsets and length come from the image itself, so the entry agrees with the disc it is made for.
CddbEntry imageEntry(const ImageDisc &disc, const QString &discId, const QString &artist, const QString &title,
                     const QStringList &tracks)
{
    CddbEntry e;
    e.discId = discId;
    e.artist = artist;
    e.title = title;
    e.year = QStringLiteral("1998");
    e.genre = QStringLiteral("Synth Pop");
    e.tracks = tracks;
    e.offsets = imageOffsets(disc);
    e.seconds = imageSeconds(disc);
    return e;
}

QByteArray xmcdEntry(const CddbEntry &e)
{
    QByteArray out = "# xmcd\r\n#\r\n# Track frame offsets:\r\n";
    for (int offset : e.offsets)
        out += "#\t" + QByteArray::number(offset) + "\r\n";
    out += "#\r\n# Disc length: " + QByteArray::number(e.seconds) + " seconds\r\n#\r\n";
    out += "# Revision: 3\r\n# Submitted via: corvane-tests 1.0\r\n#\r\n";
    out += "DISCID=" + e.discId.toUtf8() + "\r\n";
    // Raw bytes go out untouched, whereas artist and title are always encoded as UTF-8.
    if (!e.rawTitleBytes.isEmpty())
        out += "DTITLE=" + e.rawTitleBytes + "\r\n";
    else
        out += "DTITLE=" + (e.artist + QStringLiteral(" / ") + e.title).toUtf8() + "\r\n";
    out += "DYEAR=" + e.year.toUtf8() + "\r\n";
    out += "DGENRE=" + e.genre.toUtf8() + "\r\n";
    // Track keys count from 0, so the first track is TTITLE0.
    for (int i = 0; i < e.tracks.size(); ++i)
        out += "TTITLE" + QByteArray::number(i) + "=" + e.tracks[i].toUtf8() + "\r\n";
    out += "EXTD=\r\n";
    for (int i = 0; i < e.tracks.size(); ++i)
        out += "EXTT" + QByteArray::number(i) + "=\r\n";
    out += "PLAYORDER=\r\n";
    return out;
}

// Holds the mutex until the reply is built, so it must not call the members that lock it too, such
// as requests() or httpStatus().
QByteArray CddbTestServer::answer(const CddbRequest &request)
{
    QMutexLocker lock(&m_mutex);
    const QStringList words = request.command.split(u' ', Qt::SkipEmptyParts);
    const QString verb = words.value(0).toLower() + u' ' + words.value(1).toLower();
    if (words.value(0).compare(QLatin1String("sites"), Qt::CaseInsensitive) == 0) {
        QByteArray out = "210 OK, site information follows (until terminating `.')\r\n";
        for (const QString &line : m_sites)
            out += line.toUtf8() + "\r\n";
        return out + ".\r\n";
    }
    if (verb == QLatin1String("cddb query")) {
        const QString id = words.value(2).toLower();
        QList<CddbEntry> found;
        for (const CddbEntry &e : m_entries) {
            if (e.discId.toLower() == id)
                found << e;
        }
        auto line = [](const CddbEntry &e) {
            return (e.category + u' ' + e.discId + u' ' + e.artist + QStringLiteral(" / ") + e.title).toUtf8();
        };
        if (found.isEmpty())
            return "202 No match for disc ID " + id.toUtf8() + ".\r\n";
        // One match is answered in a single line; two or more entries with the same ID give a list
        // closed by a line with a lone dot.
        if (found.size() == 1)
            return "200 " + line(found.first()) + "\r\n";
        QByteArray out = "211 Found inexact matches, list follows (until terminating `.')\r\n";
        for (const CddbEntry &e : found)
            out += line(e) + "\r\n";
        return out + ".\r\n";
    }
    if (verb == QLatin1String("cddb read")) {
        const QString category = words.value(2);
        const QString id = words.value(3).toLower();
        for (const CddbEntry &e : m_entries) {
            // The ID is compared without regard to case, the category exactly. With m_readMissing
            // set no entry passes, and the 401 below is sent.
            if (!m_readMissing && e.category == category && e.discId.toLower() == id)
                return "210 " + category.toUtf8() + ' ' + id.toUtf8()
                       + " CD database entry follows (until terminating `.')\r\n" + xmcdEntry(e) + ".\r\n";
        }
        return "401 " + category.toUtf8() + ' ' + id.toUtf8() + " No such CD entry in database.\r\n";
    }
    if (verb == QLatin1String("cddb album"))
        return "202 No match found.\r\n";
    return "500 Unrecognized command.\r\n";
}

} // namespace corvane::test
