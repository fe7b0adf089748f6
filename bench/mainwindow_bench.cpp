// SPDX-License-Identifier: GPL-3.0-or-later
// Main window benchmark: the real main window loaded on a large catalogue,
// timed from the load until its grid has painted the first rows and until
// the count line is written; then "List ALL data", timed the same way.
// Beside them, run in turn with ours, the sqlite3 shell on the same file
// with the engine's settings (rows to /dev/null, its start-up subtracted):
// for the first rows the first screen of the query (LIMIT 100), for the
// count line count(*). The rows painted and the count are checked against
// the shell's. Before each step another connection commits a change of no
// value, so that the window counts afresh rather than reuse a count taken
// before (as it does while nothing was written).
//
//   bench_mainwindow_bench [songs] [folder]   (default 1000000 songs, a temporary folder;
//                                              a folder already holding music.mdb is reused)
//   bench_mainwindow_bench --smoke            (20000 songs, a quick check)
//
// Run it headless with QT_QPA_PLATFORM=offscreen.

#include "BenchMainWindow.h"
#include "BenchSupport.h"
#include "app/frmMusic.h"
#include "app/shared/AppState.h"
#include "platform/core/Services.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Forms.h"
#include "search/SearchQuery.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Notes when the result grid first paints rows after arm(): the paint is
// run from inside the filter, so the time taken includes the painting.
class FirstRowsPainted final : public QObject {
public:
    void arm(const QElapsedTimer &clock)
    {
        m_clock = &clock;
        m_ms = -1;
    }
    double ms() const { return m_ms; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_ms >= 0 || !m_clock || !watched->parent()
            || watched->parent()->objectName() != QLatin1String("gridView"))
            return false;
        auto *view = static_cast<QAbstractItemView *>(watched->parent());
        if (!view->model() || view->model()->rowCount() == 0)
            return false;
        qApp->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, event);
        qApp->installEventFilter(this);
        m_ms = m_clock->nsecsElapsed() / 1e6;
        return true;
    }

private:
    const QElapsedTimer *m_clock = nullptr;
    double m_ms = -1;
};

// Lets the event loop run until the count line is written; its time on the clock.
double countLineAt(const QLabel *line, const QElapsedTimer &clock)
{
    while (line->text().isEmpty())
        QApplication::processEvents(QEventLoop::AllEvents, 2);
    return clock.nsecsElapsed() / 1e6;
}

// The first values of one category the shell reads, one a line.
QStringList shellValues(const QString &shell, const QString &file, const QString &sql)
{
    QProcess p;
    p.start(shell, {file, sql});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList gridValues(corvane::DBGrid &grid, const QString &field, int rows)
{
    int column = -1;
    for (int c = 0; c < grid.columnCount(); ++c)
        if (grid.columns(c).dataField().compare(field, Qt::CaseInsensitive) == 0)
            column = c;
    QStringList out;
    for (int r = 0; r < rows && column >= 0; ++r)
        out << grid.cellText(r, column);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bench::Args args = bench::parseArgs(app.arguments().mid(1));
    QTemporaryDir tmp;
    const QString folder = args.folder.isEmpty() ? tmp.path() : args.folder;
    QDir().mkpath(folder);
    const QString file = bench::programFolderCatalogue(folder, args.songs);
    corvane::services().dialogs = std::make_shared<bench::YesDialogs>();
    // A program folder in which the main window loads without a question.
    auto write = [&folder](const char *name, const QByteArray &bytes) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(name)));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    };
    write("firsttime.txt", "01-01-2026\r\n");
    write("firsts.txt", "01-01-2026\r\n");
    write("music.bkp", QDate::currentDate().toString(QStringLiteral("M/d/yyyy")).toLatin1() + " 10:00:00 AM\r\n");
    write("music_fieldord.txt", "ID\r\nSong_Title\r\nArtist\r\nBPM\r\nType_of_Music\r\ndateadded\r\n");
    corvane::AppState &st = corvane::state();
    st.version = QStringLiteral("2.324");
    st.dbfile = QStringLiteral("music.mdb");
    st.dbbase = QStringLiteral("music");
    st.ini[99] = folder;
    st.ini[31] = st.dbfile;
    st.ini[32] = QStringLiteral("20260101");
    corvane::frmMusic::registerAsMainWindow();

    FirstRowsPainted painted;
    app.installEventFilter(&painted);
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    const QString columns = QStringLiteral("ID,Song_Title,Artist,BPM,Type_of_Music,dateadded");
    bench::ShellSide loadScreen(shell, file, QStringLiteral("SELECT %1 FROM MUSIC LIMIT 100;").arg(columns)),
        allScreen(shell, file, QStringLiteral("SELECT * FROM MUSIC LIMIT 100;")),
        loadCount(shell, file, QStringLiteral("SELECT count(*) FROM MUSIC;")),
        allCount(shell, file, QStringLiteral("SELECT count(*) FROM MUSIC;"));

    // One step timed from act() until the grid has painted its first rows
    // and until the count line is written, then the shell's sides.
    struct Step {
        double paint = 1e30, line = 1e30;
        QString text;
        QStringList shown;
        void time(FirstRowsPainted &painted, const std::function<corvane::frmMusic *()> &act)
        {
            QElapsedTimer t;
            t.start();
            painted.arm(t);
            corvane::frmMusic *w = act();
            if (!w)
                qFatal("the main window did not load");
            const double at = countLineAt(w->lblNumberSongs, t);
            while (painted.ms() < 0)
                QApplication::processEvents(QEventLoop::AllEvents, 2);
            paint = std::min(paint, painted.ms());
            line = std::min(line, at);
            text = w->lblNumberSongs->text();
            shown = gridValues(*w->DBGrid1, QStringLiteral("Song_Title"), 20);
        }
    } load, all;
    // A commit by another connection that changes no value: the window
    // cannot reuse a count it took before, and counts afresh.
    const auto touch = [&file] {
        dao::Database::open(file)->execute(QStringLiteral("UPDATE MUSIC SET BPM = BPM WHERE ID = 'A000000'"));
    };
    const int runs = 5;
    for (int run = 0; run < runs; ++run) {
        corvane::Forms::destroyAll();
        corvane::resetKeptState();
        touch();
        load.time(painted, [] {
            corvane::Forms::show<corvane::frmMusic>();
            return corvane::Forms::find<corvane::frmMusic>();
        });
        loadScreen.run();
        loadCount.run();
        QApplication::processEvents();
        touch();
        all.time(painted, [] {
            corvane::frmMusic *w = corvane::Forms::find<corvane::frmMusic>();
            w->Command9->click();
            return w;
        });
        allScreen.run();
        allCount.run();
    }
    corvane::Forms::destroyAll();

    // The same rows and count as the shell's.
    const QStringList count = shellValues(shell, file, QStringLiteral("SELECT count(*) FROM MUSIC;"));
    const QString expectedLine = corvane::search::countLine(count.value(0).toInt());
    const QStringList first = shellValues(shell, file, QStringLiteral("SELECT Song_Title FROM MUSIC LIMIT 20;"));
    const bool same = load.text == expectedLine && all.text == expectedLine && load.shown == first && all.shown == first;

    std::printf("%d songs. sqlite3: the shell on the same file with the engine's settings (%s), rows to\n"
                "/dev/null, its start-up subtracted, run in turn with ours; best of %d. Ours: the main window's\n"
                "load (Forms::show) and a click on \"List ALL data\", until the grid has painted its first rows\n"
                "and until the count line is written.\n",
                count.value(0).toInt(), bench::kShellSettings, runs);
    std::printf("Count line \"%s\" (shell count %s); first rows the shell's: %s\n", qPrintable(load.text),
                qPrintable(count.value(0)), same ? "yes" : "NO");
    auto row = [](const char *what, double ours, const char *plainWhat, double plain) {
        std::printf("| %s | %.1f | %s | %.1f | %.2f |\n", what, ours, plainWhat, plain, plain > 0 ? ours / plain : 0.0);
    };
    std::printf("| step | ours ms | sqlite3 | sqlite3 ms | ratio |\n|---|---:|---|---:|---:|\n");
    row("start-up: first rows painted", load.paint, "`LIMIT 100`", loadScreen.ms());
    row("start-up: count line written", load.line, "`count(*)`", loadCount.ms());
    row("\"List ALL data\": first rows painted", all.paint, "`SELECT * ... LIMIT 100`", allScreen.ms());
    row("\"List ALL data\": count line written", all.line, "`count(*)`", allCount.ms());
    return same ? 0 : 1;
}
