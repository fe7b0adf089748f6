// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The category mapping window of the TM Century import: writes dbbase +
// "_tmimport.txt"; every box may be typed into, and a save needs a category
// for the disc ID.

#include "import/CategoryMappingForm.h"

namespace corvane {

class frmtmi : public CategoryMappingForm {
    Q_OBJECT
public:
    frmtmi();

protected:
    void showImportWindow() override;
};

} // namespace corvane
