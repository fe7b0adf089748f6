// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/sources/AccessSource.h"

#include "platform/db/sources/MdbReader.h"
#include "platform/db/sources/TableLoading.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QUuid>

#include <filesystem>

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

QString cacheKey(const QFileInfo &fi)
{
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
}

std::shared_ptr<Database> load(const QString &path)
{
    MdbReader reader(path);
    auto db = Database::createInMemory(path);
    for (const QString &table : reader.tableNames()) {
        auto rows = reader.openTable(table);
        copyTable(*db, *rows);
    }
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
    Loaded entry;
    entry.modified = fi.lastModified();
    entry.size = fi.size();
    entry.store = load(path);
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
}

qint64 convertAccessToCatalog(const QString &sourcePath, const QString &targetPath)
{
    MdbReader reader(sourcePath);
    const QFileInfo target(targetPath);
    const QString work = target.absoluteDir().filePath(
        QStringLiteral(".%1.%2.converting").arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    qint64 rows = 0;
    try {
        auto db = Database::create(work);
        QSet<QString> indexNames; // one name space for the whole file here, per table in Jet
        for (const QString &table : reader.tableNames()) {
            auto source = reader.openTable(table);
            rows += copyTable(*db, *source, QString(), true);
            for (IndexInfo index : reader.tableDef(table).indexes) {
                if (indexNames.contains(index.name.toLower()))
                    index.name = table + QLatin1Char('_') + index.name;
                indexNames.insert(index.name.toLower());
                db->createIndex(table, index);
            }
        }
        db->close();
    } catch (...) {
        QFile::remove(work);
        throw;
    }
    // Replacing in one step: the original stays whole until the catalogue is.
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
