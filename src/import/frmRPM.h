// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Top Hits U.S.A. (RPM) listing import window, the member of the listing
// import family on which the family is told: its artist-order option, the
// web menu with the service's page and the support contacts. Its reader
// button reads the comma-separated RPM listing into the list of entries
// (TopHitsListing.h); Start imports the chosen entries from the listing
// database that comes with it (TopHitsImport.h).

#include "import/ListingImportForm.h"
#include "import/TopHitsImport.h"

namespace corvane {

class frmRPM : public ListingImportForm {
    Q_OBJECT
public:
    frmRPM();

    // The listing reader: the file chosen, its entries listed once each.
    void Command2_Click() override;
    // The import run over the chosen entries.
    void cmdImport_Click() override;
    void mnuSupport_Click();

    // The listing last chosen (as the open dialog keeps it: its pattern
    // after a Cancel) and the listing database chosen for it.
    const TopHitsListingFiles &listingFiles() const { return m_files; }

    QCheckBox *chkartist = nullptr;
    QMenu *mnuWhere = nullptr;
    QAction *mnuWhereFrom = nullptr;
    QAction *mnuSupport = nullptr;

protected:
    void showMapping() override;

private:
    TopHitsListingFiles m_files;
};

// The support message: the maker's web site, telephone numbers and e-mail.
QString supportContacts();

} // namespace corvane
