// SPDX-License-Identifier: GPL-3.0-or-later
// Listing import benchmark: the real listing sources (Top Hits, ERG and
// X-Mix over a listing database, MMS over its comma-separated listing), each
// run by the shared import run with six mapped keys into a catalogue of
// 1,000,000 songs, against the fastest plain route to the same songs with
// the same conversions:
//
//   a listing database   ATTACH of the file, one INSERT ... SELECT;
//   a text listing       .import of the file into a temporary table, one
//                        INSERT ... SELECT;
//
// both in the sqlite3 shell with the catalogue's durability (synchronous
// FULL, a rollback journal), its start-up subtracted. The two sides run in
// turn (ours, plain, ours, plain, ...), each on a fresh copy of the
// catalogue, the best of three of each kept; the listing is read as in a
// user's first import (nothing of it kept from an earlier run). The rows both
// sides add are then compared, value and type, and must be equal.
//
// Each source imports listings of 100 and 200 entries of 1,000 rows (the
// second should take at most 2.5 times the first), and a listing of 400
// entries once more for the memory the run adds at its peak.
//
// Then the TM Century run alone: 500 discs chosen from a dBASE III disc
// data table of 100,000 rows (200 tracks each).
//
//   bench_listing_import_bench [songs] [folder]   (default 1000000 songs)
//   bench_listing_import_bench --smoke            (20000 songs, small listings)
//   ... --only "Top Hits"                          (one source alone)

#include "BenchSupport.h"
#include "app/shared/AppState.h"
#include "import/ImportRun.h"
#include "import/ImportSpecification.h"
#include "import/TmCentury.h"
#include "import/TopHitsImport.h"
#include "importers/ErgImport.h"
#include "importers/MmsImport.h"
#include "importers/MmsListing.h"
#include "importers/XmixImport.h"
#include "platform/core/Progress.h"
#include "platform/core/Services.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "platform/db/sources/AccessSource.h"
#include "platform/db/sources/FolderSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <shapefil.h>

#include <malloc.h>

#include <cstdio>
#include <ctime>
#include <memory>

using namespace corvane;
using namespace corvane::importers;

namespace {

// Gives an import run the window it expects without a screen: the entries come from a list, the
// selection is a plain number, and help texts and the mapping window do nothing. catalogue() hands
// out a reference to data1, so runWith() and the run work on the same data control.
class Window final : public ImportWindow {
public:
    QStringList entries;
    int selected = -1;
    dao::DataControl data1;
    int entryCount() const override { return int(entries.size()); }
    // QStringList::value returns an empty string for an index outside the list, so a bad index
    // does not abort the benchmark.
    QString entry(int index) const override { return entries.value(index); }
    int selectedEntry() const override { return selected; }
    void selectEntry(int index) override { selected = index; }
    void setHelp(const QString &) override { }
    dao::DataControl &catalogue() override { return data1; }
    void showMappingWindow() override { }
};


// Goes through nanoseconds because QElapsedTimer's elapsed() would round to whole milliseconds;
// 1,500,000 ns gives 1.5.
double msSince(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e6;
}

// The processor time this process has used, in ms.
double cpuMs()
{
    // This clock adds up the time of the threads in this process and leaves out child processes,
    // so the sqlite3 shell is not in the figure. With several threads at work it can exceed the
    // elapsed time.
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Indexed by track number modulo 4 in the listings below, so track 1 is Techno and track 4 is
// House.
const char *const kGenres[] = {"House", "Techno", "Rock", "Pop"};

// The catalogue's columns both sides fill, as the comparison reads them.
const QString kCompared = QStringLiteral(
    "SELECT ID, Song_Title, Artist, BPM, typeof(BPM), Type_of_Music, TrackNumber, typeof(TrackNumber) FROM MUSIC "
    "WHERE rowid > %1 ORDER BY rowid;");

// One real source: its listing of `entries` entries of `rows` rows written
// under a folder, its run made, and the plain route's statements.
class Case {
public:
    // Virtual because main() owns the cases through pointers to this base class.
    virtual ~Case() = default;
    virtual const char *name() const = 0;
    virtual const char *plainText() const = 0;
    // Writes the listing; returns the entries the window lists.
    virtual QStringList write(const QString &dir, int entries, int rows) = 0;
    // Runs the import of every entry; returns the rows added.
    virtual long long run(const QStringList &entries) = 0;
    // The shell's statements, after the settings.
    virtual QStringList plain() const = 0;

protected:
    // Set by write() and read by run() and plain(), so write() has to come first. A later write()
    // moves both routes on to the new folder.
    QString m_dir;
};

// Shared by the four cases and the TM Century part. The window and the progress object are
// declared before the run that is given them, so they are destroyed after it. The record source is
// set before the run starts, and the catalogue is closed before returning, since main() then reads
// or replaces that file.
long long runWith(ImportRunConfig config, ImportSource &source, const QStringList &entries)
{
    Window window;
    window.entries = entries;
    window.data1.setRecordSource(QStringLiteral("music"));
    Progress progress;
    ImportRun run(std::move(config), window, source, {}, progress);
    run.run();
    window.data1.close();
    return run.rowsAdded();
}

// Writes a listing database of one table.
std::shared_ptr<dao::Database> listingDatabase(const QString &file, const QString &table,
                                               const QList<dao::FieldInfo> &fields)
{
    // A folder named on the command line may still hold a listing from an earlier benchmark.
    // Removing a file that does not exist does no harm.
    QFile::remove(file);
    auto db = dao::Database::create(file);
    db->createTable(table, fields);
    return db;
}

// Adds count rows to a table, with the callback setting the fields between addNew() and update().
// The outer loop has no step of its own: the inner one advances i and ends a transaction after
// 50,000 rows. 200,000 rows thus take four commits, 1,000 rows take one, and a count of 0 takes
// none.
void fill(dao::Database &db, const QString &table, int count, const std::function<void(dao::Recordset &, int)> &row)
{
    auto rs = db.openRecordset(table);
    for (int i = 0; i < count;) {
        dao::Transaction t(db);
        for (int k = 0; k < 50000 && i < count; ++k, ++i) {
            rs->addNew();
            row(*rs, i);
            rs->update();
        }
        t.commit();
    }
    rs->close();
}

// Covers a listing with the artist in two fields, First and Artist, which both routes have to join
// into one catalogue value.
class TopHits final : public Case {
public:
    const char *name() const override { return "Top Hits"; }
    const char *plainText() const override { return "`ATTACH`, one `INSERT ... SELECT`"; }
    QStringList write(const QString &dir, int entries, int rows) override
    {
        m_dir = dir;
        using bench::field;
        auto db = listingDatabase(dir + QStringLiteral("/rpm.mdb"), QStringLiteral("music"),
                                  {field("DISC", dao::dbText, 10), field("TRACK", dao::dbLong),
                                   field("First", dao::dbText, 50), field("Artist", dao::dbText, 50),
                                   field("title", dao::dbText, 80), field("bpm", dao::dbText, 8),
                                   field("Format", dao::dbText, 20), field("yr", dao::dbText, 4),
                                   field("EOM", dao::dbText, 8), field("Edit", dao::dbText, 20)});
        QStringList chosen;
        // The same strings serve as the window's entries and as the DISC values of the rows, so
        // choosing the whole list selects the whole table.
        for (int d = 0; d < entries; ++d)
            chosen << QStringLiteral("T%1").arg(1001 + d); // series T, whole discs
        // A running row number is split into disc and track: with 1,000 rows a disc, row 1500 is
        // disc index 1, track 501. The lambda captures locals by reference, which holds because
        // fill() finishes before they go out of scope.
        fill(*db, QStringLiteral("music"), entries * rows, [&](dao::Recordset &rs, int i) {
            const int d = i / rows;
            const int t = i % rows + 1;
            rs.setValue(0, chosen[d]);
            rs.setValue(1, t);
            // Every third track leaves First unset, so both ways of building the artist occur. On
            // the first disc, track 1 becomes "Artist 1-Jo 1" and track 3 just "Artist 3".
            if (t % 3 != 0)
                rs.setValue(2, QStringLiteral("Jo %1").arg(t % 40));
            rs.setValue(3, QStringLiteral("Artist %1").arg((d * 7 + t) % 500));
            rs.setValue(4, QStringLiteral("Title %1 of %2").arg(t).arg(chosen[d]));
            // Stored as text between 80 and 169, so that both routes have to convert it to a
            // number. Track 89 gives 169 and track 90 starts again at 80.
            rs.setValue(5, QString::number(80 + t % 90));
            rs.setValue(6, QString::fromLatin1(kGenres[t % 4]));
            rs.setValue(7, QStringLiteral("98"));
            rs.setValue(8, QStringLiteral("3:45"));
            rs.setValue(9, QStringLiteral("Radio edit"));
        });
        db->close();
        return chosen;
    }
    long long run(const QStringList &entries) override
    {
        // Declared before the source that is given it, so it is destroyed after that source.
        dao::DataControl data2;
        TopHitsListingFiles files;
        files.listing = m_dir + QStringLiteral("/rpm.txt");
        TopHitsSource source(data2, files, false);
        // Runs with a default configuration, where the other sources pass one of their own.
        const long long added = runWith(ImportRunConfig(), source, entries);
        data2.close();
        return added;
    }
    QStringList plain() const override
    {
        // The CASE uses whichever of First and Artist is filled and joins them with a hyphen when
        // both are; nullif turns an empty result into NULL. ORDER BY rowid adds the songs in
        // listing order, which matters because the comparison reads both catalogues by rowid.
        return {QStringLiteral("ATTACH '%1/rpm.mdb' AS l;").arg(m_dir),
                QStringLiteral(
                    "INSERT INTO MUSIC (Artist, Song_Title, BPM, Type_of_Music, ID, TrackNumber) SELECT "
                    "nullif(CASE WHEN trim(ifnull(First, '')) = '' THEN trim(ifnull(Artist, '')) "
                    "WHEN trim(ifnull(Artist, '')) = '' THEN trim(First) ELSE trim(Artist || '-' || First) END, ''), "
                    "title, CAST(bpm AS INTEGER), Format, DISC, TRACK FROM l.music ORDER BY rowid;")};
    }
};

// Covers a listing where a disc is known by a series and a number in two columns, so the text of
// an entry has to be traced back to that pair.
class Erg final : public Case {
public:
    const char *name() const override { return "ERG"; }
    const char *plainText() const override { return "`ATTACH`, one `INSERT ... SELECT`"; }
    QStringList write(const QString &dir, int entries, int rows) override
    {
        m_dir = dir;
        using bench::field;
        auto db = listingDatabase(
            dir + QStringLiteral("/tracklist1.mdb"), QStringLiteral("tracklist"),
            {field("SERIES", dao::dbText, 20), field("CD", dao::dbLong), field("Artist", dao::dbText, 50),
             field("title", dao::dbText, 80), field("Category", dao::dbText, 30), field("Track", dao::dbLong),
             field("RUN_MIN", dao::dbLong), field("RUN_SEC", dao::dbLong), field("Year", dao::dbText, 4)});
        // write() is called again on the same object for each listing size, so the items of the
        // smaller listing are dropped first.
        m_items.clear();
        QStringList chosen;
        for (int d = 0; d < entries; ++d) {
            // Built from the same series and number that the rows get in SERIES and CD below. The
            // map then leads from the text shown in the window to the item, and run() passes it to
            // the source.
            const ErgItem item = ergItemOf(QStringLiteral("DJ"), d + 1);
            chosen << ergItemText(item);
            m_items.insert(chosen.last(), item);
        }
        fill(*db, QStringLiteral("tracklist"), entries * rows, [&](dao::Recordset &rs, int i) {
            const int d = i / rows;
            const int t = i % rows + 1;
            rs.setValue(0, QStringLiteral("DJ"));
            rs.setValue(1, d + 1);
            rs.setValue(2, QStringLiteral("Artist %1").arg((d * 7 + t) % 500));
            rs.setValue(3, QStringLiteral("Title %1 of %2").arg(t).arg(chosen[d]));
            rs.setValue(4, QString::fromLatin1(kGenres[t % 4]));
            rs.setValue(5, t);
            rs.setValue(6, 3);
            rs.setValue(7, t % 60);
            rs.setValue(8, QStringLiteral("1998"));
        });
        db->close();
        return chosen;
    }
    long long run(const QStringList &entries) override
    {
        dao::DataControl data2;
        ErgSource source(data2, m_dir + QStringLiteral("/tracklist1.mdb"), m_items);
        return runWith(ergRun(), source, entries);
    }
    QStringList plain() const override
    {
        // printf pads the number to three digits, so series DJ with CD 7 becomes DJ-007. BPM is
        // left out of the column list because this listing has no such field. The track is cast to
        // text because the comparison looks at the stored type as well as the value.
        return {QStringLiteral("ATTACH '%1/tracklist1.mdb' AS l;").arg(m_dir),
                QStringLiteral("INSERT INTO MUSIC (Artist, Song_Title, Type_of_Music, ID, TrackNumber) SELECT "
                               "trim(Artist), title, Category, SERIES || '-' || printf('%03d', CD), "
                               "CAST(Track AS TEXT) FROM l.tracklist ORDER BY rowid;")};
    }

private:
    // From entry text to series and number; filled by write() and needed by run().
    QHash<QString, ErgItem> m_items;
};

// Covers a listing with spaces in its column names and a music type that is sometimes missing.
class Xmix final : public Case {
public:
    const char *name() const override { return "X-Mix"; }
    const char *plainText() const override { return "`ATTACH`, one `INSERT ... SELECT`"; }
    QStringList write(const QString &dir, int entries, int rows) override
    {
        m_dir = dir;
        using bench::field;
        auto db = listingDatabase(dir + QStringLiteral("/xmix1.mdb"), QStringLiteral("music"),
                                  {field("ID", dao::dbText, 20), field("Artist", dao::dbText, 50),
                                   field("Year", dao::dbText, 4), field("bpm", dao::dbText, 10),
                                   field("Album Title", dao::dbText, 50), field("type of music", dao::dbText, 30),
                                   field("song title", dao::dbText, 80), field("Track", dao::dbLong),
                                   field("Time", dao::dbText, 10)});
        QStringList chosen;
        // The number is padded with zeros to four digits, so the entries run XM0001, XM0002 and so
        // on.
        for (int d = 0; d < entries; ++d)
            chosen << QStringLiteral("XM%1").arg(d + 1, 4, 10, QLatin1Char('0'));
        fill(*db, QStringLiteral("music"), entries * rows, [&](dao::Recordset &rs, int i) {
            const int d = i / rows;
            const int t = i % rows + 1;
            rs.setValue(0, chosen[d]);
            rs.setValue(1, QStringLiteral("Artist %1").arg((d * 7 + t) % 500));
            rs.setValue(2, QStringLiteral("98"));
            rs.setValue(3, QString::number(80 + t % 90));
            rs.setValue(4, QStringLiteral("Album %1").arg(d));
            // Every fifth track has no music type, which makes both routes fall back on the album
            // title. Track 5 of the third disc is imported as "Album 2".
            if (t % 5 != 0)
                rs.setValue(5, QString::fromLatin1(kGenres[t % 4]));
            rs.setValue(6, QStringLiteral("Title %1 of %2").arg(t).arg(chosen[d]));
            rs.setValue(7, t);
            rs.setValue(8, QStringLiteral("3:45"));
        });
        db->close();
        return chosen;
    }
    long long run(const QStringList &entries) override
    {
        dao::DataControl data2;
        XmixSource source(data2, m_dir + QStringLiteral("/xmix1.mdb"));
        return runWith(xmixRun(), source, entries);
    }
    QStringList plain() const override
    {
        // Column names with spaces need the double quotes. ifnull falls back on the album title
        // for NULL, which is what a field left unset in write() holds.
        return {QStringLiteral("ATTACH '%1/xmix1.mdb' AS l;").arg(m_dir),
                QStringLiteral("INSERT INTO MUSIC (Artist, Song_Title, BPM, Type_of_Music, ID, TrackNumber) SELECT "
                               "trim(Artist), \"song title\", CAST(bpm AS INTEGER), "
                               "trim(ifnull(\"type of music\", \"Album Title\")), ID, Track FROM l.music "
                               "ORDER BY rowid;")};
    }
};

// The one case whose listing is a text file, so the plain route has to load it into a table before
// it can select from it.
class Mms final : public Case {
public:
    const char *name() const override { return "MMS"; }
    const char *plainText() const override { return "`.import` into a temporary table, one `INSERT ... SELECT`"; }
    QStringList write(const QString &dir, int entries, int rows) override
    {
        m_dir = dir;
        QStringList chosen;
        QStringList lines;
        for (int d = 0; d < entries; ++d) {
            chosen << QStringLiteral("MM%1").arg(d + 1, 4, 10, QLatin1Char('0'));
            // The track number and the disc are each used twice in a line. The first line of the
            // first disc reads "Artist 1,Title 1 of MM0001,MM0001,Techno,1,3:45,1998". No value
            // contains a comma, so no quoting is needed.
            for (int t = 1; t <= rows; ++t)
                lines << QStringLiteral("Artist %1,Title %2 of %3,%3,%4,%2,3:45,1998")
                             .arg((d * 7 + t) % 500)
                             .arg(t)
                             .arg(chosen.last(), QString::fromLatin1(kGenres[t % 4]));
        }
        // Opening for writing empties an older file of that name. The file is flushed and closed
        // when f goes out of scope on return, before either route reads it.
        QFile f(dir + QStringLiteral("/mms.csv"));
        if (f.open(QIODevice::WriteOnly))
            f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return chosen;
    }
    long long run(const QStringList &entries) override
    {
        // MmsSource is given no path, so the folder and file name are set here before it is made.
        // They are set on each run because write() moves to another folder for each listing size.
        mmsfolder() = m_dir + QLatin1Char('/');
        mmsfile() = QStringLiteral("mms.csv");
        MmsSource source;
        return runWith(mmsRun(), source, entries);
    }
    QStringList plain() const override
    {
        // The table exists before .import, so the shell treats the first line as data and not as
        // column names. Fields are matched by position, so the columns must stand in the order
        // write() puts them in a line. A temporary table stays out of the catalogue file.
        return {QStringLiteral("CREATE TEMP TABLE listing(Artist, title, id, Category, Track, Time, Year);"),
                QStringLiteral(".import --csv %1/mms.csv listing").arg(m_dir),
                QStringLiteral("INSERT INTO MUSIC (Artist, Song_Title, Type_of_Music, ID, TrackNumber) SELECT "
                               "trim(Artist), title, Category, trim(id), Track FROM listing ORDER BY rowid;")};
    }
};

// What the sqlite3 shell prints for statements on a file.
QString shellOutput(const QString &file, const QStringList &commands)
{
    // The shell runs the commands in order in one process, and -1 waits without a time limit. If
    // sqlite3 cannot be started the result is an empty string, which main() counts as a failed
    // comparison.
    QProcess p;
    p.start(QStringLiteral("sqlite3"), QStringList{file} + commands);
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The time includes starting the process and opening the file; main() measures that part with a
// trivial SELECT and subtracts it. The settings come first so that they apply to the commands
// after them.
double shellMs(const QString &file, const QStringList &commands)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("sqlite3"), QStringList{file, QString::fromLatin1(bench::kShellSettings)} + commands);
    p.waitForFinished(-1);
    return msSince(t);
}

} // namespace

// The exit status is 0 when the row checks that were run succeeded. Times, ratios and memory are
// printed but do not affect it.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    // --only NAME: that source alone (for profiling).
    QString only;
    // The option and its name are taken out before parseArgs() sees the list, so the name is not
    // read as a song count or folder. If --only is the last argument, value() gives an empty name,
    // one item is removed, and the sources all run.
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--only")); at >= 0) {
        only = arguments.value(at + 1);
        arguments.remove(at, std::min<qsizetype>(2, arguments.size() - at));
    }
    const bench::Args args = bench::parseArgs(arguments);
    const bool smoke = app.arguments().contains(QStringLiteral("--smoke"));
    const int rowsEach = smoke ? 100 : 1000;
    // Lives until main() returns and then deletes its folder with the files in it. A folder given
    // on the command line is left in place.
    QTemporaryDir tmp;
    const QString folder = args.folder.isEmpty() ? tmp.path() : args.folder;
    QDir().mkpath(folder);
    // base is built once and then only copied from; music.mdb receives our imports and plain.mdb
    // the shell's.
    const QString base = QDir(folder).filePath(QStringLiteral("base.mdb"));
    const QString file = QDir(folder).filePath(QStringLiteral("music.mdb"));
    const QString plain = QDir(folder).filePath(QStringLiteral("plain.mdb"));
    std::printf("Listing import benchmark: %d songs, in %s\n", args.songs, qPrintable(folder));
    QFile::remove(base);
    QElapsedTimer built;
    built.start();
    bench::buildSongCatalogue(base, args.songs);
    std::printf("catalogue built in %.1f s\n", msSince(built) / 1000);
    // QFile::copy does not overwrite, so the old copy has to go first, or the next run would add
    // to a catalogue that already holds the imported rows.
    const auto fresh = [&base](const QString &copy) {
        QFile::remove(copy);
        QFile::copy(base, copy);
    };

    // Answers in place of a user, so no question can stop a timed run. The pointer is kept here as
    // well as in the services so that the last message can be printed at the end.
    auto dialogs = std::make_shared<bench::YesDialogs>();
    dialogs->otherwise = QStringLiteral("yes");
    Services s;
    s.dialogs = dialogs;
    s.programFolder = folder;
    installServices(s);
    AppState &st = state();
    st.ini[99] = folder;
    // Must be the same file name as in file above: the fresh copy is put there before a run, and
    // the comparison reads it afterwards.
    st.dbfile = QStringLiteral("music.mdb");
    st.dbbase = QStringLiteral("music");
    const QStringList names = {"ID",        "Song_Title", "Artist",      "BPM",   "Type_of_Music",
                               "dateadded", "location",   "TrackNumber", "Played"};
    // The names are stored from index 1, so ID goes to fieldname[1] and TrackNumber, the eighth,
    // to fieldname[8].
    st.fieldcount = int(names.size());
    for (int i = 0; i < names.size(); ++i)
        st.fieldname[size_t(i + 1)] = names[i];
    // The left side is the import key and the right side a catalogue column, spelled as in names.
    // The same six lines serve the four sources here and TM Century below.
    const QStringList spec = {"ARTIST=Artist", "SONGTITLE=Song_Title", "BPM=BPM",
                              "DISCID=ID",     "TRACK=TrackNumber",    "TYPEOFMUSIC=Type_of_Music"};
    for (const QString &suffix : {importspec::kTopHits, importspec::kErg, importspec::kXmix, importspec::kMms})
        textfile::writeLines(importspec::path(suffix), spec);

    // Nothing of a listing is kept from one run to the next.
    const auto forget = [] {
        dao::sources::clearFolderSources();
        dao::sources::clearAccessCache();
    };

    bool ok = true;
    std::vector<std::unique_ptr<Case>> cases;
    cases.push_back(std::make_unique<TopHits>());
    cases.push_back(std::make_unique<Erg>());
    cases.push_back(std::make_unique<Xmix>());
    cases.push_back(std::make_unique<Mms>());
    // The comparison selects rowids above this number, which relies on the built catalogue
    // numbering its songs from 1 up to the song count.
    const long long songsBefore = args.songs;
    std::printf("\n| source | listing | ours ms | plain route | plain ms | ratio | rows equal |\n"
                "|---|---|---:|---|---:|---:|---|\n");
    QStringList memoryLines;
    QStringList growthLines;
    for (const auto &c : cases) {
        if (!only.isEmpty() && only != QLatin1String(c->name()))
            continue;
        // Zero means that the smaller listing has not been timed yet; the larger one is then
        // measured against this value.
        double firstMs = 0;
        for (const int entries : {smoke ? 10 : 100, smoke ? 20 : 200}) {
            const QString dir = folder + QStringLiteral("/%1-%2").arg(QString::fromLatin1(c->name())).arg(entries);
            QDir().mkpath(dir);
            const QStringList chosen = c->write(dir, entries, rowsEach);
            // The best times start far above any real one, so the first round replaces them.
            double ours = 1e30;
            double oursCpu = 1e30;
            double plainBest = 1e30;
            double shellBase = 1e30;
            long long added = 0;
            // The listing is written once and reused in the three rounds, while the catalogue is
            // copied anew. Copying and clearing the caches come before the timer starts, so they
            // are not part of our time.
            for (int i = 0; i < 3; ++i) {
                fresh(file);
                forget();
                QElapsedTimer t;
                t.start();
                const double cpu = cpuMs();
                added = c->run(chosen);
                ours = std::min(ours, msSince(t));
                oursCpu = std::min(oursCpu, cpuMs() - cpu);
                fresh(plain);
                // The shell's start-up is timed in the same round as the plain route and on a copy
                // of the same catalogue, so that both meet similar conditions.
                shellBase = std::min(shellBase, shellMs(plain, {QStringLiteral("SELECT 1;")}));
                fresh(plain);
                plainBest = std::min(plainBest, shellMs(plain, c->plain()));
            }
            // The two minimums can come from different rounds, so their difference may be tiny or
            // negative. The floor of 1 ms keeps the ratio finite and positive.
            const double plainMs = std::max(1.0, plainBest - shellBase);
            // The rows of the last run of each side, value and type.
            const QString compared = kCompared.arg(songsBefore);
            const QString oursRows = shellOutput(file, {compared});
            const QString plainRows = shellOutput(plain, {compared});
            // Equal text is not enough, since two failed shell calls would both give empty output.
            // The run must also report the full count, for example 100 x 1,000 = 100,000 rows; the
            // product is taken in 64 bits.
            const bool equal = added == qint64(entries) * rowsEach && !oursRows.isEmpty() && oursRows == plainRows;
            ok = ok && equal;
            std::printf("| %s | %d entries x %d rows | %.0f | %s | %.0f | %.2f | %s |\n", c->name(), entries, rowsEach,
                        ours, c->plainText(), plainMs, ours / plainMs, equal ? "yes" : "NO");
            std::printf("  (our run's processor time %.0f ms)\n", oursCpu);
            if (!equal)
                std::printf("  rows added %lld; first lines:\n  ours:  %s\n  plain: %s\n", added,
                            qPrintable(oursRows.left(200)), qPrintable(plainRows.left(200)));
            // The smaller listing sets the base and the larger one adds a line: 400 ms followed by
            // 950 ms is reported as 2.38 times.
            if (firstMs == 0)
                firstMs = ours;
            else
                growthLines << QStringLiteral("%1: twice the entries took %2 times as long")
                                   .arg(QString::fromLatin1(c->name()))
                                   .arg(ours / firstMs, 0, 'f', 2);
            // Shows a finished row at once even when the output goes to a file or pipe, where it
            // would otherwise stay in the buffer.
            std::fflush(stdout);
        }
        // The memory the run adds at its peak, for a listing of 400 entries.
        const int many = smoke ? 40 : 400;
        const QString dir = folder + QStringLiteral("/%1-%2").arg(QString::fromLatin1(c->name())).arg(many);
        QDir().mkpath(dir);
        const QStringList chosen = c->write(dir, many, rowsEach);
        fresh(file);
        forget();
        // Memory freed by the runs before is handed back first, so that the
        // peak counts what this run holds.
        malloc_trim(0);
        // The order matters: the peak is reset after the trim, so earlier and larger runs do not
        // show in it, and the starting size is read just before the run.
        bench::resetPeak();
        const long long before = bench::statusKb("VmRSS:");
        const long long added = c->run(chosen);
        // Read before forget(). The high-water mark keeps the largest size reached, even if the
        // run has already released that memory.
        const long long peak = bench::statusKb("VmHWM:");
        forget();
        // Both figures are in KB, so a rise from 198,800 to 250,000 is printed as 50.0 MB.
        memoryLines << QStringLiteral("%1: %2 rows, memory added at the peak %3 MB")
                           .arg(QString::fromLatin1(c->name()))
                           .arg(added)
                           .arg(double(peak - before) / 1024.0, 0, 'f', 1);
        // This run has no plain counterpart, so the row count is the one thing checked.
        ok = ok && added == qint64(many) * rowsEach;
    }
    for (const QString &l : std::as_const(growthLines))
        std::printf("%s\n", qPrintable(l));
    for (const QString &l : std::as_const(memoryLines))
        std::printf("%s\n", qPrintable(l));

    // With a listing source named, the work ends here. With "TM Century" the loop above skipped
    // its four cases and the run goes on.
    if (!only.isEmpty() && only != QLatin1String("TM Century"))
        return ok ? 0 : 1;

    // TM Century: the disc data as the service's dBASE III table.
    const int tmDiscs = smoke ? 50 : 500;
    const int tmTracks = 200;
    const QString tmTable = folder + QStringLiteral("/DISCDATA.dbf");
    QFile::remove(tmTable);
    DBFHandle h = DBFCreate(QFile::encodeName(tmTable).constData());
    // The order of these calls fixes the field numbers 0 to 10 used by the writes below, so a
    // field added in the middle would shift the later ones.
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
        // The table holds the bare disc number, while the entry list gets the identifier made from
        // it by discIdentifier().
        const QString disc = QString::number(d);
        tmEntries << tmcentury::discIdentifier(disc);
        // record runs on across the discs, so track 1 of disc 2 is record 200. After the loops it
        // equals the number of rows in the table.
        for (int t = 1; t <= tmTracks; ++t, ++record) {
            // The temporary byte array lives until the end of the statement, so its pointer is
            // valid for the length of the call.
            DBFWriteStringAttribute(h, record, 0, disc.toLatin1().constData());
            DBFWriteStringAttribute(h, record, 1,
                                    QStringLiteral("Artist %1").arg((d * 7 + t) % 500).toLatin1().constData());
            DBFWriteStringAttribute(h, record, 2,
                                    QStringLiteral("Title %1 of %2").arg(t).arg(d).toLatin1().constData());
            DBFWriteIntegerAttribute(h, record, 3, t);
            DBFWriteDoubleAttribute(h, record, 4, 80 + (t % 90));
            DBFWriteStringAttribute(h, record, 5, kGenres[t % 4]);
            DBFWriteStringAttribute(h, record, 6, "98");
            DBFWriteStringAttribute(h, record, 7, ":15");
            DBFWriteStringAttribute(h, record, 8, "3:45");
            DBFWriteStringAttribute(h, record, 9, "F");
            DBFWriteIntegerAttribute(h, record, 10, t % 2);
        }
    }
    // Closing writes out the last record and the final header, so it has to happen before a run
    // reads the table.
    DBFClose(h);
    textfile::writeLines(importspec::path(importspec::kTmCentury), spec);
    double tmMs = 1e30;
    long long tmAdded = 0;
    for (int i = 0; i < 3; ++i) {
        fresh(file);
        forget();
        dao::DataControl data2;
        // The source and its chosen table are made before the timer starts, so this time covers
        // the import run alone. The four cases above make their source inside the timed call.
        TmCenturySource source(data2, TmChosenTable::of(tmTable), false);
        QElapsedTimer t;
        t.start();
        tmAdded = runWith(tmCenturyRun(), source, tmEntries);
        tmMs = std::min(tmMs, msSince(t));
    }
    std::printf("TM Century run, %d discs from a table of %d rows, %lld rows added: %.0f ms\n", tmDiscs, record,
                tmAdded, tmMs);
    // A message raised during the imports would otherwise go unseen, since the dialogs are
    // answered without a screen.
    if (!dialogs->shown.isEmpty())
        std::printf("last message: %s\n", qPrintable(dialogs->shown.last()));
    // Success needs the earlier checks to have held and the last round to have added as many rows
    // as were written to the table.
    return ok && tmAdded == record ? 0 : 1;
}
