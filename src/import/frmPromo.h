// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Promo Only listing import window: a member of the listing import family
// without file label, "Clear the list" or duplicate option, whose setup
// button leaves it shown behind the mapping window and whose Exit does not
// refresh the main window's grid. Its own options: the artist order, the
// short identifiers (which exclude the new-ID question), the SystemID box
// and the STOP button. The reader and the run are the Promo Only importer's.

#include "import/ListingImportForm.h"

class QLineEdit;

namespace corvane {

class frmPromo : public ListingImportForm {
    Q_OBJECT
public:
    frmPromo();

    void chkAsk_Click();
    void chkShortID_Click();
    void Command3_Click();
    void mnuDownloadGet_Click();
    void mnuHelpPromo_Click();

    QCheckBox *chkShortID = nullptr;
    QCheckBox *chkartist = nullptr;
    QPushButton *Command3 = nullptr;
    QLineEdit *txtSystemID = nullptr;
    QMenu *mnuGetTracks = nullptr;
    QAction *mnuDownloadGet = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpPromo = nullptr;

protected:
    void showMapping() override;
};

} // namespace corvane
