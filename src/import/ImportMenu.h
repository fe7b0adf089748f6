// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's items of the listing import framework and the first
// importers: Top Hits USA/RPM, Promo Only and TM Century (Add/Import menu).
// Their windows are not part of the program yet, so it connects nothing and
// the items get the main window's "not available" answer. Fill in the
// handlers as the windows come.

#include "platform/ui/MenuWiring.h"

namespace corvane::import {

class ImportMenu final : public MenuRouter {
public:
    void wire(MenuWiring &wiring) override;
};

} // namespace corvane::import
