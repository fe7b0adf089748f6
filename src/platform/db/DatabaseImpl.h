// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What one Database object holds: its shared connection, the name it was
// opened with and whether it may write. Recordsets keep a reference to it.

#include "platform/db/Connection.h"
#include "platform/db/Dao.h"

#include <memory>
#include <optional>

namespace dao {

namespace detail {
class KeysetFill;
}

class DatabaseImpl {
public:
    std::shared_ptr<detail::Connection> conn;
    QString name;
    bool readOnly = false;
    long long recordsAffected = 0;
    Database::TableLoader tableLoader; // outside sources read on first use
    // The last count a recordset took in the background, kept so that the
    // same query run again (a window rerunning its result) uses it while
    // nothing was written since: no write of this connection (generation)
    // and no commit of another (the connection's data_version).
    struct CountTaken {
        QString sql;
        QVariantList parameters;
        quint64 generation = 0;
        qint64 dataVersion = 0;
        std::shared_ptr<detail::KeysetFill> count;
    };
    std::optional<CountTaken> lastCount;

    void loadTables(const QString &source) const
    {
        if (tableLoader)
            tableLoader(source);
    }

    detail::Connection &c() const
    {
        if (!conn)
            throw corvane::Error(jeterr::ObjectInvalid, QStringLiteral("Object invalid or no longer set."), name);
        return *conn;
    }
    void checkWritable() const
    {
        c();
        if (readOnly || conn->fileReadOnly())
            throw corvane::Error(jeterr::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."),
                                 name);
    }
    static std::shared_ptr<Database> wrap(std::shared_ptr<DatabaseImpl> impl);
};

namespace detail {
std::unique_ptr<Recordset> makeRecordset(const std::shared_ptr<DatabaseImpl> &db, const QString &source,
                                         const QVariantMap &parameters = {}, bool memoLimits = true);
// Password digests: the file keeps only these.
QString passwordDigest(const QString &password);
bool passwordMatches(const QString &digest, const QString &password);
QString storedPasswordDigest(Connection &c);
void storePasswordDigest(Connection &c, const QString &digest);
// ALTER TABLE, CREATE TABLE/INDEX, DROP TABLE/INDEX in Jet SQL; false when jet is none of them.
bool runDdl(Connection &c, const QString &jet);
} // namespace detail

} // namespace dao
