// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file work: the in-process backup copy, compacting and repairing.
// Each writes a new file next to the target and puts it in place only when it
// is complete, so a failure leaves what was there untouched.
#include "platform/db/DatabaseImpl.h"
#include "platform/db/Schema.h"
#include "platform/db/SqlFunctions.h"
#include "platform/db/DatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <sqlite3.h>

namespace dao {

namespace {

struct RawDb {
    sqlite3 *db = nullptr;
    ~RawDb() { close(); }
    void close()
    {
        sqlite3_close_v2(db);
        db = nullptr;
    }
};

[[noreturn]] void failRaw(sqlite3 *db, int rc, const QString &what)
{
    detail::Connection::failWith(db ? sqlite3_extended_errcode(db) : rc,
                                 db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(), what,
                                 detail::Context::Action);
}

void openRaw(RawDb &r, const QString &path, int flags)
{
    detail::Connection::refuseAllButFiles(path);
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &r.db, flags, nullptr);
    if (rc != SQLITE_OK)
        failRaw(r.db, rc, path);
    detail::distrustFile(r.db);
    sqlite3_extended_result_codes(r.db, 1);
    sqlite3_busy_timeout(r.db, 5000);
}

// A work file and the journal SQLite may have left beside it: a journal
// left by a run that died would otherwise be rolled into the next file made
// under that name.
void removeWork(const QString &tmp)
{
    QFile::remove(tmp);
    removeJournalFiles(tmp);
}

// The new file takes the name together with no journal: one left beside
// the old file belongs to it, not to the new one.
void replaceFile(const QString &from, const QString &to)
{
    removeJournalFiles(from);
    removeJournalFiles(to);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        removeWork(from);
        throw corvane::Error(3044, QStringLiteral("Could not put the new file in place of '%1'.").arg(to), to);
    }
    detail::Connection::followReplacedFile(to);
}

QString tempBeside(const QString &path, const char *tag)
{
    return path + QLatin1Char('.') + QLatin1String(tag) + QStringLiteral("-tmp");
}

bool integrityOk(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
        return false;
    bool ok = sqlite3_step(st) == SQLITE_ROW
        && QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))) == QLatin1String("ok");
    sqlite3_finalize(st);
    return ok;
}

// The repair connection never reaches another file: ATTACH and DETACH are
// refused whatever text asks for them.
int refuseAttach(void *, int action, const char *, const char *, const char *, const char *)
{
    return action == SQLITE_ATTACH || action == SQLITE_DETACH ? SQLITE_DENY : SQLITE_OK;
}

// The kinds of schema entry repair rebuilds, and the statement each must be.
bool isCreateOf(const QString &type, const QString &sql)
{
    static const QRegularExpression table(QStringLiteral("^\\s*CREATE\\s+TABLE\\s"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression index(QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\s"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (type == QLatin1String("table"))
        return table.match(sql).hasMatch();
    if (type == QLatin1String("index"))
        return index.match(sql).hasMatch();
    return false;
}

// Runs the one CREATE statement of a schema entry in the repaired file. The
// text comes from the damaged file, so it is never run as a script: exactly
// one statement of the entry's own kind, nothing after it. False when the
// entry is refused or fails.
bool createFromSchema(sqlite3 *db, const QString &type, const QString &sql)
{
    if (!isCreateOf(type, sql))
        return false;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, &tail) != SQLITE_OK || !st) {
        sqlite3_finalize(st);
        return false;
    }
    for (const char *p = tail; p && *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
            sqlite3_finalize(st);
            return false;
        }
    }
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// Copies every row of one table that can still be read; a damaged page ends a
// run of rows, and the copy goes on after the last row id read.
void salvageTable(sqlite3 *src, sqlite3 *dst, const QString &table)
{
    const QString q = detail::quoteId(table);
    sqlite3_stmt *cols = nullptr;
    QStringList names;
    if (sqlite3_prepare_v2(src, QStringLiteral("SELECT name FROM pragma_table_info(%1)").arg(detail::quoteId(table).replace(QLatin1Char('"'), QLatin1Char('\''))).toUtf8().constData(), -1, &cols, nullptr) == SQLITE_OK) {
        while (sqlite3_step(cols) == SQLITE_ROW)
            names << detail::quoteId(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(cols, 0))));
    }
    sqlite3_finalize(cols);
    if (names.isEmpty())
        return;
    QStringList marks(names.size() + 1, QStringLiteral("?"));
    const QByteArray insert = QStringLiteral("INSERT OR IGNORE INTO %1 (rowid, %2) VALUES (%3)")
                                  .arg(q, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))
                                  .toUtf8();
    const QByteArray select = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > ? ORDER BY rowid")
                                  .arg(names.join(QStringLiteral(", ")), q)
                                  .toUtf8();
    sqlite3_stmt *ins = nullptr;
    if (sqlite3_prepare_v2(dst, insert.constData(), -1, &ins, nullptr) != SQLITE_OK)
        return;
    sqlite3_int64 last = std::numeric_limits<sqlite3_int64>::min();
    int misses = 0;
    while (misses < 64) {
        sqlite3_stmt *sel = nullptr;
        if (sqlite3_prepare_v2(src, select.constData(), -1, &sel, nullptr) != SQLITE_OK)
            break;
        sqlite3_bind_int64(sel, 1, last);
        int rc;
        bool progressed = false;
        while ((rc = sqlite3_step(sel)) == SQLITE_ROW) {
            for (int k = 0; k <= names.size(); ++k)
                sqlite3_bind_value(ins, k + 1, sqlite3_column_value(sel, k));
            sqlite3_step(ins);
            sqlite3_reset(ins);
            last = sqlite3_column_int64(sel, 0);
            progressed = true;
        }
        sqlite3_finalize(sel);
        if (rc == SQLITE_DONE)
            break;
        // Skip past the damaged stretch, further each time nothing comes.
        misses = progressed ? 0 : misses + 1;
        last = (last == std::numeric_limits<sqlite3_int64>::min() ? 0 : last) + (sqlite3_int64(1) << qMin(misses * 2, 40));
    }
    sqlite3_finalize(ins);
}

} // namespace

void Database::backupTo(const QString &path) const
{
    detail::Connection &c = m_impl->c();
    const QString tmp = tempBeside(path, "copy");
    removeWork(tmp);
    {
        RawDb out;
        openRaw(out, tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_backup *b = sqlite3_backup_init(out.db, "main", c.handle(), "main");
        int rc = b ? sqlite3_backup_step(b, -1) : sqlite3_extended_errcode(out.db);
        const QString message = b ? QString() : QString::fromUtf8(sqlite3_errmsg(out.db));
        if (b)
            sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE) {
            out.close();
            removeWork(tmp);
            detail::Connection::failWith(rc, message, path, detail::Context::Action);
        }
    }
    replaceFile(tmp, path);
}

void Database::compactDatabase(const QString &src, const QString &dst)
{
    if (QFileInfo::exists(dst))
        throw corvane::Error(jeterr::DatabaseAlreadyExists, QStringLiteral("Database already exists."), dst);
    if (!QFileInfo::exists(src))
        throw corvane::Error(jeterr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(src), src);
    const QString tmp = tempBeside(dst, "compact");
    removeWork(tmp);
    {
        RawDb in;
        openRaw(in, src, SQLITE_OPEN_READONLY);
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(in.db, "VACUUM INTO ?", -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray t = QFile::encodeName(tmp);
            sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(st);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE && rc != SQLITE_OK) {
            removeWork(tmp);
            failRaw(in.db, rc, src);
        }
    }
    replaceFile(tmp, dst);
}

QStringList Database::repairDatabase(const QString &path)
{
    if (!QFileInfo::exists(path))
        throw corvane::Error(jeterr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path), path);
    {
        RawDb in;
        openRaw(in, path, SQLITE_OPEN_READWRITE);
        // A hot journal left by a crash is rolled back by this first read.
        if (integrityOk(in.db))
            return {};
    }
    const QString tmp = tempBeside(path, "repair");
    removeWork(tmp);
    QStringList refused;
    {
        RawDb in, out;
        openRaw(in, path, SQLITE_OPEN_READONLY);
        openRaw(out, tmp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        sqlite3_set_authorizer(out.db, refuseAttach, nullptr);
        sqlite3_exec(out.db, "PRAGMA journal_mode=DELETE; BEGIN", nullptr, nullptr, nullptr);
        // Tables first (their definitions as written), rows, then the indexes.
        struct Entry {
            QString type, name, sql;
        };
        QList<Entry> tables, others;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(in.db, "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL", -1, &st,
                               nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const QString type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
                const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
                const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 2)));
                if (name.startsWith(QLatin1String("sqlite_")))
                    continue;
                (type == QLatin1String("table") ? tables : others) << Entry{type, name, sql};
            }
        }
        sqlite3_finalize(st);
        if (tables.isEmpty()) {
            out.close();
            removeWork(tmp);
            throw corvane::Error(jeterr::UnrecognizedFormat,
                                 QStringLiteral("Unrecognized database format; nothing could be read."), path);
        }
        for (const Entry &e : tables) {
            if (createFromSchema(out.db, e.type, e.sql))
                salvageTable(in.db, out.db, e.name);
            else
                refused << e.type + QLatin1Char(' ') + e.name;
        }
        for (const Entry &e : others)
            if (!createFromSchema(out.db, e.type, e.sql))
                refused << e.type + QLatin1Char(' ') + e.name;
        const int rc = sqlite3_exec(out.db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK || !integrityOk(out.db)) {
            const int err = sqlite3_extended_errcode(out.db);
            out.close();
            removeWork(tmp);
            detail::Connection::failWith(err == SQLITE_OK ? SQLITE_CORRUPT : err, {}, path, detail::Context::Action);
        }
    }
    // The damaged original stays beside the repaired file.
    QString keep = path + QStringLiteral(".damaged");
    for (int n = 2; QFileInfo::exists(keep); ++n)
        keep = path + QStringLiteral(".damaged%1").arg(n);
    if (!QFile::copy(path, keep)) {
        removeWork(tmp);
        throw corvane::Error(3044, QStringLiteral("Could not keep a safety copy of '%1'.").arg(path), path);
    }
    replaceFile(tmp, path);
    return refused;
}

} // namespace dao
