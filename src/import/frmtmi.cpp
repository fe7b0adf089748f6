// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/frmtmi.h"

#include "import/frmTM.h"

namespace corvane {

// Leads from the category mapping back to frmTM, whose showMapping opens this window.
frmtmi::frmtmi() : CategoryMappingForm(QStringLiteral("frmtmi")) {}

void frmtmi::showImportWindow()
{
    Forms::show<frmTM>();
}

} // namespace corvane
