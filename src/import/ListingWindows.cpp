// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ListingWindows.h"

#include <QHash>

#include <stdexcept>

namespace corvane {

namespace {

// Builds the texts and switches of six listing import windows and hands them out by window name.
// kinds() writes three windows out field by field and makes the other three through one lambda,
// then keys each by its own window text. listingWindow() runs it on the first call, keeps the
// result for the rest of the program and returns references into it, so callers own nothing and
// cannot change what other callers see. A field that is not set here keeps its default from the
// header.
const QString kFamilyList1Tooltip = QStringLiteral(
    "Click on a single item to select it OR HOLD DOWN SHIFT and click on first item and last item to SELECT A RANGE "
    "OF CDs   use CTRL and click TO UN-SELECT ITEMS IN THE LIST OR SELECT THEM");
// The trailing blank is needed: each window appends its own ending directly. Both shared texts are
// built during static initialization, so listingWindow() must not be called from another file's
// static initializer, which could run before they exist.
const QString kAskStart = QStringLiteral(
    "CHECK HERE if you want the program to ask you for a NEW ID# on every ITEM.  LEAVE UNCHECKED to use the ");

// The named initializers below must follow the order in which ListingWindowKind declares its
// fields, or they do not compile. A field may be skipped but not moved.
QHash<QString, ListingWindowKind> kinds()
{
    // The one window that leaves every switch at its default, so a changed default in the header
    // reaches it in full.
    const ListingWindowKind rpm{
        .window = QStringLiteral("frmRPM"),
        .caption = QStringLiteral("IMPORT RPM Database"),
        .mainMenuItem = QStringLiteral("Import Top Hits USA/RPM DJ series"),
        .readerCaption = QStringLiteral("Search for RPM Files"),
        .readerTooltip = QStringLiteral("After you DOWNLOAD the track listings from our website then click THIS and "
                                        "the file is called corvane.mdb"),
        .mappingWindow = QStringLiteral("frmrpi"),
        .setupCaption = QStringLiteral("Setup categories to import (only need to do 1 time)"),
        .setupTooltip = QStringLiteral("Only need to do this ONE TIME"),
        .list1Tooltip = kFamilyList1Tooltip,
        .list2Label = QStringLiteral("Items you have selected"),
        .helpText = QStringLiteral("HELP LABEL"),
        .askCaption = kAskStart + QStringLiteral("ID#'s in the import file above"),
        .fileMenu = QStringLiteral("mnuFile"),
        .exitItem = QStringLiteral("mnuExit"),
        .exitCaption = QStringLiteral("E&xit"),
        .webPath = QStringLiteral("/rpm/"),
        .loadError = QStringLiteral("frmRPM.frm_load ERROR   program error   error$="),
    };
    // The window furthest from the defaults: it alone turns off setupHides, hasClear,
    // hasDuplicateCheck and exitRefreshesGrid, and replaces the "Add" label. Its menu names are
    // spelt in lower case, unlike the other windows', so they have to be taken from here and not
    // assumed.
    const ListingWindowKind promo{
        .window = QStringLiteral("frmPromo"),
        .caption = QStringLiteral("IMPORT PROMO ONLY CD LISTINGS"),
        .mainMenuItem = QStringLiteral("Import Promo Only DJ CD and DVD Series"),
        .readerCaption = QStringLiteral("Search for Promo Only Import Files on your computer"),
        .readerTooltip =
            QStringLiteral("Click Here AFTER you have downloaded the latest track listings (SEE MENU ABOVE)"),
        .mappingWindow = QStringLiteral("frmpmi"),
        .setupCaption = QStringLiteral("Setup categories to import"),
        .setupTooltip =
            QStringLiteral("OPTIONAL - only if you want to customize what you import for promo only categories"),
        .setupHides = false,
        .hasFileLabel = false,
        .hasClear = false,
        .hasDuplicateCheck = false,
        .list1Tooltip = QStringLiteral("dbl-click to add a selection or use SHIFT (select 1st one) and then scroll to "
                                       "last one and press SHIFT to select a range"),
        .addLabel = QStringLiteral("Add>"),
        .list2Label = QStringLiteral("Items you have selected"),
        .helpText = QStringLiteral("Promo Only Import Screen"),
        .askCaption = kAskStart + QStringLiteral("Album Titles listed in the box above"),
        .fileMenu = QStringLiteral("mnufile"),
        .exitItem = QStringLiteral("mnufileexit"),
        .exitCaption = QStringLiteral("E&xit back to main screen"),
        .exitRefreshesGrid = false,
        .webPath = QStringLiteral("/promo_only"),
        .loadError = QStringLiteral("PROMO.frm_load ERROR   program error   error$="),
    };
    // Only the file label is switched off. The two tooltips given as {} are empty texts, written
    // out because the neighbouring windows have them.
    const ListingWindowKind tm{
        .window = QStringLiteral("frmTM"),
        .caption = QStringLiteral("IMPORT TM Century Database"),
        .mainMenuItem = QStringLiteral("Import TM Century Database"),
        .readerCaption = QStringLiteral("Search for TM Century Files"),
        .readerTooltip = {},
        .mappingWindow = QStringLiteral("frmtmi"),
        .setupCaption = QStringLiteral("Setup categories to import"),
        .setupTooltip = {},
        .hasFileLabel = false,
        .list1Tooltip = kFamilyList1Tooltip,
        .list2Label = QStringLiteral("Items you have selected to import"),
        .helpText = QStringLiteral("HELP LABEL"),
        .askCaption = kAskStart + QStringLiteral("ID#'s in the import file"),
        .fileMenu = QStringLiteral("mnuFile"),
        .exitItem = QStringLiteral("mnuExit"),
        .exitCaption = QStringLiteral("E&xit"),
        .webPath = QStringLiteral("/tm/"),
        .loadError = QStringLiteral("frmTM.frm_load ERROR   program error   error$="),
    };
    // The further importers' windows (MMS, ERG, X-Mix) share one shape.
    auto further = [](const char *window, const char *caption, const char *menuItem, const char *reader,
                      const char *mapping, const char *webPath) {
        // Starts from the header's defaults. What is not assigned below stays that way: the three
        // tooltips are empty, the add label is "Add", and every switch except hasFileLabel is
        // true.
        ListingWindowKind k;
        // QLatin1String only wraps the pointer, while the assignment copies the characters, so k
        // does not depend on the argument afterwards. The arguments must be Latin-1 text; UTF-8
        // beyond ASCII would come out garbled.
        k.window = QLatin1String(window);
        k.caption = QLatin1String(caption);
        k.mainMenuItem = QLatin1String(menuItem);
        k.readerCaption = QLatin1String(reader);
        k.mappingWindow = QLatin1String(mapping);
        k.setupCaption = QStringLiteral("Setup categories to import");
        k.hasFileLabel = false;
        k.list2Label = QStringLiteral("Items you have selected");
        k.helpText = QStringLiteral("HELP LABEL");
        k.askCaption = kAskStart + QStringLiteral("ID#'s in the import file");
        k.fileMenu = QStringLiteral("mnuFile");
        k.exitItem = QStringLiteral("mnuExit");
        k.exitCaption = QStringLiteral("E&xit");
        k.webPath = QLatin1String(webPath);
        // Reads k.window, so it must come after that assignment: "frmMMS" gives a text starting
        // "frmMMS.frm_load ERROR".
        k.loadError = k.window + QStringLiteral(".frm_load ERROR   program error   error$=");
        return k;
    };
    // All six arguments have the same type, so a swapped pair still compiles. Their order is
    // window, caption, menu item, reader caption, mapping window, web path.
    const ListingWindowKind mms = further("frmMMS", "IMPORT MMS Database Information", "Import MMS DJ Series",
                                          "Search for MMS Files", "frmmmsi", "/mms/");
    const ListingWindowKind erg = further("frmERG", "IMPORT ERG Database Information", "Import ERG DJ Database",
                                          "Open ERG data file", "frmergi", "/erg");
    const ListingWindowKind xmix = further("frmxmix", "IMPORT XMIX Database Information",
                                           "Import X-Mix Remix/Radio Series", "Search for xmix Files", "frmxmixi",
                                           "/xmix");
    // Taking the key from the entry itself keeps the two from drifting apart. Two entries with the
    // same window text would leave only the later one.
    return {{rpm.window, rpm}, {promo.window, promo}, {tm.window, tm},
            {mms.window, mms}, {erg.window, erg},     {xmix.window, xmix}};
}

} // namespace

// The name must match in letter case too: "frmxmix" is found, "frmXMix" throws.
const ListingWindowKind &listingWindow(const QString &window)
{
    // Initialized once, even if threads make the first call together. Nothing changes the hash
    // afterwards, which keeps the returned references valid.
    static const QHash<QString, ListingWindowKind> all = kinds();
    const auto it = all.constFind(window);
    // An iterator is used because QHash::value() returns a copy, which could not be handed back by
    // reference.
    if (it == all.cend())
        throw std::invalid_argument("no such listing import window");
    return *it;
}

} // namespace corvane
