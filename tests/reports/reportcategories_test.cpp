// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportCategories.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvane::reports;

namespace {

// Checks the editing of a report's chosen categories: adding, removing and moving entries of a
// ChosenCategories, which pairs a list of names with the index of the selected one, or -1 for
// none. A table of cases starts each edit from its own list and compares the message, the items
// and the selection afterwards. A second test carries one list through several moves, where each
// move depends on the selection left by the one before.
const QString kAlready = QStringLiteral("already in the list");
const QString kSelectFirst = QStringLiteral("Error. You need to select an item first in the box on the right");

} // namespace

TEST(ReportCategoryList, EditsOfTheChosenList)
{
    const QStringList five{"A", "B", "C", "D", "E"};
    // One edit with the state before and after it. The move functions give no message, so their
    // lambdas hand back an empty QString to fit the common signature. An empty message also covers
    // an add that had nothing to add.
    struct Case {
        const char *what;
        QStringList before;
        int selected;
        std::function<QString(ChosenCategories &)> edit;
        QStringList after;
        int selectedAfter;
        QString message;
    } cases[] = {
        {"add to an empty list", {}, -1, [](auto &l) { return addCategory(l, QStringLiteral("Artist")); },
         {"Artist"}, 0, {}},
        {"add appends and selects", {"A", "B"}, 0, [](auto &l) { return addCategory(l, QStringLiteral("C")); },
         {"A", "B", "C"}, 2, {}},
        {"add of a chosen one selects it", {"A", "B", "C"}, 2, [](auto &l) { return addCategory(l, QStringLiteral("B")); },
         {"A", "B", "C"}, 1, kAlready},
        {"letter case makes another category", {"artist"}, 0,
         [](auto &l) { return addCategory(l, QStringLiteral("Artist")); }, {"artist", "Artist"}, 1, {}},
        {"add with nothing chosen on the left", {"A"}, 0, [](auto &l) { return addCategory(l, std::nullopt); },
         {"A"}, 0, {}},
        {"remove the selected", {"A", "B", "C"}, 1, [](auto &l) { return removeCategory(l); }, {"A", "C"}, -1, {}},
        {"remove with nothing selected", {"A", "C"}, -1, [](auto &l) { return removeCategory(l); }, {"A", "C"}, -1,
         kSelectFirst},
        {"up from the third of five", five, 2, [](auto &l) { moveCategoryUp(l); return QString(); },
         {"A", "C", "B", "D", "E"}, 1, {}},
        {"down from the second of five", {"A", "C", "B", "D", "E"}, 1,
         [](auto &l) { moveCategoryDown(l); return QString(); }, five, 2, {}},
        {"up at the top", five, 0, [](auto &l) { moveCategoryUp(l); return QString(); }, five, 0, {}},
        {"down at the bottom", five, 4, [](auto &l) { moveCategoryDown(l); return QString(); }, five, 4, {}},
        {"up with nothing selected", five, -1, [](auto &l) { moveCategoryUp(l); return QString(); }, five, -1, {}},
        {"down with nothing selected", five, -1, [](auto &l) { moveCategoryDown(l); return QString(); }, five, -1,
         {}},
        {"down in an empty list", {}, -1, [](auto &l) { moveCategoryDown(l); return QString(); }, {}, -1, {}},
        {"one entry stays", {"A"}, 0, [](auto &l) { moveCategoryDown(l); moveCategoryUp(l); return QString(); },
         {"A"}, 0, {}},
    };
    for (const Case &c : cases) {
        ChosenCategories list{c.before, c.selected};
        // The edit must run before the two checks below, as it changes the list in place.
        EXPECT_EQ(c.edit(list), c.message) << c.what;
        EXPECT_EQ(list.items, c.after) << c.what;
        EXPECT_EQ(list.selected, c.selectedAfter) << c.what;
    }
}

TEST(ReportCategoryList, MovedEntryCanBeMovedOnAndBack)
{
    // D starts at index 3 and passes 2 and 1 on its way to 0. The selection travels with it, so no
    // reselecting is needed between the moves.
    ChosenCategories list{{"A", "B", "C", "D"}, 3};
    moveCategoryUp(list);
    moveCategoryUp(list);
    moveCategoryUp(list);
    EXPECT_EQ(list.items, (QStringList{"D", "A", "B", "C"}));
    EXPECT_EQ(list.selected, 0);
    // Three steps down undo the three steps up, for the order as well as the selection.
    for (int i = 0; i < 3; ++i)
        moveCategoryDown(list);
    EXPECT_EQ(list.items, (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(list.selected, 3);
}
