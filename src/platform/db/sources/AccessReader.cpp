// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/sources/AccessReader.h"

#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/SqlFunctions.h"
#include "platform/db/sources/MdbReader.h"
#include "platform/db/sources/TableLoading.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QSet>

#include <sqlite3.h>
#include <sys/resource.h>

#include <memory>

namespace dao::sources {

namespace {

QMutex g_mutex;
QString g_program;
AccessReaderLimits g_limits;

// The numbers a reader may pass on as they are: the file went missing or
// could not be opened, or the copy found no room. Anything else it reports
// is a file it could not read.
const QSet<int> kPassedOn = {jeterr::FileNotFound, jeterr::CannotOpen, jeterr::DiskFull};

constexpr qint64 kMaxReport = 4096;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_READER_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_READER_UNDER_ASAN 1
#endif

void setLimit(int resource, rlim_t value)
{
    struct rlimit l {};
    l.rlim_cur = value;
    l.rlim_max = value;
    ::setrlimit(resource, &l);
}

struct SqliteCloser {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};

// One value of a one-row query, or an empty text when it fails.
QString single(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    QString out;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        out = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

// SQLite's check of the file and the kinds of its schema entries; the rows
// of the copied tables in all, or -1 when the file is not sound.
qint64 soundCopyRows(const QString &copy, AccessCopyKind kind)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(copy).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, SqliteCloser> db(raw);
    if (rc != SQLITE_OK)
        return -1;
    // Nothing the file holds may run: no schema functions, no writes to it.
    detail::distrustFile(raw);
    if (single(raw, "PRAGMA quick_check") != QLatin1String("ok"))
        return -1;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(raw, "SELECT type, name FROM sqlite_master", -1, &st, nullptr) != SQLITE_OK)
        return -1;
    bool sound = true;
    QStringList tables;
    while (sound && sqlite3_step(st) == SQLITE_ROW) {
        const QString type = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
        if (type == QLatin1String("table"))
            tables << name;
        else if (type != QLatin1String("index") || kind != AccessCopyKind::Catalogue)
            sound = type == QLatin1String("index") && name.startsWith(QLatin1String("sqlite_autoindex_"));
    }
    sqlite3_finalize(st);
    if (!sound || tables.isEmpty())
        return -1;
    qint64 rows = 0;
    for (const QString &table : tables) {
        if (table.startsWith(QLatin1String("corvane_"), Qt::CaseInsensitive)
            || table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            continue; // the engine's own notes on the fields
        const QString count = single(raw, QStringLiteral("SELECT count(*) FROM \"%1\"")
                                              .arg(QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\"")))
                                              .toUtf8()
                                              .constData());
        bool ok = false;
        rows += count.toLongLong(&ok);
        if (!ok)
            return -1;
    }
    return rows;
}

void removeCopy(const QString &copy)
{
    QFile::remove(copy);
    removeJournalFiles(copy);
}

struct Report {
    bool ok = false;
    qint64 rows = -1;
    int number = 0;
    QString text;
};

// "ok <rows>" or "error <number> <text>" on the reader's report line.
Report parseReport(const QByteArray &bytes)
{
    Report r;
    const QString line = QString::fromUtf8(bytes).section(QLatin1Char('\n'), 0, 0);
    bool ok = false;
    if (line.startsWith(QLatin1String("ok "))) {
        r.rows = line.mid(3).toLongLong(&ok);
        r.ok = ok && r.rows >= 0;
    } else if (line.startsWith(QLatin1String("error "))) {
        r.number = line.section(QLatin1Char(' '), 1, 1).toInt(&ok);
        if (!ok)
            r.number = 0;
        r.text = line.section(QLatin1Char(' '), 2);
    }
    return r;
}

} // namespace

QString unreadableAccessMessage(const QString &path)
{
    return QDir::toNativeSeparators(path)
        + QStringLiteral(" could not be read: the file is damaged or not an Access database");
}

corvane::Error unreadableAccess(const QString &path)
{
    return corvane::Error(jeterr::UnrecognizedFormat, unreadableAccessMessage(path), path);
}

QString accessReaderFileName()
{
    return QStringLiteral("ollinar-mdbread");
}

void setAccessReaderProgram(const QString &path)
{
    QMutexLocker lock(&g_mutex);
    g_program = path;
}

QString accessReaderProgram()
{
    {
        QMutexLocker lock(&g_mutex);
        if (!g_program.isEmpty())
            return g_program;
    }
    const QString fromEnvironment = qEnvironmentVariable("CORVANE_ACCESS_READER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(QCoreApplication::applicationDirPath()).filePath(accessReaderFileName());
}

void setAccessReaderLimits(const AccessReaderLimits &limits)
{
    QMutexLocker lock(&g_mutex);
    g_limits = limits;
}

AccessReaderLimits accessReaderLimits()
{
    QMutexLocker lock(&g_mutex);
    return g_limits;
}

qint64 runAccessReader(const QString &source, const QString &target, AccessCopyKind kind)
{
    const QFileInfo fi(source);
    if (!fi.exists() || fi.isDir())
        throw corvane::Error(jeterr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(source), source);
    QFile readable(source);
    if (!corvane::textfile::openForReading(readable))
        throw corvane::Error(jeterr::CannotOpen,
                             QStringLiteral("The Microsoft Jet database engine cannot open the file '%1'.").arg(source),
                             source);
    if (!MdbReader::isJetFile(source))
        throw corvane::Error(jeterr::UnrecognizedFormat,
                             QStringLiteral("Unrecognized database format '%1'.").arg(source), source);

    const QString program = accessReaderProgram();
    const AccessReaderLimits limits = accessReaderLimits();
    const qint64 megabytes = fi.size() >> 20;
    const int seconds = int(qMin<qint64>(limits.baseSeconds + megabytes * limits.secondsPerMegabyte, 24 * 3600));
    const qint64 copyBytes = qMax(limits.minCopyBytes, fi.size() * 8);

    QProcess reader;
    reader.setProgram(program);
    reader.setArguments({kind == AccessCopyKind::Catalogue ? QStringLiteral("catalogue") : QStringLiteral("tables"),
                         QFileInfo(source).absoluteFilePath(), QFileInfo(target).absoluteFilePath()});
    reader.setWorkingDirectory(QFileInfo(target).absolutePath());
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.setStandardErrorFile(QProcess::nullDevice());
    reader.setProcessChannelMode(QProcess::SeparateChannels);
#ifdef CORVANE_READER_UNDER_ASAN
    // An address-sanitized reader reserves far more address space than it
    // uses; its own allocator limit stands in for the address-space limit.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               QStringLiteral("hard_rss_limit_mb=%1:allocator_may_return_null=1:detect_leaks=0")
                   .arg(limits.memoryBytes >> 20));
    reader.setProcessEnvironment(env);
#endif
    reader.setChildProcessModifier([memory = limits.memoryBytes, seconds, copyBytes] {
        // Runs in the new process before the reader starts: only calls that
        // are safe between fork and exec.
#ifndef CORVANE_READER_UNDER_ASAN
        setLimit(RLIMIT_AS, rlim_t(memory));
#else
        (void)memory;
#endif
        setLimit(RLIMIT_CPU, rlim_t(seconds));
        setLimit(RLIMIT_FSIZE, rlim_t(copyBytes));
        setLimit(RLIMIT_CORE, 0);
    });
    reader.start();
    if (!reader.waitForStarted(30000)) {
        removeCopy(target);
        throw corvane::Error(3170,
                             QStringLiteral("Couldn't find installable ISAM: the Access reader %1 could not be started.")
                                 .arg(QDir::toNativeSeparators(program)),
                             source);
    }
    // The time limit on the clock catches a reader that waits instead of
    // working; a little more than its processor time.
    if (!reader.waitForFinished((seconds + qMax(2, seconds / 2)) * 1000)) {
        reader.kill();
        reader.waitForFinished(5000);
        removeCopy(target);
        throw unreadableAccess(source);
    }
    const Report report = parseReport(reader.read(kMaxReport));
    if (reader.exitStatus() != QProcess::NormalExit || reader.exitCode() != 0 || !report.ok) {
        removeCopy(target);
        if (reader.exitStatus() == QProcess::NormalExit && kPassedOn.contains(report.number))
            throw corvane::Error(report.number, report.text, source);
        throw unreadableAccess(source);
    }
    try {
        checkAccessCopy(target, source, kind, report.rows);
    } catch (...) {
        removeCopy(target);
        throw;
    }
    return report.rows;
}

void checkAccessCopy(const QString &copy, const QString &source, AccessCopyKind kind, qint64 rows)
{
    if (fileKind(copy) != FileKind::SQLite || soundCopyRows(copy, kind) != rows)
        throw unreadableAccess(source);
    // What the program will see of it must read through the engine.
    try {
        auto db = Database::open(copy, {}, true);
        for (const QString &table : db->tableNames())
            db->tableDef(table);
        db->close();
    } catch (const corvane::Error &) {
        throw unreadableAccess(source);
    }
}

qint64 writeAccessCopy(const QString &source, const QString &target, AccessCopyKind kind)
{
    MdbReader reader(source);
    if (QFileInfo::exists(target))
        throw corvane::Error(jeterr::DatabaseAlreadyExists, QStringLiteral("Database already exists."), target);
    // The tables alone are gathered in memory and written out in one step,
    // as the program used to hold them; a catalogue is built on disk.
    auto db = kind == AccessCopyKind::Tables ? Database::createInMemory(source) : Database::create(target);
    qint64 rows = 0;
    QSet<QString> indexNames; // one name space for the whole file here, per table in Jet
    for (const QString &table : reader.tableNames()) {
        auto rowsOf = reader.openTable(table);
        if (kind == AccessCopyKind::Tables) {
            rows += copyTable(*db, *rowsOf);
            continue;
        }
        rows += copyTable(*db, *rowsOf, QString(), true);
        for (IndexInfo index : reader.tableDef(table).indexes) {
            if (indexNames.contains(index.name.toLower()))
                index.name = table + QLatin1Char('_') + index.name;
            indexNames.insert(index.name.toLower());
            db->createIndex(table, index);
        }
    }
    if (kind == AccessCopyKind::Tables)
        db->backupTo(target);
    db->close();
    return rows;
}

} // namespace dao::sources
