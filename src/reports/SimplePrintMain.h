// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the quick print uses of the main window: the data control whose rows
// it lists (record source and catalogue), and showing the main window again.

namespace dao {
class DataControl;
}

namespace corvane::simpleprint {

// The main window's results; nullptr when the main window is not loaded.
const dao::DataControl *mainResults();
void showMainWindow();

} // namespace corvane::simpleprint
