// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportMenu.h"

namespace corvane::import {

void ImportMenu::wire(MenuWiring & /*wiring*/)
{
    // mnuImportRPM, mnuImportPromo, mnuImportTM: still to come.
}

} // namespace corvane::import
