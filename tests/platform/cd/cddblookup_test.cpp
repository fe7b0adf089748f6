// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cd/CddbHttp.h"
#include "platform/cd/CddbLookup.h"

#include "support/CdTestImage.h"
#include "support/CddbTestServer.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

#include <dlfcn.h>
#include <netdb.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// offsets 150, 385, 535; 11 seconds; disc ID 0e000903
const ImageDisc kDisc{{{235, "One", {}}, {150, "Two", {}}, {305, {}, {}}}, {}, {}};

// Builds a database entry for kDisc through imageEntry, so its disc ID has to be the one kDisc
// yields. The category is set afterwards because imageEntry takes none. Year and genre are not
// parameters: they keep what imageEntry fills in, which the cases below expect as 1998 and Synth
// Pop.
CddbEntry entry(const QString &category, const QString &artist, const QString &title, const QStringList &tracks)
{
    CddbEntry e = imageEntry(kDisc, QStringLiteral("0e000903"), artist, title, tracks);
    e.category = category;
    return e;
}

// Writes kDisc as a CUE/BIN image and reads it back through readDisc, so lookups start from
// contents read off a disc and not from values made up here. The caller owns the folder, whose
// files go when the QTemporaryDir is destroyed.
cd::DiscContents readKDisc(QTemporaryDir &dir)
{
    return cd::readDisc(writeCueImage(dir.path(), QStringLiteral("disc"), kDisc));
}

// How a lookup reaches the test server: Direct talks to it, Silent reaches it but gets no answer,
// ClosedPort aims at a port other than the server's, and Proxy addresses an invented host with the
// test server set as the proxy.
enum class Reach { Direct, Silent, ClosedPort, Proxy };

// One row of the lookup table. The text fields are compared for failed lookups too, so a row with
// found set to false leaves them empty and thereby demands that no partial album data comes back.
struct LookupCase {
    const char *name;
    QList<CddbEntry> entries;
    Reach reach;
    bool found;
    QString artist, title, year, genre;
    QStringList tracks;
    // These are prefixes matched by position, while the length of the list must equal the exact
    // number of requests. An empty list therefore says that the server was not contacted.
    QStringList commandsStartWith; // what the server was asked, in order
};

} // namespace

// Each row gets its own image and server, so the requests recorded belong to that row's single
// lookup. A found album takes two commands, a query by disc ID and offsets and then a read by
// category and disc ID.
TEST(CddbLookup, QueryThenReadOfTheFirstMatch)
{
    // Prepared ahead of the table because entry() has no way to leave out the year or the genre.
    CddbEntry noYear = entry("misc", "Nobody", "Untitled", {"a", "b", "c"});
    noYear.year.clear();
    noYear.genre.clear();
    // The first row spells out the offsets of the query: 150, then 150 + 235 = 385, then 385 + 150
    // = 535, after the track count 3. Later rows use shorter prefixes because the disc is the
    // same.
    const QList<LookupCase> cases = {
        {"one match",
         {entry("rock", "The Band", "Loud Album", {"Opening", "Middle", "Closing"})},
         Reach::Direct,
         true,
         "The Band",
         "Loud Album",
         "1998",
         "Synth Pop",
         {"Opening", "Middle", "Closing"},
         {"cddb query 0e000903 3 150 385 535", "cddb read rock 0e000903"}},
        {"several matches: the first is read",
         {entry("rock", "First Band", "First Album", {"A1", "A2", "A3"}),
          entry("jazz", "Second Band", "Second Album", {"B1", "B2", "B3"})},
         Reach::Direct,
         true,
         "First Band",
         "First Album",
         "1998",
         "Synth Pop",
         {"A1", "A2", "A3"},
         {"cddb query 0e000903", "cddb read rock 0e000903"}},
        {"a various-artists entry keeps each title whole, UTF-8 read as UTF-8",
         {entry("misc", "Various", "Hits",
                {"Singer A / Song B", QString::fromUtf8("Bj\xC3\xB6rk / J\xC3\xB3ga"), "Plain"})},
         Reach::Direct,
         true,
         "Various",
         "Hits",
         "1998",
         "Synth Pop",
         {"Singer A / Song B", QString::fromUtf8("Bj\xC3\xB6rk / J\xC3\xB3ga"), "Plain"},
         {"cddb query", "cddb read misc"}},
        {"no year and no genre: year 0, genre from the category",
         {noYear},
         Reach::Direct,
         true,
         "Nobody",
         "Untitled",
         "0",
         "misc",
         {"a", "b", "c"},
         {"cddb query", "cddb read misc"}},
        {"no entry", {}, Reach::Direct, false, {}, {}, {}, {}, {}, {"cddb query 0e000903"}},
        {"a server that never answers",
         {entry("rock", "X", "Y", {"1", "2", "3"})},
         Reach::Silent,
         false,
         {},
         {},
         {},
         {},
         {},
         {"cddb query"}},
        {"a closed port", {}, Reach::ClosedPort, false, {}, {}, {}, {}, {}, {}},
        {"through a proxy",
         {entry("rock", "Proxied", "Album", {"P1", "P2", "P3"})},
         Reach::Proxy,
         true,
         "Proxied",
         "Album",
         "1998",
         "Synth Pop",
         {"P1", "P2", "P3"},
         {"cddb query", "cddb read rock"}},
    };
    for (const LookupCase &c : cases) {
        // Adds the row's name to failure messages, which would otherwise point at the same lines
        // for each row.
        SCOPED_TRACE(c.name);
        TestEnvironment env;
        QTemporaryDir dir;
        const cd::DiscContents disc = readKDisc(dir);
        CddbTestServer server;
        for (const CddbEntry &e : c.entries)
            server.add(e);
        // Has to be set before the lookup. The entry stays registered in the silent row, so the
        // failure there comes from the missing answer and not from a missing match.
        server.setSilent(c.reach == Reach::Silent);

        // The database library counts its timeout in whole seconds of the
        // clock: one second can run out at once on a busy machine, so only
        // the server that never answers gets so short a one.
        const int timeout = c.reach == Reach::Silent ? 1 : 5;
        cd::CddbServer where{QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("/~cddb/cddb.cgi"), timeout};
        cd::CddbProxy proxy;
        // The test server keeps running on its own port, so its request list also shows that the
        // lookup did not reach it by some other way.
        if (c.reach == Reach::ClosedPort)
            where.port = CddbTestServer::closedPort();
        if (c.reach == Reach::Proxy) {
            // The server plays the proxy: the name of the real server is
            // never resolved, only sent in the absolute URL.
            where.host = QStringLiteral("cddb.example.invalid");
            where.port = 8880;
            // The password holds a colon on purpose. Basic authentication splits user and password
            // at the first colon, so "dj" and "s3cret:pw" must be joined as they are, without
            // escaping.
            proxy = {QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("dj"), QStringLiteral("s3cret:pw")};
        }

        QElapsedTimer clock;
        clock.start();
        const cd::AlbumData album = cd::lookupAlbum(where, proxy, disc);
        // The limit lies far above the one second given to the silent server, so it catches a
        // lookup that ignores its timeout and still leaves room for a slow machine.
        EXPECT_LT(clock.elapsed(), 8000);

        EXPECT_EQ(album.found, c.found) << album.error.toStdString();
        // These comparisons run for failed lookups as well, where the expected values are empty.
        EXPECT_EQ(album.artist, c.artist);
        EXPECT_EQ(album.title, c.title);
        EXPECT_EQ(album.year, c.year);
        EXPECT_EQ(album.genre, c.genre);
        EXPECT_EQ(album.trackTitles, c.tracks);
        if (c.found) {
            // text() has to agree with the plain fields, the fallbacks included: an entry without
            // a year gives "0" and one without a genre gives its category, "misc".
            EXPECT_EQ(album.text(cd::AlbumField::Title), c.title);
            EXPECT_EQ(album.text(cd::AlbumField::Artist), c.artist);
            EXPECT_EQ(album.text(cd::AlbumField::Year), c.year);
            EXPECT_EQ(album.text(cd::AlbumField::Genre), c.genre);
            // The read reply as the server sent it.
            EXPECT_TRUE(album.reply.startsWith("210 " + c.entries.first().category
                                               + " 0e000903 CD database entry follows (until terminating `.')\r\n"
                                                 "# xmcd\r\n"))
                << album.reply.toStdString();
            EXPECT_TRUE(album.reply.contains("\r\nDTITLE=" + c.artist + " / " + c.title + "\r\n"));
            EXPECT_TRUE(album.reply.endsWith("PLAYORDER=\r\n.\r\n"));
        } else {
            // A failed lookup still leaves a text behind, even where no byte arrived from the
            // server, as with the closed port.
            EXPECT_FALSE(album.reply.isEmpty());
        }

        const QList<CddbRequest> requests = server.requests();
        EXPECT_EQ(requests.size(), c.commandsStartWith.size());
        // The size check above does not stop the test, so the loop is bounded by both lists and
        // cannot index past the shorter one when the counts differ.
        for (int i = 0; i < requests.size() && i < c.commandsStartWith.size(); ++i) {
            EXPECT_TRUE(requests[i].command.startsWith(c.commandsStartWith[i])) << requests[i].command.toStdString();
            // Protocol level 6 is the one at which CDDB servers send UTF-8, which the row with
            // accented titles depends on.
            EXPECT_EQ(requests[i].proto, "6");
            const QString auth = QStringLiteral("Proxy-Authorization: Basic ")
                                 + QString::fromLatin1(QByteArray("dj:s3cret:pw").toBase64());
            if (c.reach == Reach::Proxy) {
                // A proxy needs the absolute URL, port included, to know where to forward the
                // request. A server reached directly gets the path alone, as the other branch
                // checks.
                EXPECT_TRUE(
                    requests[i].requestLine.startsWith("GET http://cddb.example.invalid:8880/~cddb/cddb.cgi?cmd="))
                    << requests[i].requestLine.toStdString();
                // contains() on a string list compares whole elements, so the header line must
                // match exactly, encoded credentials included.
                EXPECT_TRUE(requests[i].headers.contains(auth)) << requests[i].headers.join('|').toStdString();
            } else {
                EXPECT_TRUE(requests[i].requestLine.startsWith("GET /~cddb/cddb.cgi?cmd=cddb+"))
                    << requests[i].requestLine.toStdString();
                // The lines are joined first so that the search finds the header name inside any
                // of them; without a proxy no proxy credentials may be sent.
                EXPECT_FALSE(requests[i].headers.join('\n').contains("Proxy-Authorization"));
            }
        }
    }
}

// A successful lookup costs a query and a read, so two lookups must leave four requests. A second
// lookup served from stored data would leave two.
TEST(CddbLookup, EveryLookupAsksTheServerAgain)
{
    TestEnvironment env;
    QTemporaryDir dir;
    const cd::DiscContents disc = readKDisc(dir);
    CddbTestServer server;
    server.add(entry("rock", "Band", "Album", {"1", "2", "3"}));
    const cd::CddbServer where{QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("/~cddb/cddb.cgi"), 2};
    EXPECT_TRUE(cd::lookupAlbum(where, {}, disc).found);
    EXPECT_TRUE(cd::lookupAlbum(where, {}, disc).found);
    EXPECT_EQ(server.requests().size(), 4); // nothing answered from a cache
}

// Covers the way from stored settings to a server address, and from that address to the list of
// sites the server offers.
TEST(CddbLookup, ServerListAndSettings)
{
    TestEnvironment env;
    CddbTestServer server;
    // Each line gives host, protocol, port, path, coordinates and a description. The list built
    // from it keeps host, port and path: "two.example http 8080 /cgi/cddb ..." becomes
    // "two.example:8080/cgi/cddb".
    server.setSites({"one.example http 80 /~cddb/cddb.cgi N000.00 W000.00 First",
                     "two.example http 8080 /cgi/cddb N000.00 W000.00 Second"});
    // The path is stored without its leading slash, and fromSettings has to add it, since the path
    // goes into the request line as it stands.
    env.settings.values = {{"CddbServer", "127.0.0.1"},
                           {"CddbPort", QString::number(server.port())},
                           {"CddbPath", "~cddb/cddb.cgi"},
                           {"CddbTimeout", "3"}};
    const cd::CddbServer where = cd::CddbServer::fromSettings();
    EXPECT_EQ(where.host, "127.0.0.1");
    EXPECT_EQ(where.port, server.port());
    EXPECT_EQ(where.path, "/~cddb/cddb.cgi");
    EXPECT_EQ(where.timeoutSeconds, 3);

    const cd::SiteList sites = cd::fetchSites(where, {});
    EXPECT_TRUE(sites.ok);
    EXPECT_EQ(sites.sites, QStringList({"one.example:80/~cddb/cddb.cgi", "two.example:8080/cgi/cddb"}));
    EXPECT_EQ(server.commands(), QStringList{"sites"});

    // A refused connection is reported through ok being false.
    EXPECT_FALSE(cd::fetchSites({QStringLiteral("127.0.0.1"), CddbTestServer::closedPort(), "/", 1}, {}).ok);

    // Assigning the whole map also drops the host set earlier. The missing host, the port that is
    // no number and the negative timeout each fall back to their default.
    env.settings.values = {{"CddbPort", "none"}, {"CddbTimeout", "-4"}};
    const cd::CddbServer defaults = cd::CddbServer::fromSettings();
    EXPECT_EQ(defaults.host, "gnudb.gnudb.org");
    EXPECT_EQ(defaults.port, 80);
    EXPECT_EQ(defaults.timeoutSeconds, 10);
}

// Feeds an entry straight to readAlbumEntry, with no server involved. The artist and the album
// title come apart, while "Guest / Two" stays one track title.
TEST(CddbLookup, OneEntryReadByTheDatabaseLibrarysOwnParser)
{
    TestEnvironment env;
    QTemporaryDir dir;
    const cd::DiscContents disc = readKDisc(dir);
    CddbEntry e = entry("rock", "Entry Band", QString::fromUtf8("Entr\xC3\xA9"), {"One", "Guest / Two", "Three"});
    e.year = "2004";
    const cd::AlbumData album = cd::readAlbumEntry(xmcdEntry(e), disc);
    ASSERT_TRUE(album.found) << album.error.toStdString();
    EXPECT_EQ(album.artist, "Entry Band");
    EXPECT_EQ(album.title, QString::fromUtf8("Entr\xC3\xA9"));
    EXPECT_EQ(album.year, "2004");
    EXPECT_EQ(album.trackTitles, QStringList({"One", "Guest / Two", "Three"}));

    // Damaged entries must not bring more titles than the disc has tracks; whether they count as
    // found is left open. The second one carries a track number too large for 32 bits. The third
    // has a zero byte inside, so its length of 10 is passed explicitly, or the text would end
    // after two bytes.
    for (const QByteArray &broken :
         {QByteArray(), QByteArray("DISCID=zz\nTTITLE99999999999=x\n"), QByteArray("\xff\xfe\x00garbage", 10)}) {
        const cd::AlbumData none = cd::readAlbumEntry(broken, disc);
        EXPECT_TRUE(none.trackTitles.size() <= 3);
    }
    // The same entry that was found above is refused when the disc has no contents to match it
    // with.
    EXPECT_FALSE(cd::readAlbumEntry(xmcdEntry(e), cd::DiscContents()).found);
}

// The reply of a failed lookup is compared in full. Where the server answered, it is the status
// line, a line break and the reason; where nothing was received, the reason stands alone.
TEST(CddbLookup, AFailedLookupKeepsTheStatusLineAndWhy)
{
    TestEnvironment env;
    QTemporaryDir dir;
    const cd::DiscContents disc = readKDisc(dir);
    enum class Fault { NoMatch, NoEntry, ServerError, Silent, Down };
    const struct {
        const char *name;
        Fault fault;
        QString reply; // what the support dump is given
    } cases[] = {
        {"no match", Fault::NoMatch, "202 No match for disc ID 0e000903.\r\nno match found"},
        {"the entry is gone", Fault::NoEntry,
         "401 rock 0e000903 No such CD entry in database.\r\nthe CD database sent no entry"},
        {"HTTP 500", Fault::ServerError,
         "HTTP/1.0 500 Internal Server Error\r\nthe server answered HTTP/1.0 500 Internal Server Error"},
        {"never answers", Fault::Silent, "no answer in time"},
        {"down", Fault::Down, "Connection refused"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CddbTestServer server;
        // Leaving the server without entries is what produces the no-match answer; the other
        // faults need the entry in place.
        if (c.fault != Fault::NoMatch)
            server.add(entry("rock", "Band", "Album", {"1", "2", "3"}));
        // The query still finds the entry here and the read after it fails, so the reply shows the
        // status line of the read, 401, and not that of the query.
        if (c.fault == Fault::NoEntry)
            server.setReadMissing(true);
        if (c.fault == Fault::ServerError)
            server.setHttpStatus("HTTP/1.0 500 Internal Server Error");
        server.setSilent(c.fault == Fault::Silent);
        const int port = c.fault == Fault::Down ? CddbTestServer::closedPort() : server.port();
        const cd::CddbServer where{QStringLiteral("127.0.0.1"), port, QStringLiteral("/~cddb/cddb.cgi"), 1};
        const cd::AlbumData album = cd::lookupAlbum(where, {}, disc);
        EXPECT_FALSE(album.found);
        EXPECT_EQ(album.reply, c.reply);
    }
}

// Libcddb resolves names with gethostbyname under its own alarm signal,
// which may reach another thread; the lookups never go that way. The test
// program stands in for the resolver to see who calls it.
namespace {
// Atomic because the resolver may be called from a thread other than the test's.
std::atomic<int> g_resolverCalls{0};
} // namespace

// A definition in the program comes before the C library's in dynamic symbol lookup, so calls from
// shared libraries land here too. It needs C linkage and must stay outside the unnamed namespace,
// or its symbol would not take the library's place.
extern "C" struct hostent *gethostbyname(const char *name)
{
    ++g_resolverCalls;
    using Resolver = struct hostent *(*)(const char *);
    // RTLD_NEXT skips this definition and finds the following one; an ordinary lookup could return
    // this function and recurse without end. The static is initialised once, on the first call.
    static const auto next = reinterpret_cast<Resolver>(dlsym(RTLD_NEXT, "gethostbyname"));
    return next ? next(name) : nullptr;
}

// Uses "localhost" because a numeric address would not show how names are resolved. The lookup,
// the site list and the proxied lookup each have to succeed without touching the counter.
TEST(CddbLookup, NamesAreResolvedWithoutTheSignalGuardedResolver)
{
    TestEnvironment env;
    QTemporaryDir dir;
    const cd::DiscContents disc = readKDisc(dir);
    CddbTestServer server;
    server.add(entry("rock", "Band", "Album", {"1", "2", "3"}));
    // Cleared because the counter is shared by the whole program and earlier tests may have raised
    // it.
    g_resolverCalls = 0;
    // A name, as the default server is, reached directly and through a proxy.
    const cd::CddbServer named{QStringLiteral("localhost"), server.port(), QStringLiteral("/~cddb/cddb.cgi"), 5};
    EXPECT_TRUE(cd::lookupAlbum(named, {}, disc).found);
    EXPECT_TRUE(cd::fetchSites(named, {}).ok);
    const cd::CddbProxy proxy{QStringLiteral("localhost"), server.port(), {}, {}};
    // The .invalid name cannot be resolved, so this lookup can succeed only if just the proxy's
    // name is.
    EXPECT_TRUE(cd::lookupAlbum({QStringLiteral("cddb.example.invalid"), 80, "/~cddb/cddb.cgi", 5}, proxy, disc).found);
    EXPECT_EQ(g_resolverCalls.load(), 0);
}

TEST(CddbHttp, RepliesAreSplitAndReadAsReceived)
{
    const cd::CddbExchange plain =
        cd::splitHttpReply("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n200 rock 0e000903 Band / Album\r\n");
    EXPECT_TRUE(plain.ok());
    EXPECT_EQ(plain.statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(plain.body, "200 rock 0e000903 Band / Album\r\n");

    // A chunked body is joined; a status other than 200 keeps what came.
    const cd::CddbExchange chunked = cd::splitHttpReply(
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n202 \r\n8;x=y\r\nNo match\r\n0\r\n\r\n");
    // The chunk of 4 bytes is "202 " and the one of 8 is "No match"; the extension ";x=y" after
    // the size is skipped, and the chunk of size 0 ends the body.
    EXPECT_EQ(chunked.body, "202 No match");
    const cd::CddbExchange failed = cd::splitHttpReply("HTTP/1.0 503 Busy\r\n\r\nlater");
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.httpStatus, 503);
    EXPECT_EQ(failed.body, "later");
    // Empty input, a reply without an HTTP status line, and headers cut off before the blank line.
    // The last is not ok despite its 200, because the header block never ended.
    for (const QByteArray &broken : {QByteArray(), QByteArray("210 ok\r\n"), QByteArray("HTTP/1.0 200 OK\r\nHost")}) {
        const cd::CddbExchange none = cd::splitHttpReply(broken);
        EXPECT_FALSE(none.ok()) << broken.toStdString();
        EXPECT_TRUE(none.body.isEmpty());
    }

    // A 211 reply carries a list that ends at a line with a single dot, so "after" is dropped. A
    // line starting with a dot is sent with that dot doubled, so "..dotted line" is read as
    // ".dotted line".
    const cd::CddbReply list =
        cd::parseCddbReply("211 Found inexact matches\r\nrock 0e000903 A / B\r\n..dotted line\r\n.\r\nafter\r\n");
    EXPECT_EQ(list.code, 211);
    EXPECT_EQ(list.statusLine, "211 Found inexact matches");
    EXPECT_EQ(list.lines, QList<QByteArray>({"rock 0e000903 A / B", ".dotted line"}));
    const cd::CddbReply single = cd::parseCddbReply("202 No match for disc ID 0e000903.\r\n");
    EXPECT_EQ(single.code, 202);
    EXPECT_TRUE(single.lines.isEmpty());
    // Code 0 stands for a reply that does not begin with a three-digit code: empty, a web page,
    // too short, or letters.
    for (const QByteArray &odd : {QByteArray(), QByteArray("<html>"), QByteArray("20"), QByteArray("abc def")})
        EXPECT_EQ(cd::parseCddbReply(odd).code, 0) << odd.toStdString();
}
