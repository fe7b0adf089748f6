// SPDX-License-Identifier: GPL-3.0-or-later
// Making the playlist database from a large catalogue (the first playlist
// log-in in a catalogue folder): the engine's copy of the catalogue emptied
// in one transaction with its blank row, beside the plain way of the same
// result, a file copy and one DELETE in the sqlite3 shell.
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
    const double ours = bench::bestOf(3, [&] {
        QFile::remove(playlist);
        corvane::playlists::createPlaylistDatabase(*db, playlist);
    });

    const double copyMs = bench::bestOf(3, [&] {
        QFile::remove(plain);
        QFile::copy(catalogue, plain);
    });
    // Each DELETE on a fresh copy; the shell's own start is taken off.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    double deleteMs = -1;
    if (!shell.isEmpty()) {
        auto run = [&](const QString &sql) {
            QProcess p;
            p.start(shell, {plain, sql});
            p.waitForFinished(-1);
        };
        QFile::copy(catalogue, plain);
        const double start = bench::bestOf(3, [&] { run(QStringLiteral("SELECT 1;")); });
        deleteMs = 1e30;
        for (int i = 0; i < 3; ++i) {
            QFile::remove(plain);
            QFile::copy(catalogue, plain);
            deleteMs = std::min(deleteMs, bench::bestOf(1, [&] { run(QStringLiteral("DELETE FROM MUSIC;")); }) - start);
        }
    }
    std::printf("| step | ms |\n|---|---:|\n");
    std::printf("| playlist database made (copy, emptied, blank row) | %.0f |\n", ours);
    std::printf("| file copy | %.0f |\n", copyMs);
    if (deleteMs >= 0) {
        std::printf("| DELETE FROM MUSIC in the sqlite3 shell | %.0f |\n", deleteMs);
        std::printf("ratio to copy + shell DELETE: %.2f\n", ours / (copyMs + deleteMs));
    } else {
        std::printf("no sqlite3 shell found: no ratio\n");
    }
    QFile::remove(plain);
    return 0;
}
