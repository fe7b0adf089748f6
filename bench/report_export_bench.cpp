// SPDX-License-Identifier: GPL-3.0-or-later
// Report export benchmark: builds (or reuses, in the folder given) a
// catalogue of 100,000 songs, previews every song in five categories sorted
// by artist, and times the exports of the preview: the grid's tab-delimited
// and HTML files and the fixed-width text file, which measures every row
// before it writes. Best of three runs each.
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
    auto report = [&](const char *what, const QString &path, double ms) {
        std::printf("%-40s %8.0f ms  %6.1f MB\n", what, ms, QFileInfo(path).size() / 1e6);
    };
    report("tab-delimited (grid export)", out + QStringLiteral(".xls"), bench::bestOf(3, [&] {
               grid.exportToDelimitedFile(out + QStringLiteral(".xls"), QStringLiteral("\t"));
           }));
    report("HTML page (grid export)", out + QStringLiteral(".html"), bench::bestOf(3, [&] {
               grid.exportToFile(out + QStringLiteral(".html"), false, QStringLiteral("40%"));
           }));
    report("fixed-width text, every row measured", out + QStringLiteral(".txt"), bench::bestOf(3, [&] {
               QStringList names;
               for (int c : columns)
                   names << grid.columns(c).dataField();
               const std::optional<QByteArray> text = FixedWidthLayout::file(names, rows, [&](int r) {
                   QStringList v;
                   for (int c : columns)
                       v << GridExport::oneLine(grid.cellText(r, c));
                   return v;
               }, 0);
               textfile::writeBytes(out + QStringLiteral(".txt"), *text);
           }));
    return 0;
}
