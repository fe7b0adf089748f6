// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ERG listing import window: opens an ERG track listing database, lists
// one item per CD of each series and imports the tracks of the chosen CDs.

#include "import/ListingImportForm.h"
#include "importers/ErgImport.h"

#include <QHash>

namespace corvane {

class frmERG : public ListingImportForm {
    Q_OBJECT
public:
    frmERG();

    void Command2_Click() override;
    void cmdImport_Click() override;
    void mnuERGgetracks_Click();
    void mnuHelpImport_Click();

    QMenu *mnuGetERG = nullptr;
    QAction *mnuERGgetracks = nullptr;
    QMenu *mnuHelp = nullptr;
    QAction *mnuHelpImport = nullptr;

protected:
    void showMapping() override;

private:
    void webMenuFailed(const QString &words, int line);

    QString m_file; // of the most recent open dialog
    QHash<QString, importers::ErgItem> m_items;
};

} // namespace corvane
