// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The source of the MMS, ERG and X-Mix import runs: one table of a listing
// database that the engine opened (a genuine Access file read through the
// Access reader, or the MMS listing read into memory), whose rows of one
// item are those whose key columns equal the item's values as the engine's
// "=" compares them, so an ID, a series or a CD number may hold any
// character. The table is read once per run and its rows grouped by the key
// columns (import/ListingRows.h): an item costs its own rows, not a reading
// of the listing, and only the keys are held, the values read per item.
// The values are read by column name, letter case ignored;
// a column the table lacks is error 3265 at the statement of the rule that
// reads it.
//
// The configurations of the three runs are here too: their texts, their
// statement numbers and their failure table, as the listing import run
// (import/ImportRun.h) takes them.

#include "import/ImportRun.h"
#include "import/ListingRows.h"

#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <span>

namespace dao {
class DataControl;
class Database;
class Recordset;
} // namespace dao

namespace corvane::importers {

class ListingTableSource : public ImportSource {
public:
    ListingTableSource();
    ~ListingTableSource() override;
    bool selectRows(ImportRun &run) override;
    bool nextRow(ImportRun &run) override;
    void close() override;

    // A column of the current row; Null is an invalid QVariant.
    QVariant value(const QString &column) const;
    // A column as text without leading and trailing blanks.
    QString trimmed(const QString &column) const;

    // A key whose rule stores its column as read, at its statement.
    struct PlainKey {
        const char *key;
        int line;
        const char *column;
    };
    // Applies the rule of `key` when `keys` has it (a Null value stores
    // nothing); false when it is not one of them.
    bool storePlain(const QString &key, ImportRun &run, std::span<const PlainKey> keys) const;
    // Stores the column trimmed, unless it is Null.
    void storeTrimmed(const QString &column, ImportRun &run) const;

protected:
    // The database the rows are chosen from (set by open()).
    void setDatabase(std::shared_ptr<dao::Database> db) { m_db = std::move(db); }
    // Points data2 at a listing file's table and chooses the rows from its
    // database; close() closes data2 again.
    void openListing(dao::DataControl &data2, const QString &file, const QString &recordSource);
    // The table the rows are chosen from and its key columns; the values an
    // item's rows have in them.
    struct Grouping {
        QString table;
        QStringList columns;
    };
    virtual Grouping grouping() const = 0;
    virtual QVariantList groupValues(const ImportRun &run) const = 0;

private:
    std::shared_ptr<dao::Database> m_db;
    dao::DataControl *m_listing = nullptr;
    std::unique_ptr<dao::Recordset> m_table; // the whole table, read once
    mutable ListingRows m_grouped; // reads the fields a value asks for
    bool m_onRow = false;
};

// The run configuration of a further listing importer: `name` as its error
// message names it ("MMS", "ERG", "xmix"); the keys it tests, in order.
ImportRunConfig furtherListingRun(const QString &specSuffix, const QString &name, bool withBpm);

} // namespace corvane::importers
