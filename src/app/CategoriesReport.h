// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The categories report: the open catalogue's categories with their types
// and sizes, written to dbbase + "_data.txt" in the program folder
// (Windows-1252, CR LF, replaced each time) and opened with the program the
// system uses for text files. It reads the category list filled when the
// catalogue was opened; the catalogue itself is not opened again.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace corvane {

struct AppState;

class CategoriesReport {
public:
    // The report's path for the current catalogue.
    static QString path();

    // The report's lines (without line ends) for the state's category list,
    // created at `now`.
    static QStringList lines(const AppState &state, const QDateTime &now);

    // One category line: position (blank-led), name, type and size fields
    // joined by tabs.
    static QString categoryLine(int position, const QString &name, const QString &typeCode,
                                const QString &size);

    // Writes the report and opens it. Errors go to the common error report
    // with the location "frmmusic.mnuViewData.click"; a report that could not
    // be written is not opened.
    static void writeAndOpen();
};

} // namespace corvane
