// SPDX-License-Identifier: GPL-3.0-or-later
// Audio-file import benchmark: makes its own tagged audio files (MPEG and
// FLAC copies of one short silent template, each given its own tags with
// TagLib), then times
//  - reading the files' tags and lengths the way the import run does,
//    against a loop that only opens each file with TagLib and reads the
//    same fields;
//  - storing the songs the way the import run does (through the import
//    data control, in the run's batched writes), against plain INSERT
//    statements of the same values in one transaction in the sqlite3 shell.
//
//   bench_audio_import_bench [files] [folder]   (default 10000 files)
//   bench_audio_import_bench --smoke            (1000 files, a quick check)

#include "BenchSupport.h"
#include "app/shared/AppState.h"
#include "audio/AudioFileSearch.h"
#include "audio/MP3ImportRun.h"
#include "audio/MP3ImportSpec.h"
#include "audio/MP3SongStore.h"
#include "audio/MP3SongValues.h"
#include "audio/MP3Window.h"
#include "platform/core/Progress.h"
#include "platform/core/Services.h"
#include "platform/core/TextFile.h"
#include "platform/db/BatchedWrites.h"
#include "platform/db/Dao.h"
#include "platform/media/TagReader.h"
#include "support/AudioFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fileref.h>
#include <tag.h>
#include <tpropertymap.h>

#include <algorithm>
#include <cstdio>

using namespace corvane;
namespace af = corvane::test::audiofiles;

namespace {

// The import window as the run sees it with its design values.
class BenchWindow final : public audio::MP3Window {
public:
    // The one setting that main changes between storing runs: noDuplicates() hands it on, so one
    // window serves the runs without the duplicate check and then the run with it.
    bool noDup = false;
    // The same ID that storeAll passes to the store and that the INSERT script writes, so both
    // sides store equal ID values.
    QString discIdText() const override { return QStringLiteral("MP001"); }
    bool trackNumbering() const override { return false; }
    void clearList() override { }
    void listFile(const QString &) override { }
    void showStatus(const QString &) override { }
    void showSteps(bool) override { }
    void setSearching(bool) override { }
    void setDiscIdText(const QString &) override { }
    // Both delimiters agree with the ones main gives the SongReader; change them together.
    QString firstDelimiter() const override { return QStringLiteral("-"); }
    QString secondDelimiter() const override { return QStringLiteral("#"); }
    audio::SongOptions songOptions() const override { return {}; }
    bool noDuplicates() const override { return noDup; }
    void setImporting(bool) override { }
    void openMatching() override { }
    void closeAfterRun() override { }
};

// makeFiles picks from these lists with fixed divisors, 10 for the words and 8 for the artists and
// genres. A shortened list would be read past its end, and added entries stay unused until the
// divisor follows.
const char *kWords[] = {"love", "night", "dance", "heart", "fire", "beat", "dream", "blue", "summer", "rain"};
const char *kArtists[] = {"The_Beatles", "Queen", "Madonna", "Daft Punk", "Björk", "Sade", "Prince", "Blur"};
const char *kGenres[] = {"House", "Techno", "Rock", "Pop", "Disco", "Soul", "Funk", "Trance"};

// Wall-clock time of a single run in ms. It suits work whose preparation has to stay outside the
// measured part, where bench::bestOf would repeat and time the whole callable.
double timeIt(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// Writes one template of each kind, then copies and tags it per file, and returns the paths in
// index order. Everything follows from the index, so equal counts give equal tags: file 13 is
// "Sade - song 00013.flac" with title "heart 13", Album 1, year 1973, Disco and BPM 73.
QStringList makeFiles(const QString &folder, int count)
{
    const QString mp3 = QDir(folder).filePath(QStringLiteral("template.mp3"));
    const QString flac = QDir(folder).filePath(QStringLiteral("template.flac"));
    af::writeSilent(mp3, af::Kind::Mp3, 3000);
    af::writeSilent(flac, af::Kind::Flac, 3000);
    // QFile::copy does not create directories, so this one has to exist before the loop.
    QDir(folder).mkpath(QStringLiteral("files"));
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const bool isMp3 = i % 2 == 0;
        const QString path = QDir(folder).filePath(QStringLiteral("files/%1 - song %2%3")
                                                       .arg(QString::fromUtf8(kArtists[i % 8]))
                                                       .arg(i, 5, 10, QLatin1Char('0'))
                                                       .arg(isMp3 ? QStringLiteral(".mp3") : QStringLiteral(".flac")));
        // QFile::copy refuses to overwrite. In a folder kept from an earlier run the old file has
        // to go first, so that tagging starts from the bare template again.
        QFile::remove(path);
        QFile::copy(isMp3 ? mp3 : flac, path);
        // Twelve files share an album and three in a row a genre; years run from 1960 to 2019 and
        // BPM from 60 to 179 before they repeat.
        const af::Tags tags{QString::fromUtf8(kArtists[i % 8]),
                            QString::fromUtf8(kWords[i % 10]) + QLatin1Char(' ') + QString::number(i),
                            QStringLiteral("Album %1").arg(i / 12),
                            QString::number(1960 + i % 60),
                            QString::fromUtf8(kGenres[(i / 3) % 8]),
                            QString::number(60 + i % 120)};
        if (isMp3)
            af::tagId3v2(path, tags);
        else
            af::tagOwn(path, tags);
        paths << path;
    }
    return paths;
}

// The same fields read straight through TagLib, nothing else.
long long plainRead(const QStringList &paths)
{
    // The total has no meaning of its own and the callers ignore it; adding up merely makes the
    // loop fetch each field.
    long long sum = 0;
    for (const QString &p : paths) {
        const QByteArray name = QFile::encodeName(p);
        // The second argument asks for the audio properties, which the length below needs; without
        // it audioProperties() would return null.
        TagLib::FileRef f(name.constData(), true, TagLib::AudioProperties::Average);
        if (f.isNull())
            continue;
        // The tag belongs to the FileRef and is valid only until f goes out of scope at the end of
        // this pass.
        const TagLib::Tag *t = f.tag();
        const TagLib::PropertyMap props = f.file()->properties();
        sum += t->artist().size() + t->title().size() + t->album().size() + t->genre().size();
        // TagLib's basic Tag has no BPM accessor, so the property map is asked; each contains()
        // adds 0 or 1.
        sum += props.contains("DATE") + props.contains("BPM");
        sum += f.audioProperties()->lengthInMilliseconds();
    }
    return sum;
}

// Makes an empty song table and lists its columns in the run-wide state. Both sides of the storing
// comparison call it, so they fill the same columns starting from no rows.
void makeCatalogue(const QString &file)
{
    QFile::remove(file);
    auto db = dao::Database::create(file);
    // This is a function pointer, and default arguments do not carry over to it, so each call
    // below has to give a size, even the 0 of the number columns.
    const auto f = bench::field;
    const QList<dao::FieldInfo> fields{
        f("ID", dao::dbText, 20),       f("Artist", dao::dbText, 100),       f("Song_Title", dao::dbText, 100),
        f("Album", dao::dbText, 100),   f("Type_of_Music", dao::dbText, 40), f("TrackNumber", dao::dbText, 10),
        f("Time", dao::dbText, 10),     f("Year", dao::dbLong, 0),           f("BPM", dao::dbInteger, 0),
        f("location", dao::dbText, 255)};
    db->createTable(QStringLiteral("MUSIC"), fields);
    db->close();
    AppState &s = state();
    // Set rather than added to, so repeated calls still leave 10. Names are stored from slot 1:
    // fieldname[1] is ID and fieldname[10] is location.
    s.fieldcount = int(fields.size());
    for (int i = 0; i < fields.size(); ++i)
        s.fieldname[size_t(i + 1)] = fields[i].name;
}

// Stores every song as the run does: one SongStore, the run's batched writes.
double storeAll(const QString &file, const QStringList &paths, const QList<audio::SongValues> &values,
                BenchWindow &window, const audio::Mp3ImportSpec &spec)
{
    // Has to come before the store is built, because it also sets the fieldcount passed to it. The
    // time returned below leaves out this step and the opening of the data control.
    makeCatalogue(file);
    dao::DataControl data3;
    data3.setDatabaseName(file);
    data3.setRecordSource(QStringLiteral("Select top 3 * from music"));
    data3.refresh();
    Progress progress;
    dao::BatchedWrites writes;
    // Declared last, so it is destroyed first, while the data control, progress and writes it was
    // given still exist.
    audio::SongStore store(data3, spec, state().fieldcount, window, progress, writes);
    // The commit is inside the measured part, as the COMMIT is in the shell's script, so the cost
    // of getting the rows to disk counts on both sides.
    return timeIt([&] {
        writes.begin(data3.database());
        for (qsizetype i = 0; i < paths.size(); ++i)
            store.store(paths[i], QStringLiteral("MP001"), values[i]);
        writes.commit();
    });
}

// Makes an SQL literal: empty text becomes NULL, and a quote inside is doubled, so Don't turns
// into 'Don''t'. The replacement works on a copy, since replace() changes its string in place.
QString sqlText(const QString &s)
{
    return s.isEmpty() ? QStringLiteral("NULL")
                       : QLatin1Char('\'') + QString(s).replace(u'\'', QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList given = app.arguments().mid(1);
    // Files, not songs: 10,000 by default, 1,000 for a smoke run.
    const bench::Args args = bench::parseArgs(given, 10000, 1000);
    // Lives until main returns and then deletes its directory with everything in it; a folder
    // given on the command line is kept.
    QTemporaryDir tmp;
    const QString folder = args.folder.isEmpty() ? tmp.path() : args.folder;
    QDir().mkpath(folder);

    Services s;
    s.clock = std::make_shared<bench::SystemClock>();
    s.programFolder = folder;
    installServices(s);
    state().dbbase = QStringLiteral("bench");

    std::printf("Audio-file import benchmark: %d files in %s\n", args.songs, qPrintable(folder));
    QStringList paths;
    std::printf("files made and tagged in %.1f s\n\n", timeIt([&] { paths = makeFiles(folder, args.songs); }) / 1000.0);

    // Reading: warm the file cache once, then best of three.
    plainRead(paths);
    const double plainMs = bench::bestOf(3, [&] { plainRead(paths); });
    const media::TagReader tags;
    // Sized beforehand because the reader fills the slots by index. Each timed run overwrites
    // them, and the last run's values feed both the store and the INSERT script.
    QList<audio::SongValues> values(paths.size());
    const double runMs = bench::bestOf(3, [&] {
        audio::SongReader reader(tags, QStringLiteral("-"), QStringLiteral("#"));
        for (qsizetype i = 0; i < paths.size(); ++i)
            reader.read(paths[i] + QStringLiteral("|none|none"), qint32(i + 1), audio::SongOptions{}, values[i]);
    });

    // Storing.
    audio::Mp3ImportSpec spec;
    // The right-hand sides name the ten columns made by makeCatalogue. Renaming a column means
    // changing it there, here, in the category names below and in the INSERT's column list.
    spec.lines = QStringList{"ARTIST=Artist",    "SONGTITLE=Song_Title", "BPM=BPM",   "TYPEOFMUSIC=Type_of_Music",
                             "DISCID=ID",        "TRACK=TrackNumber",    "TIME=Time", "YEAR=Year",
                             "ALBUMTITLE=Album", "LOCATION=location"};
    spec.artistCategory = QStringLiteral("Artist");
    spec.titleCategory = QStringLiteral("Song_Title");
    spec.locationCategory = QStringLiteral("location");
    spec.idColumn = QStringLiteral("ID");
    spec.idMapped = true;
    BenchWindow window;
    const QString file = QDir(folder).filePath(QStringLiteral("music.mdb"));
    const double storeMs = bench::bestOf(3, [&] { storeAll(file, paths, values, window, spec); });
    // This run also starts from a fresh catalogue, so the check meets no songs left by the earlier
    // runs.
    window.noDup = true;
    const double storeDupMs = storeAll(file, paths, values, window, spec);

    // The same rows as plain INSERT statements in one transaction.
    QString script = QStringLiteral("BEGIN;\n");
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const audio::SongValues &v = values[i];
        // Passes the year through the import's own conversion, as artist, title and BPM are below,
        // to keep the rows alike; no value gives NULL. Year and BPM go in unquoted, as numbers.
        const std::optional<qint64> year = audio::storedYear(v.year);
        script += QStringLiteral("INSERT INTO MUSIC (ID, Artist, Song_Title, Album, Type_of_Music, TrackNumber, Time, "
                                 "Year, BPM, location) VALUES (")
                  + QStringList{sqlText(QStringLiteral("MP001")),
                                sqlText(audio::storedText(v.artist, 100)),
                                sqlText(audio::storedText(v.title, 100)),
                                sqlText(v.album),
                                sqlText(v.genre),
                                sqlText(v.trackText),
                                sqlText(v.timeText),
                                year ? QString::number(*year) : QStringLiteral("NULL"),
                                audio::storesBpm(v.bpm) ? v.bpm : QStringLiteral("NULL"),
                                sqlText(paths[i])}
                        .join(QStringLiteral(", "))
                  + QStringLiteral(");\n");
    }
    // Without the one transaction SQLite would commit after every INSERT, and the comparison would
    // measure mostly those commits.
    script += QStringLiteral("COMMIT;\n");
    // The script goes through a file because thousands of statements would exceed what a
    // command-line argument can hold.
    const QString scriptFile = QDir(folder).filePath(QStringLiteral("inserts.sql"));
    textfile::writeText(scriptFile, script);
    const QString plainFile = QDir(folder).filePath(QStringLiteral("plain.mdb"));
    // Returns only when the shell has ended, so timing a call covers the whole process. The -1
    // lifts the default limit of 30 seconds.
    const auto shell = [&](const QString &command) {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {plainFile, command});
        p.waitForFinished(-1);
    };
    double shellMs = 1e30;
    for (int run = 0; run < 3; ++run) {
        makeCatalogue(plainFile);
        // Start-up is measured in the same round and subtracted: 5 ms bare and 105 ms with the
        // script count as 100. The table is made anew before each round, outside both timings, so
        // rows do not pile up.
        const double base = timeIt([&] { shell(QStringLiteral("SELECT 1;")); });
        const double all = timeIt([&] { shell(QStringLiteral(".read ") + scriptFile); });
        shellMs = std::min(shellMs, std::max(0.0, all - base));
    }

    // The goals are only printed beside the ratios; the exit code is 0 whatever they come to.
    std::printf("| step | import run ms | plain ms | ratio | goal |\n|---|---:|---:|---:|---:|\n");
    std::printf("| reading tags and lengths (TagLib loop) | %.0f | %.0f | %.2f | 2 |\n", runMs, plainMs,
                runMs / plainMs);
    std::printf("| storing the songs (sqlite3 INSERTs) | %.0f | %.0f | %.2f | 3 |\n", storeMs, shellMs,
                storeMs / shellMs);
    std::printf("| storing with the duplicate check | %.0f | | | |\n", storeDupMs);
    return 0;
}
