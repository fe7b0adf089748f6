// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The listing import windows are one family built on one layout: a file
// label, the reader button, the setup button, the list of the listing's
// entries and the list of the chosen ones with ">>" and "Clear the list",
// the help line, the import options and the Start button. The members
// differ in the texts and in a few switches, given here as data so that the
// family's window class only reads them.

#include <QString>

namespace corvane {

struct ListingWindowKind {
    QString window;          // "frmRPM"
    QString caption;         // window caption when it opens
    QString mainMenuItem;    // the main window's menu item that opens it
    QString readerCaption;   // Command2
    QString readerTooltip;
    QString mappingWindow;   // "frmrpi"
    QString setupCaption;    // cmdimportfields
    QString setupTooltip;
    bool setupHides = true;  // the setup button hides this window
    bool hasFileLabel = true;
    bool hasClear = true;
    bool hasDuplicateCheck = true;
    QString list1Tooltip;
    QString addLabel = QStringLiteral("Add"); // Label5, beside Command1
    QString list2Label;
    QString helpText;        // lblHelp's design text
    QString askCaption;      // chkAsk
    QString fileMenu;        // the File menu's name and its exit item's
    QString exitItem;
    QString exitCaption;     // the exit item's caption
    bool exitRefreshesGrid = true;
    QString webPath;         // the listing service's page on the maker's site
    QString loadError;       // first words of the load's error message
};

// The members: frmRPM (Top Hits U.S.A.), frmPromo (Promo Only), frmTM (TM
// Century), frmMMS, frmERG and frmxmix (MMS, ERG, X-Mix). Throws for another
// name.
const ListingWindowKind &listingWindow(const QString &window);

// The texts every member shares.
namespace listingtext {
inline const QString kDuplicateCaption =
    QStringLiteral("Do NOT import an item if that ID# already exists in my database. ");
inline const QString kStartCaption = QStringLiteral("&Start Importing");
inline const QString kAdd = QStringLiteral(">>");
inline const QString kClear = QStringLiteral("Clear the list");
inline const QString kTitleListings = QStringLiteral("Title Listings");
inline const QString kFileLabel = QStringLiteral("Data File: Not Chosen Yet - Click Search button first.");
inline const QString kWebError = QStringLiteral("trouble connecting to the website");
} // namespace listingtext

} // namespace corvane
