// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/frmxmixi.h"

#include "importers/frmxmix.h"

namespace corvane {

// Ties the xmix category mapping window to the import window it returns to.
frmxmixi::frmxmixi() : CategoryMappingForm(QStringLiteral("frmxmixi")) {}

void frmxmixi::showImportWindow()
{
    Forms::show<frmxmix>();
}

} // namespace corvane
