// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The quick print's two data controls and its query. Data1 runs the quick
// print's own query (the grid shows it); Data2 runs every category of the
// same songs, unsorted, for the caption template's first song. Both stay on
// the catalogue the main window shows (its database name and connect text).
//
// Owned by the quick print window, which passes its data controls in; the
// window writes query().text() wherever the program keeps the grid's query.

#include "reports/SimplePrintQuery.h"
#include "reports/SimplePrintSettings.h"

#include <QString>
#include <QStringList>

namespace dao {
class DataControl;
}

namespace corvane::reports {

class SimplePrintData {
public:
    SimplePrintData(dao::DataControl &data1, dao::DataControl &data2) : m_data1(data1), m_data2(data2) {}

    enum class Opened {
        NoSearch,    // the main window has no query
        Refused,     // its query is not one SELECT (a second statement, an action)
        Opened,
        NoDataFile,  // even with every category the engine names an unknown field
    };

    // Reads the main window's query into the quick print's query with the
    // saved categories (files.categoryList), binds and runs both data
    // controls. When the saved categories name one the catalogue no longer
    // has (3061, a category renamed or deleted), the category list file is
    // deleted and the query runs once more with every category. Other
    // failures are thrown.
    Opened open(const QString &mainQuery, const QString &databaseName, const QString &connect,
                const SimplePrintFiles &files, const QStringList &categories);

    const SimplePrintQuery &query() const { return m_query; }

    // Runs next in Data1 and makes it the query. When the engine refuses it,
    // the query and Data1's record source stay as they were and the error
    // is thrown.
    void run(const SimplePrintQuery &next);
    // Makes next the query without running it: Data1 keeps its rows until
    // the next run.
    void hold(const SimplePrintQuery &next) { m_query = next; }

private:
    dao::DataControl &m_data1;
    dao::DataControl &m_data2;
    SimplePrintQuery m_query;
};

} // namespace corvane::reports
