// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The report's chosen categories (the designer's right-hand list) and the
// four edits of it: add the category chosen on the left, remove, move up and
// move down. The window hands its list and selection in and shows what comes
// back; names compare exactly, letter case included.

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::reports {

struct ChosenCategories {
    QStringList items;
    int selected = -1;   // -1: nothing selected
};

// Each edit returns the message to show, empty for none.

// Appends the category (nothing when none is chosen on the left), or
// selects the entry that holds it already with "already in the list".
QString addCategory(ChosenCategories &list, const std::optional<QString> &chosen);
// "Error. You need to select an item first in the box on the right" when
// nothing is selected; afterwards nothing is selected.
QString removeCategory(ChosenCategories &list);
// Moves the selected entry one place and keeps it selected; at the end of
// the list, or with nothing selected, nothing happens.
void moveCategoryUp(ChosenCategories &list);
void moveCategoryDown(ChosenCategories &list);

} // namespace corvane::reports
