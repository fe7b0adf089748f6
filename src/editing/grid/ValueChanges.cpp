// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/grid/ValueChanges.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowFiles.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/MakerInfo.h"
#include "app/shared/PermissionFlags.h"
#include "editing/BatchWalk.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"
#include "platform/core/ValueText.h"
#include "platform/db/BatchedWrites.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/LongRun.h"

#include <QDir>

#include <optional>

namespace corvane::gridedit {

namespace {

// Replaces one value of a text category by another, either in the rows of the current results or
// in the matching rows of the whole MUSIC table. Both commands go the same way: checksPass, the
// question for the new value, a walk over a result set that stores its edits through
// BatchedWrites, then finish for the message and the log line. A LongRun spans the walk, and
// GridGuard turns other grid commands away while it lasts. Errors pass through failed, which deals
// with the batch and the run before anything is reported.
const QString kCrLf = QStringLiteral("\r\n");

QString onlyTextMessage()
{
    return QStringLiteral("currently you can only change text fields (not number fields) Contact ") + maker::supportEmail()
           + QStringLiteral(" to see if there is an update to this function. No changes made");
}

QString promptTail(const QString &category, const QString &value)
{
    return kCrLf + QStringLiteral("within column:") + category + kCrLf + QStringLiteral("matching:") + value + kCrLf
           + QStringLiteral("to whatever you type in the box below") + kCrLf
           + QStringLiteral("type E to exit this without changing anything ") + kCrLf
           + QStringLiteral("type the word BLANK in the box to clear the data") + kCrLf
           + QStringLiteral("THERE IS NO UN-DO for this function");
}

// The category the grid's current column shows; empty with no current cell.
QString currentCategory(const DBGrid &grid)
{
    const int c = grid.col();
    // A column outside the grid's range gives an empty name too, which checksPass turns into the
    // request to click a box first.
    return c < 0 || c >= grid.columnCount() ? QString() : grid.columns(c).dataField();
}

// The value the answer stands for: the word BLANK (any case) clears the cells.
QVariant newValueOf(const QString &answer)
{
    // BLANK becomes a null value, not empty text, and for that reason the word itself cannot be
    // stored through these commands.
    return answer.compare(QLatin1String("BLANK"), Qt::CaseInsensitive) == 0 ? QVariant() : QVariant(answer);
}

// The new value for the cells of category that hold matched, asked after
// caution; nothing when the answer ends the change ("E" in any case, or an
// empty answer), which says so.
std::optional<QString> askNewValue(const QString &caution, const QString &category, const QString &matched)
{
    // The box opens with the matched value filled in. Trimming comes before the tests, so blanks
    // alone count as empty, and a lone E, with or without blanks around it, cannot be entered as a
    // new value.
    const QString answer = services().dialogs->inputBox(caution + promptTail(category, matched), {}, matched).trimmed();
    if (answer.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0) {
        say(QStringLiteral("no changes made"));
        return std::nullopt;
    }
    if (answer.isEmpty()) {
        say(QStringLiteral("nothing changed"));
        return std::nullopt;
    }
    return answer;
}

} // namespace

// The answer is logged as typed, so a cleared category reads TO BLANK. With GENRE, rok, Rock and
// 3, the text after the time is: changed all data within GENRE MATCHING rok TO Rock, then the 3
// and the closing words.
QString ValueChanges::logLine(const QDateTime &when, const QString &category, const QString &matched,
                              const QString &answer, int count)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" changed all data within ") + category
           + QStringLiteral(" MATCHING ") + matched + QStringLiteral(" TO ") + answer + QStringLiteral("  ")
           + QString::number(count) + QStringLiteral(" changes were made during a right-click on the search results grid");
}

// Shared start of both commands; at is the caller's own Step, so a throw from here is reported
// with the right number. A missing result set throws at step 5 instead of returning false:
// changeWithinResults recognises that step and asks for a new search, while changeWithinCatalogue
// reports the error.
bool ValueChanges::checksPass(Step &at)
{
    at = 0;
    if (!GridGuard(a).permitted(permissions::Command::ChangeWithinResults).unlocked())
        return false;
    at = 5;
    if (!results(a))
        throw Error(91, QStringLiteral("Object variable or With block variable not set"));
    if (noResults(a)) {
        say(QStringLiteral("You have to search for something before you can change it."));
        return false;
    }
    if (currentCategory(a.main->DBGrid1()).isEmpty() || a.main->DBGrid1().row() < 0) {
        say(QStringLiteral("Please click a box in the search grid first, then right-click it."));
        return false;
    }
    return true;
}

// Meant for the catch blocks. It takes the error from the batch first and then ends the run, so no
// long run is still going when the caller reports. An error before the run began is fine, since
// resetting an empty optional does nothing.
Error ValueChanges::failed(dao::BatchedWrites &writes, std::optional<LongRun> &run)
{
    const Error e = writes.commitAfterError(results(a));
    run.reset();
    return e;
}

void ValueChanges::finish(LongRun &run, int count, const QString &category, const QString &matched,
                          const QString &answer, Step &at)
{
    if (run.finish(count))
        return; // stopped: no log line, as when the user stops at the 50th change
    at = 600;
    const QString log = programFile(QStringLiteral("changesmade.txt"));
    // The callers have committed before they get here, so an error in the message or in writing
    // the log is reported without undoing the changes.
    say(QStringLiteral("DONE!  ") + QString::number(count)
        + QStringLiteral(" changes were made.  A LOG of these changes can be found at ") + QDir::toNativeSeparators(log));
    at = 610;
    textfile::appendLines(log, {logLine(services().clock->now(), category, matched, answer, count)});
}

void ValueChanges::changeWithinResults()
{
    Step at;
    // The run and the batch are declared outside the try so that the handler can still reach and
    // close them.
    std::optional<LongRun> run;
    dao::BatchedWrites writes;
    DBGrid &grid = a.main->DBGrid1();
    try {
        if (!checksPass(at))
            return;
        dao::Recordset &rs = *results(a);
        at = 8;
        // This counts all rows of the results, matching or not, which is why the caution speaks of
        // possibly that many items.
        const int n = rs.fullCount();
        if (n < 1) {
            say(QStringLiteral("nothing to change and you need to search and display results first"));
            return;
        }
        at = 10;
        const QString category = currentCategory(grid);
        at = 11;
        const int pos = batch::fieldOf(rs, category);
        at = 300;
        // The clicked cell supplies the value to look for. It has to be read before moveFirst
        // below, because the walk moves the grid's own result set.
        const QString matched = grid.text();
        const std::optional<QString> answer =
            askNewValue(QStringLiteral("CAUTION: This will change possibly ") + QString::number(n)
                            + QStringLiteral("items which is the database you just searched for "),
                        category, matched);
        if (!answer)
            return;
        const QVariant value = newValueOf(*answer);
        at = 400;
        // This comparison is exact, so changing rock to Rock is accepted as a change, although the
        // walk below ignores case when it looks for matches.
        if (*answer == matched) {
            say(QStringLiteral("no changes made"));
            return;
        }
        run.emplace(a.main->window());
        Progress &progress = run->progress();
        at = 405;
        rs.moveFirst();
        doEvents();
        at = 450;
        if (rs.field(pos).type != dao::dbText) {
            run.reset();
            say(onlyTextMessage());
            return;
        }
        const QString wanted = matched.trimmed();
        int count = 0;
        writes.begin(a.main->frmData().database());
        // A cancel takes effect between two rows. Edits stored up to then are still committed
        // after the loop.
        while (!rs.eof() && !progress.isCancelled()) {
            at = 450;
            // This stands before the row is looked at, so a refusal leaves exactly 49 changes, and
            // the commit keeps them.
            if (count == 49
                && !askYes(QStringLiteral("There may be more than 50 items to change, do you want to continue"))) {
                writes.commit();
                grid.refresh();
                run.reset();
                say(QStringLiteral("Changes stopped  49 items changed already"));
                return;
            }
            at = 455;
            // Cells are compared as the grid would show them, because matched came from the grid
            // as text. Blanks at the ends and case are ignored: a clicked Rock also changes a
            // stored rock with a blank after it. With an empty clicked cell, rows whose text is
            // blank match.
            if (valueText(rs.value(pos), ValueFormat::Grid).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
                at = 456;
                rs.edit();
                rs.setValue(pos, value);
                writes.store(rs);
                ++count;
            }
            at = 460;
            rs.moveNext();
            // Progress shows changes made against all rows of the results, so it can end well
            // short of n when few rows match.
            progress.setCount(count, n);
            progress.events();
        }
        at = 600;
        // The batch is committed before the grid is redrawn, so the grid shows stored values and
        // an error in the redraw cannot lose them.
        writes.commit();
        doEvents();
        rs.moveFirst();
        grid.refresh();
        grid.syncToRecordset();
        doEvents();
        finish(*run, count, category, matched, *answer, at);
    } catch (...) {
        const Error e = failed(writes, run);
        grid.refresh();
        if (at == 5 && !results(a)) {
            say(QStringLiteral("please re-search for an item to change"));
            return;
        }
        reportError(QStringLiteral("frmmusic.mnuchangeDATAwithinSEARCHresultsONLY_click"), e, at, state().sql[3]);
    }
}

void ValueChanges::changeWithinCatalogue()
{
    Step at;
    QString kept;
    // True while the data control holds the search query of this command instead of the user's
    // own; the handler restores the user's query only then.
    bool replaced = false;
    std::optional<LongRun> run;
    dao::BatchedWrites writes;
    dao::DataControl &data = a.main->frmData();
    try {
        if (!checksPass(at))
            return;
        at = 300;
        const QString category = currentCategory(a.main->DBGrid1());
        const QString matched = a.main->DBGrid1().text();
        const std::optional<QString> answer =
            askNewValue(QStringLiteral("CAUTION: This will change ALL data "), category, matched);
        if (!answer)
            return;
        const QVariant value = newValueOf(*answer);
        at = 400;
        if (!askYes(QStringLiteral("ARE you REALLY SURE you want to do make these changes?"))) {
            say(QStringLiteral("stopped. no changes made"));
            return;
        }
        run.emplace(a.main->window());
        Progress &progress = run->progress();
        at = 405;
        kept = data.recordSource();
        replaced = true;
        // The query selects just the one category, so it is field 0 in the walk below. The
        // database does the matching on the untrimmed cell text, unlike the comparison in
        // changeWithinResults. The user's query has to be saved in kept before this overwrites it.
        data.setRecordSource(QStringLiteral("SELECT ") + dao::bracket(category) + QStringLiteral(" FROM MUSIC WHERE ")
                             + dao::bracket(category) + QStringLiteral(" = ") + dao::quoteText(matched));
        data.refresh();
        dao::Recordset *rs = results(a);
        if (!rs || (rs->bof() && rs->eof())) {
            // The old query is not put back here, since listing all songs takes its place;
            // clearing the flag keeps the handler from restoring it if that listing fails.
            replaced = false;
            run.reset();
            say(QStringLiteral("can't find any data where [") + category + QStringLiteral("] = '") + matched
                + QStringLiteral("'"));
            a.main->listAllData();
            return;
        }
        at = 450;
        if (rs->field(0).type != dao::dbText) {
            replaced = false;
            // The user's results come back before the message, so the refusal leaves the grid on
            // the search it had.
            data.setRecordSource(kept);
            data.refresh();
            run.reset();
            say(onlyTextMessage());
            return;
        }
        // Each row found is one to change, so here the progress can run up to the full total. The
        // moveFirst after the count starts the walk at the first row wherever counting left the
        // position.
        const int total = rs->fullCount();
        int count = 0;
        writes.begin(data.database());
        rs->moveFirst();
        while (!rs->eof() && !progress.isCancelled()) {
            at = 455;
            rs->edit();
            rs->setValue(0, value);
            writes.store(*rs);
            ++count;
            at = 460;
            rs->moveNext();
            progress.setCount(count, total);
            progress.events();
        }
        at = 600;
        // The commit has to come before the user's query is restored, because the refresh below
        // replaces the result set the edits were made on.
        writes.commit();
        doEvents();
        // Cleared before the restore, so an error in the restore itself is reported and not
        // answered with a second attempt.
        replaced = false;
        data.setRecordSource(kept);
        data.refresh();
        // The result set is looked up again because rs belongs to the query just replaced. The
        // requery reads the rows anew, so the user's results show the new values.
        if (dao::Recordset *back = results(a))
            back->requery();
        a.main->DBGrid1().refresh();
        finish(*run, count, category, matched, *answer, at);
    } catch (...) {
        const Error e = failed(writes, run);
        if (replaced) {
            // An error while restoring is swallowed so that the report below still shows e, the
            // error that ended the change.
            try {
                data.setRecordSource(kept);
                data.refresh();
            } catch (...) {
            }
        }
        reportError(QStringLiteral("frmmusic.mnuchangewithindatabase_click"), e, at, state().sql[3]);
    }
}

} // namespace corvane::gridedit
