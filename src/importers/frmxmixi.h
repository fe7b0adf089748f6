// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The category mapping window of the xmix import: writes dbbase +
// "_xmiximport.txt" and shows frmxmix again when it closes.

#include "import/CategoryMappingForm.h"

namespace corvane {

class frmxmixi : public CategoryMappingForm {
    Q_OBJECT
public:
    frmxmixi();

protected:
    void showImportWindow() override;
};

} // namespace corvane
