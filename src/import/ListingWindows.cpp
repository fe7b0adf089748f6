// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ListingWindows.h"

#include <QHash>

#include <stdexcept>

namespace corvane {

namespace {

const QString kFamilyList1Tooltip = QStringLiteral(
    "Click on a single item to select it OR HOLD DOWN SHIFT and click on first item and last item to SELECT A RANGE "
    "OF CDs   use CTRL and click TO UN-SELECT ITEMS IN THE LIST OR SELECT THEM");
const QString kAskStart = QStringLiteral(
    "CHECK HERE if you want the program to ask you for a NEW ID# on every ITEM.  LEAVE UNCHECKED to use the ");

QHash<QString, ListingWindowKind> kinds()
{
    ListingWindowKind rpm;
    rpm.window = QStringLiteral("frmRPM");
    rpm.caption = QStringLiteral("IMPORT RPM Database");
    rpm.mainMenuItem = QStringLiteral("Import Top Hits USA/RPM DJ series");
    rpm.readerCaption = QStringLiteral("Search for RPM Files");
    rpm.readerTooltip = QStringLiteral(
        "After you DOWNLOAD the track listings from our website then click THIS and the file is called corvane.mdb");
    rpm.mappingWindow = QStringLiteral("frmrpi");
    rpm.setupCaption = QStringLiteral("Setup categories to import (only need to do 1 time)");
    rpm.setupTooltip = QStringLiteral("Only need to do this ONE TIME");
    rpm.list1Tooltip = kFamilyList1Tooltip;
    rpm.list2Label = QStringLiteral("Items you have selected");
    rpm.helpText = QStringLiteral("HELP LABEL");
    rpm.askCaption = kAskStart + QStringLiteral("ID#'s in the import file above");
    rpm.exitCaption = QStringLiteral("E&xit");
    rpm.webPath = QStringLiteral("/rpm/");
    rpm.loadError = QStringLiteral("frmRPM.frm_load ERROR   program error   error$=");

    ListingWindowKind promo;
    promo.window = QStringLiteral("frmPromo");
    promo.caption = QStringLiteral("IMPORT PROMO ONLY CD LISTINGS");
    promo.mainMenuItem = QStringLiteral("Import Promo Only DJ CD and DVD Series");
    promo.readerCaption = QStringLiteral("Search for Promo Only Import Files on your computer");
    promo.readerTooltip =
        QStringLiteral("Click Here AFTER you have downloaded the latest track listings (SEE MENU ABOVE)");
    promo.mappingWindow = QStringLiteral("frmpmi");
    promo.setupCaption = QStringLiteral("Setup categories to import");
    promo.setupTooltip =
        QStringLiteral("OPTIONAL - only if you want to customize what you import for promo only categories");
    promo.setupHides = false;
    promo.hasFileLabel = false;
    promo.hasClear = false;
    promo.hasDuplicateCheck = false;
    promo.list1Tooltip = QStringLiteral(
        "dbl-click to add a selection or use SHIFT (select 1st one) and then scroll to last one and press SHIFT to "
        "select a range");
    promo.list2Label = QStringLiteral("Items you have selected");
    promo.helpText = QStringLiteral("Promo Only Import Screen");
    promo.askCaption = kAskStart + QStringLiteral("Album Titles listed in the box above");
    promo.exitCaption = QStringLiteral("E&xit back to main screen");
    promo.exitRefreshesGrid = false;
    promo.webPath = QStringLiteral("/promo_only");
    promo.loadError = QStringLiteral("PROMO.frm_load ERROR   program error   error$=");

    ListingWindowKind tm;
    tm.window = QStringLiteral("frmTM");
    tm.caption = QStringLiteral("IMPORT TM Century Database");
    tm.mainMenuItem = QStringLiteral("Import TM Century Database");
    tm.readerCaption = QStringLiteral("Search for TM Century Files");
    tm.mappingWindow = QStringLiteral("frmtmi");
    tm.setupCaption = QStringLiteral("Setup categories to import");
    tm.hasFileLabel = false;
    tm.list1Tooltip = kFamilyList1Tooltip;
    tm.list2Label = QStringLiteral("Items you have selected to import");
    tm.helpText = QStringLiteral("HELP LABEL");
    tm.askCaption = kAskStart + QStringLiteral("ID#'s in the import file");
    tm.exitCaption = QStringLiteral("E&xit");
    tm.webPath = QStringLiteral("/tm/");
    tm.loadError = QStringLiteral("frmTM.frm_load ERROR   program error   error$=");

    return {{rpm.window, rpm}, {promo.window, promo}, {tm.window, tm}};
}

} // namespace

const ListingWindowKind &listingWindow(const QString &window)
{
    static const QHash<QString, ListingWindowKind> all = kinds();
    const auto it = all.constFind(window);
    if (it == all.cend())
        throw std::invalid_argument("no such listing import window");
    return *it;
}

} // namespace corvane
