// SPDX-License-Identifier: GPL-3.0-or-later
// Catalogue engine benchmark: builds a catalogue of songs, then times the
// searches the windows run, through the engine and as plain SQL in the sqlite3
// shell on the same file.
//
//   bench_engine_bench [songs] [folder]      (default 1000000 songs, a temporary folder)
//   bench_engine_bench --smoke               (20000 songs, a quick check)

#include "BenchSupport.h"
#include "platform/db/Dao.h"
#include "platform/db/JetText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <strings.h>

namespace {

// Input for the folding measurement at the end of main. The names with accented letters make the
// comparison handle characters outside ASCII.
const char *kArtists[] = {"The Beatles", "Queen", "Madonna", "Daft Punk", "Ärzte", "Édith Piaf", "Björk",
                          "Beat Happening", "Moby", "Chemical Brothers", "Sade", "Prince", "Muse", "Blur"};

// Asks for each cell and drops the value, so a timed run includes fetching what a first screen
// would show. The row count is not checked against the recordset, so a shorter result is still
// asked for all the rows.
void readFirstRows(dao::Recordset &rs, int rows)
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            rs.valueAt(r, c);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::Args args = bench::parseArgs(app.arguments().mid(1));
    const int songs = args.songs;
    QString folder = args.folder;
    // Declared at main's level because its destructor deletes the folder, which must outlast every
    // step below. With a folder given on the command line, the catalogue is left there afterwards.
    QTemporaryDir tmp;
    if (folder.isEmpty())
        folder = tmp.path();
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("music.mdb"));
    QFile::remove(file);
    std::printf("Catalogue engine benchmark: %d songs in %s\n", songs, qPrintable(file));

    // Build the catalogue through the engine.
    QElapsedTimer build;
    build.start();
    bench::buildSongCatalogue(file, songs);
    std::printf("built in %.1f s\n\n", build.elapsed() / 1000.0);

    const QString select = QStringLiteral("SELECT [ID],[Song_Title],[Artist],[BPM],[dateadded] FROM MUSIC");
    // One search in two dialects: jet for the engine (* wildcards, #month/day/year# dates), plain
    // for the shell (% wildcards, dates as text). Both must select the same rows, and plain must
    // end in exactly one semicolon, because shellCount cuts off its last character.
    struct Query {
        const char *name;
        QString jet;
        QString plain;
    };
    const QList<Query> queries = {
        {"open + first 100 rows", select, QStringLiteral("SELECT ID,Song_Title,Artist,BPM,dateadded FROM MUSIC LIMIT 100;")},
        {"contains search (Artist *beat*)", select + QStringLiteral(" WHERE [Artist] LIKE '*beat*'"),
         QStringLiteral("SELECT rowid FROM MUSIC WHERE Artist LIKE '%beat%';")},
        {"BPM range 120-130", select + QStringLiteral(" WHERE [BPM] between 120 AND 130 ORDER BY [BPM]"),
         QStringLiteral("SELECT rowid FROM MUSIC WHERE BPM BETWEEN 120 AND 130 ORDER BY BPM;")},
        {"date range (one month)",
         select + QStringLiteral(" WHERE [dateadded] between #3/1/2003# AND #3/31/2003# ORDER BY [dateadded]"),
         QStringLiteral("SELECT rowid FROM MUSIC WHERE dateadded BETWEEN '2003-03-01 00:00:00' AND "
                        "'2003-03-31 00:00:00' ORDER BY dateadded;")},
        {"two-key ORDER BY (Artist, Song_Title)", select + QStringLiteral(" ORDER BY [Artist],[Song_Title]"),
         QStringLiteral("SELECT rowid FROM MUSIC ORDER BY Artist COLLATE NOCASE, Song_Title COLLATE NOCASE;")},
    };
    // Empty when sqlite3 is not on the path. The row check below then counts as passed.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    std::printf("sqlite3: the same query in the shell on the same file, with the engine's settings (%s), rows to\n"
                "/dev/null, its start-up subtracted; both sides in turn, best of three.\n\n",
                bench::kShellSettings);
    std::printf("%-40s %12s %12s %8s\n", "query", "engine ms", "sqlite3 ms", "ratio");
    // The rows the shell's query gives, to check against the engine's count.
    const auto shellCount = [&](const QString &sql) {
        QProcess p;
        // The closing semicolon has to go before the query can stand in parentheses as a subquery.
        // Output that is not a number becomes 0, which shows up as a mismatch against a search
        // that found rows.
        p.start(shell, {file, QStringLiteral("SELECT count(*) FROM (%1);").arg(sql.chopped(1))});
        p.waitForFinished(-1);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toInt();
    };
    bool sameRows = true;
    for (const Query &q : queries) {
        int rows = 0;
        const bench::Pair p = bench::inTurn(
            3,
            [&] {
                // The database is opened anew in every run, so opening is part of the engine's
                // time.
                auto db = dao::Database::open(file);
                auto rs = db->openRecordset(q.jet);
                readFirstRows(*rs, 100);
                // The first query is recognised by its address in the list. It is timed for its
                // first 100 rows only, so its count stays 0 and is left out of the check; the
                // others also pay for counting the whole result.
                if (&q != &queries.first())
                    rows = rs->fullCount();
            },
            shell, file, q.plain);
        const bool same = &q == &queries.first() || shell.isEmpty() || rows == shellCount(q.plain);
        sameRows = sameRows && same;
        std::printf("%-40s %12.1f %12.1f %8.2f   (%d rows%s)\n", q.name, p.ours, p.plain, p.ratio(), rows,
                    same ? "" : ", NOT the shell's count");
    }

    // 100,000 added songs in transactions of 10,000.
    const int adds = std::min(100000, songs);
    // Run once only, since a second run would add the same IDs again and enlarge the table.
    const double addMs = bench::bestOf(1, [&] {
        auto db = dao::Database::open(file);
        // The recordset is only there for addNew, so the filter avoids asking for the existing
        // songs. With SELECT * the field numbers below follow the table's column order.
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'none'"));
        // Only the inner loop advances i. With 25,000 songs to add there would be three
        // transactions, the last of 5,000.
        for (int i = 0; i < adds;) {
            dao::Transaction t(*db);
            for (int k = 0; k < 10000 && i < adds; ++k, ++i) {
                rs->addNew();
                // The N prefix is what the editing step below searches for.
                rs->setValue(0, QStringLiteral("N%1").arg(i));
                rs->setValue(1, QStringLiteral("new song %1").arg(i));
                rs->setValue(2, QStringLiteral("New Artist"));
                rs->setValue(3, 120);
                rs->setValue(5, QDate(2026, 12, 17));
                rs->update();
            }
            t.commit();
        }
    });
    std::printf("%-40s %12.1f\n", qPrintable(QStringLiteral("add %1 songs (transactions of 10000)").arg(adds)), addMs);

    // A batch correction: every row of a search edited through its recordset.
    const double editMs = bench::bestOf(1, [&] {
        auto db = dao::Database::open(file);
        // Depends on the songs added above. Field 1 is Artist here, counted in this SELECT and not
        // in the table.
        auto rs = db->openRecordset(QStringLiteral("SELECT [Song_Title],[Artist] FROM MUSIC WHERE [ID] LIKE 'N*'"));
        // One transaction spans all the edits, so the time holds a single commit.
        dao::Transaction t(*db);
        while (!rs->eof()) {
            rs->edit();
            rs->setValue(1, rs->value(1).toString().toUpper());
            rs->update();
            rs->moveNext();
        }
        t.commit();
    });
    std::printf("%-40s %12.1f\n", qPrintable(QStringLiteral("edit the %1 added songs one by one").arg(adds)), editMs);

    // What folding all of Unicode costs, per comparison and per LIKE test.
    {
        QList<QByteArray> names;
        // Each name goes in twice, as written and with its ASCII letters in capitals, so 14 names
        // give 28 entries and some pairs differ only in case.
        for (const char *a : kArtists)
            names << QByteArray(a) << QByteArray(a).toUpper();
        const int n = 2000000;
        // Volatile, so the compiler must keep every store and cannot drop the calls being timed.
        volatile int sink = 0;
        const double fold = bench::bestOf(3, [&] {
            for (int i = 0; i < n; ++i) {
                // The second index scatters the pairs: i = 1 compares entries 1 and 10. An entry
                // never meets itself, as the indexes differ by 6i + 3, which is odd, while the
                // list has an even length.
                const QByteArray &a = names[i % names.size()], &b = names[(i * 7 + 3) % names.size()];
                sink = sink + dao::jettext::compareFolded(a.constData(), int(a.size()), b.constData(), int(b.size()));
            }
        });
        const double ascii = bench::bestOf(3, [&] {
            for (int i = 0; i < n; ++i) {
                const QByteArray &a = names[i % names.size()], &b = names[(i * 7 + 3) % names.size()];
                // strncasecmp takes one length for both names, hence the shorter of the two.
                sink = sink + strncasecmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
            }
        });
        // Built outside the timed loop, so only matching is measured. The 6 is the pattern's
        // length in bytes.
        dao::jettext::LikePattern pattern("*beat*", 6);
        const double like = bench::bestOf(3, [&] {
            for (int i = 0; i < n; ++i) {
                const QByteArray &a = names[i % names.size()];
                sink = sink + (pattern.matches(a.constData(), int(a.size())) ? 1 : 0);
            }
        });
        // Milliseconds for the whole loop times 1e6, divided by n, give nanoseconds per call: 100
        // ms over 2,000,000 calls is 50 ns.
        std::printf("\nfolding: %.1f ns per Unicode comparison, %.1f ns per ASCII strncasecmp, %.1f ns per LIKE "
                    "'*beat*' test\n",
                    fold * 1e6 / n, ascii * 1e6 / n, like * 1e6 / n);
    }
    // Only a differing row count makes the run fail; slow timings do not.
    return sameRows ? 0 : 1;
}
