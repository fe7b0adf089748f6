// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's items of the further imports: the text import wizard
// and the import of another catalogue database open their windows (after
// the permission check; the text import warns about backups first) and hide
// the main window. The MMS, ERG and X-Mix listing imports open their windows
// in the main window's place.

#include "platform/ui/MenuWiring.h"

namespace corvane::importers {

class ImportersMenu final : public MenuRouter {
public:
    void wire(MenuWiring &wiring) override;

    void mnuImportText_Click();
    void mnuImportMDBdatabase_Click();
    void mnuImportMMS_Click();
    void mnuImportERG_Click();
    void mnuImportXmix_Click();
};

} // namespace corvane::importers
