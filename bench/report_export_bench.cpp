// SPDX-License-Identifier: GPL-3.0-or-later
// Report export benchmark: builds (or reuses, in the folder given) a
// catalogue of 100,000 songs, previews every song in five categories sorted
// by artist, and times the exports of the preview as the report designer
// runs them: the tab-delimited file (.xls) and the HTML page through the
// grid's own exports, and the fixed-width text file (every row read once,
// measured and put aside in a temporary file, then written from there).
// The plain side of each is the sqlite3 shell writing the same five
// columns of the same rows in the same order to a file, in its nearest mode: .mode tabs, .mode html and .mode column, with
// the same ORDER BY (the artist in any letter case, then the row id) and
// the engine's settings. Each export and its shell run in turn three times,
// the best of each kept, the shell's own start taken off; the memory each
// export added at its peak is given beside it. The rows of each file are
// then read back and must equal the shell's, value for value (as sets of
// rows: the program's letter-case-blind order is Unicode's, the shell's
// ASCII's).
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
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>

using namespace corvane;
using namespace corvane::reports;

namespace {

using Rows = QList<QStringList>;

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList lines(const QString &text)
{
    QStringList out = text.split(QRegularExpression(QStringLiteral("\r?\n")));
    if (!out.isEmpty() && out.constLast().isEmpty())
        out.removeLast();
    return out;
}

Rows tabRows(const QString &text)
{
    Rows out;
    for (const QString &l : lines(text))
        out << l.split(u'\t');
    return out;
}

// The text of an HTML cell: references to characters replaced by them.
QString unescaped(const QString &html)
{
    if (!html.contains(u'&'))
        return html;
    static const QRegularExpression reference(QStringLiteral("&(#[0-9]+|amp|lt|gt|quot);"));
    QString out;
    qsizetype from = 0;
    for (auto m = reference.globalMatch(html); m.hasNext();) {
        const auto r = m.next();
        out += html.mid(from, r.capturedStart() - from);
        const QString name = r.captured(1);
        if (name.startsWith(u'#'))
            out += QString::fromUcs4(std::array<char32_t, 1>{char32_t(name.mid(1).toUInt())}.data(), 1);
        else
            out += name == QLatin1String("amp") ? u'&' : name == QLatin1String("lt") ? u'<' : name == QLatin1String("gt") ? u'>' : u'"';
        from = r.capturedEnd();
    }
    return out + html.mid(from);
}

// The cells of every row of an HTML table but its header row, as text.
Rows htmlRows(const QString &text)
{
    static const QRegularExpression row(QStringLiteral("<tr>(.*?)</tr>"),
                                        QRegularExpression::CaseInsensitiveOption
                                            | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cell(QStringLiteral("<td>(.*?)</td>"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    Rows out;
    for (auto r = row.globalMatch(text); r.hasNext();) {
        QStringList cells;
        const QString inner = r.next().captured(1);
        for (auto c = cell.globalMatch(inner); c.hasNext();) {
            const QString v = c.next().captured(1).trimmed();
            cells << (v == QLatin1String("&nbsp;") ? QString() : unescaped(v));
        }
        if (!cells.isEmpty())
            out << cells;
    }
    return out;
}

// Rows of fixed-width lines: each column but the last as wide as widths
// says, one blank before each; every value trimmed.
Rows fixedRows(const QStringList &body, const std::vector<int> &widths, int firstStart)
{
    Rows out;
    for (const QString &l : body) {
        QStringList cells;
        int at = firstStart;
        for (int w : widths) {
            cells << l.mid(at, w).trimmed();
            at += w + 1;
        }
        cells << l.mid(at).trimmed();
        out << cells;
    }
    return out;
}

// The shell's .mode column file: a header line, a line of dashes giving
// each column's width, then the rows, columns two blanks apart.
Rows columnRows(const QString &text)
{
    QStringList all = lines(text);
    if (all.size() < 2)
        return {};
    std::vector<int> widths;
    for (const QString &dashes : all.at(1).split(QStringLiteral("  "), Qt::SkipEmptyParts))
        widths.push_back(int(dashes.size()));
    Rows out;
    for (int i = 2; i < all.size(); ++i) {
        QStringList cells;
        int at = 0;
        for (size_t c = 0; c < widths.size(); ++c) {
            cells << (c + 1 < widths.size() ? all.at(i).mid(at, widths[c]) : all.at(i).mid(at)).trimmed();
            at += widths[c] + 2;
        }
        out << cells;
    }
    return out;
}

// The program's fixed-width file: three lines before the rows, each column
// but the last as wide as its longest value (read from the shell's rows).
Rows programFixedRows(const QString &text, const Rows &expected)
{
    std::vector<int> widths(expected.isEmpty() ? 0 : size_t(expected.first().size() - 1), 0);
    for (const QStringList &r : expected)
        for (size_t c = 0; c < widths.size(); ++c)
            widths[c] = std::max(widths[c], int(r.at(qsizetype(c)).size()));
    // The line is trimmed: the blank before the first value is gone.
    return fixedRows(lines(text).mid(3), widths, 0);
}


struct Export {
    const char *what;
    const char *mode;
    const char *suffix;
    std::function<void(const QString &path)> ours;
    std::function<Rows(const QString &program, const QString &shell)> programRows;
    std::function<Rows(const QString &shell)> shellRows;
    double ms = 1e30, plainMs = 0, addedMb = 0;
    bool same = false;
};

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
    const auto shellOnce = [&](const char *mode, const QString &path, const QString &sql) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {file, QString::fromLatin1(bench::kShellSettings),
                                            QStringLiteral(".mode ") + QLatin1String(mode),
                                            QStringLiteral(".output ") + path, sql});
        p.waitForFinished(-1);
        return t.nsecsElapsed() / 1e6;
    };

    std::vector<Export> exports;
    exports.push_back({"tab-delimited (.xls)", "tabs", ".xls",
                       [&](const QString &path) { grid.exportToDelimitedFile(path, QStringLiteral("\t")); },
                       [](const QString &program, const QString &) { return tabRows(program); }, &tabRows});
    exports.push_back({"HTML page", "html", ".html",
                       [&](const QString &path) { grid.exportToFile(path, false, QStringLiteral("40%")); },
                       [](const QString &program, const QString &) { return htmlRows(program); },
                       &htmlRows});
    // The designer's fixed-width export, as its command runs it.
    exports.push_back({"fixed-width text", "column", ".txt",
                       [&](const QString &path) {
                           QStringList names;
                           for (int c : columns)
                               names << grid.columns(c).dataField();
                           std::vector<QString> texts(columns.size());
                           FixedWidthLayout::write(path, names, [&](const auto &row) {
                               grid.readRowTexts(columns, [&](const QString *read) {
                                   for (size_t i = 0; i < columns.size(); ++i)
                                       texts[i] = GridExport::unquoted(read[i]);
                                   return row(texts.data());
                               });
                           }, 0);
                       },
                       [](const QString &program, const QString &shell) {
                           return programFixedRows(program, columnRows(shell));
                       },
                       &columnRows});

    // The fixed-width export first: the memory it adds is then its own, not
    // room the others left behind.
    for (Export *each : {&exports[2], &exports[0], &exports[1]}) {
        Export &e = *each;
        const QString ours = out + QLatin1String(e.suffix), shell = plain + QLatin1Char('.') + QLatin1String(e.mode);
        double base = 1e30, best = 1e30;
        for (int run = 0; run < 3; ++run) {
            const long long own = bench::statusKb("VmRSS:");
            bench::resetPeak();
            QElapsedTimer t;
            t.start();
            e.ours(ours);
            e.ms = std::min(e.ms, t.nsecsElapsed() / 1e6);
            e.addedMb = std::max(e.addedMb, (bench::statusKb("VmHWM:") - own) / 1024.0);
            base = std::min(base, shellOnce(e.mode, shell, QStringLiteral("SELECT 1;")));
            best = std::min(best, shellOnce(e.mode, shell, select));
        }
        e.plainMs = std::max(0.0, best - base);
        // The program writes Windows-1252 (every text of the catalogue is
        // in it), the shell UTF-8.
        // Both sort by the artist in any letter case, the program in all of
        // Unicode ("Ärzte" among the A's), the shell in ASCII alone: the
        // rows are compared as sets.
        Rows mine = e.programRows(QString::fromLatin1(contents(ours)), QString::fromUtf8(contents(shell)));
        Rows theirs = e.shellRows(QString::fromUtf8(contents(shell)));
        std::sort(mine.begin(), mine.end());
        std::sort(theirs.begin(), theirs.end());
        e.same = mine.size() == rows && mine == theirs;
    }

    auto mb = [](const QString &path) { return QFileInfo(path).size() / 1e6; };
    std::printf("\n| export of %d rows | program ms | memory added | sqlite3 shell (same rows, same ORDER BY) | "
                "shell ms | ratio | goal | same rows |\n|---|---:|---:|---|---:|---:|---:|---|\n",
                rows);
    bool allSame = true;
    for (const Export &e : exports) {
        allSame = allSame && e.same;
        std::printf("| %s, %.1f MB | %.0f | %.1f MB | .mode %s, %.1f MB | %.0f | %.2f | 2 | %s |\n", e.what,
                    mb(out + QLatin1String(e.suffix)), e.ms, e.addedMb, e.mode,
                    mb(plain + QLatin1Char('.') + QLatin1String(e.mode)), e.plainMs, e.ms / e.plainMs,
                    e.same ? "yes" : "NO");
    }
    return allSame ? 0 : 1;
}
