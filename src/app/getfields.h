// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The categories reader: opens the current catalogue, reads the fields of
// MUSIC into the run-wide category list, builds the select list from the
// catalogue's category order file and handles the known failures (password
// prompt, missing catalogue, no MUSIC table, a file that is no catalogue).
//
// Called only by the main window's load. It never touches a window itself:
// what the main window must do next (fill its second-filter box, hide the
// grid, hand over to the category editor, be unloaded and shown again, let
// the user choose another catalogue) comes back in the result, and the load
// does it. Messages, questions and the end of the program go through the
// services. The catalogue is never left open when it returns.

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

struct CategoryReadResult {
    enum class Next {
        GoOn,            // the categories were read (or a failure was reported): the load goes on
        MissingId,       // no ID category: the editor takes over, the main window is unloaded
        DefaultOrder,    // a default category order file was written: unload, then load again
        ChooseAnother,   // the user is to choose another catalogue (mnuOpen_Click)
    };
    Next next = Next::GoOn;
    // The items of the second-filter box when the reading reached the table
    // ("." first, then every Text category in table order); empty optional:
    // the box is left as it was.
    std::optional<QStringList> combo2;
    bool selectFirstCombo2 = false; // "." is to be selected
    bool hideGrid = false;          // the catalogue has no MUSIC table
};

// Runs the reader on the current catalogue (state().ini[99], dbfile).
CategoryReadResult getfields();

// Builds the select list from the items of a category order file: every
// item must equal a category exactly. Returns the index of the first item
// that names no category, or -1 when all matched; `selectlist` is rebuilt
// from the first matched item on and left as it was when none matched.
int buildSelectList(const QStringList &items, const QStringList &categories, QString &selectlist);

} // namespace corvane
