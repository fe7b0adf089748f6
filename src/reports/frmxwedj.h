// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// frmxwedj, "Export to <WeDJ> format": matches the catalogue's categories to
// the ten columns of the WeDJ service's song list, keeps the matching per
// catalogue (dbbase + "_wedjx.txt") and exports the songs of the current
// query to wedj.txt (reports/WedjExport.h). Opened from the main window's
// menu and from the report designer's Export menu; closing it shows the
// main window.

#include "reports/DjExportForm.h"

namespace corvane {

class frmxwedj : public DjExportForm {
    Q_OBJECT
public:
    frmxwedj();

    void Form_Load() override;
    void loadexportspec();
    void cmdSave_Click();
    void cmdWedjexport_Click();
    void cmdHelpWedj_Click();
    void lblwedjweb_Click() override;

    QPushButton *cmdHelpWedj = nullptr;

protected:
    void showProgress(const QString &text) override;
};

} // namespace corvane
