// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cd/CddbHttp.h"

#include "platform/cd/CddbLookup.h"

#include <QCoreApplication>
#include <QUrl>

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvane::cd {

namespace {

using Clock = std::chrono::steady_clock;

// Replies larger than this are no CD database entry.
constexpr qsizetype kMaxReply = 4 * 1024 * 1024;

// Owns one file descriptor and closes it on destruction; -1 means none. It can be moved but not
// copied, so no descriptor is closed twice.
class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : m_fd(fd) { }
    Socket(const Socket &) = delete;
    Socket &operator=(const Socket &) = delete;
    Socket(Socket &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Socket &operator=(Socket &&other) noexcept
    {
        // The swap hands the old descriptor to the other object, whose destructor closes it.
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

// Milliseconds left before the deadline, at least 0.
int left(Clock::time_point deadline)
{
    // Capped at 1 << 30 so that the value fits the int poll() takes. At 0, poll() checks once and
    // returns without waiting.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return ms > 0 ? int(qMin<long long>(ms, 1 << 30)) : 0;
}

// Waits until the socket is ready for the events; false at the deadline.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int rc = ::poll(&p, 1, left(deadline));
        if (rc > 0)
            return true;
        // A signal only interrupts the wait; the next round works out the remaining time anew, so
        // interruptions don't extend the deadline. True from here may also mean an error on the
        // socket, which the caller's next call finds.
        if (rc == 0 || errno != EINTR)
            return false;
    }
}

QString systemError(int code)
{
    return qt_error_string(code);
}

// A connected socket to host:port, or an invalid one with the reason.
Socket connectTo(const QString &host, int port, Clock::time_point deadline, QString &error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const QByteArray service = QByteArray::number(port);
    const int rc = ::getaddrinfo(host.toUtf8().constData(), service.constData(), &hints, &found);
    if (rc != 0 || !found) {
        error = QStringLiteral("unknown host name ") + host;
        return Socket();
    }
    // Stands as the reason if no address gets as far as setting a more exact one; it is cleared
    // again on success.
    error = QStringLiteral("cannot connect to ") + host;
    Socket connected;
    // Tries the addresses in the order the resolver gave them until one connects. A socket that
    // failed is closed as s leaves the loop body.
    for (addrinfo *a = found; a && connected.fd() < 0; a = a->ai_next) {
        Socket s(::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol));
        if (s.fd() < 0)
            continue;
        ::fcntl(s.fd(), F_SETFL, ::fcntl(s.fd(), F_GETFL) | O_NONBLOCK);
        if (::connect(s.fd(), a->ai_addr, a->ai_addrlen) != 0) {
            // A non-blocking connect normally reports EINPROGRESS and goes on in the background;
            // any other error rules out this address only.
            if (errno != EINPROGRESS) {
                error = systemError(errno);
                continue;
            }
            if (!waitFor(s.fd(), POLLOUT, deadline)) {
                error = QStringLiteral("no answer in time from ") + host;
                // All addresses share one deadline, so once it has passed there is no time left
                // for the next one.
                break;
            }
            int soError = 0;
            socklen_t len = sizeof soError;
            // Becoming writable means only that the attempt is over; SO_ERROR tells whether it
            // succeeded.
            if (::getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &soError, &len) != 0 || soError != 0) {
                error = systemError(soError ? soError : errno);
                continue;
            }
        }
        connected = std::move(s);
    }
    ::freeaddrinfo(found);
    if (connected.fd() >= 0)
        error.clear();
    return connected;
}

bool sendAll(int fd, const QByteArray &data, Clock::time_point deadline)
{
    qsizetype sent = 0;
    while (sent < data.size()) {
        if (!waitFor(fd, POLLOUT, deadline))
            return false;
        // May take only part of the data, so the loop goes on from sent. MSG_NOSIGNAL makes a
        // closed connection an error here instead of a SIGPIPE that would end the program.
        const ssize_t n = ::send(fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

// Reads until the server closes; false at the deadline or on an error.
bool receiveAll(int fd, QByteArray &into, Clock::time_point deadline, QString &error)
{
    char buffer[16384];
    for (;;) {
        if (!waitFor(fd, POLLIN, deadline)) {
            error = QStringLiteral("no answer in time");
            return false;
        }
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n < 0) {
            error = systemError(errno);
            return false;
        }
        // The server's close marks the end of the reply, which is why cddbRequest() asks for
        // "Connection: close". Without it the wait could last until the deadline.
        if (n == 0)
            return true;
        into.append(buffer, n);
        // Checked after each read, so the buffer can pass the limit by less than one read before
        // the reply is given up.
        if (into.size() > kMaxReply) {
            error = QStringLiteral("reply too large");
            return false;
        }
    }
}

// A command as the cmd= parameter carries it: its words percent-encoded,
// joined by "+".
QByteArray encodedCommand(const QString &command)
{
    QList<QByteArray> words;
    // Runs of spaces count as one separator. A "+" inside a word becomes %2B, so it can't be taken
    // for the joining "+".
    for (const QString &w : command.split(u' ', Qt::SkipEmptyParts))
        words << QUrl::toPercentEncoding(w);
    return words.join('+');
}

// Undoes HTTP chunking: a hexadecimal size line, that many bytes, then a line end. In
// "5\r\nhello\r\n0\r\n\r\n" the first line ends at 1, five bytes are taken from 3, and the next
// size is read at 10; its 0 ends the loop. A malformed size or a chunk cut short also ends it,
// keeping the chunks before.
QByteArray joinChunks(const QByteArray &chunked)
{
    QByteArray out;
    qsizetype at = 0;
    while (at < chunked.size()) {
        const qsizetype end = chunked.indexOf("\r\n", at);
        if (end < 0)
            break;
        bool ok = false;
        // Anything after ";" on the size line is a chunk extension and is not part of the number.
        const qsizetype size = chunked.mid(at, end - at).split(';').value(0).trimmed().toLongLong(&ok, 16);
        if (!ok || size <= 0 || size > chunked.size() - end - 2)
            break;
        out += chunked.mid(end + 2, size);
        at = end + 2 + size + 2;
    }
    return out;
}

} // namespace

QByteArray cddbRequest(const CddbServer &server, const CddbProxy &proxy, const QString &command)
{
    const QString version = QCoreApplication::applicationVersion();
    const QByteArray query = server.path.toUtf8() + "?cmd=" + encodedCommand(command)
                             + "&hello=anonymous+localhost+corvane+"
                             + QUrl::toPercentEncoding(version.isEmpty() ? QStringLiteral("1") : version) + "&proto=6";
    const QByteArray hostPort = server.host.toUtf8() + ':' + QByteArray::number(server.port);
    QByteArray request;
    // A proxy needs the full address in the request line to know where to go; a server asked
    // directly gets just the path. Host names the CD database server in both cases.
    if (proxy.enabled())
        request = "GET http://" + hostPort + query + " HTTP/1.0\r\n";
    else
        request = "GET " + query + " HTTP/1.0\r\n";
    request += "Host: " + hostPort + "\r\n";
    request += "User-Agent: corvane\r\nAccept: text/plain\r\nConnection: close\r\n";
    if (proxy.enabled() && (!proxy.user.isEmpty() || !proxy.password.isEmpty()))
        request += "Proxy-Authorization: Basic " + (proxy.user + u':' + proxy.password).toUtf8().toBase64() + "\r\n";
    return request + "\r\n";
}

CddbExchange splitHttpReply(const QByteArray &reply)
{
    CddbExchange out;
    const qsizetype lineEnd = reply.indexOf('\n');
    out.statusLine = reply.left(lineEnd < 0 ? reply.size() : lineEnd).trimmed();
    if (!out.statusLine.startsWith("HTTP/")) {
        out.statusLine.clear();
        out.error = QStringLiteral("no HTTP reply");
        return out;
    }
    bool ok = false;
    out.httpStatus = out.statusLine.split(' ').value(1).toInt(&ok);
    if (!ok)
        out.httpStatus = 0;
    // The blank line ending the headers is looked for with CRLF first, then with bare line feeds;
    // bodyAt skips four or two bytes to match.
    qsizetype headerEnd = reply.indexOf("\r\n\r\n");
    qsizetype bodyAt = headerEnd + 4;
    if (headerEnd < 0) {
        headerEnd = reply.indexOf("\n\n");
        bodyAt = headerEnd + 2;
    }
    if (headerEnd < 0) {
        out.error = QStringLiteral("incomplete HTTP reply");
        return out;
    }
    const QByteArray headers = reply.left(headerEnd).toLower();
    out.body = reply.mid(bodyAt);
    // The leading line feed ties the match to the start of a header line, and the headers were
    // lowercased because their names may come in any case.
    if (headers.contains("\ntransfer-encoding: chunked"))
        out.body = joinChunks(out.body);
    // The body is kept beside the error, so the caller can still show what the server sent.
    if (out.httpStatus != 200)
        out.error = QStringLiteral("the server answered ") + QString::fromLatin1(out.statusLine);
    return out;
}

CddbReply parseCddbReply(const QByteArray &body)
{
    CddbReply out;
    QList<QByteArray> lines = body.split('\n');
    for (QByteArray &l : lines) {
        if (l.endsWith('\r'))
            l.chop(1);
    }
    if (lines.isEmpty())
        return out;
    out.statusLine = lines.first();
    // The code must be a number from 100 to 999; otherwise out.code keeps its default and only the
    // status line is filled in.
    const QByteArray code = out.statusLine.left(3);
    bool ok = code.size() == 3 && out.statusLine.size() >= 3;
    const int number = ok ? code.toInt(&ok) : 0;
    if (!ok || number < 100 || number > 999)
        return out;
    out.code = number;
    // x1x: a list of lines follows, ended by a line holding only ".".
    if ((number / 10) % 10 != 1)
        return out;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &l = lines[i];
        if (l == ".")
            break;
        // A list line that begins with a dot is sent with a second one, so that it can't pass for
        // the end mark: "..a" becomes ".a".
        out.lines << (l.startsWith("..") ? l.mid(1) : l);
    }
    return out;
}

CddbExchange cddbCommand(const CddbServer &server, const CddbProxy &proxy, const QString &command)
{
    // One deadline covers connecting, sending and receiving together; a setting of 0 or less
    // counts as one second.
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(qMax(1, server.timeoutSeconds));
    const QString host = proxy.enabled() ? proxy.host.trimmed() : server.host;
    const int port = proxy.enabled() ? proxy.port : server.port;
    CddbExchange out;
    Socket s = connectTo(host, port, deadline, out.error);
    if (s.fd() < 0)
        return out;
    if (!sendAll(s.fd(), cddbRequest(server, proxy, command), deadline)) {
        out.error = QStringLiteral("the request could not be sent to ") + host;
        return out;
    }
    QByteArray reply;
    QString error;
    const bool whole = receiveAll(s.fd(), reply, deadline, error);
    // Replaces the whole of out, so the receive error is kept apart and set afterwards, where it
    // takes precedence over the complaint about a cut-off reply.
    out = splitHttpReply(reply);
    if (!whole) {
        // What came before the time-out or the failure still says something.
        out.error = error;
        return out;
    }
    return out;
}

} // namespace corvane::cd
