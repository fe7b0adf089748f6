// SPDX-License-Identifier: GPL-3.0-or-later
// WeDJ export benchmark: every song of a catalogue of 1,000,000 songs
// written to wedj.txt with ten columns mapped (nine categories and one left
// empty), through the export run of the window's button, against the
// sqlite3 shell writing the same lines of the same rows to a file: the same
// columns, each between double quotes, tab-separated, dates and yes/no
// turned into the same texts in SQL. Neither side sorts (the export leaves
// out the current query's sort). The two sides run in turn three times,
// the best of each kept, the shell's start-up subtracted, both with the
// engine's settings; the two files must hold the same lines.
//
//   bench_djexport_bench [songs] [folder]   (default 1000000 songs)
//   bench_djexport_bench --smoke            (20000 songs)

#include "BenchSupport.h"
#include "app/shared/AppState.h"
#include "platform/core/Progress.h"
#include "platform/core/Services.h"
#include "platform/db/Dao.h"
#include "reports/WedjExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>

using namespace corvane;
using namespace corvane::reports;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::Args args = bench::parseArgs(app.arguments().mid(1));
    QTemporaryDir tmp;
    const QString folder = args.folder.isEmpty() ? tmp.path() : args.folder;
    QDir().mkpath(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("music.mdb"));
    std::printf("WeDJ export benchmark: %d songs in %s\n", args.songs, qPrintable(folder));
    QFile::remove(file);
    QElapsedTimer built;
    built.start();
    bench::buildSongCatalogue(file, args.songs);
    std::printf("catalogue built in %.1f s\n", built.elapsed() / 1000.0);

    auto dialogs = std::make_shared<bench::YesDialogs>();
    Services s;
    s.dialogs = dialogs;
    s.programFolder = folder;
    s.shortDatePattern = QStringLiteral("MM/DD/YYYY");
    s.longTimePattern = QStringLiteral("HH:mm:ss");
    installServices(s);
    AppState &st = state();
    st.ini[99] = folder;
    st.dbfile = QStringLiteral("music.mdb");
    st.dbbase = QStringLiteral("music");

    WedjChoice choice;
    choice[WArtist] = QStringLiteral("Artist");
    choice[WTitle] = QStringLiteral("Song_Title");
    choice[WAlbum] = QStringLiteral("location");
    choice[WTrack] = QStringLiteral("TrackNumber");
    choice[WYear] = QStringLiteral("dateadded");
    choice[WBpm] = QStringLiteral("BPM");
    choice[WDiscId] = QStringLiteral("ID");
    choice[WGenre] = QStringLiteral("Type_of_Music");
    choice[WMedia] = QStringLiteral("Played");

    const QString shellOut = QDir(folder).filePath(QStringLiteral("shell.txt"));
    // The export's line in SQL: every value between double quotes, a date
    // as the short date pattern gives it (the catalogue's dates have no
    // time of day), yes/no as the program writes them.
    const QString sql = QStringLiteral(
        "SELECT '\"' || Artist || '\"', '\"' || Song_Title || '\"', '\"' || location || '\"', "
        "'\"' || TrackNumber || '\"', '\"' || strftime('%m/%d/%Y', dateadded) || '\"', '\"\"', '\"' || BPM || '\"', "
        "'\"' || ID || '\"', '\"' || Type_of_Music || '\"', '\"' || iif(Played, 'True', 'False') || '\"' "
        "FROM MUSIC;");
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    const auto shellRun = [&](const QString &q) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(shell, {file, QString::fromLatin1(bench::kShellSettings), QStringLiteral(".mode tabs"),
                        QStringLiteral(".output ") + shellOut, q});
        p.waitForFinished(-1);
        return t.nsecsElapsed() / 1e6;
    };

    WedjExport::Outcome outcome = WedjExport::Outcome::Failed;
    double ours = 1e30, base = 1e30, best = 1e30;
    for (int i = 0; i < 3; ++i) {
        ours = std::min(ours, bench::bestOf(1, [&] {
            dao::DataControl data;
            data.setDatabaseName(file);
            Progress progress;
            WedjExport run(data, progress);
            outcome = run.run(choice, QStringLiteral("SELECT [Artist],[Song_Title] FROM MUSIC"));
            data.close();
        }));
        if (!shell.isEmpty()) {
            base = std::min(base, shellRun(QStringLiteral("SELECT 1;")));
            best = std::min(best, shellRun(sql));
        }
    }
    const double plain = shell.isEmpty() ? 0.0 : std::max(0.0, best - base);
    const qint64 bytes = QFileInfo(WedjExport::file()).size();

    // The export writes Windows-1252 with CR LF, the shell UTF-8 with LF.
    QFile mine(WedjExport::file()), theirs(shellOut);
    const bool same = mine.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly)
                      && mine.readAll() == QString::fromUtf8(theirs.readAll()).replace(u'\n', QStringLiteral("\r\n")).toLatin1();

    std::printf("\n| work | ms |\n|---|---:|\n");
    std::printf("| wedj.txt, %d songs, ten columns (%lld bytes) | %.0f |\n", args.songs, bytes, ours);
    std::printf("| sqlite3 shell, the same lines, tab-separated (%lld bytes) | %.0f |\n",
                QFileInfo(shellOut).size(), plain);
    std::printf("ratio %.2f; the same lines: %s\n", plain > 0 ? ours / plain : 0.0, same ? "yes" : "NO");
    if (!dialogs->shown.isEmpty())
        std::printf("last message: %s\n", qPrintable(dialogs->shown.last()));
    return outcome == WedjExport::Outcome::Written && same ? 0 : 1;
}
