// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/sources/FolderSource.h"

#include "platform/db/sources/DbfReader.h"
#include "platform/db/sources/SourceFolder.h"
#include "platform/db/sources/TableLoading.h"
#include "platform/db/sources/TextTableReader.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace dao::sources {

namespace {

// Folders are served from a process-wide cache of in-memory databases, one for each kind, header
// option and canonical path. openFolderSource() finds or creates the entry and hands out a
// read-only clone whose table loader calls back into the folder. loadNamedIn() turns the source
// text into table names, and ensure() reads the files behind them when they are new or changed.
// One mutex guards the cache; another in each folder guards its store and its list of files read.
constexpr int kPathNotValid = 3044;

// One folder's tables: the writable in-memory store the readers fill, and
// what each table was read from.
class Folder {
public:
    Folder(FolderKind kind, const QString &path, bool header)
        : m_kind(kind), m_path(path), m_header(header), m_store(Database::createInMemory(path)) {}

    std::shared_ptr<Database> handOut()
    {
        // Only the clone becomes read-only; m_store has to stay writable because ensure() deletes
        // and fills tables in it.
        auto db = m_store->clone();
        db->setReadOnly(true);
        // Held weakly: the cache owns the folder; a database handed out
        // after the cache was cleared simply stops loading tables.
        std::weak_ptr<Folder> self = m_self;
        db->setTableLoader([self](const QString &source) {
            if (auto folder = self.lock())
                folder->loadNamedIn(source);
        });
        return db;
    }

    // Must be called before handOut(): with m_self empty, the loader's lock() gives nothing and no
    // table is ever loaded.
    void setSelf(const std::shared_ptr<Folder> &self) { m_self = self; }

    void loadNamedIn(const QString &source)
    {
        QMutexLocker lock(&m_mutex);
        // An empty source stands for the whole folder, so every table file in it is loaded or
        // refreshed.
        const QStringList tables =
            source.isEmpty() ? tableFilesIn(m_path, extensions()) : tablesNamedIn(source);
        for (const QString &t : tables)
            ensure(t);
    }

private:
    struct Read {
        QString file;
        QDateTime modified;
        qint64 size = 0;
    };

    const QStringList &extensions() const
    {
        return m_kind == FolderKind::Text ? textExtensions() : dbaseExtensions();
    }

    void ensure(const QString &table)
    {
        const QString file = findTableFile(m_path, table, extensions());
        // Lower case makes Orders and ORDERS one entry, in line with the case-insensitive test of
        // the store below.
        const QString key = table.toLower();
        auto it = m_read.find(key);
        if (file.isEmpty()) {
            // Gone since it was read: the table goes too, and the engine
            // reports the unknown table as it does for any.
            if (it != m_read.end()) {
                m_store->deleteTable(table);
                m_read.erase(it);
            }
            return;
        }
        const QFileInfo fi(file);
        // The path is compared as well as time and size, since a file with another extension may
        // now supply the same table.
        if (it != m_read.end() && it->file == file && it->modified == fi.lastModified() && it->size == fi.size())
            return;
        if (it != m_read.end() || m_store->tableNames().contains(table, Qt::CaseInsensitive))
            m_store->deleteTable(table);
        if (m_kind == FolderKind::Text) {
            auto reader = TextTableReader::fromFile(table, file, m_header);
            copyTable(*m_store, *reader);
        } else {
            DbfReader reader(table, file);
            copyTable(*m_store, reader);
        }
        // Recorded only after the copy has succeeded, so a new table whose reading threw is tried
        // again the next time it is named.
        m_read.insert(key, Read{file, fi.lastModified(), fi.size()});
    }

    FolderKind m_kind;
    QString m_path;
    bool m_header;
    std::shared_ptr<Database> m_store;
    std::weak_ptr<Folder> m_self;
    QHash<QString, Read> m_read;
    // Recursive, so a thread that comes back into loadNamedIn() during its own load does not
    // deadlock.
    QRecursiveMutex m_mutex;
};

QMutex g_mutex;
QHash<QString, std::shared_ptr<Folder>> &folders()
{
    static QHash<QString, std::shared_ptr<Folder>> f;
    return f;
}

// An option of a connect text such as "Text;HDR=NO;DATABASE=C:\\lists".
QString connectOption(const QString &connect, const QString &key)
{
    const QStringList parts = connect.split(QLatin1Char(';'));
    // Part 0 names the kind of source and is no option. Only the first '=' separates key from
    // value, so a folder name may itself contain one.
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype eq = parts[i].indexOf(QLatin1Char('='));
        if (eq > 0 && parts[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return parts[i].mid(eq + 1).trimmed();
    }
    return {};
}

} // namespace

std::shared_ptr<Database> openFolderSource(FolderKind kind, const QString &given, const QString &connect)
{
    const QString folder = given.trimmed().isEmpty() ? connectOption(connect, QStringLiteral("DATABASE")) : given;
    // Only HDR=NO turns the header line off; a missing option or another value leaves it on. For
    // dBASE it stays true, so the option cannot split one folder into two cache entries.
    const bool header = kind != FolderKind::Text
                        || connectOption(connect, QStringLiteral("HDR")).compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
    QFileInfo fi(folder);
    if (fi.isFile()) // a table's file given for the folder: its folder
        fi = QFileInfo(fi.absolutePath());
    if (folder.trimmed().isEmpty() || !fi.isDir())
        throw corvane::Error(kPathNotValid, QStringLiteral("'%1' is not a valid path.").arg(folder), folder);
    // The header option belongs in the key because it changes the columns and rows read from the
    // same file: for text, "0|/lists" and "0|n|/lists" are separate stores.
    const QString key = QString::number(static_cast<int>(kind)) + (header ? QLatin1String("|") : QLatin1String("|n|"))
                        + fi.canonicalFilePath();
    QMutexLocker lock(&g_mutex);
    auto it = folders().find(key);
    if (it == folders().end()) {
        auto f = std::make_shared<Folder>(kind, fi.canonicalFilePath(), header);
        f->setSelf(f);
        it = folders().insert(key, f);
    }
    return (*it)->handOut();
}

void clearFolderSources()
{
    QMutexLocker lock(&g_mutex);
    folders().clear();
}

} // namespace dao::sources
