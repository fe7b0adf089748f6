// SPDX-License-Identifier: GPL-3.0-or-later
// Report export benchmark: builds (or reuses, in the folder given) a
// catalogue of 100,000 songs, previews every song in five categories sorted
// by artist, and times the exports of the preview as the report designer
// runs them: the tab-delimited file (.xls) and the HTML page through the
// grid's own exports, and the fixed-width text file (every row read once,
// measured, then written). The plain side of each is the sqlite3 shell
// writing the same five columns of the same rows in the same order to a
// file, in its nearest mode: .mode tabs, .mode html and .mode column, with
// the same ORDER BY (the artist in any letter case, then the row id) and
// the same two sorter threads. Best of three runs each, the shell's own
// start taken off.
// Usage: bench_report_export_bench [songs] [folder] | --smoke
#include "ReportBenchSupport.h"

#include "app/shared/AppState.h"
#include "platform/core/TextFile.h"
#include "platform/grid/DBGrid.h"
#include "platform/grid/GridExport.h"
#include "reports/ReportExportText.h"
#include "reports/ReportPreview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace corvane;
using namespace corvane::reports;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir tmp;
    bench::Args a;
    const QString file = bench::reportCatalogue(app.arguments().mid(1), tmp, a);
    AppState &st = state();

    dao::DataControl data1;
    data1.setDatabaseName(file);
    DBGrid grid;
    grid.resize(1024, 700);
    grid.setDataSource(&data1);
    grid.show();
    ReportDesign d;
    d.categories = {QStringLiteral("ID"), QStringLiteral("Song_Title"), QStringLiteral("Artist"),
                    QStringLiteral("BPM"), QStringLiteral("Type_of_Music")};
    d.sort1 = QStringLiteral("Artist");
    d.sort2 = kNone;
    d.sort3 = kNone;
    if (runReportQuery(d, data1, st, nullptr).outcome != PreviewResult::Outcome::Shown) {
        std::fprintf(stderr, "the preview failed\n");
        return 1;
    }
    const int rows = grid.rowCount();
    const std::vector<int> columns = grid.shownColumns();
    std::printf("catalogue: %d songs, preview: %d rows\n", a.songs, rows);

    const QString out = QFileInfo(file).dir().filePath(QStringLiteral("export"));
    const QString plain = QFileInfo(file).dir().filePath(QStringLiteral("plain"));
    const QString select = QStringLiteral("SELECT ID, Song_Title, Artist, BPM, Type_of_Music FROM MUSIC "
                                          "ORDER BY Artist COLLATE NOCASE, rowid;");
    auto shell = [&](const char *mode, const QString &path) {
        auto run = [&](const QString &sql) {
            QProcess p;
            p.start(QStringLiteral("sqlite3"), {file, QStringLiteral("PRAGMA threads=2;"),
                                                QStringLiteral(".mode ") + QLatin1String(mode),
                                                QStringLiteral(".output ") + path, sql});
            p.waitForFinished(-1);
        };
        const double base = bench::bestOf(3, [&] { run(QStringLiteral("SELECT 1;")); });
        return std::max(0.0, bench::bestOf(3, [&] { run(select); }) - base);
    };

    const double tabs = bench::bestOf(3, [&] {
        grid.exportToDelimitedFile(out + QStringLiteral(".xls"), QStringLiteral("\t"));
    });
    const double tabsPlain = shell("tabs", plain + QStringLiteral(".tabs"));
    const double html = bench::bestOf(3, [&] {
        grid.exportToFile(out + QStringLiteral(".html"), false, QStringLiteral("40%"));
    });
    const double htmlPlain = shell("html", plain + QStringLiteral(".html"));
    // The designer's fixed-width export: the rows read once and kept, then
    // measured and written.
    const double fixed = bench::bestOf(3, [&] {
        QStringList names;
        for (int c : columns)
            names << grid.columns(c).dataField();
        std::vector<QString> texts;
        texts.reserve(size_t(rows) * columns.size());
        grid.readRowTexts(columns, [&](const QString *row) {
            for (size_t i = 0; i < columns.size(); ++i)
                texts.push_back(GridExport::unquoted(row[i]));
            return true;
        });
        FixedWidthLayout::write(out + QStringLiteral(".txt"), names, texts, 0);
    });
    const double fixedPlain = shell("column", plain + QStringLiteral(".column"));

    auto mb = [](const QString &path) { return QFileInfo(path).size() / 1e6; };
    std::printf("\n| export of %d rows | program ms | sqlite3 shell (same rows, same ORDER BY) | shell ms | ratio | "
                "goal |\n|---|---:|---|---:|---:|---:|\n",
                rows);
    std::printf("| tab-delimited (.xls), %.1f MB | %.0f | .mode tabs, %.1f MB | %.0f | %.2f | 2 |\n",
                mb(out + QStringLiteral(".xls")), tabs, mb(plain + QStringLiteral(".tabs")), tabsPlain,
                tabs / tabsPlain);
    std::printf("| HTML page, %.1f MB | %.0f | .mode html, %.1f MB | %.0f | %.2f | 2 |\n",
                mb(out + QStringLiteral(".html")), html, mb(plain + QStringLiteral(".html")), htmlPlain,
                html / htmlPlain);
    std::printf("| fixed-width text, %.1f MB | %.0f | .mode column, %.1f MB | %.0f | %.2f | 2 |\n",
                mb(out + QStringLiteral(".txt")), fixed, mb(plain + QStringLiteral(".column")), fixedPlain,
                fixed / fixedPlain);
    return 0;
}
