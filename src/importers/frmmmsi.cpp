// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/frmmmsi.h"

#include "importers/frmMMS.h"

namespace corvane {

// Ties the MMS category mapping window to the import window it returns to.
frmmmsi::frmmmsi() : CategoryMappingForm(QStringLiteral("frmmmsi")) {}

void frmmmsi::showImportWindow()
{
    Forms::show<frmMMS>();
}

} // namespace corvane
