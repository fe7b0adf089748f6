// SPDX-License-Identifier: GPL-3.0-or-later
// The count line under the search area, written after every change of the
// main window's result set.
#include "app/frmMusic.h"

#include "app/AppState.h"
#include "app/ErrorReport.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"

#include <QLabel>
#include <QLineEdit>

namespace corvane {

// Counts the rows by going to the last one, writes the count line, turns the yes/no columns of the
// grid into check boxes and puts the result set back on its first row. An empty set stops after
// the ZERO SONGS text.
void frmMusic::numbersongs()
{
    FormGuard alive(this);
    const AppState &s = state();
    Step at;
    try {
        at = 100;
        dao::Recordset *rs = frmData->recordset();
        if (!rs)
            return; // nothing bound: the load reported why
        if (rs->bof() && rs->eof()) {
            lblNumberSongs->setText(QStringLiteral("ZERO SONGS"));
            return;
        }
        // In DAO the record count covers only the rows visited so far, so without this move the
        // count could be too low.
        rs->moveLast();
        at = 200;
        lblNumberSongs->setText(blankLed(rs->recordCount()) + QStringLiteral(" matched"));
        if (kept().clearsearchflag == 1) {
            txtC->clear();
            txtC2->clear();
        }
        doEvents();
        if (!alive)
            return;
        at = 300;
        for (int c = 0; c < DBGrid1->columnCount(); ++c) {
            DBGridColumn &col = DBGrid1->columns(c);
            for (int i = 1; i <= s.fieldcount; ++i) {
                // A field of type "1" is drawn as a check box; the lists are read from index 1.
                if (s.fieldname[i] == col.dataField() && s.fieldtype[i] == QStringLiteral("1")) {
                    col.setPresentation(PresentCheckBox);
                    break;
                }
            }
        }
        // Fetched again, since doEvents may have let another handler replace the result set.
        rs = frmData->recordset();
        if (rs && !(rs->bof() && rs->eof()))
            rs->moveFirst();
    } catch (...) {
        const Error e = currentError();
        if (at.is(e, dao::jeterr::NoCurrentRecord, 100))
            return;
        reportError(QStringLiteral("frmmusic.numbersongs"), e, at, QStringLiteral("-"));
    }
}

} // namespace corvane
