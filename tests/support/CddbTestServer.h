// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A CD database on 127.0.0.1 for tests, speaking CDDB over HTTP as the real
// servers do: "cddb query", "cddb read", "sites" and "cddb album" in the
// cmd= parameter with hello= and proto=, answers with the real codes (200,
// 211, 202, 210, 401) and read replies in the xmcd format. It runs on a
// thread of its own, so a test may also call blocking lookups. It records
// every request (request line and headers), which lets a test play the
// proxy too: a request sent through a proxy carries the absolute URL and
// the Proxy-Authorization header.
//
//     CddbTestServer server;
//     server.add(entry);                 // answered by query and read
//     server.setSilent(true);            // accepts, never answers
//     cd::CddbServer s{"127.0.0.1", server.port(), "/~cddb/cddb.cgi", 2};

#include "support/CdTestImage.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

namespace corvane::test {

struct CddbEntry {
    QString category = QStringLiteral("rock");
    QString discId; // eight hex digits
    QString artist;
    QString title;
    QString year; // empty: no DYEAR value
    QString genre;
    QStringList tracks; // TTITLEn values, as stored ("Artist / Title" allowed)
    QList<int> offsets; // frame offsets, for the comment block
    int seconds = 0;
    QByteArray rawTitleBytes; // when set, DTITLE's bytes as given (for other encodings)
};

struct CddbRequest {
    QString requestLine; // "GET /~cddb/cddb.cgi?cmd=... HTTP/1.0"
    QStringList headers;
    QString command; // the decoded cmd parameter
    QString proto;
};

// An entry for a test image: its frame offsets and length, category
// "rock", year "1998", genre "Synth Pop" unless changed afterwards.
CddbEntry imageEntry(const ImageDisc &disc, const QString &discId, const QString &artist, const QString &title,
                     const QStringList &tracks);

// The xmcd entry of a read reply ("# xmcd" ... "# Revision:" ... "DISCID=").
QByteArray xmcdEntry(const CddbEntry &entry);

class CddbTestServer {
public:
    CddbTestServer();
    ~CddbTestServer();

    int port() const { return m_port; }
    void add(const CddbEntry &entry);
    void setSilent(bool silent) { m_silent = silent; }
    // Answers every request with this HTTP status line and a small page
    // instead of a CDDB reply ("HTTP/1.0 500 Internal Server Error").
    void setHttpStatus(const QByteArray &statusLine);
    // Answers "cddb read" with 401 even for an entry the query found.
    void setReadMissing(bool missing) { m_readMissing = missing; }
    void setSites(const QStringList &lines);
    QList<CddbRequest> requests() const;
    QStringList commands() const;

    // A port on 127.0.0.1 where nothing listens.
    static int closedPort();

    // Called on the server's thread.
    QByteArray answer(const CddbRequest &request);
    bool silent() const { return m_silent; }
    QByteArray httpStatus() const;
    void record(const CddbRequest &request);

private:
    class Thread;
    Thread *m_thread = nullptr;
    int m_port = 0;
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_readMissing{false};
    QByteArray m_httpStatus;
    mutable QMutex m_mutex;
    QList<CddbEntry> m_entries;
    QStringList m_sites;
    QList<CddbRequest> m_requests;
};

} // namespace corvane::test
