// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's menu items that only tell something, open a page of the
// maker's web site, or set a program option: help texts, the About box, the
// support numbers, where the program is installed, going back to the
// previous version, the update pages, feedback, the program folder and the
// printer for every print-out. The main window's handlers call these; each
// traps its own errors as the item always did.

#include <QString>

#include <functional>

namespace corvane::mainmenu {

void helpSort();          // mnuHelpSort_Click
void addHelp();           // mnuAddHelp_Click
void fileImport();        // mnuFileImport_Click
void changeOther();       // mnuChangeother_Click
void whereInstalled();    // mnuHelpWhereInstalled_Click
void restorePrevious();   // mnuSetupRestorePrevious_Click
void supportNumbers();    // mnuHelpTelephonenumbers_Click
void about();             // mnuHelpAbout_Click
void helpUpgrade();       // mnuHelpUpgrade_Click
void website();           // mnuhelpwebsite_Click
void feedback();          // mnuFeedback_Click
void openProgramFolder(); // mnuOpenFolder_Click

// mnuHelpDownload_Click (full false) and mnuHelpInstFull_Click (full true):
// keeps a versioned copy of the program, opens the update page in the
// browser (the program never downloads or starts an installer itself), then
// unloads the main window and ends the program. A failed copy opens nothing
// and the program goes on.
void download(bool full, const std::function<void()> &unloadMainWindow);

// mnuPrintoutsChange_Click: the printer dialog; the choice is kept in the
// program settings, where every print-out finds it
// (DBGridPrintInfo::chosenPrinter); Cancel changes nothing.
void choosePrinter();

} // namespace corvane::mainmenu
