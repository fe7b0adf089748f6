// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/frmRPM.h"

#include "app/shared/MakerInfo.h"
#include "import/frmrpi.h"
#include "platform/core/Services.h"
#include "platform/db/Dao.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>

namespace corvane {

frmRPM::frmRPM() : ListingImportForm(QStringLiteral("frmRPM"))
{
    chkartist = new QCheckBox(
        QStringLiteral("Check this box to import artists in FIRST LAST NAME like (Elton John) or leave unchecked for "
                       "LAST-FIRST NAME (With a dash separating them)"));
    chkartist->setObjectName(QStringLiteral("chkartist"));
    addOption(chkartist);
    Data2->setCaption(QStringLiteral("data2=rpm*.mdb"));

    mnuWhere = addMenu("mnuWhere", QStringLiteral("&Help: Getting Started: Get the latest RPM track listings"));
    mnuWhereFrom = addItem(mnuWhere, "mnuWhereFrom",
                           QStringLiteral("Click Here to get TOP HITS U.S.A. listings and help on how to use this "
                                          "feature"));
    mnuSupport = addItem(mnuWhere, "mnuSupport", QStringLiteral("Contact Support"));
    connect(mnuWhereFrom, &QAction::triggered, this, [this] { mnuWhereFrom_Click(); });
    connect(mnuSupport, &QAction::triggered, this, [this] { mnuSupport_Click(); });
}

void frmRPM::showMapping()
{
    Forms::show<frmrpi>();
}

void frmRPM::mnuSupport_Click()
{
    say(supportContacts());
}

QString supportContacts()
{
    return QStringLiteral("For support visit ") + maker::webSite() + QChar(13) + QStringLiteral("or call ") +
           maker::supportPhone() + QStringLiteral(" (in the USA) or ") + maker::supportPhoneIntl() +
           QStringLiteral(" (outside the USA)") + QChar(13) + QStringLiteral("or e-mail ") + maker::supportEmail();
}

} // namespace corvane
