// SPDX-License-Identifier: GPL-3.0-or-later
// Quick print benchmark: the quick print window opened on the main window's
// results (about 100,000 of 200,000 songs), timed from the opening until its
// grid has painted its first page, then until the grid has the full count
// from the engine. Three openings: the main window's own sort, no sort (the
// quick print sorts by the track category), and a saved list of categories.
// Beside each, run in turn with it, the sqlite3 shell's first page of the
// same query (LIMIT 60, the rows the page shows) on the same file with the
// engine's settings, its start-up subtracted. Seven openings each way: the
// best of each side and their ratio, and the median of the seven ratios
// of an opening to the shell run beside it. The grid's full count must be
// the shell's count of the same songs.
//
//   bench_simpleprint_bench [songs] [folder]   (default 200000 songs, a temporary folder;
//                                               a folder already holding music.mdb is reused)
//   bench_simpleprint_bench --smoke            (20000 songs, a quick check)
//
// Run it headless with QT_QPA_PLATFORM=offscreen.

#include "BenchMainWindow.h"
#include "BenchSupport.h"
#include "platform/core/TextFile.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Forms.h"
#include "reports/frmSimplePrint.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList given = app.arguments().mid(1);
    const bench::Args args = bench::parseArgs(given, 200000, 20000);
    QTemporaryDir tmp;
    const QString folder = args.folder.isEmpty() ? tmp.path() : args.folder;
    const QString file = bench::programFolderCatalogue(folder, args.songs);

    corvane::AppState &st = corvane::state();
    st.dbfile = QStringLiteral("music.mdb");
    st.dbbase = QStringLiteral("benchprint");
    st.ini[99] = folder;
    bench::readCategories(file);
    const QString savedList = QDir(folder).filePath(QStringLiteral("benchprintssf.txt"));
    QFile::remove(savedList);

    QWidget window;
    dao::DataControl frmData;
    frmData.setDatabaseName(file);
    corvane::DBGrid grid(&window);
    grid.setDataSource(&frmData);
    bench::BenchMainWindow main(window, frmData, grid);
    corvane::setMainWindowProvider({[&main] { return &main; }, [&main] { return &main; }});

    struct Case {
        const char *what;
        const char *query;
        bool savedCategories;
        const char *plain; // the first page in the shell
    };
    const Case cases[] = {
        {"sorted by the main window (Artist)",
         "SELECT [ID],[Song_Title],[Artist] FROM MUSIC WHERE [Played] = True ORDER BY [Artist]", false,
         "SELECT * FROM MUSIC WHERE Played = -1 ORDER BY Artist COLLATE NOCASE LIMIT 60;"},
        {"no sort: by the track category",
         "SELECT [ID],[Song_Title],[Artist] FROM MUSIC WHERE [Played] = True", false,
         "SELECT * FROM MUSIC WHERE Played = -1 ORDER BY TrackNumber LIMIT 60;"},
        {"saved categories, sorted by Artist",
         "SELECT [ID],[Song_Title],[Artist] FROM MUSIC WHERE [Played] = True ORDER BY [Artist]", true,
         "SELECT Artist, Song_Title, BPM FROM MUSIC WHERE Played = -1 ORDER BY Artist COLLATE NOCASE LIMIT 60;"},
    };
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    std::printf("sqlite3: the first page (LIMIT 60) of the same query in the shell on the same file, with the "
                "engine's settings\n(%s), its start-up subtracted, run in turn with each opening; best of "
                "seven, and the median of the seven ratios of an opening to the shell run after it.\n\n",
                bench::kShellSettings);
    std::printf("| opening | first page | sqlite3 LIMIT 60 | ratio | median ratio | goal | full count | rows | "
                "same rows |\n|---|---:|---:|---:|---:|---:|---:|---:|---|\n");
    const auto shellOnce = [&](const QString &sql, QString *out = nullptr) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(shell, {file, QString::fromLatin1(bench::kShellSettings), sql});
        p.waitForFinished(-1);
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput());
        return t.nsecsElapsed() / 1e6;
    };
    bool allSame = true;
    for (const Case &c : cases) {
        if (c.savedCategories)
            corvane::textfile::writeLines(savedList, {QStringLiteral("Artist"), QStringLiteral("Song_Title"),
                                                      QStringLiteral("BPM")});
        frmData.setRecordSource(QString::fromLatin1(c.query));
        frmData.refresh();
        double first = 1e30, counted = 1e30, base = 1e30, plainBest = 1e30;
        std::vector<std::pair<double, double>> pairs;
        int rows = 0;
        for (int run = 0; run < 7; ++run) {
            QElapsedTimer t;
            t.start();
            corvane::frmSimplePrint *w = corvane::Forms::show<corvane::frmSimplePrint>();
            if (!w) {
                std::fprintf(stderr, "the quick print did not open\n");
                return 1;
            }
            w->grid1->grab(); // paints the first page, fetching its rows
            const double ours = t.nsecsElapsed() / 1e6;
            first = std::min(first, ours);
            rows = w->grid1->rowCount();
            counted = std::min(counted, t.nsecsElapsed() / 1e6);
            corvane::Forms::unload(w);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (!shell.isEmpty()) {
                base = std::min(base, shellOnce(QStringLiteral("SELECT 1;")));
                const double plain = shellOnce(QString::fromLatin1(c.plain));
                plainBest = std::min(plainBest, plain);
                pairs.emplace_back(ours, plain);
            }
        }
        const double plain = plainBest > 1e29 ? 0.0 : std::max(0.0, plainBest - base);
        std::vector<double> ratios;
        for (const auto &[ours, shellMs] : pairs)
            if (shellMs - base > 0)
                ratios.push_back(ours / (shellMs - base));
        std::sort(ratios.begin(), ratios.end());
        const double median = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
        // The rows: the engine's full count against the shell's count of the
        // same condition. (The first pages themselves differ where the
        // shell's ASCII-only letter case puts "Ärzte" after the Z's and
        // where ties of the sort fall in another order.)
        bool same = true;
        if (!shell.isEmpty()) {
            QString text;
            shellOnce(QStringLiteral("SELECT count(*) FROM MUSIC WHERE Played = -1;"), &text);
            // The last line: the settings write the journal mode first.
            same = text.trimmed().section(u'\n', -1).toInt() == rows;
        }
        allSame = allSame && same;
        std::printf("| %s | %.0f ms | %.0f ms | %.2f | %.2f | 1.5 | %.0f ms | %d | %s |\n", c.what, first, plain,
                    plain > 0 ? first / plain : 0.0, median, counted, rows, same ? "yes" : "NO");
    }
    QFile::remove(savedList);
    return allSame ? 0 : 1;
}
