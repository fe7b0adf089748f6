// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/frmPromo.h"

#include "app/shared/MakerInfo.h"
#include "app/shared/NotAvailable.h"
#include "import/frmpmi.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace corvane {

frmPromo::frmPromo() : ListingImportForm(QStringLiteral("frmPromo"))
{
    QFont bold = lblHelp->font();
    bold.setBold(true);
    lblHelp->setFont(bold);
    lblHelp->setAutoFillBackground(false);

    chkShortID = new QCheckBox(QStringLiteral("Use the SHORTER ID's like RA0802"));
    chkShortID->setObjectName(QStringLiteral("chkShortID"));
    addOption(chkShortID);
    chkartist = new QCheckBox(QStringLiteral("Check this box if you want th change the artist listing from "
                                             "last,first to first last as it imports into your database "));
    chkartist->setObjectName(QStringLiteral("chkartist"));
    addOption(chkartist);
    auto *system = new QWidget;
    auto *row = new QHBoxLayout(system);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral(
        "Enter the SystemID # if you use it (if you have muliple separate music collections)")));
    txtSystemID = new QLineEdit;
    txtSystemID->setObjectName(QStringLiteral("txtSystemID"));
    txtSystemID->setToolTip(QStringLiteral("This is still under testing"));
    row->addWidget(txtSystemID);
    addOption(system);
    Command3 = new QPushButton(QStringLiteral("STOP importing"));
    Command3->setObjectName(QStringLiteral("Command3"));
    addOption(Command3);

    mnuGetTracks = addMenu("mnuGetTracks", QStringLiteral("&Download Latest Track Listings"));
    mnuDownloadGet = addItem(mnuGetTracks, "mnuDownloadGet", QStringLiteral("&Connect to Website to get Latest Track Listings"));
    mnuHelp = addMenu("mnuHelp", QStringLiteral("&Help"));
    mnuHelpPromo = addItem(mnuHelp, "mnuHelpPromo", QStringLiteral("help with Promo Only"));

    // clicked() comes from the user only: a box the program unticks does not count.
    connect(chkAsk, &QCheckBox::clicked, this, [this] { chkAsk_Click(); });
    connect(chkShortID, &QCheckBox::clicked, this, [this] { chkShortID_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(mnuDownloadGet, &QAction::triggered, this, [this] { mnuDownloadGet_Click(); });
    connect(mnuHelpPromo, &QAction::triggered, this, [this] { mnuHelpPromo_Click(); });
}

void frmPromo::showMapping()
{
    Forms::show<frmpmi>();
}

void frmPromo::chkAsk_Click()
{
    chkShortID->setChecked(false);
}

void frmPromo::chkShortID_Click()
{
    chkAsk->setChecked(false);
}

void frmPromo::Command3_Click()
{
    stopAndLeave();
}

void frmPromo::mnuDownloadGet_Click()
{
    Step at;
    try {
        say(QStringLiteral(
            "when saving the file from promo only make sure it saves it with a .txt extension on the end of the "
            "filename"));
        services().shell->open(maker::webSite() + kind().webPath);
    } catch (...) {
        const Error e = currentError();
        say(QStringLiteral("error in PROMO ONLY DOWNLOAD SCREEN    CONNECT TO WEBSITE promo_only   program error  ") +
            e.description() + QStringLiteral(" err=") + blankLed(e.number()) + QStringLiteral(" line=") +
            blankLed(at.erl()));
    }
}

// The help names the listing service's own address, which comes with the
// Promo Only importer.
void frmPromo::mnuHelpPromo_Click()
{
    notAvailable(mnuHelpPromo->text());
}

} // namespace corvane
