// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Commands of the main window on the grid's current song or the whole
// current results that hand over to the search area afterwards: duplicating
// a song (every category of it, read from the song table), renumbering the
// track numbers of the results (001, 002, ... in the order shown, after a
// question) and listing an album for the CD paper list (the songs whose ID is
// exactly the current song's ID) before the quick print.

#include "editing/grid/GridEditArea.h"

namespace corvane::gridedit {

// "001" .. "999", then "1000" and up.
QString trackNumberText(int number);

class AlbumCommands {
public:
    explicit AlbumCommands(GridEditArea area) : a(std::move(area)) {}

    // mnuEditDuplicatethisitem_Click: the current song, then its album searched
    void duplicateSong();
    // cmdrenum_Click: the track numbers of the results, 001 on
    void renumberTracks();
    // mnuRCPrintLabel_Click: the current song's album for the CD paper list
    void listAlbumForPrint();

private:
    // Selects the entry "ID" of the search category box (runs its click);
    // error 381 when the box has no such entry.
    void selectIdCategory();
    GridEditArea a;
};

} // namespace corvane::gridedit
