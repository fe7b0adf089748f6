// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's items of the further imports: the MMS, ERG and X-Mix
// listings, the text import wizard and the import of another catalogue
// database. Their windows are not part of the program yet: the text import
// checks the permission flags and warns first; the others get the main
// window's "not available" answer. Fill in the handlers as the windows come.

#include "platform/ui/MenuWiring.h"

class QAction;

namespace corvane::importers {

class ImportersMenu final : public MenuRouter {
public:
    void wire(MenuWiring &wiring) override;

    void mnuImportText_Click();

private:
    QAction *m_textImport = nullptr; // whose caption the answer names
};

} // namespace corvane::importers
