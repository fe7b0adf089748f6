// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportCatalogue.h"
#include "reports/ReportLoad.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::reports;

namespace {

// Checks what designerContents puts into the boxes of the report designer, given the categories of
// a catalogue and perhaps a saved layout. Without a layout the boxes get starting choices, and the
// type of the first category decides the operators of the first two filters. With one, saved
// values are placed in the boxes and selected. Box numbers match the combo keys of the layout
// file: 1 to 3 are sorts, 4, 5, 8 and 10 filter categories, 6, 7, 9 and 11 their operators, 12 to
// 14 joins.
const AppState kCatalogue = test::categoryList({{"ID", "10"}, {"dateadded", "8"}, {"Artist", "10"}, {"BPM", "3"}});
const QStringList kNames{"ID", "dateadded", "Artist", "BPM"};
const QStringList kStarting{"Contains", "=", "greater than", "less than", "does not contain"};
const QStringList kText{"=", "Contains", "greater than", "less than", "does not contain"};

// Gives the selected text of a box. A negative index means no selection and must be caught here,
// as at() needs a valid index.
QString selectedText(const DesignerContents &c, int box)
{
    return c.selected[box] < 0 ? QString() : c.boxes[box].at(c.selected[box]);
}

} // namespace

TEST(ReportDesignerLoad, NewReportOffersEveryCategoryAndFittingOperators)
{
    // Passing no layout means a new report. That is not the same as a layout without lines, which
    // the last test covers.
    const DesignerContents c = designerContents(std::nullopt, kCatalogue);
    EXPECT_EQ(c.categories, kNames);
    EXPECT_TRUE(c.chosen.isEmpty());
    EXPECT_EQ(c.title, kTitlePrompt);
    EXPECT_EQ(c.boxes[1], kNames);
    for (int box : {2, 3}) {
        EXPECT_EQ(c.boxes[box], QStringList{"NONE"} + kNames);
        EXPECT_EQ(selectedText(c, box), QStringLiteral("NONE"));
    }
    for (int box : {1, 4, 5, 8, 10})
        EXPECT_EQ(selectedText(c, box), QStringLiteral("ID")) << box;
    // The first category, ID, has type 10, so boxes 6 and 7 get the text operators. The other two
    // operator boxes keep the starting list, which has the same five words in another order, and
    // so a different first entry is selected.
    EXPECT_EQ(c.boxes[6], kText);
    EXPECT_EQ(c.boxes[7], kText);
    EXPECT_EQ(c.boxes[9], kStarting);
    EXPECT_EQ(c.boxes[11], kStarting);
    EXPECT_EQ(selectedText(c, 6), QStringLiteral("="));
    EXPECT_EQ(selectedText(c, 9), QStringLiteral("Contains"));
    EXPECT_EQ(selectedText(c, 11), QStringLiteral("Contains"));
    for (int box : kJoinBox) {
        EXPECT_EQ(c.boxes[box], (QStringList{"and", "or"}));
        EXPECT_EQ(selectedText(c, box), QStringLiteral("and"));
    }
}

TEST(ReportDesignerLoad, NewReportOperatorListsByTheFirstCategoryType)
{
    // The expected lists of boxes 6 and 7. They differ for type 8, where "date=" is offered in box
    // 6 only.
    struct Case {
        const char *type;
        QStringList first, second;
    } cases[] = {
        {"8", {"after date", "before date", "date="}, {"after date", "before date"}},
        {"3", {"=", "greater than", "less than"}, {"=", "greater than", "less than"}},
        {"1", {"="}, {"="}},
        // A Long category leaves the starting words in place.
        {"4", kStarting, kStarting},
    };
    for (const Case &c : cases) {
        // The type under test goes to the first category. The second has type 10, so using the
        // wrong one would show up as text operators.
        const DesignerContents d = designerContents(std::nullopt, test::categoryList({{"First", c.type}, {"ID", "10"}}));
        EXPECT_EQ(d.boxes[6], c.first) << c.type;
        EXPECT_EQ(d.boxes[7], c.second) << c.type;
        EXPECT_EQ(d.selected[6], 0) << c.type;
    }
}

TEST(ReportDesignerLoad, SavedLayoutValuesComeFirstAndStaySelected)
{
    // A layout with two sorts and only the third filter in use; combo3 and the keys of the other
    // filters are missing.
    const LayoutFile f = parseLayoutFile({
        "desc=Top hits",
        "title=Hits by artist",
        "list2=Artist",
        "list2=ID",
        "combo1=Artist",
        "combo2=ID",
        "txt3=Queen",
        "combo8=Artist",
        "combo9==",
        "combo13=or",
        "no_duplicates",
    });
    const DesignerContents c = designerContents(f, kCatalogue);
    EXPECT_EQ(c.chosen, (QStringList{"Artist", "ID"}));
    EXPECT_EQ(c.title, QStringLiteral("Hits by artist"));
    EXPECT_EQ(c.boxes[1], QStringList{"Artist"} + kNames);
    // The saved value is put in front and the usual entries follow unchanged, so ID stands in this
    // box twice, as the saved choice and as a category. Box 3 had no saved value and starts with
    // NONE.
    EXPECT_EQ(c.boxes[2], (QStringList{"ID", "NONE"} + kNames));
    EXPECT_EQ(c.boxes[3], QStringList{"NONE"} + kNames);
    EXPECT_EQ(selectedText(c, 1), QStringLiteral("Artist"));
    EXPECT_EQ(selectedText(c, 2), QStringLiteral("ID"));
    EXPECT_EQ(selectedText(c, 3), QStringLiteral("NONE"));
    EXPECT_EQ(selectedText(c, 8), QStringLiteral("Artist"));
    // Filter 1 was not used: its category box shows the first category and
    // its operator box the operators a new report starts with, the first
    // selected, so the filter can be added; a saved report keeps its
    // operators.
    EXPECT_EQ(selectedText(c, 4), QStringLiteral("ID"));
    for (int box : {6, 7, 11}) {
        EXPECT_EQ(c.boxes[box], kStarting) << box;
        EXPECT_EQ(selectedText(c, box), QStringLiteral("Contains")) << box;
    }
    // A saved operator is the only entry of its box, with no list added behind it.
    EXPECT_EQ(c.boxes[9], QStringList{"="});
    EXPECT_EQ(selectedText(c, 9), QStringLiteral("="));
    EXPECT_EQ(c.values[2], QStringLiteral("Queen"));
    // A value the layout does not have arrives here as an empty text.
    EXPECT_EQ(c.values[0], QString());
    EXPECT_EQ(selectedText(c, 12), QStringLiteral("and"));
    EXPECT_EQ(selectedText(c, 13), QStringLiteral("or"));
    EXPECT_TRUE(c.noDuplicates);
    EXPECT_FALSE(c.pages);
}

TEST(ReportDesignerLoad, EmptyLayoutKeepsTheTitlePromptAndHasNoColumns)
{
    const DesignerContents c = designerContents(parseLayoutFile({}), kCatalogue);
    EXPECT_EQ(c.title, kTitlePrompt);
    EXPECT_TRUE(c.chosen.isEmpty());
    // Although ID has type 10, the starting words stand here rather than the text operators:
    // fitting operators to the type is done for a new report only.
    EXPECT_EQ(c.boxes[6], kStarting);
    EXPECT_EQ(selectedText(c, 5), QStringLiteral("ID"));
}
