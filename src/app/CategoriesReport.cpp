// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CategoriesReport.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "platform/core/DateText.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"

#include <QDir>

#include <algorithm>

namespace corvane {

// Turns the category list held in the application state into a text report and hands the file to
// the desktop. writeAndOpen drives the work: path names the file, lines builds the heading and
// calls categoryLine for each category, and the finished file is then opened. The formatting
// methods take their data as parameters, while path and writeAndOpen read the shared state.
QString CategoriesReport::path()
{
    return state().catalogFile(QStringLiteral("_data.txt"));
}

QString CategoriesReport::categoryLine(int position, const QString &name, const QString &typeCode,
                                       const QString &size)
{
    // The numeric value picks the branch, but the code is printed as the text that was stored.
    const int code = int(val(typeCode));
    QString type, sizeField;
    if (code == 3) {
        type = QStringLiteral("type=TEXT ") + typeCode;
        sizeField = QStringLiteral("fieldsize=Number -32000 to +32000");
    } else if (code == 1) {
        type = QStringLiteral("type=NUMBER ") + typeCode;
        sizeField = QStringLiteral("fieldsize= Checkbox 1 character ON/OFF");
    } else {
        // Other codes are shown as they stand, and the stored size is used in this branch alone:
        // code "10" with size "50" gives "type=10" and "fieldsize=50".
        type = QStringLiteral("type=") + typeCode;
        sizeField = QStringLiteral("fieldsize=") + size;
    }
    const QChar tab(9);
    return blankLed(position) + tab + name + tab + type + tab + sizeField;
}

QStringList CategoriesReport::lines(const AppState &s, const QDateTime &now)
{
    QStringList out;
    out << QStringLiteral("created ") + datetext::longDate(now.date()) + QLatin1Char(' ')
               + datetext::hhmmss(now.time());
    out << QString();
    // The catalogue's own folder: it may lie outside the program folder.
    out << QStringLiteral("database name location: ") + QDir::toNativeSeparators(s.catalogPath());
    out << QString();
    // Entries are read from index 1, so a list of 12 elements allows at most 11 categories. An
    // empty list gives -1 and the loop does not run.
    const int count = std::min(s.fieldcount, int(s.fieldname.size()) - 1);
    for (int i = 1; i <= count; ++i)
        out << categoryLine(i, s.fieldname[i], s.fieldtype[i], s.fieldsize[i]);
    return out;
}

void CategoriesReport::writeAndOpen()
{
    // Declared outside the try so that the handler can report the step reached: 100 while building
    // and writing, 200 while opening.
    Step at;
    try {
        at = 100;
        const QString file = path();
        textfile::writeLines(file, lines(state(), services().clock->now()), textfile::Encoding::Windows1252);
        at = 200;
        openThroughDesktop(file);
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("frmmusic.mnuViewData.click"), e, at, QStringLiteral("-"));
    }
}

} // namespace corvane
