// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DeleteAllSongs.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/MakerInfo.h"
#include "app/shared/OpenCatalog.h"
#include "app/shared/PermissionFlags.h"
#include "platform/core/DateText.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"
#include "platform/db/DatabaseFile.h"

#include <QDir>

namespace corvane {

namespace {

} // namespace

// Empties the MUSIC table of the current catalogue after several barriers, each of which ends the
// run with a message. run checks permissions and the grid lock, asks for the typed word, copies
// the catalogue under the name from safetyCopyName, and only then deletes and ends the program.
// The order matters: the copy has to exist before the delete statement is reached.
QString DeleteAllSongs::safetyCopyName(const QString &dbbase, const QDateTime &when)
{
    return dbbase + QStringLiteral("_backupB4DeleteAll_") + datetext::stampMonthName(when) + QStringLiteral(".mdb");
}

void DeleteAllSongs::run(bool gridAllowsDelete, const std::function<void()> &unloadMainWindow)
{
    AppState &s = state();
    if (const auto refused = permissions::refusal(permissions::Command::DeleteAllSongs, s.perms)) {
        say(*refused);
        return;
    }
    if (!gridAllowsDelete) {
        say(QStringLiteral("grid is locked. unlock first to delete data"));
        return;
    }
    // The steps carry no statement numbers: an error report passes 0.
    const Step at;
    try {
        say(QStringLiteral(
            "This function will delete the data in the current database and allow you to start entering new songs "
            "RIGHT NOW"));
        const QString word = services().dialogs->inputBox(
            QStringLiteral("If you really want to delete all the database data type the word DELETE and press OK "
                           "button"));
        // Letter case is ignored but blanks are not trimmed: "Delete" passes, while an empty
        // answer or "DELETE " stops here.
        if (word.toUpper() != QStringLiteral("DELETE")) {
            say(QStringLiteral("The database was NOT deleted"));
            return;
        }

        // There is no undo: keep the songs in a copy first, and delete nothing
        // when the copy cannot be made.
        const QString folder = programFile(QStringLiteral("backup"));
        // The result of mkpath is not looked at; when the folder is missing, the copy into it
        // fails and the handler below stops the run.
        QDir().mkpath(folder);
        const QString copy = QDir(folder).filePath(safetyCopyName(s.dbbase, services().clock->now()));
        // A handler of its own lets the message say that nothing was deleted and why. Other
        // exception types go to the outer handler, which also skips the delete.
        try {
            dao::copyDatabaseFile(s.catalogPath(), copy);
        } catch (const Error &e) {
            say(QStringLiteral("The database was NOT deleted: the safety copy ") + QDir::toNativeSeparators(copy)
                + QStringLiteral(" could not be made. ") + e.description());
            return;
        }

        {
            // The block closes the catalogue and releases its handle before events are processed
            // and the program ends.
            auto db = openCatalog();
            db->execute(QStringLiteral("DELETE * FROM MUSIC"));
            db->close();
        }
        doEvents();
        say(QStringLiteral("re-start program to initialize database"));
        services().programEnd->end();
    } catch (...) {
        const Error e = currentError();
        // An engine failure gets its own message and closes down through unloadMainWindow first,
        // then the program end; other errors go to the common report.
        if (e.number() == dao::jeterr::EngineFailure) {
            say(QStringLiteral("error 3041 Please go to the website and download JET components and install them "
                               "jet40.exe is found at ")
                + maker::webSite() + QStringLiteral("/jet   Program will now end"));
            unloadMainWindow();
            services().programEnd->end();
        }
        reportError(QStringLiteral("frmmusic.mnuFileDeleteDemoData.click"), e, at, QStringLiteral("-"));
    }
}

} // namespace corvane
