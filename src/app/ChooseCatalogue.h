// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Choosing another catalogue file through the open-file dialog: the chosen
// file becomes the current catalogue (dbfile, dbbase, settings slots 31 and
// 99, the settings store). The listing-service databases (rpmfull.mdb,
// erg.mdb, mms.mdb) are refused by their file name and the dialog comes
// back. Used by the main window's open item and by the recovery road of the
// categories reader, where Cancel ends the program (there is no usable
// catalogue to go back to); from the menu, Cancel changes nothing.

namespace corvane {

enum class CatalogueChoice { Chosen, Kept };

// Asks for the file and makes it current; ends the program on Cancel when
// endOnCancel. Chosen: the caller reloads the main window.
CatalogueChoice chooseCatalogueFile(bool endOnCancel);

} // namespace corvane
