// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One command to the CD database over HTTP (CDDB's cddb.cgi): an HTTP/1.0
// GET with the command in cmd=, the client in hello= and protocol level 6,
// sent straight to the server or through an HTTP proxy. The exchange
// blocks the calling thread (CddbLookup runs it on the lookup thread) for
// at most the server's time-out once the name is resolved. Names are
// resolved with getaddrinfo and sockets wait with poll: no signal and no
// alarm is involved, whichever thread runs it.
//
// The reply is kept as received, so the support dump can show what the
// server really said.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace corvane::cd {

struct CddbServer;
struct CddbProxy;

struct CddbExchange {
    QByteArray statusLine; // the HTTP status line ("HTTP/1.0 200 OK"); empty without a reply
    int httpStatus = 0;
    QByteArray body; // the CD database's reply as received (after the HTTP headers)
    QString error;   // why no usable reply came; empty when one came

    bool ok() const { return error.isEmpty(); }
};

// Sends the command ("cddb query ...", "sites"...) and reads the whole
// reply. A reply whose HTTP status is not 200 is an error that keeps its
// status line and body.
CddbExchange cddbCommand(const CddbServer &server, const CddbProxy &proxy, const QString &command);

// The request line and headers cddbCommand sends.
QByteArray cddbRequest(const CddbServer &server, const CddbProxy &proxy, const QString &command);

// Splits an HTTP reply as received into its status line, status and body
// (a chunked body is joined); a reply without a status line is an error.
CddbExchange splitHttpReply(const QByteArray &reply);

// One CDDB reply: its first line's code and text, and the lines that
// follow it up to the terminating "." (dot-stuffing undone, line ends
// dropped) when the code says a list follows (x1x codes).
struct CddbReply {
    int code = 0; // 0: no CDDB status line
    QByteArray statusLine;
    QList<QByteArray> lines;
};
CddbReply parseCddbReply(const QByteArray &body);

} // namespace corvane::cd
