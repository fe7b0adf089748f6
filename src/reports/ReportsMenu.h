// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's items of the reports, printing and exports: the report
// layouts (Print/Export menu, File's detailed reports, the Print/Export
// button), the quick print and the CD sleeve lists, the WeDJ and DJ
// Intelligence exports. The report layout entries show the layout list
// (frmRep) and hide the main window. The other windows are not part of the
// program yet: the items that check something first (the quick print wants
// results) do so and then say the window is not there; the others get the
// main window's "not available" answer. Fill in the handlers as the windows
// come.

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

private:
    MainWindowLink &m_main;
    QAction *m_printGrid = nullptr; // whose caption the answer names
};

} // namespace reports
} // namespace corvane
