// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The MMS listing import window: reads a downloaded MMS listing (writing the
// work file corvanemms.txt beside it and listing its disc IDs) and imports
// the tracks of the chosen IDs into the catalogue.

#include "import/ListingImportForm.h"

namespace corvane {

class frmMMS : public ListingImportForm {
    Q_OBJECT
public:
    frmMMS();

    void Form_Load() override;
    void Command2_Click() override;
    void cmdImport_Click() override;
    void mnuHelpImport_Click();

    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpImport = nullptr;

protected:
    void showMapping() override;
};

} // namespace corvane
