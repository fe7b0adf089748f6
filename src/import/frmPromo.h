// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Promo Only listing import window: a member of the listing import family
// without file label, "Clear the list" or duplicate option, whose setup
// button leaves it shown behind the mapping window and whose Exit does not
// refresh the main window's grid. Its own options: the artist order, the
// short identifiers (which exclude the new-ID question), the SystemID box
// and the STOP button. The reader lists a listing's release entries
// (PromoOnlyListing.h); the run imports the chosen ones (PromoOnlySource.h).

#include "import/ListingImportForm.h"

class QLineEdit;

namespace corvane {

class frmPromo : public ListingImportForm {
    Q_OBJECT
public:
    frmPromo();

    // The listing reader and the import run.
    void Command2_Click() override;
    void cmdImport_Click() override;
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

    // The listing file chosen by the reader (the open-file dialog's file
    // name), which the import run reads.
    const QString &listingFile() const { return m_listing; }

protected:
    void showMapping() override;

private:
    QString m_listing;
};

} // namespace corvane
