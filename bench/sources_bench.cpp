// SPDX-License-Identifier: GPL-3.0-or-later
// Opening time of the outside sources: a delimited text file and a dBASE III
// table of 100,000 rows each, read through the readers and through a data
// control as the importers use them; text files of hostile shapes; the
// Access fixtures read in this process and through the Access reader program.
//   bench_sources_bench            full run (100,000 rows)
//   bench_sources_bench --smoke    1,000 rows, checks the counts, exits 0/1

#include "platform/db/Dao.h"
#include "platform/db/sources/AccessReader.h"
#include "platform/db/sources/AccessSource.h"
#include "platform/db/sources/DbfReader.h"
#include "platform/db/sources/MdbReader.h"
#include "platform/db/sources/TableLoading.h"
#include "platform/db/sources/TextTableReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <shapefil.h>

using namespace dao::sources;

namespace {

// Row i is fixed by arithmetic, so every run gets the same data: i = 13 gives "Artist 13, The",
// "Title number 13", A00001, track 2, 103.5 and 1973. The comma inside the quoted artist means a
// reader has to honour quotes to keep six fields. The header line is extra and does not count
// towards rows.
void writeCsv(const QString &path, int rows)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write("Artist,Title,ID,Track,BPM,Year\r\n");
    for (int i = 0; i < rows; ++i)
        f.write(QStringLiteral("\"Artist %1, The\",\"Title number %2\",A%3,%4,%5.5,%6\r\n")
                    .arg(i % 977).arg(i).arg(i / 12, 5, 10, QLatin1Char('0')).arg(i % 12 + 1)
                    .arg(90 + i % 60).arg(1960 + i % 60).toUtf8());
}

void writeDbf(const QString &path, int rows)
{
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    // The field numbers used by the writes below, 0 to 5, follow the order of these calls, so a
    // field added in between shifts the later ones.
    DBFAddField(h, "DISC", FTString, 8, 0);
    DBFAddField(h, "ARTIST", FTString, 40, 0);
    DBFAddField(h, "TITLE", FTString, 40, 0);
    DBFAddField(h, "TRACK", FTInteger, 3, 0);
    DBFAddNativeFieldType(h, "ISSUED", 'D', 8, 0);
    DBFAddNativeFieldType(h, "CLEAN", 'L', 1, 0);
    // Records must be written in rising order from 0: shapelib appends a record when the index
    // equals the current count and rejects one beyond it.
    for (int i = 0; i < rows; ++i) {
        DBFWriteStringAttribute(h, i, 0, QByteArray::number(i / 12).constData());
        DBFWriteStringAttribute(h, i, 1, QByteArray("Artist ").append(QByteArray::number(i % 977)).constData());
        DBFWriteStringAttribute(h, i, 2, QByteArray("Title ").append(QByteArray::number(i)).constData());
        // The direct write does no number formatting, so the text is padded here to the field's
        // width of 3: track 7 becomes two spaces and a 7.
        QByteArray track = QByteArray::number(i % 12 + 1).rightJustified(3, ' ');
        DBFWriteAttributeDirectly(h, i, 3, track.data());
        char issued[] = "19990304";
        DBFWriteAttributeDirectly(h, i, 4, issued);
        DBFWriteLogicalAttribute(h, i, 5, i % 2 ? 'T' : 'F');
    }
    // Closing writes out the last record and the final record count in the header, so the table
    // must be closed before a reader opens it.
    DBFClose(h);
}

// Runs f once, before returning, and gives wall-clock seconds. Callers' lambdas can therefore
// leave results in captured variables and read them straight afterwards.
template <typename F>
double timed(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    return static_cast<double>(t.nsecsElapsed()) / 1e9;
}

// Reads the source forward to its end and counts the rows, reusing one list for the values.
int drain(RowSource &s)
{
    int n = 0;
    QVariantList row;
    while (s.nextRow(row))
        ++n;
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool smoke = app.arguments().contains(QStringLiteral("--smoke"));
    const int rows = smoke ? 1000 : 100000;
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("listing.csv"));
    const QString dbf = dir.filePath(QStringLiteral("DISCDATA.dbf"));
    writeCsv(csv, rows);
    writeDbf(dbf, rows);

    // Failures accumulate in ok, so a wrong count still lets the later measurements run and print.
    bool ok = true;
    int n = 0;
    double s = timed([&] {
        // The reader is built inside the timed block, so opening the file is measured together
        // with reading its rows.
        auto r = TextTableReader::fromFile(QStringLiteral("listing#csv"), csv);
        n = drain(*r);
    });
    std::printf("text reader   %7d rows  %.3f s\n", n, s);
    ok = ok && n == rows;
    s = timed([&] {
        DbfReader r(QStringLiteral("DISCDATA"), dbf);
        n = drain(r);
    });
    std::printf("dBASE reader  %7d rows  %.3f s\n", n, s);
    ok = ok && n == rows;

    // Through a data control, as the importers open them: the first refresh
    // reads the file, the next ones reuse it.
    const struct {
        const char *label;
        const char *connect;
        const char *source;
    } controls[] = {{"text control ", "Text;", "listing#csv"}, {"dBASE control", "dBASE III;", "DISCDATA"}};
    for (const auto &c : controls) {
        for (int pass = 1; pass <= 2; ++pass) {
            // Each pass has a new control, so whatever makes the second pass faster has to outlive
            // the control itself.
            dao::DataControl dc;
            dc.setDatabaseName(dir.path());
            dc.setConnect(QString::fromLatin1(c.connect));
            dc.setRecordSource(QString::fromLatin1(c.source));
            s = timed([&] {
                dc.refresh();
                // In DAO a record count is complete only once the last record has been visited,
                // hence the move before the count.
                dc.recordset()->moveLast();
                n = dc.recordset()->recordCount();
            });
            std::printf("%s %7d rows  %.3f s  (%s)\n", c.label, n, s, pass == 1 ? "first open" : "reopened");
            ok = ok && n == rows;
        }
    }

    // Shapes that once took minutes: refused at Jet's 255 fields, or read in
    // time proportional to the file.
    const auto repeated = [](int n, const QByteArray &v) {
        // The line ending comes on top of n values and n - 1 commas: 40,000 times "a" makes 80,001
        // bytes.
        QByteArray line = v;
        for (int i = 1; i < n; ++i)
            line += ',' + v;
        return line + "\r\n";
    };
    // This block brings its own A,B line, which lands among the data rows when it is appended to
    // the shapes below.
    QByteArray shortRows = "A,B\r\n";
    for (int i = 0; i < (smoke ? 1000 : 20000); ++i)
        shortRows += "x,y\r\n";
    const struct {
        const char *label;
        QByteArray bytes;
    } shapes[] = {
        {"80 KB, one header name 40,000 times  ", repeated(40000, "a")},
        {"240 KB, one row of 120,000 values    ", "A,B\r\n" + repeated(120000, "1") + shortRows},
        {"255 columns of one name, short rows  ", repeated(255, "a") + repeated(255, "1") + shortRows},
    };
    for (const auto &shape : shapes) {
        QString outcome;
        s = timed([&] {
            // The catch sits inside the timed block, so a refusal is timed like a full read and
            // either outcome is acceptable.
            try {
                TextTableReader r(QStringLiteral("t"), shape.bytes);
                outcome = QStringLiteral("%1 rows").arg(drain(r));
            } catch (const corvane::Error &e) {
                outcome = QStringLiteral("refused, %1").arg(e.number());
            }
        });
        std::printf("text shape: %s %.3f s  (%s)\n", shape.label, s, qPrintable(outcome));
        // Only the time is judged here, one second per shape; the row count is just printed.
        ok = ok && s < 1.0;
    }

#ifdef CORVANE_ACCESS_READER_PROGRAM
    if (qEnvironmentVariableIsEmpty("CORVANE_ACCESS_READER"))
        setAccessReaderProgram(QStringLiteral(CORVANE_ACCESS_READER_PROGRAM));
#endif
#ifdef CORVANE_JET_FIXTURES
    // The Access fixtures: read in this process as the program once did,
    // then as it does now, through the reader program (best of five).
    for (const char *name : {"testV1997.mdb", "test2V1997.mdb"}) {
        const QString path = QStringLiteral(CORVANE_JET_FIXTURES "/") + QLatin1String(name);
        double inProcess = 1e9, throughReader = 1e9;
        for (int pass = 0; pass < 5; ++pass) {
            // This side includes copying every table into an in-memory database, not just parsing
            // the file.
            inProcess = std::min(inProcess, timed([&] {
                MdbReader reader(path);
                auto db = dao::Database::createInMemory(path);
                for (const QString &table : reader.tableNames()) {
                    auto rows = reader.openTable(table);
                    copyTable(*db, *rows);
                }
            }));
            // Emptied before each pass and outside the timing; otherwise later passes could reuse
            // an earlier copy and the best of five would not measure the reader program.
            clearAccessCache();
            throughReader = std::min(throughReader, timed([&] {
                n = dao::Database::open(path)->tableNames().size();
            }));
            // n now holds the number of tables from the last open, and a fixture that yields none
            // fails the run.
            ok = ok && n > 0;
        }
        std::printf("Access %-15s in the program %.3f s, through the reader %.3f s\n", name, inProcess,
                    throughReader);
    }
#endif
    std::printf(ok ? "ok\n" : "FAILED\n");
    // The exit code reflects row counts, the shapes' time limit and, where built in, the fixtures'
    // tables; the other timings are only reported.
    return ok ? 0 : 1;
}
