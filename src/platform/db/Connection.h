// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One SQLite connection per catalogue file inside the process, shared by every
// Database object, recordset and data control on that file. Statements are
// short-lived: a Statement is reset when it goes out of scope, so no read stays
// open between calls and a write through one object never waits on another.
// The collation, LIKE and the Jet functions are registered on the connection
// each time it opens; nothing of ours is written into the file's schema.
// Connections belong to the thread that uses the program's windows: nothing
// here is shared between threads (a background read opens a connection of
// its own).

#include "platform/core/Error.h"
#include "platform/db/Dao.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dao::detail {

// What a failing call was doing, so a "no such column" reads as Jet's error for
// that context (a query: too few parameters; a criteria: unknown name).
enum class Context { Open, Query, Criteria, Action, Schema };

class Connection;

// Work on the file done in another thread on a connection of its own (the
// rest of a sorted keyset). While it reads, it holds the file's shared lock,
// which a commit of ours would wait for; so a write through the connection
// first waits for such reads to end rather than fail on a lock of our own.
class BackgroundRead {
public:
    virtual ~BackgroundRead() = default;
    virtual void finishReading() = 0; // returns once the file is no longer read
};

// The number of the first named parameter of a translated statement (see
// Translator::setParameters): above every number our own statements use.
constexpr int kFirstParameter = 101;

class Statement {
public:
    Statement(Connection &c, sqlite3_stmt *s, const QString &sql, Context ctx, int slot)
        : m_conn(&c), m_stmt(s), m_sql(sql), m_ctx(ctx), m_slot(slot) {}
    Statement(Statement &&o) noexcept;
    Statement(const Statement &) = delete;
    ~Statement();

    void bind(int index, const QVariant &v); // 1-based
    void bindAll(const QVariantList &values);
    // The values of a statement's named parameters, at ?101, ?102...
    void bindParameters(const QVariantList &values);
    bool step(); // true: a row is ready
    void run();  // steps to the end
    void reset(); // ready to be bound and run again (a kept statement)
    int columnCount() const;
    QString columnName(int i) const;
    QString columnDeclType(int i) const;
    QString columnOriginName(int i) const;
    QString columnTableName(int i) const;
    QVariant value(int i) const; // raw SQLite value: qint64, double, QString, QByteArray or null
    qint64 int64(int i) const;
    bool isNull(int i) const;
    sqlite3_stmt *handle() const { return m_stmt; }

private:
    Connection *m_conn;
    sqlite3_stmt *m_stmt;
    QString m_sql;
    Context m_ctx;
    int m_slot;
};

class Connection {
public:
    ~Connection();

    // The shared connection on an existing file (never creates one). create:
    // make a new file (which must not exist). Anything but a regular file
    // holding at least one table is refused with 3343 before SQLite reads
    // it. A file opened only for reading (forReading) is read as it is and
    // left exactly so, a log another tool left beside it included: its
    // connection opens it read-only (unless a connection of this process
    // that writes is open on it already) and never serves a writer. Opened
    // for writing, a file in WAL mode has its log written back into it and
    // goes back to the rollback journal.
    static std::shared_ptr<Connection> acquire(const QString &path, bool create, bool forReading = false);
    static std::shared_ptr<Connection> createMemory();
    // Throws 3343 when path exists and is no regular file: a folder, a
    // pipe, a device named like a catalogue is none, and opening a pipe
    // would wait for a writer that never comes. Its journal, log and
    // shared-memory files, where there are any, must be regular files too.
    // Looks without opening.
    static void refuseAllButFiles(const QString &path);
    // The first of path and its journal, log and shared-memory files that
    // exists and is no regular file; empty when there is none.
    static QString notAFile(const QString &path);
    // The URI that opens path (with SQLITE_OPEN_URI) for reading only,
    // leaving the file and its log and shared-memory index as they are.
    static QByteArray readingUri(const QString &path);
    static void setBusyTimeout(int ms);
    static int busyTimeout();
    // After a new file was moved in place of path (a restore, a copy back):
    // the connection of this process still open on the old file goes over to
    // the new one, so every Database object on it reads and writes the file
    // now at path, not one no folder holds any more. Called with no
    // transaction open on it (the replacing copy holds the file's write lock).
    static void followReplacedFile(const QString &path);

    sqlite3 *handle() const { return m_db; }
    const QString &path() const { return m_path; }
    bool fileReadOnly() const { return m_fileReadOnly; }

    Statement prepare(const QString &sql, Context ctx = Context::Query);
    // A statement its caller keeps and runs many times (reset() between
    // runs), outside the shared cache so it never pushes others out.
    Statement prepareKept(const QString &sql, Context ctx = Context::Action);
    void exec(const QString &sql, Context ctx = Context::Action);
    qint64 changes() const;
    qint64 lastInsertRowid() const;

    // Throws the Jet error matching an SQLite result code.
    [[noreturn]] void fail(int rc, const QString &sql, Context ctx) const;
    [[noreturn]] static void failWith(int rc, const QString &message, const QString &sql, Context ctx);

    // Transactions, nested as savepoints.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }
    // Counts the outermost transactions begun: tells one transaction from the next.
    quint64 transactionSerial() const { return m_transactionSerial; }

    // Bumped whenever anything is written through this connection, so caches
    // of row values know when to fetch again.
    quint64 generation() const { return m_generation; }
    void touched() { ++m_generation; }

    // Schema version as SQLite counts it (changes with every DDL).
    int schemaVersion();

    // Table definitions read from the file, by lower-case name; dropped on
    // every change of the schema. schemaEpoch counts the drops, so a copy
    // kept elsewhere knows when it is out of date.
    QHash<QString, TableDefInfo> tableDefs;
    int tableDefsVersion = -1;
    quint64 schemaEpoch = 0;

    void addBackgroundRead(std::weak_ptr<BackgroundRead> read);
    // Runs s to its end, calling progress from inside it about every
    // intervalMs (SQLite's progress handler), so a long statement can serve
    // window events. While progress runs, any other use of this connection
    // is refused with 3260: SQLite forbids it there. progress returns false
    // to ask for a stop: the statement still ends whole (cutting a write
    // short would undo the caller's whole transaction) and runServing then
    // returns false.
    bool runServing(Statement &s, const std::function<bool()> &progress, int intervalMs);

    // Detaches a database attached to this connection: now, or inside a
    // transaction (which holds the attached file's lock) once the outermost
    // transaction has ended, committed or rolled back.
    void detachWhenDone(const QString &schema);

    // Memory-only note of passwords already checked against the file's digest.
    QHash<QByteArray, bool> checkedPasswords;

private:
    Connection() = default;
    void configure();
    void leaveWal();
    void releaseSlot(int slot);
    void beforeStep(sqlite3_stmt *s);
    void checkNotServing(const QString &sql) const;
    friend class Statement;

    sqlite3 *m_db = nullptr;
    QString m_path;
    quint64 m_dev = 0, m_ino = 0;
    bool m_fileReadOnly = false;
    bool m_onlyReads = false; // opened read-only for readers only
    int m_depth = 0;
    quint64 m_transactionSerial = 0;
    quint64 m_generation = 0;
    bool m_serving = false;
    std::vector<std::weak_ptr<BackgroundRead>> m_backgroundReads;
    std::vector<QString> m_pendingDetach;
    void detachPending();
    struct CachedStatement {
        QString sql;
        sqlite3_stmt *stmt = nullptr;
        bool inUse = false;
        quint64 lastUse = 0;
    };
    std::vector<CachedStatement> m_cache;
    quint64 m_useClock = 0;
};

// Runs a group of writes atomically: inside the caller's transaction as a
// savepoint, otherwise as its own transaction committed before returning.
class WriteScope {
public:
    explicit WriteScope(Connection &c);
    ~WriteScope();
    void commit();

private:
    Connection &m_conn;
    bool m_done = false;
};

} // namespace dao::detail
