// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/sources/AccessSource.h"

#include "platform/db/DatabaseFile.h"
#include "platform/db/DatabaseImpl.h"
#include "platform/db/SqlFunctions.h"
#include "platform/db/sources/AccessReader.h"
#include "platform/db/sources/MdbReader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QTemporaryDir>
#include <QUuid>

#include <filesystem>
#include <sqlite3.h>

namespace dao::sources {

namespace {

struct Loaded {
    QDateTime modified;
    qint64 size = 0;
    std::shared_ptr<Database> store; // keeps the in-memory tables alive
    quint64 used = 0;                // for forgetting the longest unused
};

// Files kept loaded at once: enough for the catalogue and the listings a user
// works with side by side, without holding every file ever opened.
constexpr int kKeptFiles = 4;
quint64 g_clock = 0;

QMutex g_mutex;
QHash<QString, Loaded> &cache()
{
    static QHash<QString, Loaded> c;
    return c;
}

// Files the reader could not read, while they stay unchanged: opening one
// again fails at once instead of running the reader into its limits again.
struct Unreadable {
    QDateTime modified;
    qint64 size = 0;
    corvane::Error error;
};
QHash<QString, Unreadable> &unreadable()
{
    static QHash<QString, Unreadable> u;
    return u;
}

QString cacheKey(const QFileInfo &fi)
{
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

// The copy the reader wrote, brought whole into the in-memory database.
void copyIntoMemory(const QString &copy, Database &db)
{
    sqlite3 *file = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(copy).constData(), &file, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        detail::distrustFile(file);
        sqlite3 *memory = db.impl()->c().handle();
        sqlite3_backup *b = sqlite3_backup_init(memory, "main", file, "main");
        rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(memory);
        const int finish = b ? sqlite3_backup_finish(b) : SQLITE_OK;
        if (rc == SQLITE_DONE)
            rc = finish;
    }
    sqlite3_close_v2(file);
    if (rc != SQLITE_OK)
        detail::Connection::failWith(rc, {}, copy, detail::Context::Open);
}

std::shared_ptr<Database> load(const QString &path)
{
    QTemporaryDir work;
    if (!work.isValid())
        throw corvane::Error(jeterr::CannotOpen,
                             QStringLiteral("No room to read '%1': %2").arg(path, work.errorString()), path);
    const QString copy = work.filePath(QStringLiteral("tables.db"));
    runAccessReader(path, copy, AccessCopyKind::Tables);
    auto db = Database::createInMemory(path);
    copyIntoMemory(copy, *db);
    db->setReadOnly(true);
    return db;
}

} // namespace

bool isAccessDatabase(const QString &path) { return MdbReader::isJetFile(path); }

std::shared_ptr<Database> openAccessDatabase(const QString &path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        throw corvane::Error(jeterr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path), path);
    const QString key = cacheKey(fi);
    QMutexLocker lock(&g_mutex);
    auto it = cache().find(key);
    if (it != cache().end() && it->modified == fi.lastModified() && it->size == fi.size()) {
        it->used = ++g_clock;
        return it->store->clone();
    }
    const auto known = unreadable().constFind(key);
    if (known != unreadable().cend() && known->modified == fi.lastModified() && known->size == fi.size())
        throw known->error;
    Loaded entry;
    entry.modified = fi.lastModified();
    entry.size = fi.size();
    try {
        entry.store = load(path);
    } catch (const corvane::Error &e) {
        if (e.number() == jeterr::UnrecognizedFormat)
            unreadable().insert(key, Unreadable{entry.modified, entry.size, e});
        throw;
    }
    unreadable().remove(key);
    entry.used = ++g_clock;
    cache().insert(key, entry);
    while (cache().size() > kKeptFiles) {
        auto oldest = cache().begin();
        for (auto i = cache().begin(); i != cache().end(); ++i)
            if (i->used < oldest->used)
                oldest = i;
        cache().erase(oldest); // databases handed out keep their own tables
    }
    return entry.store->clone();
}

void clearAccessCache()
{
    QMutexLocker lock(&g_mutex);
    cache().clear();
    unreadable().clear();
}

qint64 convertAccessToCatalog(const QString &sourcePath, const QString &targetPath)
{
    const QFileInfo target(targetPath);
    const QString work = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.converting").arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    const qint64 rows = runAccessReader(sourcePath, work, AccessCopyKind::Catalogue);
    // Replacing in one step: the original stays whole until the catalogue
    // is. A journal left beside the original is not the new file's.
    removeJournalFiles(target.absoluteFilePath());
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(work).toStdString(), QFile::encodeName(target.absoluteFilePath()).toStdString(),
                            ec);
    if (ec) {
        QFile::remove(work);
        throw corvane::Error(corvane::err::PathFileAccessError,
                             QStringLiteral("Path/File access error: %1").arg(targetPath), targetPath);
    }
    return rows;
}

} // namespace dao::sources
