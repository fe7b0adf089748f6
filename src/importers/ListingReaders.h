// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the readers of the MMS, ERG and X-Mix windows share: the open dialog
// in the program folder, the help texts, the ending of a failed read and the
// question that opens a page of the maker's web site.

#include "import/ListingImportForm.h"
#include "platform/core/Error.h"

namespace corvane::importers {

inline const QString kReadingHelp = QStringLiteral("********IMPORTING ITEMS TO SELECT FROM...PLEASE WAIT");
inline const QString kSelectHelp = QStringLiteral(
    "Select Items above by dbl-clicking on them to move them to the next box or select many by holding down the "
    "CTRL or SHIFT keys and then clicking the >> button");

// The open dialog in the program folder with a file name pattern; the path
// chosen, empty when cancelled.
QString chooseListing(const QString &pattern, const QString &filter);

// A read stopped by an error: the help line emptied; a missing file (a
// listing text or a listing database) closes the window (the main window
// shows again), any other error is reported as
// "PROGRAM ERROR   <name> IMPORT FORM   command2.click ...".
void readerFailed(ListingImportForm &window, const QString &name, const Error &e, int line);

// Window load: the offer of the maker's page (path) with Yes and No, at
// statements 10 and 15. False when it failed (the message shown).
bool offerWebPage(ListingImportForm &window, const QString &question, const QString &path);

} // namespace corvane::importers
