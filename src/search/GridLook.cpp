// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/GridLook.h"

#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowLink.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/grid/DBGrid.h"

#include <cfenv>
#include <cmath>
#include <utility>

namespace corvane::search {

namespace {

// Only shows the message; the caller then starts its questions over.
void columnCheck(int count)
{
    say(QStringLiteral("there are only ") + blankLed(count)
        + QStringLiteral(" in the search grid.  please choose another column number"));
}

const QString kNoNegative = QStringLiteral("no negative numbers allowed. Please choose a column number");

// Rounds to the nearest whole number, a half to the even neighbour.
double roundHalfEven(double v)
{
    // nearbyint follows the current rounding mode, so the mode is set for this one call and put
    // back for the code that runs afterwards. 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2.
    const int was = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(was);
    return r;
}

} // namespace

GridLook::GridLook(GridLookArea area) : a(std::move(area)) {}

// Each refused number goes back to the first question, all columns or one. The loop ends on a 0, a
// cancelled font dialog, a finished change or an error.
void GridLook::mnuGridFont_Click()
{
    DBGrid &grid = a.main->DBGrid1();
    Step at;
    try {
        for (;;) {
            at = 1;
            const Answer all = services().dialogs->msgBox(
                QStringLiteral("Do you want to change the font for ALL columns or click NO to change a single column"),
                Buttons::YesNo);
            // Stays 0 when all columns are wanted. A typed 0 returns below, so past the questions
            // 0 can only mean all.
            double v = 0;
            if (all != Answer::Yes) {
                at = 2;
                v = val(services().dialogs->inputBox(QStringLiteral(
                    "Enter a SINGLE number of the column you wish to change the font color/size (1st column on the "
                    "left is column 1) (2nd column is column 2) Just type a single number in the box below.")));
                if (v == 0) {
                    say(QStringLiteral("no changes made"));
                    return;
                }
                // Tested before the real column count, so 301 gets this message whatever the grid
                // holds.
                if (v > 300) {
                    say(QStringLiteral("max 300 columns"));
                    continue;
                }
                // Refuses 2.5, but lets -1 through to the negative check further down.
                if (v != std::floor(v)) {
                    say(QStringLiteral("single whole numbers only please"));
                    continue;
                }
            }
            at = 3;
            if (v > grid.columnCount()) {
                columnCheck(grid.columnCount());
                continue;
            }
            if (v < 0) {
                say(kNoNegative);
                continue;
            }
            at = 5;
            // Turns the typed number, counted from 1, into a grid index counted from 0: 3 becomes
            // 2, and 0 (all columns) becomes -1.
            const int target = v == 0 ? -1 : int(v) - 1;
            // The dialog opens with the look of the chosen column, or of the first one when all
            // are to change.
            const DBGridColumn &from = grid.columns(target < 0 ? 0 : target);
            FontChoice font;
            font.name = from.font().name;
            font.size = from.font().size;
            font.bold = from.font().bold;
            font.color = vbcolor::toQColor(from.foreColor());
            // Cancel keeps every column as it was.
            if (!services().dialogs->chooseFont(font, true))
                return;
            at = 6;
            // One loop serves both cases. With five columns, target -1 runs from 0 to 4 and target
            // 2 from 2 to 2.
            const int first = target < 0 ? 0 : target;
            const int last = target < 0 ? grid.columnCount() - 1 : target;
            for (int i = first; i <= last; ++i) {
                DBGridColumn &c = grid.columns(i);
                c.setFontSize(font.size);
                c.setFontBold(font.bold);
                c.setFontName(font.name);
                c.setForeColor(vbcolor::fromQColor(font.color));
            }
            at = 7;
            // Saved only after the last column is done, so the layout holds the whole change.
            if (a.saveGrid)
                a.saveGrid();
            doEvents();
            return;
        }
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("frmmusic.mnuGridFont.click"), e, at, QStringLiteral("-"));
    }
}

// Asks just one question: 0 stands for the entire grid, any other accepted number for one column.
// Numbers out of range bring the question back.
void GridLook::mnubackcolor_Click()
{
    DBGrid &grid = a.main->DBGrid1();
    Step at;
    try {
        for (;;) {
            at = 1;
            const double v = val(services().dialogs->inputBox(
                QStringLiteral("Enter a SINGLE number of the column you wish to change the BACKGROUND COLOR   OR   just "
                               "press OK to change the entire grid.")));
            at = 2;
            // Checked before rounding, which keeps the index inside the grid: the largest accepted
            // number gives the last column.
            if (v > grid.columnCount()) {
                columnCheck(grid.columnCount());
                continue;
            }
            if (v < 0) {
                say(kNoNegative);
                continue;
            }
            at = 3;
            // Fractions are not refused here but rounded after the 1 is taken off: 2.5 gives 1.5,
            // then index 2, the third column. 0 gives -1, the entire grid, while 0.5 rounds to
            // zero and means the first column.
            const double index = roundHalfEven(v - 1);
            const int target = index < 0 ? -1 : int(index);
            at = 4;
            // Goes into the dialog as the starting colour and comes back as the chosen one.
            QColor color = vbcolor::toQColor(grid.columns(target < 0 ? 0 : target).backColor());
            if (!services().dialogs->chooseColor(color))
                return; // Cancel: nothing changes
            at = 5;
            const int first = target < 0 ? 0 : target;
            const int last = target < 0 ? grid.columnCount() - 1 : target;
            for (int i = first; i <= last; ++i)
                grid.columns(i).setBackColor(vbcolor::fromQColor(color));
            at = 6;
            if (a.saveGrid)
                a.saveGrid();
            doEvents();
            return;
        }
    } catch (...) {
        // The step in the report shows how far it got: 5 while colouring, 6 while saving, when the
        // new colour is already on the grid.
        const Error e = currentError();
        reportError(QStringLiteral("frmmusic.mnuBackColor.click"), e, at, QStringLiteral("-"));
    }
}

} // namespace corvane::search
