// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The routers of the main window's menus, one for each part of the program
// that has items there (the search has its own place in the main window and
// is not among them). A new part of the program adds its router here: the
// main window's header does not change.

#include "platform/ui/MenuWiring.h"

#include <memory>
#include <vector>

namespace corvane {

class frmMusic;

std::vector<std::unique_ptr<MenuRouter>> mainMenuRouters(frmMusic &main);

} // namespace corvane
