// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Asking the CD database (CDDB over HTTP, CddbHttp.h) for a disc's album
// and track titles and for its list of servers; the disc ID and the reading
// of an entry are libcddb's. The calls block until the server answers or
// the timeout passes: CdDriveControl runs them on its lookup thread, never
// on the window's. Nothing is cached, so every lookup asks the server.

#include "platform/cd/CdDisc.h"

#include <QString>
#include <QStringList>

namespace corvane::cd {

// The server asked, from the settings store (section "Settings"):
// "CddbServer", "CddbPort", "CddbPath" and "CddbTimeout" (seconds).
struct CddbServer {
    QString host = QStringLiteral("gnudb.gnudb.org");
    int port = 80;
    QString path = QStringLiteral("/~cddb/cddb.cgi");
    int timeoutSeconds = 10;

    static CddbServer fromSettings();
};

// An HTTP proxy between the program and the server; no host, no proxy.
struct CddbProxy {
    QString host;
    int port = 0;
    QString user;
    QString password;

    bool enabled() const { return !host.trimmed().isEmpty(); }
};

// The CD database's disc ID of a disc (libcddb's calculation over every
// track's offset and the lead-out); 0 when there is no disc.
unsigned discId(const DiscContents &disc);

enum class AlbumField { Title = 0, Artist = 1, Year = 2, Genre = 3 };

struct AlbumData {
    bool found = false;
    QString error; // why nothing was found, for the support dump
    QString title;
    QString artist;
    QString year;  // "0" when the entry has none
    QString genre; // the entry's genre, else its category
    QString category;
    QString discId; // eight hex digits
    // One title per disc track (data tracks included), in disc order. A
    // title that the entry splits into "artist / title" is given whole.
    QStringList trackTitles;
    // What the CD database said, for the support dump: the read reply as
    // received when the album was found; else the status line that came (if
    // any) and why the lookup failed.
    QString reply;

    QString text(AlbumField field) const;
};

// query, then read of the first match. Text is read as UTF-8.
AlbumData lookupAlbum(const CddbServer &server, const CddbProxy &proxy, const DiscContents &disc);

// The album of one entry as a read reply carries it ("# xmcd" ...
// "DISCID=" ... "TTITLEn="), read by libcddb's own parser for the disc
// given; found is false for what libcddb cannot read as an entry.
AlbumData readAlbumEntry(const QByteArray &entry, const DiscContents &disc);

struct SiteList {
    bool ok = false;
    QStringList sites; // "host:port/path" of each HTTP server, as listed
};

SiteList fetchSites(const CddbServer &server, const CddbProxy &proxy);

// The artist/title search some servers offer ("cddb album"); the answer is
// not used.
void albumSearch(const CddbServer &server, const CddbProxy &proxy, const QString &artist, const QString &title);

} // namespace corvane::cd
