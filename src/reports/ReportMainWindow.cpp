// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportMainWindow.h"

#include "app/frmMusic.h"

namespace corvane::reports {

void showMainWindow()
{
    Forms::show<frmMusic>();
}

void hideMainWindow()
{
    // The window is looked up, not created, so nothing happens when none is found.
    if (frmMusic *w = Forms::find<frmMusic>())
        Forms::hide(w);
}

} // namespace corvane::reports
