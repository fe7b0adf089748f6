// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportPreview.h"

#include "platform/core/Numbers.h"
#include "platform/core/Progress.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"
#include "reports/ReportQuery.h"

namespace corvane::reports {

namespace {

const QString kSortNotInReport = QStringLiteral(
    "ERROR. I can't create the report as the sorting field you have chosen is not one of those in the top right "
    "window of fields/categories you have put in your report");

} // namespace

QString noCategoriesMessage()
{
    return QStringLiteral(
        "you need to add the categories to the top right part of the screen before you can preview results. "
        "dbl-click on each item you want in the report on the top left list of items to add them to the selected "
        "list for your report.");
}

// The step number and error code go into the text, so a user's report of the message tells which
// step of the preview failed.
QString previewErrorMessage(int step, const Error &e)
{
    return QStringLiteral("program note:  in REPORTS PREVIEW line=") + blankLed(step) + QStringLiteral(" code=")
        + blankLed(e.number())
        + QStringLiteral("   The Cause:  You may have used an old report that no longer has those category or "
                         "field names in it.  Delete the report and re-create it.   NOTE:>")
        + e.description();
}

PreviewResult runReportQuery(const ReportDesign &design, dao::DataControl &data1, AppState &st,
                             Progress *progress)
{
    // The outcome starts as Stopped, so the early returns for a refused filter or sort need to set
    // only the message.
    PreviewResult r;
    Step at;
    try {
        at = 50;
        const QString columns = reportColumnList(design.categories);

        at = 110;
        const FilterCheck check = checkFilters(design, st);
        // Set before the refusal is looked at, because the window writes the checked values back
        // after a refusal too.
        r.checked = true;
        r.filterValues = check.values;
        if (!check.refusal.isEmpty()) {
            r.message = check.refusal;
            r.focusFilter = check.focusFilter;
            return r;
        }

        at = 130;
        // The query is built from a copy that carries the values as checkFilters left them; the
        // caller's design stays as it was.
        ReportDesign checked = design;
        checked.filters[0].value = check.values[0];
        checked.filters[1].value = check.values[1];
        const ReportQuery q = buildReportQuery(checked, columns, st);
        r.query = q.full;
        r.queryBeforeOrder = q.beforeOrder;
        // Slot 0 and the record source are set before the sort test below, so they hold this query
        // even when the preview then refuses to run it.
        st.sql[0] = q.full;
        data1.setRecordSource(q.full);
        if (q.sortOutsideColumns) {
            // The engine cannot sort distinct rows by a column they do not
            // have; say so before running it.
            r.message = kSortNotInReport;
            return r;
        }
        // A report may list or sort Memo categories, with or without
        // duplicates: its query is not held to Jet's Memo limits.
        data1.setMemoLimits(false);
        // The query is run here; an engine error goes to the handler with the step still at 130.
        data1.refresh();
        // The count covers the whole result, not just the rows fetched so far, as the caption and
        // the empty-result test need.
        const int rows = data1.recordset()->fullCount();
        if (rows == 0) {
            r.outcome = PreviewResult::Outcome::NoRows;
            r.message = QStringLiteral("I found no match for the search and display perameters selected above.");
            return r;
        }
        r.countCaption = blankLed(rows) + QStringLiteral(" songs");
        // The outcome is set before the event point, but an exception raised there still turns it
        // back into Stopped in the handler.
        r.outcome = PreviewResult::Outcome::Shown;
        if (progress) {
            progress->setCount(rows, rows);
            progress->events();
        }
    } catch (...) {
        const Error e = currentError();
        r.outcome = PreviewResult::Outcome::Stopped;
        // These engine errors get their own wording at step 130, where the query is built and run.
        // Any other failure gets the general note with its step, such as 50 for the column list or
        // 110 for the filter checks.
        if (at.is(e, dao::jeterr::MemoInDistinct, 130) || at.is(e, dao::jeterr::MemoCannotBeSorted, 130))
            r.message = QStringLiteral("program error ") + e.description();
        else if (at.is(e, dao::jeterr::OrderByConflictsDistinct, 130))
            r.message = kSortNotInReport;
        else
            r.message = previewErrorMessage(at.erl(), e);
    }
    return r;
}

} // namespace corvane::reports
