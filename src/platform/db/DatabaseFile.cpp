// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/DatabaseFile.h"

#include "platform/core/Error.h"
#include "platform/core/TextFile.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

namespace dao {

namespace {

const QString kSource = QStringLiteral("DatabaseFile");
constexpr int kUnrecognizedFormat = 3343; // the engine's number for "not a database"

std::filesystem::path fsPath(const QString &p)
{
    return std::filesystem::path(p.toStdU16String());
}

[[noreturn]] void fail(int number, const QString &text)
{
    throw corvane::Error(number, text, kSource);
}

// Chooses the run-time number for a failure to write into dst's folder.
[[noreturn]] void failWrite(const QString &dst, const QString &detail, bool diskFull = false)
{
    const QFileInfo dir(QFileInfo(dst).absolutePath());
    if (!dir.exists())
        fail(corvane::err::PathNotFound, QStringLiteral("Path not found: %1").arg(dir.filePath()));
    if (diskFull)
        fail(corvane::err::DiskFull, QStringLiteral("Disk full while writing %1").arg(dst));
    if (!dir.isWritable() || (QFileInfo::exists(dst) && !QFileInfo(dst).isWritable()))
        fail(corvane::err::PermissionDenied, QStringLiteral("Permission denied: %1").arg(dst));
    fail(corvane::err::PathFileAccessError,
         QStringLiteral("Path/File access error: %1 (%2)").arg(dst, detail));
}

struct SqliteCloser {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

SqliteHandle openSqlite(const QString &path, int flags)
{
    if (!detail::Connection::notAFile(path).isEmpty())
        return nullptr; // SQLite would open a pipe beside it and wait
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    SqliteHandle handle(db);
    if (rc != SQLITE_OK)
        return nullptr;
    detail::distrustFile(db);
    sqlite3_busy_timeout(db, 5000);
    return handle;
}

// Opens src for the backup's reading side. Read-write first, so a journal
// left by an interrupted write is rolled back as SQLite always does; a source
// on read-only media is then opened read-only.
SqliteHandle openSource(const QString &src)
{
    if (auto h = openSqlite(src, SQLITE_OPEN_READWRITE))
        return h;
    return openSqlite(src, SQLITE_OPEN_READONLY);
}

// Runs one whole backup from source to destination; returns the SQLite code.
int runBackup(sqlite3 *source, sqlite3 *destination)
{
    sqlite3_backup *backup = sqlite3_backup_init(destination, "main", source, "main");
    if (!backup)
        return sqlite3_errcode(destination);
    int rc = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (rc == SQLITE_DONE)
        rc = finish;
    return rc;
}

// Looks without opening: opening a pipe waits for a writer.
bool isRegularFile(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

void checkSourceReadable(const QString &src)
{
    const QFileInfo info(src);
    if (!info.exists())
        fail(corvane::err::FileNotFound, QStringLiteral("File not found: %1").arg(src));
    if (info.isDir())
        fail(corvane::err::PathFileAccessError, QStringLiteral("%1 is a folder").arg(src));
    if (const QString odd = detail::Connection::notAFile(src); !odd.isEmpty())
        fail(corvane::err::PathFileAccessError, QStringLiteral("%1 is not a file").arg(odd));
    if (!info.isReadable())
        fail(corvane::err::PermissionDenied, QStringLiteral("Permission denied: %1").arg(src));
}

void moveIntoPlace(const QString &from, const QString &dst)
{
    removeJournalFiles(dst);
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(dst), ec);
    if (ec)
        failWrite(dst, QString::fromStdString(ec.message()));
}

QFileDevice::Permissions newFilePermissions()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions p;
    if (mode & S_IRUSR) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IRGRP) p |= QFileDevice::ReadGroup;
    if (mode & S_IWGRP) p |= QFileDevice::WriteGroup;
    if (mode & S_IROTH) p |= QFileDevice::ReadOther;
    if (mode & S_IWOTH) p |= QFileDevice::WriteOther;
    return p;
}

// True while some copy holds the file (the flock every copy in the making
// keeps on its new file); a file that cannot be opened counts as held.
bool heldByACopy(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno != ENOENT;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// The new file of a copy cut short (the program killed, the machine down)
// stays in the target's folder under the name of a copy in the making, with
// its journal, and may be as large as the catalogue: the next copy into that
// folder removes them. Only names of that one pattern go (".", a catalogue
// file's name ending in ".mdb", "." and six letters or digits, perhaps a
// journal's ending), and none that a running copy still holds.
void removeLeftoverCopies(const QDir &folder)
{
    static const QRegularExpression journal(QStringLiteral("-(journal|wal|shm)$"));
    static const QRegularExpression ours(QStringLiteral("^\\..+\\.mdb\\.[A-Za-z0-9]{6}(-journal|-wal|-shm)?$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList copies;
    for (const QString &name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!ours.match(name).hasMatch())
            continue;
        QString copy = name;
        copy.remove(journal);
        if (!copies.contains(copy))
            copies << copy;
    }
    for (const QString &copy : copies) {
        const QString path = folder.filePath(copy);
        if (heldByACopy(path))
            continue;
        QFile::remove(path);
        removeJournalFiles(path);
    }
}

// Backup of an SQLite source into a fresh file in dst's folder, then moved
// over dst.
void backupIntoNewFile(sqlite3 *source, const QString &dst)
{
    removeLeftoverCopies(QFileInfo(dst).absoluteDir());
    QTemporaryFile temp(QFileInfo(dst).absolutePath() + QStringLiteral("/.") + QFileInfo(dst).fileName()
                        + QStringLiteral(".XXXXXX"));
    errno = 0;
    if (!temp.open())
        failWrite(dst, temp.errorString(), errno == ENOSPC || errno == EDQUOT);
    const QString tempName = temp.fileName();
    // Held while the copy is made, so that a copy onto dst running beside
    // this one never takes the file for a leftover. (SQLite's own locks are
    // of another kind and never meet this one.)
    ::flock(temp.handle(), LOCK_EX | LOCK_NB);
    // A journal of an earlier file of that name would be rolled into the copy.
    removeJournalFiles(tempName);
    // The copy gets the permissions the target had, or those of a newly
    // made file (a temporary file is private to its owner).
    QFile::setPermissions(tempName, QFileInfo::exists(dst) ? QFileInfo(dst).permissions() : newFilePermissions());
    {
        SqliteHandle target = openSqlite(tempName, SQLITE_OPEN_READWRITE);
        if (!target)
            failWrite(dst, QStringLiteral("cannot open the copy"));
        // A copy is one self-contained file.
        sqlite3_exec(target.get(), "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
        const int rc = runBackup(source, target.get());
        if (rc != SQLITE_OK) {
            // Nothing of a failed copy stays: the file and any journal go.
            target.reset();
            removeJournalFiles(tempName);
            if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT)
                fail(kUnrecognizedFormat, QStringLiteral("Unrecognized database format"));
            failWrite(dst, QString::fromUtf8(sqlite3_errstr(rc)), (rc & 0xff) == SQLITE_FULL);
        }
    }
    removeJournalFiles(tempName);
    moveIntoPlace(tempName, dst);
    temp.setAutoRemove(false);
}

void byteCopy(const QString &src, const QString &dst)
{
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly))
        fail(corvane::err::PermissionDenied, QStringLiteral("Permission denied: %1").arg(src));
    QSaveFile out(dst);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        failWrite(dst, out.errorString(), errno == ENOSPC || errno == EDQUOT);
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        errno = 0;
        if (out.write(chunk) != chunk.size()) {
            const bool full = corvane::textfile::isDiskFull(out, errno);
            const QString why = out.errorString();
            out.cancelWriting();
            failWrite(dst, why, full);
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        fail(corvane::err::PathFileAccessError, QStringLiteral("Cannot read %1: %2").arg(src, in.errorString()));
    }
    removeJournalFiles(dst);
    errno = 0;
    if (!out.commit())
        failWrite(dst, out.errorString(), corvane::textfile::isDiskFull(out, errno));
}

} // namespace

FileKind fileKind(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileKind::Missing;
    if (info.isDir())
        return FileKind::Folder;
    if (!isRegularFile(path))
        return FileKind::Other;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return FileKind::Unreadable;
    const QByteArray head = f.read(32);
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        return FileKind::SQLite;
    // Jet files carry their engine name at offset 4.
    if (head.mid(4).startsWith("Standard Jet DB") || head.mid(4).startsWith("Standard ACE DB"))
        return FileKind::Access;
    return FileKind::Other;
}

bool holdsMusicTable(const QString &path)
{
    if (fileKind(path) != FileKind::SQLite)
        return false;
    SqliteHandle db = openSource(path);
    if (!db)
        return false;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db.get(),
                           "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='MUSIC' COLLATE NOCASE",
                           -1, &stmt, nullptr)
        != SQLITE_OK)
        return false;
    bool found = false;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        found = sqlite3_column_int(stmt, 0) > 0;
    sqlite3_finalize(stmt);
    return found;
}

void copyDatabaseFile(const QString &src, const QString &dst)
{
    checkSourceReadable(src);
    if (sameFile(src, dst))
        fail(corvane::err::PathFileAccessError,
             QStringLiteral("Path/File access error: %1 is the file being copied").arg(dst));
    if (!QFileInfo(QFileInfo(dst).absolutePath()).isDir())
        fail(corvane::err::PathNotFound, QStringLiteral("Path not found: %1").arg(QFileInfo(dst).absolutePath()));

    if (fileKind(src) != FileKind::SQLite) {
        byteCopy(src, dst);
        return;
    }
    SqliteHandle source = openSource(src);
    if (!source)
        fail(corvane::err::PermissionDenied, QStringLiteral("Permission denied: %1").arg(src));

    // A catalogue at dst is never written over in place: a copy cut short
    // there (a full disk) would leave it damaged, with a journal that does
    // not travel with it. Its write lock is held while the new file is made
    // beside it, so nobody is in the middle of writing it when it is
    // replaced.
    SqliteHandle target;
    if (fileKind(dst) == FileKind::SQLite) {
        target = openSqlite(dst, SQLITE_OPEN_READWRITE);
        if (target) {
            const int rc = sqlite3_exec(target.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            switch (rc & 0xff) {
            case SQLITE_OK:
                break;
            case SQLITE_BUSY:
            case SQLITE_LOCKED:
            case SQLITE_READONLY:
            case SQLITE_PERM:
                // Someone is writing it, or it may not be written: replacing
                // the file under them would lose their work.
                fail(corvane::err::PermissionDenied,
                     QStringLiteral("Permission denied: %1 is in use or read-only").arg(dst));
            default:
                target.reset(); // a damaged target: replaced whole
                break;
            }
        }
    }
    backupIntoNewFile(source.get(), dst);
    if (target)
        sqlite3_exec(target.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    target.reset();
    detail::Connection::followReplacedFile(dst);
}

void removeJournalFiles(const QString &path)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

bool sameFile(const QString &a, const QString &b)
{
    std::error_code ec;
    if (std::filesystem::exists(fsPath(a), ec) && std::filesystem::exists(fsPath(b), ec)) {
        const bool same = std::filesystem::equivalent(fsPath(a), fsPath(b), ec);
        if (!ec)
            return same;
    }
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace dao
