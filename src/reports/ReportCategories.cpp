// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportCategories.h"

namespace corvane::reports {

// Edits the ordered list of chosen categories and keeps the selected index in step with each
// change. The entries stay unique as long as they enter through addCategory, which looks for the
// name before appending it.
QString addCategory(ChosenCategories &list, const std::optional<QString> &chosen)
{
    if (!chosen)
        return {};
    const int at = int(list.items.indexOf(*chosen));
    if (at >= 0) {
        list.selected = at;
        return QStringLiteral("already in the list");
    }
    list.items << *chosen;
    list.selected = int(list.items.size()) - 1;
    return {};
}

QString removeCategory(ChosenCategories &list)
{
    // Also turns away an index past the end, so removeAt gets a valid position.
    if (list.selected < 0 || list.selected >= list.items.size())
        return QStringLiteral("Error. You need to select an item first in the box on the right");
    list.items.removeAt(list.selected);
    list.selected = -1;
    return {};
}

void moveCategoryUp(ChosenCategories &list)
{
    const int i = list.selected;
    // Covers both no selection (-1) and the top entry (0).
    if (i <= 0 || i >= list.items.size())
        return;
    list.items.swapItemsAt(i, i - 1);
    list.selected = i - 1;
}

void moveCategoryDown(ChosenCategories &list)
{
    const int i = list.selected;
    if (i < 0 || i + 1 >= list.items.size())
        return;
    list.items.swapItemsAt(i, i + 1);
    list.selected = i + 1;
}

} // namespace corvane::reports
