// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's commands that change songs one row or one cell at a time
// from the result grid (Delete button and pop-up Delete, Edit, Copy, Paste,
// the colour box's Red and Green) and the command that deletes every song of
// the current results (Changing Data menu).
//
// The delete of the whole results counts the rows its statement will remove
// with the same condition and shows that number; a statement without a
// condition always gets the question about the entire catalogue; a dated
// safety copy of the catalogue goes into the backup folder before anything
// is deleted, and nothing is deleted when the copy cannot be made.

#include "editing/grid/GridEditArea.h"

#include <QDateTime>

namespace corvane::gridedit {

// How the delete of the whole results turns the grid's query into a DELETE.
struct GridDeletePlan {
    QString refusal;    // not empty: the message to refuse with
    QString statement;  // "DELETE * FROM MUSIC WHERE ..."
    QString count;      // "SELECT COUNT(*) FROM MUSIC WHERE ..." with the same condition
    bool whole = false; // no condition: every song of the catalogue
};
GridDeletePlan planGridDelete(const QString &recordSource);

class RowCommands {
public:
    explicit RowCommands(GridEditArea area) : a(std::move(area)) {}

    // cmdDelete_Click: the song of the current row, after its question
    void deleteCurrentSong();
    // mnuRCDelete_Click: the same from the pop-up menu, where the rights allow it
    void deleteFromPopUp();
    // mnuRCedit_Click: the current cell in an input box
    void editCell();
    // mnuCopy_Click: the current cell to the clipboard
    void copyCell();
    // mnuPaste_Click: the clipboard into the current cell
    void pasteIntoCell();
    // mnucolorboxRED_Click: the colour box cell to red
    void colourRed();
    // mnucolorboxgreen_Click: the colour box cell to green
    void colourGreen();
    // mnuDeleteGridData_Click: every song of the current results
    void deleteAllResults();

    // The safety copy's name in the backup folder.
    static QString safetyCopyName(const QString &dbbase, const QDateTime &when);

private:
    void colour(const QString &value);
    GridEditArea a;
};

} // namespace corvane::gridedit
