// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/frmrpi.h"

#include "import/frmRPM.h"

namespace corvane {

// Leads from the category mapping back to frmRPM, whose showMapping opens this window.
frmrpi::frmrpi() : CategoryMappingForm(QStringLiteral("frmrpi")) {}

void frmrpi::showImportWindow()
{
    Forms::show<frmRPM>();
}

} // namespace corvane
