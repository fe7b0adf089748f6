// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The category mapping window of the MMS import: writes dbbase +
// "_mmsimport.txt" and shows frmMMS again when it closes.

#include "import/CategoryMappingForm.h"

namespace corvane {

class frmmmsi : public CategoryMappingForm {
    Q_OBJECT
public:
    frmmmsi();

protected:
    void showImportWindow() override;
};

} // namespace corvane
