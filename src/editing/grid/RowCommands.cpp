// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/grid/RowCommands.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/MakerInfo.h"
#include "app/shared/OpenCatalog.h"
#include "app/shared/PermissionFlags.h"
#include "platform/core/DateText.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"
#include "platform/db/DatabaseFile.h"
#include "platform/grid/DBGrid.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QRegularExpression>

namespace corvane::gridedit {


namespace {

// Carries out edits, pastes and deletes on the grid's current cell or row, and the delete of all
// rows its query finds. Commands that write a cell pass a GridGuard and then go through the grid,
// while the mass delete runs SQL on the catalogue, derived from the grid's query by
// planGridDelete. That path goes through plan, count, questions, safety copy and delete in this
// order, so the catalogue is untouched until the copy exists. Both deletes set a Step before each
// stage, and the error report carries it.
const QString kListAllQuery = QStringLiteral("Select * from [Music]");
const QString kDeletePrefix = QStringLiteral("DELETE * ");

} // namespace

// Works on the query text alone and does not open the database. For SELECT * FROM MUSIC WHERE [ID]
// = '7' ORDER BY [ID] the statement becomes DELETE * FROM MUSIC WHERE [ID] = '7' and the count
// SELECT COUNT(*) FROM MUSIC WHERE [ID] = '7'. Callers must look at refusal first, because a
// refused plan can still carry a statement.
GridDeletePlan planGridDelete(const QString &q)
{
    GridDeletePlan p;
    // This query writes from in small letters, which the case-sensitive search for FROM below
    // would miss, so it gets its statement directly.
    if (q == kListAllQuery) {
        p.statement = QStringLiteral("DELETE * from [Music]");
    } else if (q.size() < 15) {
        p.refusal = QStringLiteral(
            "This delete function works only when you search and limit data to a certain criteria.  delete cancelled");
        return p;
    } else {
        const int from = q.indexOf(QLatin1String("FROM"));
        // Without a capital FROM the whole query follows the prefix: SELECT * from Music becomes
        // DELETE * SELECT * from Music, and the SELECT inside it gets it refused below.
        p.statement = kDeletePrefix + (from < 0 ? q : q.mid(from));
        // Sorting has no influence on which rows go, so the text from ORDER BY on is dropped, and
        // with it from the count query.
        const int order = p.statement.indexOf(QLatin1String("ORDER BY"));
        if (order >= 0)
            p.statement.truncate(order);
    }
    if (p.statement.contains(QLatin1String(" SELECT "))) {
        p.refusal = QStringLiteral("please search for what you want to delete first");
        return p;
    }
    // Cutting off the 9 characters of the prefix leaves the same FROM and WHERE text, so the
    // number counted and the rows deleted rest on one condition.
    p.count = QStringLiteral("SELECT COUNT(*) ") + p.statement.mid(kDeletePrefix.size());
    static const QRegularExpression where(QStringLiteral("\\bWHERE\\b"), QRegularExpression::CaseInsensitiveOption);
    p.whole = !p.statement.contains(where);
    return p;
}

QString RowCommands::safetyCopyName(const QString &dbbase, const QDateTime &when)
{
    return dbbase + QStringLiteral("_backupB4DeleteGrid_") + datetext::stampMonthName(when) + QStringLiteral(".mdb");
}

void RowCommands::deleteCurrentSong()
{
    Step at;
    try {
        if (!GridGuard(a).permitted(permissions::Command::DeleteButton))
            return;
        at = 10;
        if (kept().nodeletewarn != QLatin1String("no")) {
            const QString answer =
                services()
                    .dialogs
                    ->inputBox(QStringLiteral("If you really want to delete this item type yes and press OK  (there is no "
                                              "UNDO feature)\r\nIf you don't want to be bothered by this warning during "
                                              "this session with the program, then type yesnowarn and press OK"))
                    .toLower();
            // Both words lead on to the delete; yesnowarn also silences the question for later
            // deletes. Case does not matter, but any other answer, an empty one included, leaves
            // the song alone.
            if (answer == QLatin1String("yesnowarn")) {
                kept().nodeletewarn = QStringLiteral("no");
            } else if (answer != QLatin1String("yes")) {
                say(QStringLiteral("not deleted"));
                return;
            }
        }
        at = 20;
        // A negative row means there is no current record. This is tested after the question, so a
        // yesnowarn stays in force even when there was nothing to delete.
        if (a.main->DBGrid1().row() < 0) {
            say(QStringLiteral("nothing to delete"));
            return;
        }
        // The grid reports an engine refusal itself.
        a.main->DBGrid1().deleteCurrentRecord();
    } catch (...) {
        reportError(QStringLiteral("frmmusic.cmdDelete.click"), currentError(), at, state().sql[0]);
    }
}

// Only the guard runs inside the try, because deleteCurrentSong reports its own errors. The song
// has to pass two permissions: GridPopupDelete here and DeleteButton in deleteCurrentSong.
void RowCommands::deleteFromPopUp()
{
    try {
        if (!GridGuard(a).readOnly().unlocked().permitted(permissions::Command::GridPopupDelete))
            return;
    } catch (...) {
        say(QStringLiteral("error in mnuRC DELETE CLICK   ERROR = ") + currentError().description()
            + QStringLiteral(" Please relay to ") + maker::supportEmail()
            + QStringLiteral("    PROGRAM WILL CONTINUE AS NORMAL NOW"));
        return;
    }
    // Hidden by the control lock or the permission flags: nothing to do.
    if (a.cmdDelete && !a.cmdDelete->isHidden())
        deleteCurrentSong();
}

void RowCommands::editCell()
{
    try {
        if (!GridGuard(a).readOnly().unlocked(QStringLiteral("grid is locked. unlock first to edit data")))
            return;
        const QString current = a.main->DBGrid1().text();
        if (current.size() > 100) {
            say(QStringLiteral("current EDIT function can only support data less than 100 characters"));
            return;
        }
        // An empty cell offers nothing to edit and ends the command without a message.
        if (current.isEmpty())
            return;
        const QString answer =
            services().dialogs->inputBox(QStringLiteral("EDIT DATA"), QStringLiteral("EDIT:") + current, current);
        // An unchanged or empty answer writes nothing, so this command cannot clear a cell.
        if (answer == current || answer.isEmpty())
            return;
        a.main->DBGrid1().setText(answer);
    } catch (...) {
        say(QStringLiteral("Program ERROR in right click EDIT menu ") + currentError().description());
    }
}

// Changes no data, so it asks for no guard and also works while the grid is locked or the
// catalogue is read-only.
void RowCommands::copyCell()
{
    QClipboard *clip = QGuiApplication::clipboard();
    clip->clear();
    clip->setText(a.main->DBGrid1().text());
}

void RowCommands::pasteIntoCell()
{
    if (!GridGuard(a).readOnly(QStringLiteral("Permission denied. database is read only")).unlocked())
        return;
    // A clipboard that holds no text gives an empty string here, so a paste leaves the cell as it
    // is instead of blanking it.
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    // A value the category cannot take is refused by the grid with its
    // message; the cell keeps its stored value.
    a.main->DBGrid1().setText(text);
}

// Common path of both colours: the colour's name itself is stored as the cell's value, under the
// same two checks as an edit.
void RowCommands::colour(const QString &value)
{
    if (!GridGuard(a).readOnly().unlocked())
        return;
    a.main->DBGrid1().setText(value);
}

void RowCommands::colourRed()
{
    colour(QStringLiteral("red"));
}

void RowCommands::colourGreen()
{
    colour(QStringLiteral("green"));
}

// Up to the execute at step 50, every way out leaves the catalogue unchanged. A search with a
// condition needs the typed DELETE and one yes; a plan with whole set needs a second yes.
void RowCommands::deleteAllResults()
{
    Step at;
    try {
        if (!GridGuard(a).permitted(permissions::Command::DeleteGridData))
            return;
        AppState &s = state();
        at = 10;
        const GridDeletePlan plan = planGridDelete(a.main->frmData().recordSource());
        if (!plan.refusal.isEmpty()) {
            say(plan.refusal);
            return;
        }
        // The number shown is what this very statement will remove, counted
        // now: the count line may describe an older search.
        at = 20;
        int rows = 0;
        {
            // The block lets the result set and the database handle go out of scope before the
            // questions, so neither is held here while the user decides.
            auto db = openCatalog();
            auto rs = db->openRecordset(plan.count);
            rows = rs->value(0).toInt();
            rs->close();
        }
        const QString n = QString::number(rows);
        at = 30;
        const QString answer =
            services()
                .dialogs
                ->inputBox(QStringLiteral("NOTE: Please make a BACKUP COPY OF THE DATABASE (just for safety).  If you "
                                          "REALLY want to delete ")
                           + n
                           + QStringLiteral(" Item(s) in the grid below based on the search selection you have chosen, "
                                            "then please type DELETE and press enter.  This action is unable to be "
                                            "UNDONE once you type DELETE.  Press cancel to abort this action"))
                .toUpper()
                .trimmed();
        // The answer is trimmed and in capitals by now, so blanks alone count as a cancel, while
        // delete in small letters passes the next test.
        if (answer.isEmpty()) {
            say(QStringLiteral("delete was NOT completed.  You pressed cancel.  No data changed"));
            return;
        }
        if (answer != QLatin1String("DELETE")) {
            say(QStringLiteral("delete was NOT completed.  You typed in ") + answer
                + QStringLiteral(" which is an understood command.  No data changed"));
            return;
        }
        const QString pressedNo = QStringLiteral("delete was NOT completed.  You pressed No.  No data changed");
        if (!askYes(QStringLiteral("Are you REALLY sure you want to delete  ") + n
                    + QStringLiteral(" Item(s) listed in the grid?"))) {
            say(pressedNo);
            return;
        }
        if (plan.whole
            && !askYes(QStringLiteral("Are you REALLY sure you want to DELETE THE ENTIRE DATABASE AND ALL RECORDS IN "
                                      "IT?   ")
                       + n + QStringLiteral(" Item(s) listed in the grid?"))) {
            say(pressedNo);
            return;
        }

        at = 40;
        setHourglass(true);
        const QString folder = programFile(QStringLiteral("backup"));
        QDir().mkpath(folder);
        const QString copy = QDir(folder).filePath(safetyCopyName(s.dbbase, services().clock->now()));
        try {
            // An Error from the copy is caught here rather than by the outer handler, so the
            // command ends before the delete and the user learns that no data changed.
            dao::copyDatabaseFile(s.catalogPath(), copy);
        } catch (const Error &e) {
            setHourglass(false);
            say(QStringLiteral("delete was NOT completed: the safety copy ") + QDir::toNativeSeparators(copy)
                + QStringLiteral(" could not be made. ") + e.description() + QStringLiteral("  No data changed"));
            return;
        }

        at = 50;
        {
            auto db = openCatalog();
            db->execute(plan.statement);
            db->close();
        }
        setHourglass(false);
        at = 60;
        // The grid's result set has not been refreshed since the delete and can still show removed
        // rows, so it is hidden before the message appears.
        a.main->DBGrid1().setVisible(false);
        for (int i = 0; i < 4; ++i)
            doEvents();
        say(QStringLiteral("Please click LIST ALL SONGS to refresh the grid (after you press OK below).  It may take a "
                           "few seconds or a 2nd click of that button to refresh the # of songs reflecting the "
                           "deletion."));
        at = 70;
        a.main->listAllData();
    } catch (...) {
        const Error e = currentError();
        // The error may have come before or after step 40 turned the hourglass on; switching it
        // off covers both cases, and does so before the report opens.
        setHourglass(false);
        reportError(QStringLiteral("frmmusic.mnuDeleteGridData.click"), e, at, state().sql[3]);
    }
}

} // namespace corvane::gridedit
