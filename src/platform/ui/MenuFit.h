// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pop-up menus within the screen they open on. A menu whose items hold long
// texts (a cell's whole value in the grid's menu) would reach past the
// screen's edge; its items are shortened in the middle so the whole menu fits
// at the place it opens, and get their whole texts back when it closes.

#include <QPoint>
#include <QRect>

class QMenu;

namespace corvane {

// The part of the screen under `at` that windows may use (without panels and
// docks), else the primary screen's.
QRect availableAreaAt(const QPoint &at);

// Prepares a pop-up menu that is to open at `at`: items too long for the
// screen show their text shortened in the middle (the whole text as the
// item's tip, and back in the item once the menu closes). Returns the place
// the menu opens at so that it lies wholly within the screen.
QPoint fitMenu(QMenu *menu, const QPoint &at);

// Opens a pop-up menu at `at` (without waiting), fitted to the screen.
void popupOnScreen(QMenu *menu, const QPoint &at);

} // namespace corvane
