// SPDX-License-Identifier: GPL-3.0-or-later
// WeDJ export benchmark: every song of a catalogue of 1,000,000 songs
// written to wedj.txt with ten columns mapped (nine categories and one left
// empty), through the export run of the window's button, against the
// sqlite3 shell writing the same columns of the same rows as tab-separated
// text to a file. Both are the best of three runs.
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

    WedjExport::Outcome outcome = WedjExport::Outcome::Failed;
    const double ours = bench::bestOf(3, [&] {
        dao::DataControl data;
        data.setDatabaseName(file);
        Progress progress;
        WedjExport run(data, progress);
        outcome = run.run(choice, QStringLiteral("SELECT [Artist],[Song_Title] FROM MUSIC ORDER BY [Artist]"));
        data.close();
    });
    const qint64 bytes = QFileInfo(WedjExport::file()).size();

    const QString shellOut = QDir(folder).filePath(QStringLiteral("shell.txt"));
    const QString sql = QStringLiteral("SELECT Artist, Song_Title, location, TrackNumber, dateadded, '', BPM, ID, "
                                       "Type_of_Music, Played FROM MUSIC;");
    const auto shellRun = [&](const QString &q) {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {file, QStringLiteral(".mode tabs"), QStringLiteral(".output ") + shellOut, q});
        p.waitForFinished(-1);
    };
    const double base = bench::bestOf(3, [&] { shellRun(QStringLiteral("SELECT 1;")); });
    const double shell = std::max(0.0, bench::bestOf(3, [&] { shellRun(sql); }) - base);

    std::printf("\n| work | ms |\n|---|---:|\n");
    std::printf("| wedj.txt, %d songs, ten columns (%lld bytes) | %.0f |\n", args.songs, bytes, ours);
    std::printf("| sqlite3 shell, the same columns as tab-separated text (%lld bytes) | %.0f |\n",
                QFileInfo(shellOut).size(), shell);
    std::printf("ratio %.2f\n", shell > 0 ? ours / shell : 0.0);
    if (!dialogs->shown.isEmpty())
        std::printf("last message: %s\n", qPrintable(dialogs->shown.last()));
    return outcome == WedjExport::Outcome::Written ? 0 : 1;
}
