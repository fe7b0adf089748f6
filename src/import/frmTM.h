// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The TM Century listing import window: a member of the listing import family
// without file label, with the option to put "TM" before each disc's ID, a
// web menu that asks first, and a help menu. The reader and the run are the
// TM Century importer's.

#include "import/ListingImportForm.h"

namespace corvane {

class frmTM : public ListingImportForm {
    Q_OBJECT
public:
    frmTM();

    void mnuWhereFrom_Click();
    void mnuHelpImport_Click();

    QCheckBox *chkTM = nullptr;
    QMenu *mnuWhere = nullptr;
    QAction *mnuWhereFrom = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpImport = nullptr;

protected:
    void showMapping() override;
};

} // namespace corvane
