// SPDX-License-Identifier: GPL-3.0-or-later
// Text import and catalogue import benchmark: times, best of three,
//  - the final import of the text import wizard of a delimited file of
//    100,000 lines (nine fields matched to categories of every common kind)
//    into an empty catalogue through a data control, as the wizard does
//    through the main window's frmData;
//  - the import of another catalogue of 100,000 songs into an empty
//    catalogue with the same categories;
// each against the same rows as plain INSERT statements in one transaction
// in the sqlite3 shell (the rows the program stored, dumped by the shell
// itself and read back into an empty file), the shell's start-up subtracted.
//
//   bench_importers_bench [lines] [folder]   (default 100000)
//   bench_importers_bench --smoke            (5000, a quick check)

#include "BenchSupport.h"
#include "importers/CatalogueImport.h"
#include "importers/TextImportRun.h"
#include "platform/core/Progress.h"
#include "platform/core/Services.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using namespace corvane;

namespace {

const char *kWords[] = {"love", "night", "dance", "heart", "fire", "beat", "dream", "blue", "summer", "rain"};
const char *kArtists[] = {"The Beatles", "Queen", "Madonna", "Daft Punk", "Björk", "Sade", "Prince", "Blur"};
const char *kTypes[] = {"House", "Techno", "Rock", "Pop", "Disco", "Soul", "Funk", "Trance"};

// A title line and `lines` - 1 songs, the fields in the catalogue's order.
void writeTextFile(const QString &file, int lines)
{
    QString text = QStringLiteral("ID|Song_Title|Artist|BPM|Type_of_Music|dateadded|location|TrackNumber|Played\r\n");
    for (int i = 1; i < lines; ++i) {
        const QString title = QString::fromUtf8(kWords[i % 10]) + QLatin1Char(' ') + QString::fromUtf8(kWords[i / 10 % 10])
                              + QLatin1Char(' ') + QString::number(i);
        text += QStringList{QStringLiteral("A%1").arg(i / 12, 6, 10, QLatin1Char('0')),
                            i % 7 == 0 ? QLatin1Char('"') + title + QStringLiteral(", live\"") : title,
                            QString::fromUtf8(kArtists[i % 8]),
                            QString::number(60 + i % 120),
                            QString::fromUtf8(kTypes[(i / 3) % 8]),
                            QStringLiteral("%1/%2/%3").arg(1 + i % 12).arg(1 + i % 28).arg(1998 + i % 25),
                            QStringLiteral("/music/%1/%2.mp3").arg(i / 12).arg(i),
                            QString::number(i % 12 + 1),
                            i % 2 ? QStringLiteral("yes") : QStringLiteral("no")}
                    .join(u'|')
                + QStringLiteral("\r\n");
    }
    textfile::writeText(file, text);
}

// The sqlite3 shell on a file; its run time in ms.
double shell(const QString &file, const QString &command)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {file, command});
    p.waitForFinished(-1);
    return t.nsecsElapsed() / 1e6;
}

// The rows of MUSIC in `from` as plain INSERT statements in one
// transaction, read into an empty file by the shell: best of three, less
// the shell's start.
double plainInserts(const QString &from, const QString &folder)
{
    const QString script = QDir(folder).filePath(QStringLiteral("inserts.sql"));
    {
        QProcess p;
        p.setStandardOutputFile(script);
        p.start(QStringLiteral("sqlite3"), {from, QStringLiteral(".dump MUSIC")});
        p.waitForFinished(-1);
    }
    const QString plain = QDir(folder).filePath(QStringLiteral("plain.db"));
    double best = 1e30;
    for (int run = 0; run < 3; ++run) {
        QFile::remove(plain);
        const double base = shell(plain, QStringLiteral("SELECT 1;"));
        QFile::remove(plain);
        best = std::min(best, std::max(0.0, shell(plain, QStringLiteral(".read ") + script) - base));
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList given = app.arguments().mid(1);
    const bench::Args args = bench::parseArgs(given, 100000, 5000);
    QTemporaryDir tmp;
    const QString folder = args.folder.isEmpty() ? tmp.path() : args.folder;
    QDir().mkpath(folder);

    Services s;
    s.dialogs = std::make_shared<bench::YesDialogs>(); // the batch ID is never asked: a title line
    s.clock = std::make_shared<bench::SystemClock>();
    s.programFolder = folder;
    s.shortDatePattern = QStringLiteral("M/D/YYYY");
    installServices(s);
    std::printf("Import benchmark: %d lines and songs in %s\n\n", args.songs, qPrintable(folder));

    // The text import.
    importers::TextImportState wizard;
    wizard.importfile = QDir(folder).filePath(QStringLiteral("songs.txt"));
    wizard.txtdelim = QStringLiteral("|");
    wizard.fieldsperline = 9;
    const char *categories[] = {"ID",       "Song_Title",  "Artist", "BPM", "Type_of_Music",
                                "dateadded", "location", "TrackNumber", "Played"};
    for (int k = 1; k <= 9; ++k)
        wizard.fieldmatch[size_t(k)] = QString::fromLatin1(categories[k - 1]);
    writeTextFile(wizard.importfile, args.songs);
    const QString textTarget = QDir(folder).filePath(QStringLiteral("text.mdb"));
    long long lines = 0;
    const double textMs = bench::bestOf(3, [&] {
        QFile::remove(textTarget);
        bench::buildSongCatalogue(textTarget, 0);
        dao::DataControl data;
        data.setDatabaseName(textTarget);
        data.setRecordSource(QStringLiteral("SELECT [ID] FROM MUSIC"));
        data.refresh();
        Progress progress;
        lines = importers::importTextFile(wizard, data, progress).lines;
    });
    const double textPlainMs = plainInserts(textTarget, folder);

    // The catalogue import.
    const QString source = QDir(folder).filePath(QStringLiteral("source.mdb"));
    QFile::remove(source);
    bench::buildSongCatalogue(source, args.songs);
    const QString copyTarget = QDir(folder).filePath(QStringLiteral("copy.mdb"));
    long long copied = 0;
    const double copyMs = bench::bestOf(3, [&] {
        QFile::remove(copyTarget);
        bench::buildSongCatalogue(copyTarget, 0);
        auto dest = dao::Database::open(copyTarget);
        auto from = dao::Database::open(source, QString(), true);
        Progress progress;
        copied = importers::copySongs(*dest, *from, progress);
    });
    const double copyPlainMs = plainInserts(copyTarget, folder);

    std::printf("| import | rows | program ms | sqlite3 INSERTs ms | ratio | goal |\n|---|---:|---:|---:|---:|---:|\n");
    std::printf("| text file (9 fields) | %lld | %.0f | %.0f | %.2f | 3 |\n", lines, textMs, textPlainMs,
                textMs / textPlainMs);
    std::printf("| another catalogue | %lld | %.0f | %.0f | %.2f | 3 |\n", copied, copyMs, copyPlainMs,
                copyMs / copyPlainMs);
    return 0;
}
