// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmarks share: their command line ([songs] [folder] or
// --smoke), the song catalogue the engine and search benchmarks build, and
// timing a statement in the sqlite3 shell with its start-up subtracted.

#include "platform/core/Services.h"
#include "platform/db/Dao.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>

namespace bench {

// A line of this process's /proc/self/status in kB (Linux): "VmHWM:" the
// peak since the last resetPeak(), "VmRSS:" what it holds now; -1 when it
// cannot be read.
inline long long statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray wanted(key);
    for (const QByteArray &l : status.readAll().split('\n'))
        if (l.startsWith(wanted))
            return l.mid(wanted.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Sets the peak back to what the process holds now.
inline void resetPeak()
{
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
}

// Answers every question Yes and every input box from a queue (then with
// `otherwise`), and keeps the messages shown.
class YesDialogs final : public corvane::DialogService {
public:
    QStringList inputs;
    QString otherwise;
    QStringList shown;
    corvane::Answer msgBox(const QString &prompt, corvane::Buttons buttons, corvane::Icon, const QString &) override
    {
        shown << prompt;
        return buttons == corvane::Buttons::OK ? corvane::Answer::OK : corvane::Answer::Yes;
    }
    QString inputBox(const QString &, const QString &, const QString &) override
    {
        return inputs.isEmpty() ? otherwise : inputs.takeFirst();
    }
    std::optional<QString> askText(const QString &p, const QString &t, const QString &d) override
    {
        return inputBox(p, t, d);
    }
    corvane::FileDialogResult openFile(const corvane::FileDialogRequest &) override { return {}; }
    corvane::FileDialogResult saveFile(const corvane::FileDialogRequest &) override { return {}; }
    QString chooseFolder(const QString &, const QString &) override { return {}; }
    bool chooseFont(corvane::FontChoice &, bool) override { return false; }
    bool chooseColor(QColor &) override { return false; }
    bool choosePrinter(QString &, const QString &) override { return false; }
    int execDialog(QDialog *, const QString &) override { return 0; }
    void showModal(QWidget *, const QString &) override {}
};

struct Args {
    int songs = 1000000;
    QString folder; // empty: a temporary folder
};

// "--smoke" gives 20,000 songs, a number the song count, anything else the
// folder to build in.
inline Args parseArgs(const QStringList &args)
{
    Args out;
    for (const QString &a : args) {
        if (a == QLatin1String("--smoke"))
            out.songs = 20000;
        else if (a.toInt() > 0)
            out.songs = a.toInt();
        else
            out.folder = a;
    }
    return out;
}

// The same with counts of a benchmark's own: `count` when none is given,
// `smokeCount` for --smoke.
inline Args parseArgs(const QStringList &args, int count, int smokeCount)
{
    Args out = parseArgs(args);
    if (args.contains(QStringLiteral("--smoke")))
        out.songs = smokeCount;
    else if (std::none_of(args.begin(), args.end(), [](const QString &a) { return a.toInt() > 0; }))
        out.songs = count;
    return out;
}

// The system's clock, for the runs that read the time.
class SystemClock final : public corvane::ClockService {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// The best time of `runs` runs of f, in ms.
inline double bestOf(int runs, const std::function<void()> &f)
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

// What the shell's side of every comparison runs first: the settings the
// engine gives each of its connections (two sorter helper threads, a sync
// at every commit, the rollback journal), so both sides do the same work.
inline const char *const kShellSettings = "PRAGMA threads=2; PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE;";

// The sqlite3 shell's side of a comparison, run again and again: each run()
// starts a shell that only starts on the file and one that runs sql (with
// the settings above, rows written to /dev/null); ms() is the best run of
// sql less the best bare start, which a load on the machine skews less
// than the best of each difference.
class ShellSide {
public:
    ShellSide(QString shell, QString file, QString sql)
        : m_shell(std::move(shell)), m_file(std::move(file)), m_sql(std::move(sql)) {}
    void run()
    {
        if (m_shell.isEmpty())
            return;
        m_base = std::min(m_base, once(QStringLiteral("SELECT 1;")));
        m_best = std::min(m_best, once(m_sql));
    }
    double ms() const { return m_shell.isEmpty() || m_best > 1e29 ? 0.0 : std::max(0.0, m_best - m_base); }

private:
    double once(const QString &q) const
    {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(m_shell, {m_file, QStringLiteral(".output /dev/null"), QString::fromLatin1(kShellSettings), q});
        p.waitForFinished(-1);
        return t.nsecsElapsed() / 1e6;
    }
    QString m_shell, m_file, m_sql;
    double m_base = 1e30, m_best = 1e30;
};

// Best of three runs of sql in the sqlite3 shell (as ShellSide).
inline double shellMs(const QString &shell, const QString &file, const QString &sql)
{
    ShellSide side(shell, file, sql);
    for (int i = 0; i < 3; ++i)
        side.run();
    return side.ms();
}

// Our side and the shell's side in turn, `runs` times, so that a load on
// the machine meets both alike; the best of each, in ms.
struct Pair {
    double ours = 1e30;
    double plain = 1e30;
    double ratio() const { return plain > 0 ? ours / plain : 0.0; }
};
inline Pair inTurn(int runs, const std::function<void()> &ours, const QString &shell, const QString &file,
                   const QString &sql)
{
    Pair p;
    ShellSide side(shell, file, sql);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        ours();
        p.ours = std::min(p.ours, t.nsecsElapsed() / 1e6);
        side.run();
    }
    p.plain = side.ms();
    return p;
}

// One category of a benchmark catalogue.
inline dao::FieldInfo field(const char *name, int type, int size = 0)
{
    dao::FieldInfo fi;
    fi.name = QString::fromUtf8(name);
    fi.type = type;
    fi.size = size;
    return fi;
}

// A catalogue of `songs` made-up songs: ID, Song_Title, Artist, BPM,
// Type_of_Music, dateadded, location, TrackNumber, Played.
inline void buildSongCatalogue(const QString &file, int songs)
{
    static const char *words[] = {"love", "night", "dance", "heart", "fire", "beat", "dream", "blue", "summer", "rain",
                                  "city", "girl", "boy", "time", "star", "light", "gold", "wild", "road", "moon"};
    static const char *artists[] = {"The Beatles", "Queen", "Madonna", "Daft Punk", "Ärzte", "Édith Piaf", "Björk",
                                    "Beat Happening", "Moby", "Chemical Brothers", "Sade", "Prince", "Muse", "Blur"};
    static const char *types[] = {"House", "Techno", "Rock", "Pop", "Disco", "Soul", "Funk", "Trance"};
    auto db = dao::Database::create(file);
    const auto f = [](const char *n, int type, int size = 0) { return field(n, type, size); };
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
            const QString title = QString::fromUtf8(words[rng.bounded(20)]) + QLatin1Char(' ') +
                                  QString::fromUtf8(words[rng.bounded(20)]) + QLatin1Char(' ') + QString::number(i);
            rs->addNew();
            rs->setValue(0, QStringLiteral("A%1").arg(i / 12, 6, 10, QLatin1Char('0')));
            rs->setValue(1, title);
            rs->setValue(2, QString::fromUtf8(artists[rng.bounded(int(std::size(artists)))]));
            rs->setValue(3, 60 + rng.bounded(120));
            rs->setValue(4, QString::fromUtf8(types[rng.bounded(int(std::size(types)))]));
            rs->setValue(5, start.addDays(rng.bounded(9000)));
            rs->setValue(6, QStringLiteral("/music/%1/%2.mp3").arg(i / 12).arg(i));
            rs->setValue(7, i % 12 + 1);
            rs->setValue(8, rng.bounded(2) == 1);
            rs->update();
        }
        t.commit();
    }
}

} // namespace bench
