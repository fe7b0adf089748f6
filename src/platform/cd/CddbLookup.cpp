// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cd/CddbLookup.h"

#include "platform/core/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cddb/cddb.h>

#include <netdb.h>
#include <sys/socket.h>

#include <memory>
#include <mutex>

namespace corvane::cd {

namespace {

// libcddb keeps its time-out state in globals: one request at a time.
std::mutex &cddbMutex()
{
    static std::mutex m;
    return m;
}

void quietLibcddb()
{
    static const bool once = [] {
        cddb_log_set_level(CDDB_LOG_CRITICAL);
        return true;
    }();
    (void)once;
}

struct ConnCloser {
    void operator()(cddb_conn_t *c) const { cddb_destroy(c); }
};
using Connection = std::unique_ptr<cddb_conn_t, ConnCloser>;

struct DiscCloser {
    void operator()(cddb_disc_t *d) const { cddb_disc_destroy(d); }
};
using Disc = std::unique_ptr<cddb_disc_t, DiscCloser>;

QString setting(const char *key, const QString &fallback)
{
    if (!services().settings)
        return fallback;
    const QString v = services().settings->get(QString::fromLatin1(key)).trimmed();
    return v.isEmpty() ? fallback : v;
}

// libcddb resolves names under an alarm signal whose handler jumps back into
// the resolving call; on a slow resolver that signal may reach another
// thread. Resolving first, without a signal, keeps libcddb's own resolve
// quick (or skips the request when the name does not resolve at all).
bool resolves(const QString &host)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    const int rc = getaddrinfo(host.toUtf8().constData(), nullptr, &hints, &found);
    if (found)
        freeaddrinfo(found);
    return rc == 0;
}

// A connection to the server (through the proxy when one is set), or null
// with the reason in error.
Connection connect(const CddbServer &server, const CddbProxy &proxy, QString &error)
{
    quietLibcddb();
    const QString reached = proxy.enabled() ? proxy.host.trimmed() : server.host;
    if (!resolves(reached)) {
        error = QStringLiteral("unknown host name ") + reached;
        return nullptr;
    }
    Connection c(cddb_new());
    if (!c) {
        error = QStringLiteral("out of memory");
        return nullptr;
    }
    cddb_cache_disable(c.get());
    cddb_http_enable(c.get());
    cddb_set_server_name(c.get(), server.host.toUtf8().constData());
    cddb_set_server_port(c.get(), server.port);
    cddb_set_http_path_query(c.get(), server.path.toUtf8().constData());
    cddb_set_timeout(c.get(), unsigned(qMax(1, server.timeoutSeconds)));
    const QString version = QCoreApplication::applicationVersion();
    cddb_set_client(c.get(), "corvane", version.isEmpty() ? "1" : version.toUtf8().constData());
    if (proxy.enabled()) {
        cddb_http_proxy_enable(c.get());
        cddb_set_http_proxy_server_name(c.get(), proxy.host.trimmed().toUtf8().constData());
        cddb_set_http_proxy_server_port(c.get(), proxy.port);
        if (!proxy.user.isEmpty() || !proxy.password.isEmpty())
            cddb_set_http_proxy_credentials(c.get(), proxy.user.toUtf8().constData(),
                                            proxy.password.toUtf8().constData());
    }
    return c;
}

QString lastError(const Connection &c)
{
    return QString::fromUtf8(cddb_error_str(cddb_errno(c.get())));
}

// Entries are UTF-8 at protocol level 6.
QString entryText(const char *text)
{
    return text ? QString::fromUtf8(text).trimmed() : QString();
}

QString trackTitle(cddb_disc_t *disc, cddb_track_t *track)
{
    const QString title = entryText(cddb_track_get_title(track));
    // libcddb splits "Artist / Title" into the track's own artist and title;
    // the window wants the title as the entry holds it.
    const char *artist = cddb_track_get_artist(track);
    if (artist && artist != cddb_disc_get_artist(disc))
        return entryText(artist) + QStringLiteral(" / ") + title;
    return title;
}

// A disc of libcddb with every track's frame offset (the two-second pregap
// included) and the length in seconds up to the lead-out, its ID computed.
Disc newDisc(const DiscContents &contents)
{
    constexpr int pregap = 150;
    constexpr int framesPerSecond = 75;
    Disc disc(cddb_disc_new());
    for (const Track &t : contents.tracks) {
        cddb_track_t *track = cddb_track_new();
        cddb_track_set_frame_offset(track, t.startLsn + pregap);
        cddb_disc_add_track(disc.get(), track);
    }
    cddb_disc_set_length(disc.get(), unsigned(contents.leadOutLsn + pregap) / framesPerSecond);
    cddb_disc_calc_discid(disc.get());
    return disc;
}

void fillAlbum(AlbumData &album, cddb_disc_t *disc)
{
    album.found = true;
    album.discId = QStringLiteral("%1").arg(cddb_disc_get_discid(disc), 8, 16, QLatin1Char('0'));
    album.title = entryText(cddb_disc_get_title(disc));
    album.artist = entryText(cddb_disc_get_artist(disc));
    album.year = QString::number(cddb_disc_get_year(disc));
    album.category = entryText(cddb_disc_get_category_str(disc));
    album.genre = entryText(cddb_disc_get_genre(disc));
    if (album.genre.isEmpty())
        album.genre = album.category;

    QStringList entry{QStringLiteral("DISCID=") + album.discId,
                      QStringLiteral("DTITLE=") + album.artist + QStringLiteral(" / ") + album.title,
                      QStringLiteral("DYEAR=") + album.year, QStringLiteral("DGENRE=") + album.genre};
    const int count = cddb_disc_get_track_count(disc);
    for (int i = 0; i < count; ++i) {
        cddb_track_t *track = cddb_disc_get_track(disc, i);
        const QString title = track ? trackTitle(disc, track) : QString();
        album.trackTitles.append(title);
        entry.append(QStringLiteral("TTITLE%1=").arg(i) + title);
    }
    album.entryText = entry.join(QStringLiteral("\r\n"));
}

// Reads the disc's entry (from the server, or the cache in cache-only mode)
// into the album; on failure the album says why.
void readEntry(AlbumData &album, const Connection &c, const Disc &disc)
{
    if (cddb_read(c.get(), disc.get()))
        fillAlbum(album, disc.get());
    else
        album.error = lastError(c);
}

} // namespace

unsigned discId(const DiscContents &disc)
{
    if (!disc.ready || disc.tracks.isEmpty())
        return 0;
    return cddb_disc_get_discid(newDisc(disc).get());
}

CddbServer CddbServer::fromSettings()
{
    CddbServer s;
    s.host = setting("CddbServer", s.host);
    bool ok = false;
    const int port = setting("CddbPort", QString::number(s.port)).toInt(&ok);
    if (ok && port > 0 && port < 65536)
        s.port = port;
    s.path = setting("CddbPath", s.path);
    if (!s.path.startsWith(u'/'))
        s.path.prepend(u'/');
    const int timeout = setting("CddbTimeout", QString::number(s.timeoutSeconds)).toInt(&ok);
    if (ok && timeout > 0)
        s.timeoutSeconds = timeout;
    return s;
}

QString AlbumData::text(AlbumField field) const
{
    switch (field) {
    case AlbumField::Title: return title;
    case AlbumField::Artist: return artist;
    case AlbumField::Year: return year;
    case AlbumField::Genre: return genre;
    }
    return {};
}

AlbumData lookupAlbum(const CddbServer &server, const CddbProxy &proxy, const DiscContents &contents)
{
    AlbumData album;
    if (!contents.ready || contents.tracks.isEmpty()) {
        album.error = QStringLiteral("no disc");
        return album;
    }
    std::lock_guard lock(cddbMutex());
    Connection c = connect(server, proxy, album.error);
    if (!c)
        return album;

    Disc disc = newDisc(contents);
    const int matches = cddb_query(c.get(), disc.get());
    if (matches <= 0) {
        album.error = matches == 0 ? QStringLiteral("no match found") : lastError(c);
        return album;
    }
    // The first match is taken, as the disc's entry.
    readEntry(album, c, disc);
    return album;
}

AlbumData readAlbumEntry(const QByteArray &entry, const DiscContents &contents)
{
    AlbumData album;
    if (!contents.ready || contents.tracks.isEmpty())
        return album;
    // libcddb reads an entry only from a server or from its cache: the entry
    // goes into a cache folder of its own, read in cache-only mode.
    QTemporaryDir cache;
    Disc disc = newDisc(contents);
    const QString category = QStringLiteral("misc");
    const QString id = QStringLiteral("%1").arg(cddb_disc_get_discid(disc.get()), 8, 16, QLatin1Char('0'));
    if (!cache.isValid() || !QDir(cache.path()).mkdir(category))
        return album;
    QFile file(cache.filePath(category + u'/' + id));
    if (!file.open(QIODevice::WriteOnly) || file.write(entry) != entry.size())
        return album;
    file.close();
    std::lock_guard lock(cddbMutex());
    quietLibcddb();
    Connection c(cddb_new());
    if (!c)
        return album;
    cddb_cache_only(c.get());
    cddb_cache_set_dir(c.get(), QFile::encodeName(cache.path()).constData());
    cddb_disc_set_category_str(disc.get(), category.toLatin1().constData());
    readEntry(album, c, disc);
    return album;
}

SiteList fetchSites(const CddbServer &server, const CddbProxy &proxy)
{
    SiteList list;
    std::lock_guard lock(cddbMutex());
    QString error;
    Connection c = connect(server, proxy, error);
    if (!c || !cddb_sites(c.get()))
        return list;
    list.ok = true;
    for (const cddb_site_t *site = cddb_first_site(c.get()); site; site = cddb_next_site(c.get())) {
        const char *host = nullptr;
        unsigned int port = 0;
        const char *path = nullptr;
        cddb_site_get_address(site, &host, &port);
        cddb_site_get_query_path(site, &path);
        list.sites.append(QStringLiteral("%1:%2%3")
                              .arg(QString::fromUtf8(host ? host : ""))
                              .arg(port)
                              .arg(QString::fromUtf8(path ? path : "")));
    }
    return list;
}

void albumSearch(const CddbServer &server, const CddbProxy &proxy, const QString &artist, const QString &title)
{
    std::lock_guard lock(cddbMutex());
    QString error;
    Connection c = connect(server, proxy, error);
    if (!c)
        return;
    Disc disc(cddb_disc_new());
    cddb_disc_set_artist(disc.get(), artist.toUtf8().constData());
    cddb_disc_set_title(disc.get(), title.toUtf8().constData());
    cddb_album(c.get(), disc.get());
}

} // namespace corvane::cd
