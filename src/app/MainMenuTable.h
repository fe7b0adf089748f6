// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's menu bar and the result grid's two pop-up menus, as one
// table: each menu and item with its object name, caption and shortcut, in
// the order the program has always shown them. frmMusic builds its menus
// from it; the routers of the parts of the program connect the items by
// their object names (app/MainMenuRouters.cpp).

#include "platform/ui/MenuWiring.h"

#include <QList>

namespace corvane {

const QList<MenuEntry> &mainMenuTable();

} // namespace corvane
