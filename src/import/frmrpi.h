// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The category mapping window of the Top Hits U.S.A. (RPM) import: writes
// dbbase + "_rpimport.txt"; its identifier box holds the single entry "ID".

#include "import/CategoryMappingForm.h"

namespace corvane {

class frmrpi : public CategoryMappingForm {
    Q_OBJECT
public:
    frmrpi();

protected:
    void showImportWindow() override;
};

} // namespace corvane
