// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The category mapping window of the ERG import: writes dbbase +
// "_ERGimport.txt" and shows frmERG again when it closes.

#include "import/CategoryMappingForm.h"

namespace corvane {

class frmergi : public CategoryMappingForm {
    Q_OBJECT
public:
    frmergi();

protected:
    void showImportWindow() override;
};

} // namespace corvane
