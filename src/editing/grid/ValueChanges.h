// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Replacing one value of one category by another from the result grid's
// pop-up menu: within the songs of the current results, or throughout the
// catalogue. Both start from the grid's current cell (its category and its
// text), ask for the new value (or BLANK to clear it), walk the songs one by
// one through the main window's data control and append one line to the
// change log changesmade.txt in the program folder.
//
// A walk is a long run (LongRun): the main window takes no input meanwhile
// and it stops at the next row when its progress is cancelled. Writes are
// grouped in engine transactions (dao::BatchedWrites); the songs written
// before an error or a stop are committed and stay written (there is no
// undo).

#include "editing/grid/GridEditArea.h"
#include "platform/core/Step.h"
#include "platform/ui/LongRun.h"

#include <QDateTime>

#include <optional>

namespace dao {
class BatchedWrites;
}

namespace corvane::gridedit {

class ValueChanges {
public:
    explicit ValueChanges(GridEditArea area) : a(std::move(area)) {}

    // mnuChangedatawithinsearchresultsonly_Click: the value in the songs of the current results
    void changeWithinResults();
    // mnuchangewithindatabase_Click: the value throughout the catalogue
    void changeWithinCatalogue();

    // The change log line (without its line end).
    static QString logLine(const QDateTime &when, const QString &category, const QString &matched,
                           const QString &answer, int count);

private:
    // Checks 1 to 3 of both commands; false when the command must stop.
    bool checksPass(Step &at);
    // The end of a walk: the run ends; a walk the user stopped says so,
    // any other says what it changed and writes the change log line.
    void finish(LongRun &run, int count, const QString &category, const QString &matched, const QString &answer,
                Step &at);
    // In the trap: commits what is done and ends the run; the error to report.
    Error failed(dao::BatchedWrites &writes, std::optional<LongRun> &run);

    GridEditArea a;
};

} // namespace corvane::gridedit
