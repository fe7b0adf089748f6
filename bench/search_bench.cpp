// SPDX-License-Identifier: GPL-3.0-or-later
// Main window search benchmark: a contains search on one category with one
// sort option, run through searchit on the real search controls, a data
// control and the result grid, timed until the grid has painted its first
// screen and until the count line is written; then a click on the Artist
// column's header over every song, timed the same way; beside them the same
// queries in the sqlite3 shell on the same file (the whole sorted result, and
// its first 100 rows for the header click's first screen), with the ratios.
//
//   bench_search_bench [songs] [folder]   (default 1000000 songs, a temporary folder;
//                                          a folder already holding music.mdb is reused)
//   bench_search_bench --smoke            (20000 songs, a quick check)
//
// Run it headless with QT_QPA_PLATFORM=offscreen.

#include "BenchMainWindow.h"
#include "BenchSupport.h"
#include "app/shared/AppState.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/RealServices.h"
#include "search/GridEvents.h"
#include "search/MusicSearch.h"
#include "search/SearchQuery.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bench::Args args = bench::parseArgs(app.arguments().mid(1));
    const int songs = args.songs;
    QString folder = args.folder;
    QTemporaryDir tmp;
    if (folder.isEmpty())
        folder = tmp.path();
    const QString file = bench::programFolderCatalogue(folder, songs);
    // The first-search note is a message box: mark it shown.
    QFile marker(QDir(folder).filePath(QStringLiteral("firsts.txt")));
    if (marker.open(QIODevice::WriteOnly))
        marker.write("01-01-2026\r\n");
    marker.close();

    corvane::AppState &st = corvane::state();
    st.dbfile = QStringLiteral("music.mdb");
    st.dbbase = QStringLiteral("benchsearch");
    st.ini[99] = folder;
    bench::readCategories(file);
    st.selectlist = QStringLiteral("SELECT [ID],[Song_Title],[Artist],[BPM],[Type_of_Music],[dateadded]");

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    corvane::search::SearchArea area;
    area.Combo1 = new QComboBox;
    area.Combo2 = new QComboBox;
    area.Combo3 = new QComboBox;
    area.Combo4 = new QComboBox;
    area.Combo5 = new QComboBox;
    area.txtC = new QLineEdit;
    area.txtC2 = new QLineEdit;
    area.lblNumberSongs = new QLabel;
    area.lblHelp = new QLabel;
    area.cmdrenum = new QPushButton;
    dao::DataControl frmData;
    auto *grid = new corvane::DBGrid;
    bench::BenchMainWindow main(window, frmData, *grid);
    area.main = &main;
    for (QWidget *w : {static_cast<QWidget *>(area.Combo1), static_cast<QWidget *>(area.txtC),
                       static_cast<QWidget *>(area.lblNumberSongs), static_cast<QWidget *>(grid)})
        layout->addWidget(w);
    area.Combo1->addItem(QStringLiteral("Artist"));
    area.Combo2->addItem(corvane::search::kNoSecondCategory);
    area.Combo3->addItems({corvane::search::kContains, corvane::search::kEquals});
    area.Combo4->addItems({corvane::search::kSortOption1, QStringLiteral("Song_Title")});
    area.Combo5->addItem(corvane::search::kSortOption2);
    area.Combo4->setCurrentIndex(1);
    frmData.setDatabaseName(st.catalogPath());
    grid->setDataSource(&frmData);
    window.resize(1024, 700);
    window.show();
    corvane::search::MusicSearch search(area);
    main.numbers = [&search] { search.numbersongs(); };

    // Lets the event loop run until the count line is written; milliseconds
    // on the timer t by then.
    auto countLineAt = [&](const QElapsedTimer &t) {
        while (area.lblNumberSongs->text().isEmpty())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return t.nsecsElapsed() / 1e6;
    };
    // The shell's side, run in turn with ours: the first screen against the
    // first 100 rows of the same query, the count line against reading the
    // row ids of the whole result.
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    const QString columns = QStringLiteral("ID,Song_Title,Artist,BPM,Type_of_Music,dateadded");
    const QString searchPlain =
        QStringLiteral("FROM MUSIC WHERE Artist LIKE '%beat%' ORDER BY Song_Title COLLATE NOCASE");
    const QString headPlain = QStringLiteral("FROM MUSIC ORDER BY Artist COLLATE NOCASE");
    const QString searchScreenSql = QStringLiteral("SELECT %1 %2 LIMIT 100;").arg(columns, searchPlain);
    const QString searchIdsSql = QStringLiteral("SELECT rowid %1;").arg(searchPlain);
    const QString headScreenSql = QStringLiteral("SELECT %1 %2 LIMIT 100;").arg(columns, headPlain);
    const QString headIdsSql = QStringLiteral("SELECT rowid %1;").arg(headPlain);
    bench::ShellSide shellSearchScreen(shell, file, searchScreenSql), shellSearchIds(shell, file, searchIdsSql),
        shellHeadScreen(shell, file, headScreenSql), shellHeadIds(shell, file, headIdsSql);

    double best = 1e30, bestCount = 1e30;
    for (int run = 0; run < 3; ++run) {
        frmData.close();
        area.lblNumberSongs->clear();
        area.txtC->setText(QStringLiteral("beat"));
        QElapsedTimer t;
        t.start();
        search.searchit();
        grid->repaint(); // the first screen of rows, fetched and painted
        QApplication::processEvents();
        best = std::min(best, t.nsecsElapsed() / 1e6);
        bestCount = std::min(bestCount, countLineAt(t));
        shellSearchScreen.run();
        shellSearchIds.run();
    }
    const QString searched = st.sql[0];
    const QString countLine = area.lblNumberSongs->text();

    // A click on the Artist column's header over the whole catalogue.
    corvane::search::GridEventArea events;
    events.main = &main;
    corvane::search::GridEvents gridEvents(events);
    int artistColumn = 0;
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->columns(c).dataField() == QLatin1String("Artist"))
            artistColumn = c;
    double headScreen = 1e30, headCount = 1e30;
    for (int run = 0; run < 3; ++run) {
        st.sql[3].clear(); // the header click sorts every song
        area.lblNumberSongs->clear();
        QElapsedTimer t;
        t.start();
        gridEvents.DBGrid1_HeadClick(artistColumn);
        grid->repaint();
        QApplication::processEvents();
        headScreen = std::min(headScreen, t.nsecsElapsed() / 1e6);
        headCount = std::min(headCount, countLineAt(t));
        shellHeadScreen.run();
        shellHeadIds.run();
    }
    const QString headCountLine = area.lblNumberSongs->text();
    st.sql[0] = searched;
    frmData.setRecordSource(searched);
    {
        // Where the time goes: the data control's refresh, the count, the grid.
        QElapsedTimer t;
        t.start();
        frmData.close();
        frmData.refresh();
        const double refreshMs = t.nsecsElapsed() / 1e6;
        t.restart();
        frmData.recordset()->moveLast();
        const int rows = frmData.recordset()->recordCount();
        frmData.recordset()->moveFirst();
        const double countMs = t.nsecsElapsed() / 1e6;
        t.restart();
        grid->repaint();
        QApplication::processEvents();
        std::printf("refresh %.1f ms, count of %d rows %.1f ms, first screen %.1f ms\n", refreshMs, rows, countMs,
                    t.nsecsElapsed() / 1e6);
        t.restart();
        auto db = dao::Database::open(file);
        auto rs = db->openRecordset(st.sql[0]);
        std::printf("engine alone: %.1f ms for %d rows\n", t.nsecsElapsed() / 1e6, rs->fullCount());
        std::printf("engine SQL: %s\n", qPrintable(db->translate(st.sql[0])));
    }
    std::printf("search: %s\n", qPrintable(st.sql[0]));
    std::printf("count line: \"%s\"; after the header click: \"%s\"\n", qPrintable(countLine),
                qPrintable(headCountLine));

    auto line = [](const char *what, double ours, double plain) {
        std::printf("%-62s %10.1f %10.1f %7.2f\n", what, ours, plain, plain > 0 ? ours / plain : 0.0);
    };
    std::printf("sqlite3: the shell on the same file with the engine's settings (%s), rows to /dev/null,\n"
                "its start-up subtracted, run in turn with ours. First screen: %s\nCount line: %s\n"
                "Header click: %s and %s\n",
                bench::kShellSettings, qPrintable(searchScreenSql), qPrintable(searchIdsSql), qPrintable(headScreenSql),
                qPrintable(headIdsSql));
    std::printf("%-62s %10s %10s %7s\n", "(ms, best of 3)", "program", "sqlite3", "ratio");
    line("contains search, one sort option: first screen (shell LIMIT 100)", best, shellSearchScreen.ms());
    line("contains search, one sort option: count line (shell row ids)", bestCount, shellSearchIds.ms());
    line("header click, all songs by Artist: first screen (shell LIMIT 100)", headScreen, shellHeadScreen.ms());
    line("header click, all songs by Artist: count line (shell row ids)", headCount, shellHeadIds.ms());
    return 0;
}
