// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SimplePrintMain.h"

#include "app/frmMusic.h"

namespace corvane::simpleprint {

// Wraps access to frmMusic, so that callers need only the data control type and not the form's
// class.
const dao::DataControl *mainResults()
{
    const frmMusic *main = Forms::find<frmMusic>();
    return main ? main->frmData : nullptr;
}

void showMainWindow()
{
    Forms::show<frmMusic>();
}

} // namespace corvane::simpleprint
