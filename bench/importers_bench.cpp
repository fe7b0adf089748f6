// SPDX-License-Identifier: GPL-3.0-or-later
// Text import and catalogue import benchmark, each side by side with the
// fastest plain route in the sqlite3 shell, both sides run in turn three
// times (so a load on the machine meets both alike) and the best of each
// kept, the shell's start-up subtracted, both with the engine's settings
// (PRAGMA synchronous=FULL, journal_mode=DELETE, threads=2):
//  - the final import of the text import wizard of a delimited file (a
//    title line, nine fields matched to categories of every common kind,
//    every seventh title quoted with the delimiter inside) into an empty
//    catalogue through a data control, as the wizard does through the main
//    window's frmData; against the shell's .import of the same file into a
//    temporary table and one INSERT ... SELECT into the same empty catalogue
//    (numbers cast, the dates and yes/no turned into their stored form in
//    SQL); with the memory the import added at its peak;
//  - the same final import into a catalogue that already holds songs
//    (1,000,000 unless --full=N says otherwise, 20,000 with --smoke), its
//    data control bound to the grid of a window hidden meanwhile, as the
//    main window's grid is while the wizard runs; against the same shell
//    commands on a copy of the same catalogue;
//  - the import of another catalogue into an empty catalogue with the same
//    categories; against ATTACH of the source and one INSERT ... SELECT.
// Both sides must store the same rows (checked, sums of every category).
//
//   bench_importers_bench [lines] [folder]   (default 100000)
//   bench_importers_bench --smoke            (5000, a quick check)
//   bench_importers_bench 1000000 /tmp/x --text-only   (the text imports alone)
//   bench_importers_bench --full=0          (not into a full catalogue)
//
// Run it headless with QT_QPA_PLATFORM=offscreen.

#include "BenchSupport.h"
#include "importers/CatalogueImport.h"
#include "importers/TextImportRun.h"
#include "platform/core/Progress.h"
#include "platform/core/Services.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cstdio>

using namespace corvane;

namespace {

const char *kWords[] = {"love", "night", "dance", "heart", "fire", "beat", "dream", "blue", "summer", "rain"};
const char *kArtists[] = {"The Beatles", "Queen", "Madonna", "Daft Punk", "Björk", "Sade", "Prince", "Blur"};
const char *kTypes[] = {"House", "Techno", "Rock", "Pop", "Disco", "Soul", "Funk", "Trance"};

// A title line and `lines` - 1 songs, the fields in the catalogue's order,
// written a block at a time.
void writeTextFile(const QString &file, int lines)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(file));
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
        if (text.size() > (1 << 20)) {
            out.write(text.toUtf8());
            text.clear();
        }
    }
    out.write(text.toUtf8());
}

const char *kSettings = "PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE; PRAGMA threads=2;";

// The sqlite3 shell on a file, each argument one command; its run time in
// ms, and that of a shell that only starts on the same file (the best of
// each is kept, the difference reported).
struct ShellRuns {
    double best = 1e30, base = 1e30;
    double ms() const { return std::max(0.0, best - base); }
    void run(const QString &file, const QStringList &commands)
    {
        const auto once = [&file](const QStringList &args) {
            QElapsedTimer t;
            t.start();
            QProcess p;
            p.start(QStringLiteral("sqlite3"), QStringList{file} + args);
            p.waitForFinished(-1);
            if (p.exitCode() != 0 || !p.readAllStandardError().isEmpty())
                qFatal("sqlite3 failed on %s", qPrintable(args.join(u' ')));
            return t.nsecsElapsed() / 1e6;
        };
        base = std::min(base, once({QStringLiteral("SELECT 1;")}));
        best = std::min(best, once(commands));
    }
};

// What the rows of MUSIC add up to: the same text for the same rows.
QString sums(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"),
            {file, QStringLiteral("SELECT count(*), total(length(ID)), total(length(Song_Title)), total(length(Artist)), "
                                  "total(BPM), total(length(Type_of_Music)), min(dateadded), max(dateadded), "
                                  "total(unixepoch(dateadded)), total(length(location)), total(TrackNumber), "
                                  "total(Played), count(DISTINCT typeof(dateadded) || typeof(BPM) || typeof(Played)) "
                                  "FROM MUSIC;")});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}


} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList given = app.arguments().mid(1);
    const bool textOnly = given.removeAll(QStringLiteral("--text-only")) > 0;
    int fullSongs = given.contains(QStringLiteral("--smoke")) ? 20000 : 1000000;
    for (const QString &a : std::as_const(given))
        if (a.startsWith(QStringLiteral("--full=")))
            fullSongs = a.mid(7).toInt();
    given.removeIf([](const QString &a) { return a.startsWith(QStringLiteral("--full=")); });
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
    const double fileMb = QFileInfo(wizard.importfile).size() / 1048576.0;
    const QString textTarget = QDir(folder).filePath(QStringLiteral("text.mdb"));
    const QString textPlain = QDir(folder).filePath(QStringLiteral("textplain.mdb"));
    // The shell's side: the file into a temporary table as it stands, then
    // one INSERT ... SELECT with the conversions the categories need.
    const QStringList textCommands = {
        QString::fromLatin1(kSettings),
        QStringLiteral("CREATE TEMP TABLE raw(ID, Song_Title, Artist, BPM, Type_of_Music, dateadded, location, "
                       "TrackNumber, Played);"),
        QStringLiteral(".mode csv"),
        QStringLiteral(".separator |"),
        QStringLiteral(".import --schema temp '%1' raw").arg(wizard.importfile),
        // Every line is a song, the title line too (the program stores it:
        // it only tells it from the songs to ask for no batch ID), a value a
        // category cannot hold left empty.
        QStringLiteral(
            "BEGIN; INSERT INTO MUSIC (ID, Song_Title, Artist, BPM, Type_of_Music, dateadded, location, TrackNumber, "
            "Played) SELECT ID, Song_Title, Artist, "
            "CASE WHEN BPM GLOB '[0-9]*' THEN CAST(BPM AS INTEGER) END, Type_of_Music, "
            "CASE WHEN m > 0 THEN printf('%04d-%02d-%02d 00:00:00', substr(r, instr(r, '/') + 1), m, "
            "substr(r, 1, instr(r, '/') - 1)) END, location, "
            "CASE WHEN TrackNumber GLOB '[0-9]*' THEN CAST(TrackNumber AS INTEGER) END, "
            "CASE lower(Played) WHEN 'yes' THEN -1 WHEN 'no' THEN 0 END "
            "FROM (SELECT *, CAST(substr(dateadded, 1, instr(dateadded, '/') - 1) AS INTEGER) AS m, "
            "substr(dateadded, instr(dateadded, '/') + 1) AS r FROM temp.raw); COMMIT;"),
    };
    long long lines = 0;
    double textMs = 1e30;
    ShellRuns textPlainRuns;
    long long peakAdded = 0, ownKb = 0;
    for (int run = 0; run < 3; ++run) {
        QFile::remove(textTarget);
        bench::buildSongCatalogue(textTarget, 0);
        {
            dao::DataControl data;
            data.setDatabaseName(textTarget);
            data.setRecordSource(QStringLiteral("SELECT [ID] FROM MUSIC"));
            data.refresh();
            Progress progress;
            ownKb = bench::statusKb("VmRSS:");
            bench::resetPeak();
            const long long before = bench::statusKb("VmHWM:");
            QElapsedTimer t;
            t.start();
            lines = importers::importTextFile(wizard, data, progress).lines;
            textMs = std::min(textMs, t.nsecsElapsed() / 1e6);
            peakAdded = std::max(peakAdded, bench::statusKb("VmHWM:") - before);
        }
        QFile::remove(textPlain);
        bench::buildSongCatalogue(textPlain, 0);
        textPlainRuns.run(textPlain, textCommands);
    }
    const double textPlainMs = textPlainRuns.ms();
    const bool textSame = sums(textTarget) == sums(textPlain);

    // The same import into a catalogue that holds songs, each run on a fresh
    // copy of it. The data control is bound to a grid whose window showed
    // it, counted, and was hidden, as the main window is while the wizard runs.
    long long fullLines = 0;
    double fullMs = 1e30, fullPlainMs = 0;
    bool fullSame = true;
    if (fullSongs > 0) {
        const QString base = QDir(folder).filePath(QStringLiteral("full-%1.mdb").arg(fullSongs));
        if (!QFile::exists(base))
            bench::buildSongCatalogue(base, fullSongs);
        const QString fullTarget = QDir(folder).filePath(QStringLiteral("fulltext.mdb"));
        const QString fullPlain = QDir(folder).filePath(QStringLiteral("fullplain.mdb"));
        ShellRuns fullPlainRuns;
        for (int run = 0; run < 3; ++run) {
            QFile::remove(fullTarget);
            QFile::copy(base, fullTarget);
            {
                QWidget window;
                auto *grid = new corvane::DBGrid;
                (new QVBoxLayout(&window))->addWidget(grid);
                dao::DataControl data;
                data.setDatabaseName(fullTarget);
                data.setRecordSource(
                    QStringLiteral("SELECT [ID],[Song_Title],[Artist],[BPM],[Type_of_Music],[dateadded] FROM MUSIC"));
                grid->setDataSource(&data);
                data.refresh();
                window.show();
                if (grid->rowCount() != fullSongs)
                    qFatal("the grid shows %d songs", grid->rowCount());
                window.hide();
                QCoreApplication::processEvents();
                Progress progress;
                QElapsedTimer t;
                t.start();
                fullLines = importers::importTextFile(wizard, data, progress).lines;
                fullMs = std::min(fullMs, t.nsecsElapsed() / 1e6);
                grid->setDataSource(nullptr);
            }
            QFile::remove(fullPlain);
            QFile::copy(base, fullPlain);
            fullPlainRuns.run(fullPlain, textCommands);
        }
        fullPlainMs = fullPlainRuns.ms();
        fullSame = sums(fullTarget) == sums(fullPlain);
    }

    // The catalogue import: of a catalogue with the same categories, and of
    // one whose BPM is a text category (each of its values converted to a
    // whole number on both sides).
    struct CopyCase {
        const char *what;
        QString source;
        QString bpm; // the shell's value for the target's BPM
        long long copied = 0;
        double ms = 1e30, plainMs = 0;
        bool same = true;
    };
    std::vector<CopyCase> copyCases;
    if (!textOnly) {
        const QString columns = QStringLiteral("ID, Song_Title, Artist, BPM, Type_of_Music, dateadded, location, "
                                               "TrackNumber, Played");
        const QString source = QDir(folder).filePath(QStringLiteral("source.mdb"));
        QFile::remove(source);
        bench::buildSongCatalogue(source, args.songs);
        const QString textBpm = QDir(folder).filePath(QStringLiteral("sourcetextbpm.mdb"));
        QFile::remove(textBpm);
        {
            QList<dao::FieldInfo> fields;
            for (dao::FieldInfo f :
                 dao::Database::open(source, QString(), true)->tableDef(QStringLiteral("MUSIC")).fields) {
                if (f.name == QLatin1String("BPM")) {
                    f.type = dao::dbText;
                    f.size = 10;
                }
                fields << f;
            }
            dao::Database::create(textBpm)->createTable(QStringLiteral("MUSIC"), fields);
        }
        ShellRuns fill;
        fill.run(textBpm, {QStringLiteral("ATTACH '%1' AS s;").arg(source),
                           QStringLiteral("BEGIN; INSERT INTO MUSIC (%1) SELECT %2 FROM s.MUSIC; COMMIT;")
                               .arg(columns, QString(columns).replace(QStringLiteral("BPM"),
                                                                      QStringLiteral("CAST(BPM AS TEXT)")))});
        copyCases.push_back({"another catalogue, same categories", source, QStringLiteral("BPM")});
        copyCases.push_back({"another catalogue, BPM a text category", textBpm, QStringLiteral("CAST(BPM AS INTEGER)")});
        const QString copyTarget = QDir(folder).filePath(QStringLiteral("copy.mdb"));
        const QString copyPlain = QDir(folder).filePath(QStringLiteral("copyplain.mdb"));
        for (CopyCase &k : copyCases) {
            const QStringList copyCommands = {
                QString::fromLatin1(kSettings),
                QStringLiteral("ATTACH '%1' AS s;").arg(k.source),
                QStringLiteral("BEGIN; INSERT INTO MUSIC (%1) SELECT %2 FROM s.MUSIC; COMMIT;")
                    .arg(columns, QString(columns).replace(QStringLiteral("BPM"), k.bpm)),
            };
            ShellRuns copyPlainRuns;
            for (int run = 0; run < 3; ++run) {
                QFile::remove(copyTarget);
                bench::buildSongCatalogue(copyTarget, 0);
                {
                    QElapsedTimer t;
                    t.start();
                    auto dest = dao::Database::open(copyTarget);
                    auto from = dao::Database::open(k.source, QString(), true);
                    Progress progress;
                    k.copied = importers::copySongs(*dest, *from, progress);
                    k.ms = std::min(k.ms, t.nsecsElapsed() / 1e6);
                }
                QFile::remove(copyPlain);
                bench::buildSongCatalogue(copyPlain, 0);
                copyPlainRuns.run(copyPlain, copyCommands);
            }
            k.plainMs = copyPlainRuns.ms();
            // Both sides store the rows of the catalogue of the same categories.
            k.same = sums(copyTarget) == sums(copyPlain) && sums(copyTarget) == sums(source);
        }
    }
    const bool copySame =
        std::all_of(copyCases.begin(), copyCases.end(), [](const CopyCase &k) { return k.same; });

    std::printf("Text file: %.1f MB. Both sides with PRAGMA synchronous=FULL, journal_mode=DELETE, threads=2; best of\n"
                "three runs taken in turn. sqlite3 side of the text file: .import into a temporary table, then one\n"
                "INSERT ... SELECT (numbers cast, dates and yes/no converted in SQL); of the catalogue: ATTACH of\n"
                "the source and one INSERT ... SELECT. Same rows stored: text %s, catalogue %s.\n\n",
                fileMb, textSame ? "yes" : "NO", textOnly ? "-" : copySame ? "yes" : "NO");
    if (fullSongs > 0)
        std::printf("Into a catalogue of %d songs: same rows stored %s.\n\n", fullSongs, fullSame ? "yes" : "NO");
    std::printf("| import | rows | program ms | sqlite3 .import + INSERT...SELECT ms | ratio | goal |\n"
                "|---|---:|---:|---:|---:|---:|\n");
    std::printf("| text file (9 fields) | %lld | %.0f | %.0f | %.2f | 2 |\n", lines, textMs, textPlainMs,
                textMs / textPlainMs);
    if (fullSongs > 0)
        std::printf("| text file into %d songs, the grid's window hidden | %lld | %.0f | %.0f | %.2f | 2 |\n",
                    fullSongs, fullLines, fullMs, fullPlainMs, fullMs / fullPlainMs);
    if (!textOnly) {
        std::printf("\n| import | rows | program ms | sqlite3 ATTACH + INSERT...SELECT ms | ratio | goal |\n"
                    "|---|---:|---:|---:|---:|---:|\n");
        for (const CopyCase &k : copyCases)
            std::printf("| %s | %lld | %.0f | %.0f | %.2f | %s |\n", k.what, k.copied, k.ms, k.plainMs,
                        k.ms / k.plainMs, k.bpm == QLatin1String("BPM") ? "3" : "2");
    }
    std::printf("\nText import: memory added at its peak %.1f MB (the program's own before it: %.1f MB; goal 60 MB)\n",
                peakAdded / 1024.0, ownKb / 1024.0);
    return textSame && fullSame && copySame ? 0 : 1;
}
