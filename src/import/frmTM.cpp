// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/frmTM.h"

#include "app/shared/MakerInfo.h"
#include "import/frmtmi.h"
#include "platform/core/Services.h"
#include "platform/db/Dao.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>

namespace corvane {

frmTM::frmTM() : ListingImportForm(QStringLiteral("frmTM"))
{
    chkTM = new QCheckBox(
        QStringLiteral("CHECK HERE to add TM to each ALBUM ID and DISC when importing  example  TM_007G"));
    chkTM->setObjectName(QStringLiteral("chkTM"));
    addOption(chkTM);
    Data2->setCaption(QStringLiteral("data2=*.dbf"));
    Data2->setConnect(QStringLiteral("dBASE III;"));

    mnuWhere = addMenu("mnuWhere", QStringLiteral("&Get the latest TM Century track listings"));
    mnuWhereFrom = addItem(mnuWhere, "mnuWhereFrom", QStringLiteral("Click Here to get the latest listings from our website"));
    mnuHelp = addMenu("mnuHelp", QStringLiteral("&Help"));
    mnuHelpImport = addItem(mnuHelp, "mnuHelpImport", QStringLiteral("Help With Importing"));
    connect(mnuWhereFrom, &QAction::triggered, this, [this] { mnuWhereFrom_Click(); });
    connect(mnuHelpImport, &QAction::triggered, this, [this] { mnuHelpImport_Click(); });
}

void frmTM::showMapping()
{
    Forms::show<frmtmi>();
}

void frmTM::mnuWhereFrom_Click()
{
    if (!askYes(QStringLiteral("If you are connected to the internet then click Yes...otherwise click no and then when "
                               "you have time you can go to ") +
                maker::webSite() + QStringLiteral("/TM") + QStringLiteral(" for the update files")))
        return;
    ListingImportForm::mnuWhereFrom_Click();
}

void frmTM::mnuHelpImport_Click()
{
    say(QStringLiteral("Help section for TM Century is on the website.  Click the GET TM CENTURY track listings to "
                       "take you to the website for instructions"));
}

} // namespace corvane
