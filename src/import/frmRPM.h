// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Top Hits U.S.A. (RPM) listing import window, the member of the listing
// import family on which the family is told: its artist-order option, the
// web menu with the service's page and the support contacts. The reader and
// the run are the Top Hits importer's.

#include "import/ListingImportForm.h"

namespace corvane {

class frmRPM : public ListingImportForm {
    Q_OBJECT
public:
    frmRPM();

    void mnuSupport_Click();

    QCheckBox *chkartist = nullptr;
    QMenu *mnuWhere = nullptr;
    QAction *mnuWhereFrom = nullptr;
    QAction *mnuSupport = nullptr;

protected:
    void showMapping() override;
};

// The support message: the maker's web site, telephone numbers and e-mail.
QString supportContacts();

} // namespace corvane
