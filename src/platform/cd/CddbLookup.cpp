// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cd/CddbLookup.h"

#include "platform/cd/CddbHttp.h"
#include "platform/core/Services.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cddb/cddb.h>

#include <memory>
#include <mutex>

namespace corvane::cd {

namespace {

// libcddb keeps state in globals: one parse at a time.
std::mutex &cddbMutex()
{
    // One mutex for the whole process, built on first use. It is not recursive, so code that holds
    // it must not call a function that locks it again.
    static std::mutex m;
    return m;
}

void quietLibcddb()
{
    // The initialiser of a local static runs once, even when threads race, so the library-wide log
    // level is set by the first call and later calls do nothing.
    static const bool once = [] {
        cddb_log_set_level(CDDB_LOG_CRITICAL);
        return true;
    }();
    (void)once;
}

// unique_ptr calls this just for a non-null handle, so a failed cddb_new needs no special care and
// every early return still frees the connection.
struct ConnCloser {
    void operator()(cddb_conn_t *c) const { cddb_destroy(c); }
};
using Connection = std::unique_ptr<cddb_conn_t, ConnCloser>;

// Destroying the disc frees its tracks too, because cddb_disc_add_track hands them over to it.
struct DiscCloser {
    void operator()(cddb_disc_t *d) const { cddb_disc_destroy(d); }
};
using Disc = std::unique_ptr<cddb_disc_t, DiscCloser>;

QString setting(const char *key, const QString &fallback)
{
    // A missing settings store and a value that is blank after trimming both give the fallback.
    if (!services().settings)
        return fallback;
    const QString v = services().settings->get(QString::fromLatin1(key)).trimmed();
    return v.isEmpty() ? fallback : v;
}

QString lastError(const Connection &c)
{
    // libcddb keeps the error code on the connection, so ask the connection that failed, before
    // another call on it replaces the code.
    return QString::fromUtf8(cddb_error_str(cddb_errno(c.get())));
}

// What the support dump keeps of a failed lookup: the status line that
// came, if any, and why the lookup failed.
QString failure(const QByteArray &statusLine, const QString &error)
{
    const QString line = QString::fromUtf8(statusLine).trimmed();
    return line.isEmpty() ? error : line + QStringLiteral("\r\n") + error;
}

// True when the entry names a genre of its own (DGENRE= with a value).
bool namesGenre(const QByteArray &entry)
{
    for (const QByteArray &line : entry.split('\n')) {
        // Trimming makes a "DGENRE=" followed by just blanks or a carriage return count as no
        // genre.
        if (line.startsWith("DGENRE=") && !line.mid(7).trimmed().isEmpty())
            return true;
    }
    return false;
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
    // For a track without an artist of its own, libcddb returns the disc's artist pointer.
    // Comparing the pointers, not the texts, therefore tells whether the entry's title was split.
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
        // Track starts count from the end of the pregap and CDDB offsets from its beginning, so a
        // track at LSN 0 gets offset 150.
        cddb_track_set_frame_offset(track, t.startLsn + pregap);
        cddb_disc_add_track(disc.get(), track);
    }
    // Whole seconds, with the remainder cut off: a lead-out at LSN 30000 gives 30150 / 75 = 402.
    // The ID is worked out from the offsets and this length, so both must be set before
    // cddb_disc_calc_discid runs.
    cddb_disc_set_length(disc.get(), unsigned(contents.leadOutLsn + pregap) / framesPerSecond);
    cddb_disc_calc_discid(disc.get());
    return disc;
}

void fillAlbum(AlbumData &album, cddb_disc_t *disc)
{
    album.found = true;
    // Padded to eight digits, since an ID can start with zero: 0x6019002 becomes "06019002".
    album.discId = QStringLiteral("%1").arg(cddb_disc_get_discid(disc), 8, 16, QLatin1Char('0'));
    album.title = entryText(cddb_disc_get_title(disc));
    album.artist = entryText(cddb_disc_get_artist(disc));
    album.year = QString::number(cddb_disc_get_year(disc));
    album.category = entryText(cddb_disc_get_category_str(disc));
    album.genre = entryText(cddb_disc_get_genre(disc));
    if (album.genre.isEmpty())
        album.genre = album.category;

    const int count = cddb_disc_get_track_count(disc);
    for (int i = 0; i < count; ++i) {
        cddb_track_t *track = cddb_disc_get_track(disc, i);
        // A track that libcddb does not return still adds an empty title, so that index i in the
        // list stays disc track i.
        album.trackTitles.append(track ? trackTitle(disc, track) : QString());
    }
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
    // libcddb is not asked about a disc without tracks; 0 stands for "no ID".
    if (!disc.ready || disc.tracks.isEmpty())
        return 0;
    // The temporary disc lives until the end of the full expression, so it is freed after its ID
    // has been read.
    return cddb_disc_get_discid(newDisc(disc).get());
}

CddbServer CddbServer::fromSettings()
{
    CddbServer s;
    s.host = setting("CddbServer", s.host);
    bool ok = false;
    // Text that is not a number, or a port outside 1 to 65535, leaves the default in place:
    // "70000" or "80x" keeps port 80.
    const int port = setting("CddbPort", QString::number(s.port)).toInt(&ok);
    if (ok && port > 0 && port < 65536)
        s.port = port;
    s.path = setting("CddbPath", s.path);
    if (!s.path.startsWith(u'/'))
        s.path.prepend(u'/');
    // toInt sets ok afresh, so a bad port does not affect the time-out. Zero and negative values
    // keep the default.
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
    // Reached just for a value outside the enum, such as one cast from an integer.
    return {};
}

AlbumData lookupAlbum(const CddbServer &server, const CddbProxy &proxy, const DiscContents &contents)
{
    AlbumData album;
    if (!contents.ready || contents.tracks.isEmpty()) {
        album.error = QStringLiteral("no disc");
        album.reply = album.error;
        return album;
    }
    QString query;
    {
        // The lock covers building the query and nothing more. It must be released before the
        // network calls, which may block for long, and before readAlbumEntry, which locks the same
        // mutex and would deadlock.
        std::lock_guard lock(cddbMutex());
        Disc disc = newDisc(contents);
        QStringList offsets;
        for (int i = 0; i < cddb_disc_get_track_count(disc.get()); ++i)
            offsets << QString::number(cddb_track_get_frame_offset(cddb_disc_get_track(disc.get(), i)));
        // The command holds the ID, the track count, the offsets and the length. Tracks at LSN 0
        // and 15000 with the lead-out at 30000 give "cddb query 06019002 2 150 15150 402".
        query = QStringLiteral("cddb query %1 %2 %3 %4")
                    .arg(cddb_disc_get_discid(disc.get()), 8, 16, QLatin1Char('0'))
                    .arg(offsets.size())
                    .arg(offsets.join(u' '))
                    .arg(cddb_disc_get_length(disc.get()));
    }
    // Works on album by reference and returns a copy, so each failing step can leave with one
    // statement and both error and reply are set.
    const auto fail = [&album](const QByteArray &statusLine, const QString &error) {
        album.error = error;
        album.reply = failure(statusLine, error);
        return album;
    };

    const CddbExchange asked = cddbCommand(server, proxy, query);
    if (!asked.ok())
        return fail(asked.statusLine, asked.error);
    const CddbReply matches = parseCddbReply(asked.body);
    QList<QByteArray> first;
    // An exact match sits on the status line itself ("200 rock 06019002 Artist / Title"), so the
    // code is cut off. Codes 210 and 211 put the matches on the lines that follow. Either way
    // first[0] is the category and first[1] the ID. Any other code except 202 leaves the list
    // empty and fails at the size check below.
    if (matches.code == 200)
        first = matches.statusLine.split(' ').mid(1);
    else if ((matches.code == 210 || matches.code == 211) && !matches.lines.isEmpty())
        first = matches.lines.first().split(' ');
    else if (matches.code == 202 || matches.code == 210 || matches.code == 211)
        return fail(matches.statusLine, QStringLiteral("no match found"));
    if (first.size() < 2)
        return fail(matches.code ? matches.statusLine : asked.statusLine,
                    QStringLiteral("the CD database gave no match"));

    // The first match is taken, as the disc's entry.
    const QString category = QString::fromUtf8(first[0]);
    const CddbExchange read =
        cddbCommand(server, proxy, QStringLiteral("cddb read ") + category + u' ' + QString::fromUtf8(first[1]));
    if (!read.ok())
        return fail(read.statusLine, read.error);
    const CddbReply entry = parseCddbReply(read.body);
    // Code 0 means that the body had no CDDB status line; the HTTP status line is then reported in
    // its place.
    if (entry.code != 210)
        return fail(entry.code ? entry.statusLine : read.statusLine, QStringLiteral("the CD database sent no entry"));
    // parseCddbReply dropped the line ends, and libcddb's parser reads the entry line by line, so
    // they are put back, the last one included.
    const QByteArray text = entry.lines.join('\n') + '\n';
    // This replaces the whole album, so category, genre and reply can be set just after it.
    album = readAlbumEntry(text, contents);
    if (!album.found)
        return fail(entry.statusLine, album.error.isEmpty() ? QStringLiteral("the entry cannot be read") : album.error);
    // readAlbumEntry files every entry under "misc", so the server's category is put back here.
    // The genre needs the same when the entry names none, as it would otherwise come from that
    // placeholder.
    album.category = category;
    if (!namesGenre(text))
        album.genre = category;
    album.reply = QString::fromUtf8(read.body);
    return album;
}

AlbumData readAlbumEntry(const QByteArray &entry, const DiscContents &contents)
{
    AlbumData album;
    // This and the early returns below leave found false and error empty; lookupAlbum then
    // supplies its own text.
    if (!contents.ready || contents.tracks.isEmpty())
        return album;
    // libcddb reads an entry only from a server or from its cache: the entry
    // goes into a cache folder of its own, read in cache-only mode.
    QTemporaryDir cache;
    // The folder is declared before the disc and the connection, so it is deleted after them, on
    // every return path.
    Disc disc = newDisc(contents);
    const QString category = QStringLiteral("misc");
    // libcddb looks for a cached entry at category/ID. The name is taken from the computed ID of
    // this disc, so the entry is found whatever its DISCID line says.
    const QString id = QStringLiteral("%1").arg(cddb_disc_get_discid(disc.get()), 8, 16, QLatin1Char('0'));
    if (!cache.isValid() || !QDir(cache.path()).mkdir(category))
        return album;
    QFile file(cache.filePath(category + u'/' + id));
    if (!file.open(QIODevice::WriteOnly) || file.write(entry) != entry.size())
        return album;
    // Closing flushes Qt's buffer; without it libcddb could find an empty or cut-off file.
    file.close();
    std::lock_guard lock(cddbMutex());
    quietLibcddb();
    Connection c(cddb_new());
    if (!c)
        return album;
    // Keeps cddb_read from turning to the network when the cache has no usable entry.
    cddb_cache_only(c.get());
    cddb_cache_set_dir(c.get(), QFile::encodeName(cache.path()).constData());
    // cddb_read needs both a category and an ID on the disc; newDisc has already set the ID.
    cddb_disc_set_category_str(disc.get(), category.toLatin1().constData());
    readEntry(album, c, disc);
    return album;
}

SiteList fetchSites(const CddbServer &server, const CddbProxy &proxy)
{
    SiteList list;
    const CddbExchange asked = cddbCommand(server, proxy, QStringLiteral("sites"));
    if (!asked.ok())
        return list;
    const CddbReply sites = parseCddbReply(asked.body);
    if (sites.code != 210)
        return list;
    // Set before the lines are read: a valid reply that lists nothing usable is still ok, with an
    // empty list.
    list.ok = true;
    for (const QByteArray &line : sites.lines) {
        // "host protocol port path latitude longitude description", or at
        // the oldest protocol level "host port latitude longitude description".
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 2)
            continue;
        // The second field tells the two layouts apart. "host http 80 /a.cgi ..." gives
        // "host:80/a.cgi", and "host 8880 ..." gives "host:8880". A path of "-" means none and is
        // left out.
        bool numeric = false;
        f[1].toInt(&numeric);
        const QString host = QString::fromUtf8(f[0]);
        if (numeric)
            list.sites.append(host + u':' + QString::fromUtf8(f[1]));
        else if (f.size() >= 4)
            list.sites.append(host + u':' + QString::fromUtf8(f[2])
                              + (f[3] == "-" ? QString() : QString::fromUtf8(f[3])));
    }
    return list;
}

void albumSearch(const CddbServer &server, const CddbProxy &proxy, const QString &artist, const QString &title)
{
    // The exchange is dropped, so a failure goes unreported, but the call still blocks like the
    // others.
    cddbCommand(server, proxy, QStringLiteral("cddb album ") + artist + QStringLiteral(" / ") + title);
}

} // namespace corvane::cd
