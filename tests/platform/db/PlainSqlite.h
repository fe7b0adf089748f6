// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A catalogue file as the plain sqlite3 shell sees it: statements run on a
// connection of their own, outside the engine, to fill a large table fast or
// to look at exactly what the engine stored.

#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace plain {

inline void exec(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_busy_timeout(db, 5000);
    char *msg = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg);
    EXPECT_EQ(rc, SQLITE_OK) << (msg ? msg : "") << " in " << sql.toStdString();
    sqlite3_free(msg);
    sqlite3_close(db);
}

// Every row of a query, its columns joined by '|'; Null reads as "NULL".
inline QStringList rows(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt *st = nullptr;
    QStringList out;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql.toStdString();
    } else {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList cols;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                auto text = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
                cols << (text ? QString::fromUtf8(text) : QStringLiteral("NULL"));
            }
            out << cols.join(QLatin1Char('|'));
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// Puts a file in WAL mode as another tool leaves it: the statements given run
// after the switch and stay in the log (the file itself does not hold them
// yet), and the log stays beside the file.
inline void leaveInWalMode(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    int off = 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, &off);
    char *msg = nullptr;
    const int rc = sqlite3_exec(db, ("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; " + sql.toUtf8()).constData(),
                                nullptr, nullptr, &msg);
    EXPECT_EQ(rc, SQLITE_OK) << (msg ? msg : "");
    sqlite3_free(msg);
    sqlite3_close(db);
    EXPECT_TRUE(QFile::exists(path + QStringLiteral("-wal")));
}

// The bytes of a file and of its log, the log's index and its journal, in
// hex; "absent" for one that is not there.
inline QStringList bytesOf(const QString &path)
{
    QStringList out;
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) {
        QFile f(path + QLatin1String(suffix));
        out << (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().toHex()) : QStringLiteral("absent"));
    }
    return out;
}

// The journal mode the file's header names: "wal" or "rollback".
inline QString headerJournalMode(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = f.read(20);
    return head.size() == 20 && head[18] == 2 ? QStringLiteral("wal") : QStringLiteral("rollback");
}

} // namespace plain
