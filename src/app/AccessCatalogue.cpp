// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AccessCatalogue.h"

#include "app/shared/AppState.h"
#include "app/shared/MainWindowFiles.h"
#include "platform/core/DateText.h"
#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "platform/db/sources/AccessSource.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace corvane {

namespace {

// Files the user chose to keep as Access databases during this run.
QSet<QString> &declined()
{
    // The set is created on the first call and lasts until the process ends, so a "No" holds for
    // this run and the question returns at the next start. Entries are the exact path text from
    // catalogPath(), compared as strings.
    static QSet<QString> files;
    return files;
}

} // namespace

AccessCatalogue offerAccessConversion()
{
    const AppState &s = state();
    const QString path = s.catalogPath();
    if (!dao::sources::isAccessDatabase(path))
        return AccessCatalogue::NotAccess;
    if (declined().contains(path))
        return AccessCatalogue::ReadOnly;
    // Read first: a damaged file is no catalogue to convert.
    try {
        // The busy cursor is scoped to the try block, so it is gone before the question box
        // appears.
        Hourglass busy;
        dao::sources::openAccessDatabase(path);
    } catch (const Error &e) {
        // Only an unrecognised format ends the offer here. After another Error from the trial read
        // the question is still asked, and a conversion that then fails is dealt with in the
        // second handler.
        if (e.number() == dao::jeterr::UnrecognizedFormat)
            return AccessCatalogue::Unreadable;
    }
    const Answer a = services().dialogs->msgBox(
        QStringLiteral("The database ") + path
            + QStringLiteral(" is a Microsoft Access database. Do you want to convert it to a CORVANE database now?"
                             "\r\n\r\nYes: the original is kept as a dated copy in the backup folder and the "
                             "converted database keeps its name.\r\nNo: it opens read only, for searching and "
                             "printing."),
        Buttons::YesNo, Icon::Question);
    if (a != Answer::Yes) {
        declined().insert(path);
        return AccessCatalogue::ReadOnly;
    }
    // Stays empty until copyFile has returned, so the handler below removes a dated copy only when
    // this call finished making one.
    QString copy;
    try {
        Hourglass busy;
        const QString folder = programFile(QStringLiteral("backup"));
        QDir().mkpath(folder);
        const QString dated =
            QDir(folder).filePath(s.dbbase + QLatin1Char('_') + datetext::stamp(services().clock->now())
                                  + QStringLiteral("_access.mdb"));
        // The copy must come before the conversion: source and target of convertAccessToCatalog
        // are the same path, so after a success this copy is the one place where the original
        // database still exists.
        textfile::copyFile(path, dated);
        copy = dated;
        dao::sources::convertAccessToCatalog(path, path);
        return AccessCatalogue::Converted;
    } catch (const Error &e) {
        // The original is unchanged: its dated copy is not needed.
        if (!copy.isEmpty())
            QFile::remove(copy);
        services().dialogs->msgBox(QStringLiteral("The database could not be converted and opens read only: ")
                                   + e.description());
        // A failed conversion counts like a "No": a second call for the same path returns ReadOnly
        // at the top without asking again.
        declined().insert(path);
        return AccessCatalogue::ReadOnly;
    }
}

} // namespace corvane
