// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/frmpmi.h"

#include "import/frmPromo.h"

namespace corvane {

// Leads from the category mapping back to frmPromo, whose showMapping opens this window.
frmpmi::frmpmi() : CategoryMappingForm(QStringLiteral("frmpmi")) {}

void frmpmi::showImportWindow()
{
    Forms::show<frmPromo>();
}

} // namespace corvane
