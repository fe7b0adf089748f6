// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SimplePrintData.h"

#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"

namespace corvane::reports {

SimplePrintData::Opened SimplePrintData::open(const QString &mainQuery, const QString &databaseName,
                                              const QString &connect, const SimplePrintFiles &files,
                                              const QStringList &categories)
{
    if (mainQuery.isEmpty())
        return Opened::NoSearch;
    for (dao::DataControl *d : {&m_data1, &m_data2}) {
        d->setDatabaseName(databaseName);
        d->setConnect(connect);
    }
    try {
        m_query = simplePrintQuery(mainQuery, readCategoryList(files.categoryList), categories);
    } catch (const Error &e) {
        if (e.number() == dao::jeterr::NotValidSelect || e.number() == 3142)
            return Opened::Refused;
        throw;
    }
    m_data2.setRecordSource(m_query.captionQuery());
    m_data2.refresh();
    for (bool retried = false;; retried = true) {
        m_data1.setRecordSource(m_query.text());
        try {
            m_data1.refresh();
            // The saved list named a category the catalogue no longer has:
            // every category worked, so the list was the cause and goes.
            if (retried)
                textfile::removeIfExists(files.categoryList);
            return Opened::Opened;
        } catch (const Error &e) {
            if (e.number() != dao::jeterr::TooFewParameters)
                throw;
            // Every category failed as well: the cause lies in the main
            // query, and the user's saved list stays.
            if (retried)
                return Opened::NoDataFile;
        }
        m_query.columns.clear();
    }
}

void SimplePrintData::run(const SimplePrintQuery &next)
{
    const QString before = m_data1.recordSource();
    m_data1.setRecordSource(next.text());
    try {
        m_data1.refresh();
    } catch (...) {
        m_data1.setRecordSource(before);
        throw;
    }
    m_query = next;
}

} // namespace corvane::reports
