// SPDX-License-Identifier: GPL-3.0-or-later
// Result grid benchmark: builds a catalogue of a million songs (10,000 with
// --smoke), then times how fast the grid shows its first screen, unsorted and
// sorted, how soon a sorted result is whole, and how fast it scrolls to the
// last row, with the memory in use after each step; beside them the same
// sorts in the sqlite3 shell on the same file, and the ratios.
// Usage: bench_grid_bench [--smoke] [--rows N] [--keep FILE]
#include "BenchSupport.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

using namespace corvane;

namespace {

// A line of /proc/self/status in kB: VmRSS (in use now) or VmHWM (the peak).
long statusKb(const char *key = "VmRSS:")
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

long rssKb() { return statusKb(); }

dao::FieldInfo field(const char *name, int type, int size)
{
    dao::FieldInfo f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.size = size;
    return f;
}

// The table comes from the engine, so it is a real catalogue; the rows go in
// straight through SQLite because a million single inserts would time the
// filling rather than the grid.
void buildCatalogue(const QString &path, int rows)
{
    auto db = dao::Database::create(path);
    db->createTable(QStringLiteral("MUSIC"),
                    {field("ID", dao::dbText, 10), field("Artist", dao::dbText, 50),
                     field("Song_Title", dao::dbText, 80), field("Album", dao::dbText, 80),
                     field("Year", dao::dbInteger, 2), field("BPM", dao::dbLong, 4),
                     field("Played", dao::dbBoolean, 1), field("location", dao::dbText, 255)});
    db->close();

    sqlite3 *raw = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &raw) != SQLITE_OK) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        std::exit(1);
    }
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(raw,
                       "INSERT INTO MUSIC (ID, Artist, Song_Title, Album, Year, BPM, Played, location) "
                       "VALUES (?,?,?,?,?,?,?,?)",
                       -1, &st, nullptr);
    for (int i = 0; i < rows; ++i) {
        const QByteArray id = QByteArray::number(i).rightJustified(7, '0');
        // Artists repeat in a scattered order so a sort has work to do.
        const QByteArray artist = "Artist " + QByteArray::number((i * 7919) % 50021);
        const QByteArray title = "Song number " + QByteArray::number(i);
        const QByteArray album = "Album " + QByteArray::number(i / 12);
        const QByteArray loc = "/music/" + id + ".mp3";
        sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, artist.constData(), int(artist.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, title.constData(), int(title.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, album.constData(), int(album.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 5, 1950 + i % 70);
        sqlite3_bind_int(st, 6, 60 + i % 120);
        sqlite3_bind_int(st, 7, i % 2 ? -1 : 0);
        sqlite3_bind_text(st, 8, loc.constData(), int(loc.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "insert failed: %s\n", sqlite3_errmsg(raw));
            std::exit(1);
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(raw);
}

QElapsedTimer screenTimer;
double engineDone = 0; // when the data control had its new recordset

// Runs the record source and paints the grid's first screen; milliseconds.
double firstScreen(dao::DataControl &data, DBGrid &grid, const QString &source)
{
    screenTimer.start();
    data.setRecordSource(source);
    data.refresh();
    grid.grab(); // paints every visible cell, fetching those rows
    return screenTimer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rows = 1000000;
    QString keep;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--smoke")
            rows = 10000;
        else if (args[i] == u"--rows" && i + 1 < args.size())
            rows = args[++i].toInt();
        else if (args[i] == u"--keep" && i + 1 < args.size())
            keep = args[++i];
    }
    QTemporaryDir dir;
    const QString path = keep.isEmpty() ? dir.filePath(QStringLiteral("bench.mdb")) : keep;
    QElapsedTimer t;
    t.start();
    if (!QFile::exists(path))
        buildCatalogue(path, rows);
    std::printf("catalogue: %d rows ready in %.0f ms\n", rows, t.nsecsElapsed() / 1e6);

    // The same sorts in the sqlite3 shell (letter case ignored the only way
    // it knows, ASCII only), rows written to /dev/null, run in turn with ours.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    bench::ShellSide shellScreenSide(shell, path,
                                     QStringLiteral("SELECT * FROM MUSIC ORDER BY Artist COLLATE NOCASE LIMIT 100;"));
    auto ratio = [](double ours, double plain) { return plain > 0 ? ours / plain : 0.0; };
    const QString byArtist = QStringLiteral("SELECT * FROM MUSIC ORDER BY [Artist]");
    const QString byTwoKeys = QStringLiteral("SELECT * FROM MUSIC ORDER BY [Artist],[Song_Title]");
    bench::Pair wholeByArtist, wholeByTwoKeys;
    {
        // The engine alone: running the query and counting (the whole keyset).
        dao::DataControl bare;
        bare.setDatabaseName(path);
        auto engineMs = [&](const QString &source, int &n) {
            return bench::bestOf(3, [&] {
                bare.setRecordSource(source);
                bare.refresh();
                n = bare.recordset()->fullCount();
            });
        };
        auto inTurn = [&](const QString &source, int &n, const char *sql) {
            return bench::inTurn(
                3,
                [&] {
                    bare.setRecordSource(source);
                    bare.refresh();
                    n = bare.recordset()->fullCount();
                },
                shell, path, QString::fromLatin1(sql));
        };
        int n = 0;
        const double unsorted = engineMs(QStringLiteral("SELECT * FROM MUSIC"), n);
        std::printf("engine alone (refresh and full count), unsorted: %.1f ms (%d rows)\n", unsorted, n);
        // The sorter's helper threads, with the peak memory each way.
        dao::setSortThreads(0);
        const long peak0 = statusKb("VmHWM:");
        const double noThreads = engineMs(byArtist, n);
        const long peak1 = statusKb("VmHWM:");
        dao::setSortThreads(2);
        wholeByArtist = inTurn(byArtist, n, "SELECT rowid FROM MUSIC ORDER BY Artist COLLATE NOCASE;");
        const long peak2 = statusKb("VmHWM:");
        std::printf("engine alone, whole sort by Artist: %.1f ms with 2 sorter threads (peak memory +%ld kB), "
                    "%.1f ms without (peak memory +%ld kB)\n",
                    wholeByArtist.ours, std::max(0L, peak2 - peak1), noThreads, peak1 - peak0);
        wholeByTwoKeys = inTurn(byTwoKeys, n,
                                "SELECT rowid FROM MUSIC ORDER BY Artist COLLATE NOCASE, Song_Title COLLATE NOCASE;");
        std::printf("engine alone, whole sort by Artist and Song_Title: %.1f ms (%d rows)\n", wholeByTwoKeys.ours, n);
    }

    const long base = rssKb();
    dao::DataControl data;
    data.setDatabaseName(path);
    // Connected before the grid, so it runs first: the engine's part ends here.
    QObject::connect(&data, &dao::DataControl::refreshed, [] { engineDone = screenTimer.nsecsElapsed() / 1e6; });
    DBGrid grid;
    grid.resize(1024, 700);
    grid.setDataSource(&data);
    grid.show();

    try {
        const double unsorted = firstScreen(data, grid, QStringLiteral("SELECT * FROM MUSIC"));
        const double refreshed = engineDone;
        const int count = grid.rowCount(); // the full count, which the grid takes just after the first screen
        const double counted = screenTimer.nsecsElapsed() / 1e6;
        std::printf("first screen, unsorted: %.1f ms (refresh %.1f ms, painting %.1f ms); full count of %d rows "
                    "ready at %.1f ms, memory +%ld kB\n",
                    unsorted, refreshed, unsorted - refreshed, count, counted, rssKb() - base);
        // Best of three; each time the whole sorted result is awaited before the next.
        double sorted = 1e30, sortedRefresh = 0, whole = 1e30;
        for (int run = 0; run < 3; ++run) {
            const double screen = firstScreen(data, grid, byArtist);
            if (screen < sorted) {
                sorted = screen;
                sortedRefresh = engineDone;
            }
            grid.rowCount();
            whole = std::min(whole, screenTimer.nsecsElapsed() / 1e6);
            shellScreenSide.run();
        }
        const double shellScreen = shellScreenSide.ms();
        std::printf("first screen, sorted by Artist: %.1f ms (refresh %.1f ms, painting %.1f ms); whole sorted "
                    "result ready at %.1f ms, memory +%ld kB\n",
                    sorted, sortedRefresh, sorted - sortedRefresh, whole, rssKb() - base);

        t.restart();
        grid.setRow(grid.rowCount() - 1);
        grid.grab();
        const QString last = grid.cellText(grid.rowCount() - 1, 0);
        std::printf("scroll to the last row: %.1f ms (last ID %s), memory +%ld kB\n", t.nsecsElapsed() / 1e6,
                    qPrintable(last), rssKb() - base);

        t.restart();
        for (int r = 0; r < grid.rowCount(); r += std::max(1, grid.rowCount() / 50)) {
            grid.setRow(r);
            grid.grab();
        }
        std::printf("50 jumps across the result: %.1f ms, memory +%ld kB\n", t.nsecsElapsed() / 1e6, rssKb() - base);

        std::printf("\nsqlite3: the shell on the same file with the engine's settings (%s), its start-up\n"
                    "subtracted, run in turn with ours, best of three; the whole sorts read the row ids.\n",
                    bench::kShellSettings);
        std::printf("%-44s %10s %10s %7s\n", "sort", "ours ms", "sqlite3 ms", "ratio");
        std::printf("%-44s %10.1f %10.1f %7.2f\n", "first screen by Artist (shell: LIMIT 100)", sorted, shellScreen,
                    ratio(sorted, shellScreen));
        std::printf("%-44s %10.1f %10.1f %7.2f\n", "whole result by Artist (engine alone)", wholeByArtist.ours,
                    wholeByArtist.plain, wholeByArtist.ratio());
        std::printf("%-44s %10.1f %10.1f %7.2f\n", "whole result by Artist, Song_Title", wholeByTwoKeys.ours,
                    wholeByTwoKeys.plain, wholeByTwoKeys.ratio());
    } catch (const Error &e) {
        std::fprintf(stderr, "engine error %d: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    return 0;
}
