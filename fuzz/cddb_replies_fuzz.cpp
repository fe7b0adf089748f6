// SPDX-License-Identifier: GPL-3.0-or-later
// The CD database's replies over HTTP, as the CD window's lookup and the
// server list read them: a server on 127.0.0.1, run by the target itself,
// answers each request with the next part of the input, whole (status line
// and headers included). The first byte of the input chooses the request
// (the album lookup, a query then a read, or the site list); the parts are
// separated by a NUL byte.
#include "CdFuzzSupport.h"
#include "FuzzSupport.h"

#include "platform/cd/CddbLookup.h"

#include <QList>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace {

class ReplyServer {
public:
    ReplyServer()
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr *>(&a), len) != 0 || listen(m_listen, 8) != 0
            || getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len) != 0)
            std::abort();
        m_port = ntohs(a.sin_port);
        std::thread([this] { serve(); }).detach();
    }

    int port() const { return m_port; }

    void setReplies(const QList<QByteArray> &replies)
    {
        std::lock_guard lock(m_mutex);
        m_replies.assign(replies.begin(), replies.end());
    }

private:
    void serve()
    {
        for (;;) {
            const int fd = accept(m_listen, nullptr, nullptr);
            if (fd < 0)
                continue;
            timeval wait{2, 0};
            setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
            // The request: up to its blank line.
            QByteArray request;
            char buffer[4096];
            while (!request.contains("\r\n\r\n") && !request.contains("\n\n") && request.size() < 65536) {
                const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, n);
            }
            QByteArray reply;
            {
                std::lock_guard lock(m_mutex);
                if (!m_replies.empty()) {
                    reply = m_replies.front();
                    m_replies.pop_front();
                }
            }
            for (qsizetype sent = 0; sent < reply.size();) {
                const ssize_t n = send(fd, reply.constData() + sent, size_t(reply.size() - sent), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += n;
            }
            shutdown(fd, SHUT_RDWR);
            close(fd);
        }
    }

    int m_listen = -1;
    int m_port = 0;
    std::mutex m_mutex;
    std::deque<QByteArray> m_replies;
};

ReplyServer *server()
{
    static auto *s = new ReplyServer;
    return s;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    (void)server();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const corvane::cd::DiscContents disc = fuzzing::threeTracks();
    server()->setReplies(fuzzing::bytes(data + 1, size - 1).split('\0'));
    const corvane::cd::CddbServer where{QStringLiteral("127.0.0.1"), server()->port(),
                                        QStringLiteral("/~cddb/cddb.cgi"), 2};
    if (data[0] % 2 == 0) {
        const corvane::cd::AlbumData album = corvane::cd::lookupAlbum(where, {}, disc);
        for (int f = 0; f < 4; ++f)
            (void)album.text(corvane::cd::AlbumField(f)).size();
        (void)album.reply.size();
    } else {
        const corvane::cd::SiteList sites = corvane::cd::fetchSites(where, {});
        (void)sites.sites.size();
    }
    server()->setReplies({});
    return 0;
}
