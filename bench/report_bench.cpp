// SPDX-License-Identifier: GPL-3.0-or-later
// Report preview benchmark: builds (or reuses, in the folder given) a
// catalogue of 100,000 songs, then times report previews from the
// designer's boxes to the count line and the preview grid's first screen:
// the whole catalogue in a two-key order, a contains filter, filters joined
// with "or", and "No Duplicates". Best of three runs each.
// Usage: bench_report_bench [songs] [folder] | --smoke
#include "ReportBenchSupport.h"

#include "app/shared/AppState.h"
#include "platform/grid/DBGrid.h"
#include "reports/ReportPreview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace corvane;
using namespace corvane::reports;

namespace {

ReportDesign baseDesign()
{
    ReportDesign d;
    d.categories = {QStringLiteral("ID"), QStringLiteral("Song_Title"), QStringLiteral("Artist"),
                    QStringLiteral("BPM"), QStringLiteral("Type_of_Music")};
    d.sort1 = QStringLiteral("Artist");
    d.sort2 = QStringLiteral("Song_Title");
    d.sort3 = kNone;
    return d;
}

} // namespace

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

    struct Case {
        const char *what;
        ReportDesign design;
    };
    ReportDesign contains = baseDesign();
    contains.filters[0] = {QStringLiteral("Artist"), QStringLiteral("Contains"), QStringLiteral("beat")};
    ReportDesign ored = baseDesign();
    ored.filters[0] = {QStringLiteral("Type_of_Music"), QStringLiteral("="), QStringLiteral("House")};
    ored.filters[1] = {QStringLiteral("BPM"), QStringLiteral("greater than"), QStringLiteral("170")};
    ored.joins[0] = kOr;
    ReportDesign distinct = baseDesign();
    distinct.categories = {QStringLiteral("Artist"), QStringLiteral("Type_of_Music")};
    distinct.sort2 = QStringLiteral("Type_of_Music");
    distinct.noDuplicates = true;
    const Case cases[] = {
        {"every song, ORDER BY Artist, Song_Title", baseDesign()},
        {"contains filter on Artist", contains},
        {"two filters joined with or", ored},
        {"No Duplicates over Artist, Type_of_Music", distinct},
    };

    std::printf("catalogue: %d songs\n", a.songs);
    for (const Case &c : cases) {
        QString count;
        double counted = 1e30;
        const double shown = bench::bestOf(3, [&] {
            QElapsedTimer t;
            t.start();
            const PreviewResult r = runReportQuery(c.design, data1, st, nullptr);
            counted = std::min(counted, t.nsecsElapsed() / 1e6);
            if (r.outcome != PreviewResult::Outcome::Shown) {
                std::fprintf(stderr, "%s: %s\n", c.what, qPrintable(r.message));
                std::exit(1);
            }
            count = r.countCaption;
            grid.grab(); // paints the first screen, fetching only its rows
        });
        std::printf("%-45s count%s ready at %.0f ms, first screen at %.0f ms\n", c.what, qPrintable(count), counted,
                    shown);
    }
    return 0;
}
