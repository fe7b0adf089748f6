// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The category mapping window of the Promo Only import: writes dbbase +
// "_pmimport.txt"; its identifier box holds the single entry "ID".

#include "import/CategoryMappingForm.h"

namespace corvane {

class frmpmi : public CategoryMappingForm {
    Q_OBJECT
public:
    frmpmi();

protected:
    void showImportWindow() override;
};

} // namespace corvane
