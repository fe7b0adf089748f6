// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The query steps of the report preview ("&Preview Report Results"): the
// column list (step 50), the checks of filters 1 and 2 (110, 120), and
// building and running the report query on the designer's data control
// (130). The window does the steps around them: the empty-list refusal (10)
// and the page header (30) before, the saved column layout (999) and the
// check-box columns (1000) after, each with previewErrorMessage on failure.
//
// The query becomes the program's current query (sql slot 0), which saving
// and the printouts read; slot 3, the main grid's header-click sort, is left
// alone. The count comes from the engine; the grid fetches rows as it shows
// them.

#include "app/shared/AppState.h"
#include "platform/core/Error.h"
#include "reports/ReportDesign.h"

#include <QString>

#include <array>

namespace dao {
class DataControl;
}

namespace corvane {
class Progress;
}

namespace corvane::reports {

// Step 10's refusal when the report has no categories.
QString noCategoriesMessage();

// "program note:  in REPORTS PREVIEW line= 130 code= 3061   The Cause: ...".
QString previewErrorMessage(int step, const Error &e);

struct PreviewResult {
    enum class Outcome {
        Shown,    // rows are in the data control; go on with the column layout
        NoRows,   // the query ran and found nothing: message, nothing more
        Stopped,  // a check refused or a step failed: message, nothing more
    };
    Outcome outcome = Outcome::Stopped;
    QString message;                     // NoRows and Stopped
    // The value boxes of filters 1 and 2 as the checks left them; to be
    // written back when checked is true (also after a refusal).
    bool checked = false;
    std::array<QString, 2> filterValues;
    int focusFilter = -1;                // the value box to focus, 0 or 1
    QString countCaption;                // " 57 songs" (Shown)
    QString query;                       // the query run (also when refused)
    QString queryBeforeOrder;            // kept by the designer for itself
};

// Runs steps 50 to 130 on the data control (its database already set). The
// design must hold at least one category. The progress (of the window's
// long run; may be null) gets the count of rows and the preview's one event
// point, after the rows are in.
PreviewResult runReportQuery(const ReportDesign &design, dao::DataControl &data1, AppState &st,
                             Progress *progress);

} // namespace corvane::reports
