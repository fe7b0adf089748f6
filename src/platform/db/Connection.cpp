// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Connection.h"

#include "platform/db/Dao.h"
#include "platform/db/Schema.h"
#include "platform/db/SqlFunctions.h"
#include "platform/db/SqliteValues.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <atomic>
#include <map>
#include <sqlite3.h>
#include <sys/stat.h>

namespace dao::detail {

namespace {

QMutex g_registryMutex;
std::map<QString, std::weak_ptr<Connection>> g_registry;
std::atomic<int> g_busyTimeoutMs{5000};
constexpr int kBusyPollMs = 2;

// Waits for another program's lock up to the busy timeout, looking again
// every few milliseconds: a long run of another program leaves the lock
// free only for a moment between its batches, which SQLite's own waiting
// (longer and longer sleeps, up to a tenth of a second) mostly misses.
int waitForLock(void *, int count)
{
    if (qint64(count) * kBusyPollMs >= g_busyTimeoutMs.load())
        return 0;
    sqlite3_sleep(kBusyPollMs);
    return 1;
}
constexpr size_t kCacheSize = 24;

bool statFile(const QString &path, quint64 &dev, quint64 &ino)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    dev = quint64(st.st_dev);
    ino = quint64(st.st_ino);
    return true;
}

// The texts of a lock another program held past the busy timeout.
const QString kInUseText = QStringLiteral("Couldn't use the database; file already in use.");
const QString kLockedText = QStringLiteral("Couldn't update; currently locked by another user.");

QString describe(int rc, const QString &message)
{
    QString text = message.isEmpty() ? QString::fromUtf8(sqlite3_errstr(rc)) : message;
    return text;
}

bool exists(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

// True when the file's header says it is in WAL mode.
bool walHeader(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(20);
    return head.size() == 20 && head[18] == 2 && head[19] == 2;
}

// Opens path to read it only. Nothing is written, the files beside it
// included: a hot journal cannot be rolled back so, and the result is then
// SQLITE_READONLY.
int openReading(const QString &path, sqlite3 **db)
{
    int rc = sqlite3_open_v2(Connection::readingUri(path).constData(), db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK && (sqlite3_exec(*db, "PRAGMA schema_version", nullptr, nullptr, nullptr) & 0xff)
                               == SQLITE_READONLY)
        rc = SQLITE_READONLY;
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(*db);
        *db = nullptr;
    }
    return rc;
}

} // namespace

QByteArray Connection::readingUri(const QString &path)
{
    QByteArray uri = "file:" + QFile::encodeName(path).toPercentEncoding("/") + "?mode=ro";
    // A file in WAL mode is read through its log and the log's shared-memory
    // index, which SQLite would rebuild in place: an index that is there is
    // only read. With neither there, everything is in the file itself, read
    // without making them.
    if (walHeader(path)) {
        if (exists(path + QStringLiteral("-shm")))
            uri += "&readonly_shm=1";
        else if (!exists(path + QStringLiteral("-wal")))
            uri += "&immutable=1";
    }
    return uri;
}

void Connection::failWith(int rc, const QString &message, const QString &sql, Context ctx)
{
    const int primary = rc & 0xFF;
    int number = jeterr::EngineFailure;
    QString text;
    switch (primary) {
    case SQLITE_FULL:
        number = jeterr::DiskFull;
        text = QStringLiteral("Disk or network error: the disk is full.");
        break;
    case SQLITE_READONLY:
        number = jeterr::ReadOnly;
        text = QStringLiteral("Cannot update. Database or object is read-only.");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        number = ctx == Context::Open ? jeterr::CannotOpen : jeterr::LockedFile;
        text = ctx == Context::Open ? kInUseText : kLockedText;
        break;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        number = jeterr::CannotOpen;
        text = QStringLiteral("Couldn't use the database; file already in use or no permission.");
        break;
    case SQLITE_NOTADB:
        number = jeterr::UnrecognizedFormat;
        text = QStringLiteral("Unrecognized database format.");
        break;
    case SQLITE_CORRUPT:
        number = jeterr::DatabaseCorrupt;
        text = QStringLiteral("The database is damaged; repair it.");
        break;
    case SQLITE_IOERR:
        number = (rc == SQLITE_IOERR_NOMEM) ? jeterr::EngineFailure : 3043;
        text = QStringLiteral("Disk or network error.");
        break;
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_NOTNULL) {
            number = jeterr::RequiredField;
            text = QStringLiteral("The field cannot contain a Null value.");
        } else if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) {
            number = 3022;
            text = QStringLiteral("The changes were not successful because they would create "
                                  "duplicate values in the index.");
        } else {
            number = 3317;
            text = QStringLiteral("One or more values are prohibited by a validation rule.");
        }
        break;
    case SQLITE_TOOBIG:
        number = jeterr::FieldTooSmall;
        text = QStringLiteral("Field too small to accept the amount of data you attempted to add.");
        break;
    case SQLITE_ERROR: {
        const QString m = message;
        if (m.startsWith(QLatin1String("no such column"))) {
            number = ctx == Context::Criteria ? jeterr::UnknownNameInCriteria : jeterr::TooFewParameters;
            text = ctx == Context::Criteria
                ? QStringLiteral("The name '%1' is not recognized as a valid field name or expression.")
                      .arg(m.section(QLatin1String(": "), 1))
                : QStringLiteral("Too few parameters. Expected 1.");
        } else if (m.startsWith(QLatin1String("no such table"))) {
            number = jeterr::InputTableNotFound;
            text = QStringLiteral("The database engine cannot find the input table "
                                  "or query '%1'.").arg(m.section(QLatin1String(": "), 1));
        } else if (m.startsWith(QLatin1String("Data type conversion"))) {
            number = jeterr::DataTypeConversion;
            text = m;
        } else if (m.startsWith(QLatin1String("data type mismatch"))) {
            number = 3464;
            text = QStringLiteral("Data type mismatch in criteria expression.");
        } else if (m.startsWith(QLatin1String("no such function"))) {
            number = 3085;
            text = QStringLiteral("Undefined function in expression.");
        } else if (m.contains(QLatin1String("syntax error")) || m.startsWith(QLatin1String("near"))
                   || m.contains(QLatin1String("incomplete input"))
                   || m.contains(QLatin1String("wrong number of arguments"))) {
            number = jeterr::SyntaxError;
            text = QStringLiteral("Syntax error in query expression.");
        } else {
            text = describe(rc, m);
        }
        break;
    }
    default:
        text = describe(rc, message);
        break;
    }
    if (!message.isEmpty() && !text.contains(message))
        text += QStringLiteral(" (%1)").arg(message);
    throw corvane::Error(number, text, sql);
}

void Connection::fail(int rc, const QString &sql, Context ctx) const
{
    const int ext = m_db ? sqlite3_extended_errcode(m_db) : rc;
    const QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
    failWith((ext & 0xFF) == (rc & 0xFF) ? ext : rc, msg, sql, ctx);
}

// ---- Statement ----

Statement::Statement(Statement &&o) noexcept
    : m_conn(o.m_conn), m_stmt(o.m_stmt), m_sql(std::move(o.m_sql)), m_ctx(o.m_ctx), m_slot(o.m_slot)
{
    o.m_stmt = nullptr;
}

Statement::~Statement()
{
    if (!m_stmt)
        return;
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    if (m_slot >= 0)
        m_conn->releaseSlot(m_slot);
    else
        sqlite3_finalize(m_stmt);
}

void Statement::bind(int index, const QVariant &v)
{
    const int rc = bindValue(m_stmt, index, v);
    if (rc != SQLITE_OK)
        m_conn->fail(rc, m_sql, m_ctx);
}

void Statement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
}

void Statement::bindParameters(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(kFirstParameter + i, values[i]);
}

bool Statement::step()
{
    m_conn->beforeStep(m_stmt);
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE) {
        if (!sqlite3_stmt_readonly(m_stmt))
            m_conn->touched();
        return false;
    }
    sqlite3_reset(m_stmt);
    m_conn->fail(rc, m_sql, m_ctx);
}

void Statement::run()
{
    while (step()) {
    }
}

void Statement::reset() { sqlite3_reset(m_stmt); }

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

static QString fromUtf8OrEmpty(const char *s) { return s ? QString::fromUtf8(s) : QString(); }

QString Statement::columnName(int i) const { return fromUtf8OrEmpty(sqlite3_column_name(m_stmt, i)); }
QString Statement::columnDeclType(int i) const
{
    return fromUtf8OrEmpty(sqlite3_column_decltype(m_stmt, i));
}
QString Statement::columnOriginName(int i) const
{
    return fromUtf8OrEmpty(sqlite3_column_origin_name(m_stmt, i));
}
QString Statement::columnTableName(int i) const
{
    return fromUtf8OrEmpty(sqlite3_column_table_name(m_stmt, i));
}

QVariant Statement::value(int i) const { return columnValue(m_stmt, i); }

qint64 Statement::int64(int i) const { return sqlite3_column_int64(m_stmt, i); }
bool Statement::isNull(int i) const { return sqlite3_column_type(m_stmt, i) == SQLITE_NULL; }

// ---- Connection ----

Connection::~Connection()
{
    for (auto &c : m_cache)
        sqlite3_finalize(c.stmt);
    if (m_db) {
        if (m_depth > 0)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(m_db);
    }
}

void Connection::setBusyTimeout(int ms)
{
    QMutexLocker lock(&g_registryMutex);
    g_busyTimeoutMs = ms;
    for (auto &[path, weak] : g_registry)
        if (auto c = weak.lock())
            sqlite3_busy_handler(c->m_db, waitForLock, nullptr);
}

int Connection::busyTimeout()
{
    QMutexLocker lock(&g_registryMutex);
    return g_busyTimeoutMs;
}

void Connection::configure()
{
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_handler(m_db, waitForLock, nullptr);
    // A double-quoted name that names nothing must be an error, never a text.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    registerFunctions(m_db);
    applySortThreads(m_db);
    if (m_path.isEmpty())
        return;
    // Rollback journal (catalogues may sit on network shares where WAL does not
    // work), synced on every commit.
    char *err = nullptr;
    sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, &err);
    sqlite3_free(err);
}

QString Connection::notAFile(const QString &path)
{
    // The journal, log and shared-memory files beside it too: SQLite opens
    // them itself (the journal to see whether it is hot), and would wait on
    // a pipe for good.
    for (const QString &file : {path, path + QStringLiteral("-journal"), path + QStringLiteral("-wal"),
                                path + QStringLiteral("-shm")}) {
        struct stat st {};
        if (::stat(QFile::encodeName(file).constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return file;
    }
    return {};
}

void Connection::refuseAllButFiles(const QString &path)
{
    const QString file = notAFile(path);
    if (file.isEmpty())
        return;
    throw corvane::Error(jeterr::UnrecognizedFormat,
                         file == path && QFileInfo(path).isDir()
                             ? QStringLiteral("Unrecognized database format '%1': it is a folder.").arg(path)
                             : QStringLiteral("Unrecognized database format '%1': it is not a file.").arg(file),
                         path);
}

void Connection::leaveWal()
{
    // Inside a transaction SQLite refuses the change by itself, and while a
    // statement serves window events no other statement may run (an open
    // then is refused as busy anyway): the next open for writing does it.
    if (m_path.isEmpty() || m_fileReadOnly)
        return;
    QString mode;
    {
        Statement s = prepare(QStringLiteral("PRAGMA journal_mode"), Context::Open);
        mode = s.step() ? s.value(0).toString().toLower() : QString();
    } // the mode cannot change while a statement of this connection is open
    if (mode != QLatin1String("wal"))
        return;
    // Leaving WAL writes the log back into the file first. Another program
    // still reading the file through its log keeps it in WAL mode: it is
    // used as it is, and left at the next open.
    sqlite3_exec(m_db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
}

std::shared_ptr<Connection> Connection::acquire(const QString &path, bool create, bool forReading)
{
    const QFileInfo fi(path);
    // One key per file however its path is spelled (links, "..", relative).
    const QString key = fi.exists() ? fi.canonicalFilePath() : fi.absoluteFilePath();
    QMutexLocker lock(&g_registryMutex);
    if (!create) {
        if (!fi.exists())
            throw corvane::Error(jeterr::FileNotFound,
                                 QStringLiteral("Could not find file '%1'.").arg(path));
        refuseAllButFiles(path);
        quint64 dev = 0, ino = 0;
        statFile(key, dev, ino);
        auto it = g_registry.find(key);
        if (it != g_registry.end()) {
            auto c = it->second.lock();
            // A file replaced under the same name (a restore, a repair) gets a
            // fresh connection; the old one still points at the old file.
            // One that only reads serves no writer: a writer gets its own.
            if (c && c->m_dev == dev && c->m_ino == ino && (forReading || !c->m_onlyReads)) {
                if (!forReading)
                    c->leaveWal();
                return c;
            }
        }
    } else if (fi.exists()) {
        throw corvane::Error(jeterr::DatabaseAlreadyExists,
                             QStringLiteral("Database already exists."), path);
    }
    std::shared_ptr<Connection> c(new Connection);
    c->m_path = key;
    const QByteArray native = QFile::encodeName(key);
    // URI names serve only the opens for reading (readingUri), which are
    // built as URIs; a catalogue's own path is absolute, never read as one.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI | (create ? SQLITE_OPEN_CREATE : 0);
    // A file only read stays exactly as it is, its log included. One that
    // cannot be read so (a hot journal to roll back) is opened as any other.
    int rc = SQLITE_CANTOPEN;
    if (forReading && !create && (rc = openReading(key, &c->m_db)) == SQLITE_OK)
        c->m_onlyReads = c->m_fileReadOnly = true;
    else
        rc = sqlite3_open_v2(native.constData(), &c->m_db, flags, nullptr);
    if (rc != SQLITE_OK && !create) {
        sqlite3_close_v2(c->m_db);
        c->m_db = nullptr;
        rc = sqlite3_open_v2(native.constData(), &c->m_db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
        c->m_fileReadOnly = true;
    }
    if (rc != SQLITE_OK) {
        const QString msg = c->m_db ? QString::fromUtf8(sqlite3_errmsg(c->m_db)) : QString();
        failWith(rc, msg, path, Context::Open);
    }
    if (!c->m_fileReadOnly && sqlite3_db_readonly(c->m_db, "main") == 1)
        c->m_fileReadOnly = true;
    distrustFile(c->m_db);
    // Wait for another program's write from the first read on: the schema
    // read below meets its lock as any later statement would.
    sqlite3_busy_handler(c->m_db, waitForLock, nullptr);
    // Reading the schema is what tells an SQLite file from anything else;
    // an empty file (SQLite takes it for a new database) and one without a
    // table hold nothing to read either.
    if (!create) {
        sqlite3_stmt *st = nullptr;
        rc = sqlite3_prepare_v2(c->m_db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", -1, &st,
                                nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(st);
        const qint64 tables = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW && rc != SQLITE_OK)
            c->fail(rc, path, Context::Open);
        if (tables == 0)
            throw corvane::Error(jeterr::UnrecognizedFormat,
                                 QStringLiteral("Unrecognized database format '%1': it holds no tables.").arg(path),
                                 path);
    }
    c->configure();
    if (!forReading)
        c->leaveWal();
    statFile(key, c->m_dev, c->m_ino);
    g_registry[key] = c;
    return c;
}

void Connection::followReplacedFile(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return;
    const QString key = fi.canonicalFilePath();
    QMutexLocker lock(&g_registryMutex);
    const auto it = g_registry.find(key);
    if (it == g_registry.end())
        return;
    const std::shared_ptr<Connection> c = it->second.lock();
    quint64 dev = 0, ino = 0;
    if (!c || c->m_depth > 0 || !statFile(key, dev, ino) || (c->m_dev == dev && c->m_ino == ino))
        return;
    for (const auto &cached : c->m_cache)
        if (cached.inUse)
            return; // a statement is running on the old file: left as it is

    const QByteArray native = QFile::encodeName(key);
    sqlite3 *db = nullptr;
    bool readOnly = false;
    int rc = SQLITE_CANTOPEN;
    const bool onlyReads = c->m_onlyReads && (rc = openReading(key, &db)) == SQLITE_OK;
    if (!onlyReads)
        rc = sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        db = nullptr;
        readOnly = true;
        rc = sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    }
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        return; // the next open of the path gets a connection of its own
    }
    distrustFile(db);
    for (auto &cached : c->m_cache)
        sqlite3_finalize(cached.stmt);
    c->m_cache.clear();
    sqlite3_close_v2(c->m_db);
    c->m_db = db;
    c->m_onlyReads = onlyReads;
    c->m_fileReadOnly = onlyReads || readOnly || sqlite3_db_readonly(db, "main") == 1;
    c->m_dev = dev;
    c->m_ino = ino;
    // Nothing known of the old file holds for the new one.
    c->tableDefs.clear();
    c->tableDefsVersion = -1;
    c->checkedPasswords.clear();
    c->touched();
    try {
        c->configure();
        c->leaveWal();
    } catch (const corvane::Error &) {
        // Not a catalogue after all: statements on it fail as on any such file.
    }
}

std::shared_ptr<Connection> Connection::createMemory()
{
    std::shared_ptr<Connection> c(new Connection);
    int rc = sqlite3_open_v2(":memory:", &c->m_db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK)
        failWith(rc, {}, QStringLiteral(":memory:"), Context::Open);
    c->configure();
    return c;
}

void Connection::checkNotServing(const QString &sql) const
{
    if (m_serving)
        throw corvane::Error(jeterr::LockedFile,
                             QStringLiteral("The catalogue is busy with a long change; try again when it is done."),
                             sql);
}

void Connection::beforeStep(sqlite3_stmt *s)
{
    if (m_serving)
        checkNotServing(QString::fromUtf8(sqlite3_sql(s)));
    if (!m_backgroundReads.empty() && !sqlite3_stmt_readonly(s)) {
        auto reads = std::move(m_backgroundReads);
        m_backgroundReads.clear();
        for (const auto &weak : reads)
            if (auto read = weak.lock())
                read->finishReading();
    }
}

void Connection::addBackgroundRead(std::weak_ptr<BackgroundRead> read)
{
    std::erase_if(m_backgroundReads, [](const auto &w) { return w.expired(); });
    m_backgroundReads.push_back(std::move(read));
}

namespace {
struct Serving {
    const std::function<bool()> *progress = nullptr;
    bool *serving = nullptr;
    qint64 intervalNs = 0;
    QElapsedTimer clock;
    qint64 lastNs = 0;
    bool stopAsked = false;
    std::exception_ptr failure;
};

// Never interrupts the statement: an interrupted write makes SQLite roll back
// the whole transaction around it, the rows done before included. A stop or
// a failure of the callback takes effect when the statement has ended.
int serveProgress(void *p)
{
    auto *s = static_cast<Serving *>(p);
    if (s->stopAsked || s->failure)
        return 0;
    const qint64 now = s->clock.nsecsElapsed();
    if (now - s->lastNs < s->intervalNs)
        return 0;
    s->lastNs = now;
    *s->serving = true;
    try {
        s->stopAsked = !(*s->progress)();
    } catch (...) {
        s->failure = std::current_exception(); // nothing may unwind through SQLite
    }
    *s->serving = false;
    return 0;
}
} // namespace

bool Connection::runServing(Statement &s, const std::function<bool()> &progress, int intervalMs)
{
    Serving serving;
    serving.progress = &progress;
    serving.serving = &m_serving;
    serving.intervalNs = qint64(intervalMs) * 1000000;
    serving.clock.start();
    // Called often enough that the clock is looked at every few milliseconds.
    sqlite3_progress_handler(m_db, 1000, serveProgress, &serving);
    try {
        s.run();
    } catch (...) {
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        throw;
    }
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    if (serving.failure)
        std::rethrow_exception(serving.failure);
    return !serving.stopAsked;
}

Statement Connection::prepareKept(const QString &sql, Context ctx)
{
    checkNotServing(sql);
    const QByteArray u = sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    const int rc = sqlite3_prepare_v3(m_db, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK)
        fail(rc, sql, ctx);
    if (!st)
        failWith(SQLITE_ERROR, QStringLiteral("syntax error: empty statement"), sql, ctx);
    return Statement(*this, st, sql, ctx, -1);
}

Statement Connection::prepare(const QString &sql, Context ctx)
{
    checkNotServing(sql);
    ++m_useClock;
    for (size_t i = 0; i < m_cache.size(); ++i) {
        auto &c = m_cache[i];
        if (!c.inUse && c.sql == sql) {
            c.inUse = true;
            c.lastUse = m_useClock;
            return Statement(*this, c.stmt, sql, ctx, int(i));
        }
    }
    const QByteArray u = sql.toUtf8();
    sqlite3_stmt *st = nullptr;
    const char *tail = nullptr;
    int rc = sqlite3_prepare_v2(m_db, u.constData(), int(u.size()), &st, &tail);
    if (rc != SQLITE_OK)
        fail(rc, sql, ctx);
    if (!st)
        failWith(SQLITE_ERROR, QStringLiteral("syntax error: empty statement"), sql, ctx);
    // One statement per call: anything after the first one is refused, never
    // silently dropped.
    for (const char *p = tail; p && *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n' && *p != ';') {
            sqlite3_finalize(st);
            throw corvane::Error(3142, QStringLiteral("Characters found after end of SQL statement."), sql);
        }
    }
    // Keep a few reset statements for reuse; find a free slot or the oldest one.
    int slot = -1;
    if (m_cache.size() < kCacheSize) {
        m_cache.push_back({sql, st, true, m_useClock});
        slot = int(m_cache.size() - 1);
    } else {
        quint64 oldest = ~0ull;
        for (size_t i = 0; i < m_cache.size(); ++i)
            if (!m_cache[i].inUse && m_cache[i].lastUse < oldest) {
                oldest = m_cache[i].lastUse;
                slot = int(i);
            }
        if (slot >= 0) {
            sqlite3_finalize(m_cache[size_t(slot)].stmt);
            m_cache[size_t(slot)] = {sql, st, true, m_useClock};
        }
    }
    return Statement(*this, st, sql, ctx, slot);
}

void Connection::releaseSlot(int slot)
{
    if (slot >= 0 && size_t(slot) < m_cache.size())
        m_cache[size_t(slot)].inUse = false;
}

void Connection::exec(const QString &sql, Context ctx)
{
    Statement s = prepare(sql, ctx);
    s.run();
}

qint64 Connection::changes() const { return sqlite3_changes64(m_db); }
qint64 Connection::lastInsertRowid() const { return sqlite3_last_insert_rowid(m_db); }

int Connection::schemaVersion()
{
    Statement s = prepare(QStringLiteral("PRAGMA schema_version"), Context::Schema);
    return s.step() ? int(s.int64(0)) : 0;
}

void Connection::begin()
{
    if (m_depth == 0) {
        exec(QStringLiteral("BEGIN IMMEDIATE"));
        ++m_transactionSerial;
    } else {
        exec(QStringLiteral("SAVEPOINT corvane_t%1").arg(m_depth));
    }
    ++m_depth;
}

void Connection::commit()
{
    if (m_depth == 0)
        throw corvane::Error(jeterr::NotInTransaction,
                             QStringLiteral("You tried to commit or rollback without first "
                                            "beginning a transaction."));
    if (sqlite3_get_autocommit(m_db)) {
        // SQLite ended the transaction itself after a failure (a full disk):
        // nothing of it was kept, and saying so is the only honest answer.
        m_depth = 0;
        touched();
        detachPending();
        throw corvane::Error(jeterr::EngineFailure,
                             QStringLiteral("The transaction was rolled back after an earlier failure; "
                                            "none of its changes were saved."));
    }
    if (m_depth == 1) {
        exec(QStringLiteral("COMMIT"));
    } else {
        exec(QStringLiteral("RELEASE corvane_t%1").arg(m_depth - 1));
    }
    --m_depth;
    if (m_depth == 0)
        detachPending();
}

void Connection::rollback()
{
    if (m_depth == 0)
        throw corvane::Error(jeterr::NotInTransaction,
                             QStringLiteral("You tried to commit or rollback without first "
                                            "beginning a transaction."));
    --m_depth;
    touched();
    if (m_depth == 0) {
        // SQLite may already have rolled back on its own (disk full, I/O error).
        if (!sqlite3_get_autocommit(m_db))
            exec(QStringLiteral("ROLLBACK"));
        detachPending();
    } else {
        exec(QStringLiteral("ROLLBACK TO corvane_t%1").arg(m_depth));
        exec(QStringLiteral("RELEASE corvane_t%1").arg(m_depth));
    }
}

void Connection::detachWhenDone(const QString &schema)
{
    m_pendingDetach.push_back(schema);
    if (m_depth == 0)
        detachPending();
}

void Connection::detachPending()
{
    for (const QString &schema : std::exchange(m_pendingDetach, {})) {
        // A cached statement that read the attached file still holds it.
        for (auto &cached : m_cache)
            if (!cached.inUse)
                sqlite3_reset(cached.stmt);
        const QByteArray sql = "DETACH DATABASE " + quoteId(schema).toUtf8();
        sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
    }
}

// ---- WriteScope ----

WriteScope::WriteScope(Connection &c) : m_conn(c) { m_conn.begin(); }

WriteScope::~WriteScope()
{
    if (!m_done) {
        try {
            m_conn.rollback();
        } catch (...) {
        }
    }
}

void WriteScope::commit()
{
    m_conn.commit();
    m_done = true;
}

} // namespace dao::detail

namespace dao {

bool isLockedByAnotherProgram(const corvane::Error &e)
{
    return (e.number() == jeterr::CannotOpen && e.description().startsWith(detail::kInUseText))
           || (e.number() == jeterr::LockedFile && e.description().startsWith(detail::kLockedText));
}

} // namespace dao
