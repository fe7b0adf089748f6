// SPDX-License-Identifier: GPL-3.0-or-later
// Listing import benchmark: a listing of 100,000 rows (a "Text;" table, one
// row per track, 100 discs of 1,000 tracks) imported with six mapped keys into
// a catalogue of 1,000,000 songs through the shared import run, against the
// fastest plain route: the sqlite3 shell's .import of the same listing file
// into a table followed by one INSERT ... SELECT of its rows into the
// catalogue, with the catalogue's durability (synchronous FULL, a rollback
// journal). Both are the best of three runs, each on a fresh copy of the
// catalogue.
//
// Then the cost of many entries: listings of 1,000 and of 2,000 entries of
// 100 rows each, every entry chosen, against the same plain route. The run's
// time should grow with the rows, not with entries times rows.
//
// Then the TM Century run: 500 discs chosen from a dBASE III disc data table
// of 100,000 rows (200 tracks each).
//
//   bench_listing_import_bench [songs] [folder]   (default 1000000 songs)
//   bench_listing_import_bench --smoke            (20000 songs, 10,000 rows)

#include "BenchSupport.h"
#include "app/shared/AppState.h"
#include "import/DataControlSource.h"
#include "import/ImportRun.h"
#include "import/TmCentury.h"
#include "platform/core/ValueText.h"
#include "platform/core/Progress.h"
#include "platform/core/Services.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <shapefil.h>

#include <cstdio>

using namespace corvane;

namespace {

class Window final : public ImportWindow {
public:
    QStringList entries;
    int selected = -1;
    dao::DataControl data1;
    int entryCount() const override { return int(entries.size()); }
    QString entry(int index) const override { return entries.value(index); }
    int selectedEntry() const override { return selected; }
    void selectEntry(int index) override { selected = index; }
    void setHelp(const QString &) override {}
    dao::DataControl &catalogue() override { return data1; }
    void showMappingWindow() override {}
};

// The listing's rows of a disc, each key storing one column as read.
class Listing final : public DataControlSource {
public:
    Listing(dao::DataControl &data2, QString folder) : DataControlSource(data2), m_folder(std::move(folder)) {}
    void open(ImportRun &) override
    {
        openListing(m_folder, QStringLiteral("Text;"), QStringLiteral("SELECT * FROM [listing#csv]"));
    }
    void store(const QString &key, ImportRun &run) override
    {
        if (key == QLatin1String("DISCID=")) {
            run.store(run.newId());
            return;
        }
        const QString column = key == QLatin1String("ARTIST=")      ? QStringLiteral("Artist")
                               : key == QLatin1String("SONGTITLE=") ? QStringLiteral("Title")
                               : key == QLatin1String("BPM=")       ? QStringLiteral("BPM")
                               : key == QLatin1String("TRACK=")     ? QStringLiteral("Track")
                               : key == QLatin1String("TYPEOFMUSIC=") ? QStringLiteral("Genre")
                                                                     : QString();
        if (column.isEmpty())
            return;
        const QVariant v = value(column);
        if (!isNullValue(v))
            run.store(v);
    }

protected:
    // As the Top Hits source chooses them: the listing read once and grouped.
    QStringList groupColumns() const override { return {QStringLiteral("Disc")}; }

private:
    QString m_folder;
};

double timeIt(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bench::Args args = bench::parseArgs(app.arguments().mid(1));
    const bool smoke = app.arguments().contains(QStringLiteral("--smoke"));
    const int discs = 100;
    const int tracks = smoke ? 100 : 1000;
    QTemporaryDir tmp;
    const QString folder = args.folder.isEmpty() ? tmp.path() : args.folder;
    QDir().mkpath(folder + QStringLiteral("/listing"));
    const QString base = QDir(folder).filePath(QStringLiteral("base.mdb"));
    const QString file = QDir(folder).filePath(QStringLiteral("music.mdb"));
    const QString plain = QDir(folder).filePath(QStringLiteral("plain.mdb"));
    std::printf("Listing import benchmark: %d songs, %d listing rows in %s\n", args.songs, discs * tracks,
                qPrintable(folder));
    QFile::remove(base);
    std::printf("catalogue built in %.1f s\n", timeIt([&] { bench::buildSongCatalogue(base, args.songs); }) / 1000);
    const auto fresh = [&base](const QString &copy) {
        QFile::remove(copy);
        QFile::copy(base, copy);
    };

    // The listing.
    static const char *genres[] = {"House", "Techno", "Rock", "Pop"};
    QStringList csv{QStringLiteral("Disc,Track,Artist,Title,BPM,Genre")};
    QStringList entries;
    for (int d = 0; d < discs; ++d) {
        const QString disc = QStringLiteral("RA%1").arg(d, 4, 10, QLatin1Char('0'));
        entries << disc;
        for (int t = 1; t <= tracks; ++t) {
            const QString artist = QStringLiteral("Artist %1").arg((d * 7 + t) % 500);
            const QString title = QStringLiteral("Title %1 of %2").arg(t).arg(disc);
            const int bpm = 80 + (t % 90);
            const QString genre = QString::fromLatin1(genres[t % 4]);
            csv << QStringLiteral("%1,%2,%3,%4,%5,%6").arg(disc).arg(t).arg(artist, title).arg(bpm).arg(genre);
        }
    }
    textfile::writeLines(folder + QStringLiteral("/listing/listing.csv"), csv);

    // The plain side: the sqlite3 shell's .import of a listing file into a
    // table, then one INSERT ... SELECT of its rows into the catalogue, with
    // the catalogue's durability, on a fresh copy each time; best of three,
    // the shell's start-up (its best bare run) subtracted.
    const auto plainImportMs = [&](const QString &dir) {
        const QString importScript = dir + QStringLiteral("/import.sql");
        textfile::writeLines(importScript,
                             {QStringLiteral("PRAGMA journal_mode=DELETE;"), QStringLiteral("PRAGMA synchronous=FULL;"),
                              QStringLiteral(".import --csv ") + dir + QStringLiteral("/listing.csv listing"),
                              QStringLiteral("INSERT INTO MUSIC (ID, Artist, Song_Title, BPM, TrackNumber, "
                                             "Type_of_Music) SELECT Disc, Artist, Title, BPM, Track, Genre FROM "
                                             "listing;")});
        const auto shellRun = [&](const QString &command) {
            fresh(plain);
            QProcess p;
            p.start(QStringLiteral("sqlite3"), {plain, command});
            QElapsedTimer t;
            t.start();
            p.waitForFinished(-1);
            return t.nsecsElapsed() / 1e6;
        };
        double base = 1e30;
        double best = 1e30;
        for (int i = 0; i < 3; ++i) {
            base = std::min(base, shellRun(QStringLiteral("SELECT 1;")));
            best = std::min(best, shellRun(QStringLiteral(".read ") + importScript));
        }
        return std::max(1.0, best - base);
    };

    auto dialogs = std::make_shared<bench::YesDialogs>();
    dialogs->otherwise = QStringLiteral("yes");
    Services s;
    s.dialogs = dialogs;
    s.programFolder = folder;
    installServices(s);
    AppState &st = state();
    st.ini[99] = folder;
    st.dbfile = QStringLiteral("music.mdb");
    st.dbbase = QStringLiteral("music");
    const QStringList names = {"ID",        "Song_Title", "Artist",      "BPM",   "Type_of_Music",
                               "dateadded", "location",   "TrackNumber", "Played"};
    st.fieldcount = int(names.size());
    for (int i = 0; i < names.size(); ++i)
        st.fieldname[size_t(i + 1)] = names[i];
    textfile::writeLines(importspec::path(importspec::kTopHits),
                         {"ARTIST=Artist", "SONGTITLE=Song_Title", "BPM=BPM", "DISCID=ID", "TRACK=TrackNumber",
                          "TYPEOFMUSIC=Type_of_Music"});

    // Best of three, each on a fresh copy of the catalogue; without and with
    // the duplicate check (which reads the catalogue's IDs once per run).
    struct Timing {
        double ms = 1e30;
        long long added = 0;
    };
    const auto timeRuns = [&](const QStringList &chosen, const QString &listingDir, ImportChoices choices) {
        Timing best;
        for (int i = 0; i < 3; ++i) {
            fresh(file);
            Window window;
            window.entries = chosen;
            window.data1.setRecordSource(QStringLiteral("music"));
            dao::DataControl data2;
            Listing listing(data2, listingDir);
            Progress progress;
            ImportRun run({}, window, listing, choices, progress);
            best.ms = std::min(best.ms, timeIt([&] { run.run(); }));
            best.added = run.rowsAdded();
            window.data1.close();
        }
        return best;
    };
    const QString listingDir = folder + QStringLiteral("/listing");
    const Timing plainRun = timeRuns(entries, listingDir, {});
    const Timing checked = timeRuns(entries, listingDir, {true, false});
    const double shell = plainImportMs(listingDir);
    std::printf("\n| work | ms |\n|---|---:|\n");
    std::printf("| import run, %lld rows | %.0f |\n", plainRun.added, plainRun.ms);
    std::printf("| the same with the duplicate check | %.0f |\n", checked.ms);
    std::printf("| sqlite3 shell: .import of the listing, one INSERT ... SELECT | %.0f |\n", shell);
    std::printf("ratio %.2f\n", plainRun.ms / shell);

    // Many entries: the import run against .import and INSERT ... SELECT.
    std::printf("\n| work | ours ms | plain ms | ratio |\n|---|---:|---:|---:|\n");
    double firstMs = 0;
    bool manyOk = true;
    for (const int many : {1000, 2000}) {
        const int rowsEach = 100;
        const QString dir = folder + QStringLiteral("/entries%1").arg(many);
        QDir().mkpath(dir);
        QStringList lines{QStringLiteral("Disc,Track,Artist,Title,BPM,Genre")};
        QStringList chosen;
        for (int d = 0; d < many; ++d) {
            const QString disc = QStringLiteral("EN%1").arg(d, 5, 10, QLatin1Char('0'));
            chosen << disc;
            for (int t = 1; t <= rowsEach; ++t)
                lines << QStringLiteral("%1,%2,Artist %3,Title %4 of %1,%5,%6")
                             .arg(disc)
                             .arg(t)
                             .arg((d * 7 + t) % 500)
                             .arg(t)
                             .arg(80 + (t % 90))
                             .arg(QString::fromLatin1(genres[t % 4]));
        }
        textfile::writeLines(dir + QStringLiteral("/listing.csv"), lines);
        const Timing ours = timeRuns(chosen, dir, {});
        const double shellBest = plainImportMs(dir);
        std::printf("| listing import, %s entries x %d rows | %.0f | %.0f | %.2f |\n",
                    many == 1000 ? "1,000" : "2,000", rowsEach, ours.ms, shellBest, ours.ms / shellBest);
        if (many == 1000)
            firstMs = ours.ms;
        else
            std::printf("2,000 entries took %.2f times as long as 1,000\n", ours.ms / firstMs);
        manyOk = manyOk && ours.added == many * rowsEach;
    }

    // TM Century: the disc data as the service's dBASE III table.
    const int tmDiscs = smoke ? 50 : 500;
    const int tmTracks = 200;
    const QString tmTable = folder + QStringLiteral("/DISCDATA.dbf");
    QFile::remove(tmTable);
    DBFHandle h = DBFCreate(QFile::encodeName(tmTable).constData());
    DBFAddField(h, "disc", FTString, 8, 0);
    DBFAddField(h, "Artist", FTString, 40, 0);
    DBFAddField(h, "title", FTString, 60, 0);
    DBFAddField(h, "cut", FTInteger, 3, 0);
    DBFAddField(h, "bpm", FTDouble, 6, 1);
    DBFAddField(h, "ftype", FTString, 12, 0);
    DBFAddField(h, "Year", FTString, 4, 0);
    DBFAddField(h, "intro", FTString, 6, 0);
    DBFAddField(h, "Time", FTString, 6, 0);
    DBFAddField(h, "End", FTString, 2, 0);
    DBFAddField(h, "GD3", FTInteger, 1, 0);
    QStringList tmEntries;
    int record = 0;
    for (int d = 1; d <= tmDiscs; ++d) {
        const QString disc = QString::number(d);
        tmEntries << tmcentury::discIdentifier(disc);
        for (int t = 1; t <= tmTracks; ++t, ++record) {
            DBFWriteStringAttribute(h, record, 0, disc.toLatin1().constData());
            DBFWriteStringAttribute(h, record, 1, QStringLiteral("Artist %1").arg((d * 7 + t) % 500).toLatin1().constData());
            DBFWriteStringAttribute(h, record, 2, QStringLiteral("Title %1 of %2").arg(t).arg(d).toLatin1().constData());
            DBFWriteIntegerAttribute(h, record, 3, t);
            DBFWriteDoubleAttribute(h, record, 4, 80 + (t % 90));
            DBFWriteStringAttribute(h, record, 5, genres[t % 4]);
            DBFWriteStringAttribute(h, record, 6, "98");
            DBFWriteStringAttribute(h, record, 7, ":15");
            DBFWriteStringAttribute(h, record, 8, "3:45");
            DBFWriteStringAttribute(h, record, 9, "F");
            DBFWriteIntegerAttribute(h, record, 10, t % 2);
        }
    }
    DBFClose(h);
    textfile::writeLines(importspec::path(importspec::kTmCentury),
                         {"ARTIST=Artist", "SONGTITLE=Song_Title", "BPM=BPM", "DISCID=ID", "TRACK=TrackNumber",
                          "TYPEOFMUSIC=Type_of_Music"});
    Timing tm;
    for (int i = 0; i < 3; ++i) {
        fresh(file);
        Window window;
        window.entries = tmEntries;
        window.data1.setRecordSource(QStringLiteral("music"));
        dao::DataControl data2;
        TmCenturySource source(data2, TmChosenTable::of(tmTable), false);
        Progress progress;
        ImportRun run(tmCenturyRun(), window, source, {}, progress);
        tm.ms = std::min(tm.ms, timeIt([&] { run.run(); }));
        tm.added = run.rowsAdded();
        window.data1.close();
    }
    std::printf("| TM Century run, %d discs from a table of %d rows, %lld rows added | %.0f |\n", tmDiscs, record,
                tm.added, tm.ms);
    if (!dialogs->shown.isEmpty())
        std::printf("last message: %s\n", qPrintable(dialogs->shown.last()));
    return plainRun.added == discs * tracks && checked.added == discs * tracks && tm.added == record && manyOk ? 0 : 1;
}
