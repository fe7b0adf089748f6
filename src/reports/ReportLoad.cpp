// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportLoad.h"

#include "reports/ReportQuery.h"

namespace corvane::reports {

namespace {

// The boxes that offer every category: the sort keys and the filter categories.
constexpr std::array<int, 7> kCategoryLists{1, 2, 3, 4, 5, 8, 10};

int firstOrNone(const QStringList &items)
{
    return items.isEmpty() ? -1 : 0;
}

} // namespace

DesignerContents designerContents(const std::optional<LayoutFile> &layout, const AppState &st)
{
    DesignerContents c;
    for (int i = 1; i <= st.fieldcount && i < int(st.fieldname.size()); ++i)
        c.categories << st.fieldname[i];
    c.selected.fill(-1);

    if (layout) {
        c.chosen = layout->categories;
        for (int box = 1; box < kJoinBox[0]; ++box)
            c.boxes[box] = layout->boxes[box];
        // A filter the layout did not use gets the operators a new report
        // starts with, so it can still be added.
        for (int box : kOperatorBox)
            if (c.boxes[box].isEmpty())
                c.boxes[box] = startingOperators();
        if (layout->title)
            c.title = *layout->title;
        for (int f = 0; f < 4; ++f)
            c.values[f] = layout->values[f].value_or(QString());
        c.pages = layout->pages;
        c.noDuplicates = layout->noDuplicates;
        c.wrapText = layout->wrapText;
    } else {
        for (int box : kOperatorBox)
            c.boxes[box] = startingOperators();
    }
    // Every report offers "and" and "or", "and" unless the layout kept "or".
    for (int j = 0; j < 3; ++j) {
        c.boxes[kJoinBox[j]] = {kAnd, kOr};
        c.selected[kJoinBox[j]] = layout && layout->joins[j] == kOr ? 1 : 0;
    }

    // getcombolist: the layout's values stay first, so they are the ones selected.
    c.boxes[2] << kNone;
    c.boxes[3] << kNone;
    for (int box : kCategoryLists) {
        c.boxes[box] << c.categories;
        c.selected[box] = firstOrNone(c.boxes[box]);
    }
    // A new report's first two operator lists follow the category selected;
    // a saved report keeps the operators it was saved with, and the starting
    // ones for a filter it did not use.
    if (!layout) {
        for (int f = 0; f < 2; ++f) {
            const QStringList &cats = c.boxes[kCategoryBox[f]];
            if (cats.isEmpty())
                continue;
            if (const auto list = operatorListFor(categoryType(st, cats.first()), f == 0))
                c.boxes[kOperatorBox[f]] = *list;
        }
    }
    for (int box : kOperatorBox)
        c.selected[box] = firstOrNone(c.boxes[box]);
    return c;
}

} // namespace corvane::reports
