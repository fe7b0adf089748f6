// SPDX-License-Identifier: GPL-3.0-or-later
// Mass corrections benchmark: builds a catalogue of songs, then times three
// corrections over the whole table through the program (search and replace
// in one category, a letter-case change, duplicate removal) and the same
// changes written as plain SQL in the sqlite3 shell on a copy of the file,
// with the ratio of each. The letter-case change runs inside the engine; it
// is first checked against the walk over the rows on 20,000 songs (every
// mode, row for row; the exit code is 1 when they differ), and the walk's
// own time on the full catalogue is shown beside it.
//
//   bench_batch_bench [songs] [folder]      (default 1000000 songs)
//   bench_batch_bench --smoke               (20000 songs, a quick check)

#include "BenchSupport.h"
#include "app/shared/AppState.h"
#include "editing/BatchCorrections.h"
#include "platform/core/Services.h"
#include "platform/db/Dao.h"

#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

using namespace corvane;

namespace {

const char *kWords[] = {"love", "night", "dance", "heart", "fire", "beat", "dream", "blue", "summer", "rain"};
const char *kArtists[] = {"the beatles", "queen", "madonna", "daft punk", "björk", "sade", "prince", "blur"};
const char *kTypes[] = {"House", "Techno", "Hard Rock", "Pop", "Disco", "Soul", "Funk", "Trance"};

void build(const QString &file, int songs)
{
    auto db = dao::Database::create(file);
    const auto f = bench::field;
    db->createTable(QStringLiteral("MUSIC"),
                    {f("ID", dao::dbText, 15), f("Song Title", dao::dbText, 100), f("Artist", dao::dbText, 100),
                     f("Type_of_Music", dao::dbText, 40), f("BPM", dao::dbInteger, 2)});
    QRandomGenerator rng(7);
    auto rs = db->openRecordset(QStringLiteral("MUSIC"));
    for (int i = 0; i < songs;) {
        dao::Transaction t(*db);
        for (int k = 0; k < 50000 && i < songs; ++k, ++i) {
            // One song in fifty repeats the one before it.
            const int n = (i % 50 == 49) ? i - 1 : i;
            rs->addNew();
            rs->setValue(0, QStringLiteral("A%1").arg(n / 12, 6, 10, QLatin1Char('0')));
            rs->setValue(1, QString::fromUtf8(kWords[n % 10]) + QLatin1Char(' ') + QString::number(n));
            rs->setValue(2, QString::fromUtf8(kArtists[n % 8]));
            rs->setValue(3, QString::fromUtf8(kTypes[rng.bounded(8)]) + (n % 2 ? QStringLiteral(" Mix") : QString()));
            rs->setValue(4, 60 + rng.bounded(120));
            rs->update();
        }
        t.commit();
    }
}

double timeIt(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// One run of sql in the sqlite3 shell (the statements change the file, so
// they cannot be repeated), less the shell's own start.
double shellMs(const QString &file, const QString &sql)
{
    auto run = [&](const QString &q) {
        QProcess p;
        const double ms = timeIt([&] {
            p.start(QStringLiteral("sqlite3"), {file, q});
            p.waitForFinished(-1);
        });
        if (p.exitCode() != 0)
            std::printf("  sqlite3 failed: %s\n", p.readAllStandardError().constData());
        return ms;
    };
    const double start = bench::bestOf(3, [&] { run(QStringLiteral("SELECT 1;")); });
    return std::max(0.0, run(sql) - start);
}

// Every row of the song table, in table order.
QStringList allRows(const QString &file)
{
    auto db = dao::Database::open(file);
    auto rs = db->openRecordset(QStringLiteral("MUSIC"));
    QStringList out;
    for (; !rs->eof(); rs->moveNext()) {
        QStringList row;
        for (int i = 0; i < rs->fieldCount(); ++i) {
            const QVariant v = rs->value(i);
            row << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
        }
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

// The data controls and corrections of the mass corrections window on one
// catalogue file.
struct Corrections {
    explicit Corrections(const QString &file)
    {
        frmData.setDatabaseName(file);
        frmData.setRecordSource(QStringLiteral("SELECT * FROM MUSIC"));
        frmData.refresh();
        data1.setDatabaseName(file);
        data1.setRecordSource(QStringLiteral("MUSIC"));
        data1.refresh();
    }
    ~Corrections()
    {
        frmData.close();
        data1.close();
    }
    dao::DataControl frmData, data1;
    BatchCorrections ops{frmData, data1};
};

// The letter-case change inside the engine and as the walk over the rows,
// each on its own copy of a catalogue of `songs` songs: true when both leave
// the same rows.
bool sameAsTheWalk(const QString &folder, int songs)
{
    const QString engine = QDir(folder).filePath(QStringLiteral("check-engine.mdb"));
    const QString walk = QDir(folder).filePath(QStringLiteral("check-walk.mdb"));
    QFile::remove(engine);
    QFile::remove(walk);
    build(engine, songs);
    QFile::copy(engine, walk);
    for (const QString &mode : {QStringLiteral("Upper Lower Case"), QStringLiteral("ALL UPPER CASE"),
                                QStringLiteral("all lower case")}) {
        for (const auto &[file, how] : {std::pair{engine, BatchCorrections::CaseRun::InEngine},
                                        std::pair{walk, BatchCorrections::CaseRun::ByRows}}) {
            Corrections c(file);
            c.ops.setCaseRun(how);
            c.ops.changeCase(QStringLiteral("Artist"), mode);
            c.ops.changeCase(QStringLiteral("Type_of_Music"), mode);
        }
        if (allRows(engine) != allRows(walk))
            return false;
    }
    QFile::remove(engine);
    QFile::remove(walk);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const bench::Args args = bench::parseArgs(app.arguments().mid(1));
    const int songs = args.songs;
    QString folder = args.folder;
    QTemporaryDir tmp;
    if (folder.isEmpty())
        folder = tmp.path();
    const QString file = QDir(folder).filePath(QStringLiteral("music.mdb"));
    const QString plain = QDir(folder).filePath(QStringLiteral("plain.mdb"));
    QFile::remove(file);
    std::printf("Mass corrections benchmark: %d songs in %s\n", songs, qPrintable(file));
    std::printf("built in %.1f s\n\n", timeIt([&] { build(file, songs); }) / 1000.0);
    QFile::remove(plain);
    QFile::copy(file, plain);

    auto dialogs = std::make_shared<bench::YesDialogs>();
    Services s;
    s.dialogs = dialogs;
    s.clock = std::make_shared<bench::SystemClock>();
    s.programFolder = folder;
    installServices(s);
    auto &st = state();
    st.fieldcount = 3;
    st.fieldname[1] = QStringLiteral("ID");
    st.fieldname[2] = QStringLiteral("Song Title");
    st.fieldname[3] = QStringLiteral("Artist");

    std::printf("letter case inside the engine, checked against the walk on 20,000 songs: ");
    std::fflush(stdout);
    const bool same = sameAsTheWalk(folder, 20000);
    std::printf("%s\n\n", same ? "the same, row for row" : "DIFFERENT");

    // The walk's letter case (as it ran before) on a copy of its own.
    const QString walked = QDir(folder).filePath(QStringLiteral("walked.mdb"));
    QFile::remove(walked);
    QFile::copy(file, walked);
    double walkMs = 0;
    {
        Corrections c(walked);
        c.ops.setCaseRun(BatchCorrections::CaseRun::ByRows);
        walkMs = timeIt([&] { c.ops.changeCase(QStringLiteral("Artist"), QStringLiteral("Upper Lower Case")); });
    }
    QFile::remove(walked);

    Corrections c(file);
    BatchCorrections &ops = c.ops;
    auto row = [](const char *what, double ours, double plain) {
        std::printf("| %s | %.0f | %.0f | %.2f |\n", what, ours, plain, plain > 0 ? ours / plain : 0.0);
    };
    std::printf("| correction | program ms | sqlite3 ms | ratio |\n|---|---:|---:|---:|\n");
    QString replace = QStringLiteral("Rock & Roll");
    const double replaceMs = timeIt([&] { ops.searchReplace(QStringLiteral("rock"), QStringLiteral("Type_of_Music"), replace); });
    const double replacePlain = shellMs(
        plain, QStringLiteral("UPDATE MUSIC SET Type_of_Music = trim(substr(Type_of_Music, 1, instr(lower(Type_of_Music), "
                              "'rock') - 1) || 'Rock & Roll' || substr(Type_of_Music, instr(lower(Type_of_Music), 'rock') + 4)) "
                              "WHERE Type_of_Music LIKE '%rock%';"));
    row("search and replace (a quarter of the songs)", replaceMs, replacePlain);

    const double caseMs = timeIt([&] { ops.changeCase(QStringLiteral("Artist"), QStringLiteral("Upper Lower Case")); });
    // Plain SQL has no title case; upper() over the same rows is the
    // closest statement, so this figure flatters the shell.
    const double casePlain = shellMs(plain, QStringLiteral("UPDATE MUSIC SET Artist = upper(trim(Artist)) "
                                                           "WHERE Artist IS NOT NULL AND Artist <> '';"));
    row("letter case of every artist", caseMs, casePlain);
    row("letter case of every artist, as the walk over the rows", walkMs, casePlain);

    const double dupMs = timeIt([&] { ops.removeDuplicates(); });
    const double dupPlain = shellMs(
        plain, QStringLiteral("DELETE FROM MUSIC WHERE rowid IN (SELECT r FROM (SELECT rowid AS r, "
                              "lower(\"Song Title\") AS t, lower(Artist) AS a, lower(ID) AS i, "
                              "lag(lower(\"Song Title\")) OVER w AS pt, lag(lower(Artist)) OVER w AS pa, "
                              "lag(lower(ID)) OVER w AS pi FROM MUSIC WINDOW w AS (ORDER BY \"Song Title\" COLLATE NOCASE)) "
                              "WHERE t = pt AND a = pa AND i = pi);"));
    row("duplicate removal", dupMs, dupPlain);
    return same ? 0 : 1;
}
