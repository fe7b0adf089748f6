// SPDX-License-Identifier: GPL-3.0-or-later
// Catalogue engine benchmark: builds a catalogue of songs, then times the
// searches the windows run, through the engine and as plain SQL in the sqlite3
// shell on the same file.
//
//   bench_engine_bench [songs] [folder]      (default 1000000 songs, a temporary folder)
//   bench_engine_bench --smoke               (20000 songs, a quick check)

#include "platform/db/Dao.h"
#include "platform/db/JetText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <strings.h>

namespace {

const char *kWords[] = {"love", "night", "dance", "heart", "fire", "beat", "dream", "blue", "summer", "rain",
                        "city", "girl", "boy", "time", "star", "light", "gold", "wild", "road", "moon"};
const char *kArtists[] = {"The Beatles", "Queen", "Madonna", "Daft Punk", "Ärzte", "Édith Piaf", "Björk",
                          "Beat Happening", "Moby", "Chemical Brothers", "Sade", "Prince", "Muse", "Blur"};
const char *kTypes[] = {"House", "Techno", "Rock", "Pop", "Disco", "Soul", "Funk", "Trance"};

double bestOf(int runs, const std::function<void()> &f)
{
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

double shellMs(const QString &shell, const QString &file, const QString &sql)
{
    auto run = [&](const QString &q) {
        QProcess p;
        p.start(shell, {file, QStringLiteral(".output /dev/null"), q});
        p.waitForFinished(-1);
    };
    const double base = bestOf(3, [&] { run(QStringLiteral("SELECT 1;")); });
    return std::max(0.0, bestOf(3, [&] { run(sql); }) - base);
}

void readFirstRows(dao::Recordset &rs, int rows)
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < rs.fieldCount(); ++c)
            rs.valueAt(r, c);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int songs = 1000000;
    QString folder;
    const QStringList args = app.arguments().mid(1);
    for (const QString &a : args) {
        if (a == QLatin1String("--smoke"))
            songs = 20000;
        else if (a.toInt() > 0)
            songs = a.toInt();
        else
            folder = a;
    }
    QTemporaryDir tmp;
    if (folder.isEmpty())
        folder = tmp.path();
    const QString file = QDir(folder).filePath(QStringLiteral("music.mdb"));
    QFile::remove(file);
    std::printf("Catalogue engine benchmark: %d songs in %s\n", songs, qPrintable(file));

    // Build the catalogue through the engine.
    QElapsedTimer build;
    build.start();
    {
        auto db = dao::Database::create(file);
        auto f = [](const char *n, int type, int size = 0) {
            dao::FieldInfo fi;
            fi.name = QString::fromUtf8(n);
            fi.type = type;
            fi.size = size;
            return fi;
        };
        db->createTable(QStringLiteral("MUSIC"),
                        {f("ID", dao::dbText, 15), f("Song_Title", dao::dbText, 100), f("Artist", dao::dbText, 100),
                         f("BPM", dao::dbInteger), f("Type_of_Music", dao::dbText, 40), f("dateadded", dao::dbDate),
                         f("location", dao::dbText, 255), f("TrackNumber", dao::dbInteger), f("Played", dao::dbBoolean)});
        QRandomGenerator rng(20031);
        auto rs = db->openRecordset(QStringLiteral("MUSIC"));
        const QDate start(1998, 1, 1);
        for (int i = 0; i < songs;) {
            dao::Transaction t(*db);
            for (int k = 0; k < 50000 && i < songs; ++k, ++i) {
                const QString title = QString::fromUtf8(kWords[rng.bounded(20)]) + QLatin1Char(' ')
                    + QString::fromUtf8(kWords[rng.bounded(20)]) + QLatin1Char(' ') + QString::number(i);
                rs->addNew();
                rs->setValue(0, QStringLiteral("A%1").arg(i / 12, 6, 10, QLatin1Char('0')));
                rs->setValue(1, title);
                rs->setValue(2, QString::fromUtf8(kArtists[rng.bounded(int(std::size(kArtists)))]));
                rs->setValue(3, 60 + rng.bounded(120));
                rs->setValue(4, QString::fromUtf8(kTypes[rng.bounded(int(std::size(kTypes)))]));
                rs->setValue(5, start.addDays(rng.bounded(9000)));
                rs->setValue(6, QStringLiteral("/music/%1/%2.mp3").arg(i / 12).arg(i));
                rs->setValue(7, i % 12 + 1);
                rs->setValue(8, rng.bounded(2) == 1);
                rs->update();
            }
            t.commit();
        }
    }
    std::printf("built in %.1f s\n\n", build.elapsed() / 1000.0);

    const QString select = QStringLiteral("SELECT [ID],[Song_Title],[Artist],[BPM],[dateadded] FROM MUSIC");
    struct Query {
        const char *name;
        QString jet;
        QString plain;
    };
    const QList<Query> queries = {
        {"open + first 100 rows", select, QStringLiteral("SELECT ID,Song_Title,Artist,BPM,dateadded FROM MUSIC LIMIT 100;")},
        {"contains search (Artist *beat*)", select + QStringLiteral(" WHERE [Artist] LIKE '*beat*'"),
         QStringLiteral("SELECT rowid FROM MUSIC WHERE Artist LIKE '%beat%';")},
        {"BPM range 120-130", select + QStringLiteral(" WHERE [BPM] between 120 AND 130 ORDER BY [BPM]"),
         QStringLiteral("SELECT rowid FROM MUSIC WHERE BPM BETWEEN 120 AND 130 ORDER BY BPM;")},
        {"date range (one month)",
         select + QStringLiteral(" WHERE [dateadded] between #3/1/2003# AND #3/31/2003# ORDER BY [dateadded]"),
         QStringLiteral("SELECT rowid FROM MUSIC WHERE dateadded BETWEEN '2003-03-01 00:00:00' AND "
                        "'2003-03-31 00:00:00' ORDER BY dateadded;")},
        {"two-key ORDER BY (Artist, Song_Title)", select + QStringLiteral(" ORDER BY [Artist],[Song_Title]"),
         QStringLiteral("SELECT rowid FROM MUSIC ORDER BY Artist COLLATE NOCASE, Song_Title COLLATE NOCASE;")},
    };
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    std::printf("%-40s %12s %12s %8s\n", "query", "engine ms", "sqlite3 ms", "ratio");
    for (const Query &q : queries) {
        int rows = 0;
        const double ours = bestOf(3, [&] {
            auto db = dao::Database::open(file);
            auto rs = db->openRecordset(q.jet);
            readFirstRows(*rs, 100);
            if (&q != &queries.first())
                rows = rs->fullCount();
        });
        const double plain = shell.isEmpty() ? 0 : shellMs(shell, file, q.plain);
        std::printf("%-40s %12.1f %12.1f %8.2f   (%d rows)\n", q.name, ours, plain, plain > 0 ? ours / plain : 0.0,
                    rows);
    }

    // 100,000 added songs in transactions of 10,000.
    const int adds = std::min(100000, songs);
    const double addMs = bestOf(1, [&] {
        auto db = dao::Database::open(file);
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'none'"));
        for (int i = 0; i < adds;) {
            dao::Transaction t(*db);
            for (int k = 0; k < 10000 && i < adds; ++k, ++i) {
                rs->addNew();
                rs->setValue(0, QStringLiteral("N%1").arg(i));
                rs->setValue(1, QStringLiteral("new song %1").arg(i));
                rs->setValue(2, QStringLiteral("New Artist"));
                rs->setValue(3, 120);
                rs->setValue(5, QDate(2026, 12, 17));
                rs->update();
            }
            t.commit();
        }
    });
    std::printf("%-40s %12.1f\n", qPrintable(QStringLiteral("add %1 songs (transactions of 10000)").arg(adds)), addMs);

    // A batch correction: every row of a search edited through its recordset.
    const double editMs = bestOf(1, [&] {
        auto db = dao::Database::open(file);
        auto rs = db->openRecordset(QStringLiteral("SELECT [Song_Title],[Artist] FROM MUSIC WHERE [ID] LIKE 'N*'"));
        dao::Transaction t(*db);
        while (!rs->eof()) {
            rs->edit();
            rs->setValue(1, rs->value(1).toString().toUpper());
            rs->update();
            rs->moveNext();
        }
        t.commit();
    });
    std::printf("%-40s %12.1f\n", qPrintable(QStringLiteral("edit the %1 added songs one by one").arg(adds)), editMs);

    // What folding all of Unicode costs, per comparison and per LIKE test.
    {
        QList<QByteArray> names;
        for (const char *a : kArtists)
            names << QByteArray(a) << QByteArray(a).toUpper();
        const int n = 2000000;
        volatile int sink = 0;
        const double fold = bestOf(3, [&] {
            for (int i = 0; i < n; ++i) {
                const QByteArray &a = names[i % names.size()], &b = names[(i * 7 + 3) % names.size()];
                sink = sink + dao::jettext::compareFolded(a.constData(), int(a.size()), b.constData(), int(b.size()));
            }
        });
        const double ascii = bestOf(3, [&] {
            for (int i = 0; i < n; ++i) {
                const QByteArray &a = names[i % names.size()], &b = names[(i * 7 + 3) % names.size()];
                sink = sink + strncasecmp(a.constData(), b.constData(), size_t(std::min(a.size(), b.size())));
            }
        });
        dao::jettext::LikePattern pattern("*beat*", 6);
        const double like = bestOf(3, [&] {
            for (int i = 0; i < n; ++i) {
                const QByteArray &a = names[i % names.size()];
                sink = sink + (pattern.matches(a.constData(), int(a.size())) ? 1 : 0);
            }
        });
        std::printf("\nfolding: %.1f ns per Unicode comparison, %.1f ns per ASCII strncasecmp, %.1f ns per LIKE "
                    "'*beat*' test\n",
                    fold * 1e6 / n, ascii * 1e6 / n, like * 1e6 / n);
    }
    return 0;
}
