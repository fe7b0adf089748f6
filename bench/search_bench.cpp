// SPDX-License-Identifier: GPL-3.0-or-later
// Main window search benchmark: a contains search on one category with one
// sort option, run through searchit on the real search controls, a data
// control and the result grid, timed until the count line is written and the
// grid has painted its first screen; then the same query in the sqlite3
// shell on the same file.
//
//   bench_search_bench [songs] [folder]   (default 1000000 songs, a temporary folder;
//                                          a folder already holding music.mdb is reused)
//   bench_search_bench --smoke            (20000 songs, a quick check)
//
// Run it headless with QT_QPA_PLATFORM=offscreen.

#include "BenchSupport.h"
#include "app/shared/AppState.h"
#include "app/shared/MainWindowLink.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/RealServices.h"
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

namespace {

// The main window's face over the window the benchmark builds: the search
// needs its results, its grid and its count line.
class BenchMainWindow final : public corvane::MainWindowLink {
public:
    BenchMainWindow(QWidget &window, dao::DataControl &data, corvane::DBGrid &grid)
        : m_window(window), m_data(data), m_grid(grid)
    {
    }
    std::function<void()> numbers;
    dao::DataControl &frmData() override { return m_data; }
    dao::DataControl &data3() override { return m_data; }
    corvane::DBGrid &DBGrid1() override { return m_grid; }
    void numbersongs() override { numbers(); }
    void selectSearchCategory(const QString &) override {}
    void setSearchText(const QString &) override {}
    void searchit() override {}
    void searchWholeValue() override {}
    void searchButton() override {}
    void listAllData() override {}
    QString gridCaption() const override { return {}; }
    void setHelpLine(const QString &) override {}
    bool controlsLocked() const override { return false; }
    void showWindow() override {}
    void hideWindow() override {}
    bool unloadWindow() override { return true; }
    bool isWindowLoaded() const override { return true; }
    QWidget *window() override { return &m_window; }

private:
    QWidget &m_window;
    dao::DataControl &m_data;
    corvane::DBGrid &m_grid;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bench::Args args = bench::parseArgs(app.arguments().mid(1));
    const int songs = args.songs;
    QString folder = args.folder;
    QTemporaryDir tmp;
    if (folder.isEmpty())
        folder = tmp.path();
    qputenv("CORVANE_HOME", QFile::encodeName(folder));
    corvane::installRealServices(folder);
    const QString file = QDir(folder).filePath(QStringLiteral("music.mdb"));
    if (!QFile::exists(file)) {
        QElapsedTimer build;
        build.start();
        bench::buildSongCatalogue(file, songs);
        std::printf("built %d songs in %.1f s\n", songs, build.elapsed() / 1000.0);
    }
    // The first-search note is a message box: mark it shown.
    QFile marker(QDir(folder).filePath(QStringLiteral("firsts.txt")));
    if (marker.open(QIODevice::WriteOnly))
        marker.write("01-01-2026\r\n");
    marker.close();

    corvane::AppState &st = corvane::state();
    st.dbfile = QStringLiteral("music.mdb");
    st.dbbase = QStringLiteral("benchsearch");
    st.ini[99] = folder;
    {
        auto db = dao::Database::open(file);
        const dao::TableDefInfo def = db->tableDef(QStringLiteral("MUSIC"));
        st.fieldcount = int(def.fields.size());
        for (int i = 0; i < st.fieldcount; ++i) {
            st.fieldname[i + 1] = def.fields[i].name;
            st.fieldtype[i + 1] = QString::number(def.fields[i].type);
        }
    }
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
    BenchMainWindow main(window, frmData, *grid);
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

    double best = 1e30;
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
    }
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
    std::printf("count line: \"%s\"\n", qPrintable(area.lblNumberSongs->text()));

    const QString plain = QStringLiteral("SELECT ID,Song_Title,Artist,BPM,Type_of_Music,dateadded FROM MUSIC "
                                         "WHERE Artist LIKE '%beat%' ORDER BY Song_Title COLLATE NOCASE;");
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    const double shellTime = shell.isEmpty() ? 0 : bench::shellMs(shell, file, plain);
    std::printf("%-52s %10s %10s %7s\n", "", "searchit", "sqlite3", "ratio");
    std::printf("%-52s %10.1f %10.1f %7.2f\n", "contains search, one sort option (ms, best of 3)", best, shellTime,
                shellTime > 0 ? best / shellTime : 0.0);
    return 0;
}
