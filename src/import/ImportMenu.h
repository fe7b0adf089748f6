// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's items of the listing import framework and the first
// importers (Add/Import menu): "Import Top Hits USA/RPM DJ series", "Import
// Promo Only DJ CD and DVD Series" and "Import TM Century Database". Each
// shows its listing import window (loading it first) and hides the main
// window, which the import window shows again when it closes.

#include "platform/ui/MenuWiring.h"

namespace corvane {
class MainWindowLink;
}

namespace corvane::import {

class ImportMenu final : public MenuRouter {
public:
    explicit ImportMenu(MainWindowLink &main);
    void wire(MenuWiring &wiring) override;

    void mnuImportRPM_Click();
    void mnuImportPromo_Click();
    void mnuImportTM_Click();

private:
    MainWindowLink &m_main;
};

} // namespace corvane::import
