// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The X-Mix listing import window: opens an X-Mix listing database, lists
// the IDs of its discs and imports the tracks of the chosen ones.

#include "import/ListingImportForm.h"

namespace corvane {

class frmxmix : public ListingImportForm {
    Q_OBJECT
public:
    frmxmix();

    void Form_Load() override;
    void Command2_Click() override;
    void cmdImport_Click() override;
    void mnuXMIXdownload_Click();
    void mnuHelpImport_Click();

    QMenu *mnuGetTracks = nullptr;
    QAction *mnuXMIXdownload = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpImport = nullptr;

protected:
    void showMapping() override;

private:
    QString m_file; // of the most recent open dialog
};

} // namespace corvane
