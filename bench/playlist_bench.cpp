// SPDX-License-Identifier: GPL-3.0-or-later
// Making the playlist database from a large catalogue (the first playlist
// log-in in a catalogue folder): the engine's copy of the catalogue emptied
// in one transaction with its blank row, beside the plain way of the same
// result, a file copy, then one DELETE and one INSERT of a row of default
// values in the sqlite3 shell with the engine's settings. The two sides
// run in turn three times, the best of each kept, the shell's start-up
// subtracted; the two files must hold the same tables and rows.
//
//     bench_playlist_bench [songs | --smoke] [folder]

#include "BenchSupport.h"

#include "playlists/PlaylistDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::Args args = bench::parseArgs(app.arguments().mid(1));
    QTemporaryDir tmp;
    const QString folder = args.folder.isEmpty() ? tmp.path() : args.folder;
    QDir().mkpath(folder);
    const QString catalogue = QDir(folder).filePath(QStringLiteral("music.mdb"));
    const QString playlist = QDir(folder).filePath(QStringLiteral("playlist.mdb"));
    const QString plain = QDir(folder).filePath(QStringLiteral("plain.mdb"));
    QFile::remove(catalogue);
    bench::buildSongCatalogue(catalogue, args.songs);
    std::printf("%d songs, catalogue %.1f MB\n", args.songs, QFile(catalogue).size() / 1e6);

    auto db = dao::Database::open(catalogue);
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty()) {
        std::fprintf(stderr, "no sqlite3 shell found\n");
        return 1;
    }
    const auto run = [&](const QString &sql) {
        QProcess p;
        p.start(shell, {plain, QString::fromLatin1(bench::kShellSettings), sql});
        p.waitForFinished(-1);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    double ours = 1e30, copyMs = 1e30, deleteMs = 1e30, start = 1e30;
    for (int i = 0; i < 3; ++i) {
        ours = std::min(ours, bench::bestOf(1, [&] {
            QFile::remove(playlist);
            corvane::playlists::createPlaylistDatabase(*db, playlist);
        }));
        QFile::remove(plain);
        copyMs = std::min(copyMs, bench::bestOf(1, [&] { QFile::copy(catalogue, plain); }));
        start = std::min(start, bench::bestOf(1, [&] { run(QStringLiteral("SELECT 1;")); }));
        deleteMs = std::min(deleteMs, bench::bestOf(1, [&] {
            run(QStringLiteral("BEGIN; DELETE FROM MUSIC; INSERT INTO MUSIC DEFAULT VALUES; COMMIT;"));
        }));
    }
    deleteMs = std::max(0.0, deleteMs - start);
    // The same tables, the same rows.
    const auto dump = [&](const QString &path) {
        QProcess p;
        p.start(shell, {path, QStringLiteral(".dump")});
        p.waitForFinished(-1);
        return p.readAllStandardOutput();
    };
    const bool same = dump(playlist) == dump(plain);
    std::printf("| step | ms |\n|---|---:|\n");
    std::printf("| playlist database made (copy, emptied, blank row) | %.0f |\n", ours);
    std::printf("| file copy | %.0f |\n", copyMs);
    std::printf("| DELETE FROM MUSIC and one row of default values in the sqlite3 shell | %.0f |\n", deleteMs);
    std::printf("ratio to copy + shell DELETE: %.2f; the same tables and rows: %s\n", ours / (copyMs + deleteMs),
                same ? "yes" : "NO");
    QFile::remove(plain);
    return same ? 0 : 1;
}
