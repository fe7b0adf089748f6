// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's items of the further imports: the text import wizard
// and the import of another catalogue database open their windows (after
// the permission check; the text import warns about backups first) and hide
// the main window. The MMS, ERG and X-Mix listings are not part of the
// program yet: their items get the main window's "not available" answer.

#include "platform/ui/MenuWiring.h"

namespace corvane::importers {

class ImportersMenu final : public MenuRouter {
public:
    void wire(MenuWiring &wiring) override;

    void mnuImportText_Click();
    void mnuImportMDBdatabase_Click();
};

} // namespace corvane::importers
