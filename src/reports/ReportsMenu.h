// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's items of the reports, printing and exports: the report
// layouts (Print/Export menu, File's detailed reports, the Print/Export
// button), the quick print and the CD sleeve lists, the WeDJ and DJ
// Intelligence exports. The report layout entries show the layout list
// (frmRep), the quick print entries the quick print (frmSimplePrint) and the
// DJ export entries their export windows (frmxwedj, frmxdji), and hide the
// main window.

#include "platform/ui/MenuWiring.h"

class QAction;

namespace corvane {

class MainWindowLink;

namespace reports {

class ReportsMenu final : public MenuRouter {
public:
    explicit ReportsMenu(MainWindowLink &main) : m_main(main) { }
    void wire(MenuWiring &wiring) override;

    void mnuReportsScreen_Click();
    void cmdPrintGrid_Click();
    void mnuExportWeDJ_Click();
    void mnuExpDJWEDJ_Click();

    // Shows the quick print on the main window's current results, loading
    // it first (the hand-over of the grid's album paper list, which keeps
    // the main window on screen).
    static void showQuickPrint();

private:
    MainWindowLink &m_main;
};

} // namespace reports
} // namespace corvane
