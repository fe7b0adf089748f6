// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportsMenu.h"

#include "app/shared/ErrorReport.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/NotAvailable.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/db/Dao.h"
#include "platform/ui/Forms.h"
#include "reports/frmRep.h"
#include "reports/frmSimplePrint.h"
#include "reports/frmxdji.h"
#include "reports/frmxwedj.h"

#include <QAction>

namespace corvane::reports {

// Ties the main window's menu and button names to four handlers, several names sharing one action.
// The layout and export handlers show their form and then hide the main window. The quick print
// handler first checks that the results hold rows, and hides the main window before showing its
// form. The lambdas capture this, so the object must live as long as they can be called.
void ReportsMenu::wire(MenuWiring &m)
{
    m.on("mnuReportsScreen", [this] { mnuReportsScreen_Click(); });
    m.on("mnuFileDetailedReports", [this] { mnuReportsScreen_Click(); });
    m.on("cmdRep", [this] { mnuReportsScreen_Click(); });
    m.on("cmdPrintGrid", [this] { cmdPrintGrid_Click(); });
    m.on("mnuFileSimpleCDSleeve", [this] { cmdPrintGrid_Click(); });
    m.on("mnuPrintCDSleeveLayout", [this] { cmdPrintGrid_Click(); });
    m.on("mnuPrintSimpleGrid", [this] { cmdPrintGrid_Click(); });
    m.on("mnuExportWeDJ", [this] { mnuExportWeDJ_Click(); });
    m.on("mnuExpDJWEDJ", [this] { mnuExpDJWEDJ_Click(); });
}

void ReportsMenu::mnuExportWeDJ_Click()
{
    Forms::show<frmxwedj>();
    m_main.hideWindow();
}

void ReportsMenu::mnuExpDJWEDJ_Click()
{
    Forms::show<frmxdji>();
    m_main.hideWindow();
}

void ReportsMenu::mnuReportsScreen_Click()
{
    Forms::show<frmRep>();
    m_main.hideWindow();
}

void ReportsMenu::cmdPrintGrid_Click()
{
    try {
        const dao::Recordset *rs = m_main.frmData().recordset();
        // A recordset is empty only when bof and eof are both true; one alone just means the
        // cursor stands at an end. Returning here keeps the main window on screen.
        if (!rs || (rs->bof() && rs->eof())) {
            say(QStringLiteral("nothing in the search grid to print"));
            return;
        }
        m_main.hideWindow();
        showQuickPrint();
        doEvents();
    } catch (...) {
        // The catch-all has no exception object, so the error is fetched while the exception is
        // still being handled.
        const Error e = currentError();
        reportError(QStringLiteral("frmmusic.cmdPrintGrid"), e, 0, QStringLiteral("-"));
    }
}

void ReportsMenu::showQuickPrint()
{
    Forms::show<frmSimplePrint>();
}

} // namespace corvane::reports
