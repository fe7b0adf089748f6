// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the report windows do to the main window: hide it while they are up
// and show it again when they close (showing it loads it when it is not
// loaded, which opens the catalogue again).

namespace corvane::reports {

void showMainWindow();
void hideMainWindow();

} // namespace corvane::reports
