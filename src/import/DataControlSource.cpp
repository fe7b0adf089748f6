// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/DataControlSource.h"

#include "platform/db/Dao.h"

namespace corvane {

DataControlSource::DataControlSource(dao::DataControl &data2) : m_data2(data2) {}

QString listingWithoutOwnRows(const dao::Database &listing, const QString &table)
{
    // Only these two kinds are refused; any other kind gives an empty text, which callers take as
    // leave to read.
    const dao::Database::TableKind kind = listing.tableKind(table);
    if (kind != dao::Database::TableKind::View && kind != dao::Database::TableKind::Virtual)
        return {};
    return QStringLiteral("This listing database cannot be imported: its table %1 is a view or a virtual table, not a "
                          "table of listings. Nothing was imported.")
        .arg(table);
}

QString bindListingToRead(dao::DataControl &data, const QString &file, const QString &table)
{
    data.setReadOnly(true);
    data.setDatabaseName(file);
    // The check uses a database opened just for this call. The data control is not refreshed here,
    // so its record source and refresh are left to the caller.
    return listingWithoutOwnRows(*dao::Database::open(file, {}, true), table);
}

void refuseListingWithoutOwnRows(ImportRun &run, const dao::DataControl &listing, const QString &table)
{
    const std::shared_ptr<dao::Database> db = listing.database();
    // A control without a database passes unchecked.
    if (!db)
        return;
    // end() throws, so the caller's next statement runs only for an accepted table.
    if (const QString refusal = listingWithoutOwnRows(*db, table); !refusal.isEmpty())
        run.end({refusal});
}

void DataControlSource::openListing(const QString &database, const QString &connect, const QString &recordSource)
{
    // Rows grouped from an earlier listing must go before the refresh below gives Data2 other
    // rows.
    m_grouped.clear();
    m_onGrouped = false;
    m_data2.setDatabaseName(database);
    m_data2.setConnect(connect);
    m_data2.setRecordSource(recordSource);
    m_data2.refresh();
}

bool DataControlSource::selectRows(ImportRun &run)
{
    if (const QStringList columns = groupColumns(); !columns.isEmpty()) {
        run.at() = rowsReadLine;
        dao::Recordset *rs = m_data2.recordset();
        if (!rs)
            throw Error(dao::jeterr::ObjectInvalid, QStringLiteral("Object invalid or no longer set."));
        // The first entry pays for the reading; later ones reuse it while Data2 keeps the same
        // recordset.
        if (!m_grouped.isRead() || m_grouped.recordset() != rs)
            m_grouped.read(*rs, columns, run); // the listing's whole table, as open() chose it
        QList<int> rows = m_grouped.rowsOf(groupValues(run));
        // Taken before the list is moved into the walk.
        const bool any = !rows.isEmpty();
        m_grouped.walk(std::move(rows));
        m_onGrouped = false;
        return any;
    }
    // The query is built before the step changes, so an error in rowsQuery() is still reported at
    // the caller's step.
    m_data2.setRecordSource(rowsQuery(run));
    run.at() = rowsReadLine;
    m_data2.refresh();
    m_first = true;
    const dao::Recordset *rs = m_data2.recordset();
    return rs && !(rs->bof() && rs->eof());
}

bool DataControlSource::nextRow(ImportRun &run)
{
    (void)run;
    dao::Recordset *rs = m_data2.recordset();
    if (!rs)
        return false;
    if (!groupColumns().isEmpty()) {
        // The recordset stays where the reading left it; the values come
        // from the walk.
        m_onGrouped = m_grouped.next();
        return m_onGrouped;
    }
    // With two rows, the calls do moveFirst, moveNext, then a moveNext that reaches the end and
    // returns false. Starting with moveNext would skip row one.
    if (m_first) {
        m_first = false;
        if (rs->bof() && rs->eof())
            return false;
        rs->moveFirst();
    } else {
        rs->moveNext();
    }
    return !rs->eof();
}

void DataControlSource::close()
{
    // The run also closes a source it never opened, as when the specification is missing, so this
    // must not rely on openListing().
    m_grouped.clear();
    m_onGrouped = false;
    m_data2.close();
}

QVariant DataControlSource::value(const QString &field) const
{
    const dao::Recordset *rs = m_data2.recordset();
    if (!rs)
        throw Error(dao::jeterr::ObjectInvalid, QStringLiteral("Object invalid or no longer set."));
    // Before the first nextRow() and after the last row, reads go to the recordset instead.
    if (m_onGrouped) {
        const int i = m_grouped.fieldIndex(field);
        if (i < 0)
            return rs->value(field); // 3265, as any read of a missing field
        return m_grouped.value(i);
    }
    return rs->value(field);
}

} // namespace corvane
