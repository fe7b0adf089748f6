// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/DataControlSource.h"

#include "platform/db/Dao.h"

namespace corvane {

DataControlSource::DataControlSource(dao::DataControl &data2) : m_data2(data2) {}

QString listingWithoutOwnRows(const dao::Database &listing, const QString &table)
{
    const dao::Database::TableKind kind = listing.tableKind(table);
    if (kind != dao::Database::TableKind::View && kind != dao::Database::TableKind::Virtual)
        return {};
    return QStringLiteral("This listing database cannot be imported: its table %1 is a view or a virtual table, not a "
                          "table of listings. Nothing was imported.")
        .arg(table);
}

void refuseListingWithoutOwnRows(ImportRun &run, const dao::DataControl &listing, const QString &table)
{
    const std::shared_ptr<dao::Database> db = listing.database();
    if (!db)
        return;
    if (const QString refusal = listingWithoutOwnRows(*db, table); !refusal.isEmpty())
        run.end({refusal});
}

void DataControlSource::openListing(const QString &database, const QString &connect, const QString &recordSource)
{
    m_grouped.clear();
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
        if (!m_grouped.isRead()) {
            // The listing's whole table, as open() chose it, read in one pass.
            const QString source = m_data2.recordSource().trimmed();
            if (source.startsWith(QLatin1String("select "), Qt::CaseInsensitive) && m_data2.database())
                m_grouped.read(*m_data2.database(), source, columns, run);
            else
                m_grouped.read(*rs, columns, run);
        }
        m_rows = m_grouped.rowsOf(groupValues(run));
        m_next = 0;
        m_current = -1;
        return !m_rows.isEmpty();
    }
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
        // The values come from the one reading; the recordset stays where
        // that reading left it.
        m_current = -1;
        if (m_next >= m_rows.size())
            return false;
        m_current = m_rows[m_next++];
        return true;
    }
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
    m_grouped.clear();
    m_rows.clear();
    m_current = -1;
    m_data2.close();
}

QVariant DataControlSource::value(const QString &field) const
{
    const dao::Recordset *rs = m_data2.recordset();
    if (!rs)
        throw Error(dao::jeterr::ObjectInvalid, QStringLiteral("Object invalid or no longer set."));
    if (m_current >= 0) {
        const int i = m_grouped.fieldIndex(field);
        if (i < 0)
            return rs->value(field); // 3265, as any read of a missing field
        return m_grouped.valuesAt(m_current).value(i);
    }
    return rs->value(field);
}

} // namespace corvane
