// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/frmergi.h"

#include "importers/frmERG.h"

namespace corvane {

// Ties the ERG category mapping window to the import window it returns to.
frmergi::frmergi() : CategoryMappingForm(QStringLiteral("frmergi")) {}

void frmergi::showImportWindow()
{
    Forms::show<frmERG>();
}

} // namespace corvane
