// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Dao.h"

namespace dao {

DataControl::DataControl(QObject *parent) : QObject(parent) {}

DataControl::~DataControl() = default;

void DataControl::refresh()
{
    // The open database is kept while name, connect text and mode stay the
    // same; each data control still has its own recordset.
    if (m_database && (!m_database->isOpen() || m_database->name() != m_databaseName
                       || m_openedConnect != m_connect || m_openedReadOnly != m_readOnly)) {
        m_recordset.reset();
        m_database.reset();
    }
    if (!m_database) {
        m_database = Database::open(m_databaseName, m_connect, m_readOnly);
        m_openedConnect = m_connect;
        m_openedReadOnly = m_readOnly;
    }
    std::unique_ptr<Recordset> rs = m_memoLimits ? m_database->openRecordset(m_recordSource)
                                                 : m_database->openRecordsetWithoutMemoLimits(m_recordSource);
    m_recordset = std::move(rs);
    emit refreshed();
    emit reposition();
}

void DataControl::close()
{
    m_recordset.reset();
    if (m_database)
        m_database->close();
    m_database.reset();
}

void DataControl::reportError(const corvane::Error &e)
{
    int response = 1;
    m_lastErrorText = e.description();
    emit error(e.number(), response);
    if (response != 0)
        throw e;
}

} // namespace dao

#include "moc_Dao.cpp"
