// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/MusicSearch.h"
#include "search/SearchQuery.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::search;

namespace {

// Checks the functions that turn search input into query text and captions, mostly by comparing
// strings and flags, without opening a window. A typed value first goes through the apostrophe
// rule; buildTextSearch or buildYesNoSearch then makes the query both with and without its sort
// part. withTrackKey comes last and relies on the plan's ordered flag to know whether a sort part
// is there to extend. The expected texts are exact, blanks included, and start with this shared
// field list.
const QString kSelect = QStringLiteral("SELECT [Song_Title],[Artist],[ID]");

// Gives an input with no second filter and both sort options at their unset captions, so a test
// changes only the fields it is about. Left like this, the query is sorted by the searched
// category itself.
TextSearchInput textInput(const QString &category, const QString &value)
{
    TextSearchInput in;
    in.selectlist = kSelect;
    in.category = category;
    in.value = value;
    in.secondCategory = kNoSecondCategory;
    in.secondOperator = kContains;
    in.sort1 = kSortOption1;
    in.sort2 = kSortOption2;
    return in;
}

} // namespace

TEST(ApostropheRule, OddRunsGetOneMoreEvenRunsStay)
{
    // Quotes are counted by run. A run of one becomes two and a run of three becomes four, while
    // runs of two or four stay as they are. Text that starts with a quote is refused and handed
    // back unchanged, even when the run is even, as in the last row.
    struct Case {
        const char *typed;
        bool refused;
        const char *after;
    } cases[] = {
        {"Rock 'n' Roll", false, "Rock ''n'' Roll"},
        {"It''s", false, "It''s"},
        {"a'''b", false, "a''''b"},
        {"a''''b", false, "a''''b"},
        {"Don't", false, "Don''t"},
        {"end'", false, "end''"},
        {"no quotes", false, "no quotes"},
        {"", false, ""},
        {"'quoted", true, "'quoted"},
        {"''", true, "''"},
    };
    for (const Case &c : cases) {
        const ApostropheResult r = applyApostropheRule(QString::fromUtf8(c.typed));
        EXPECT_EQ(r.refused, c.refused) << c.typed;
        EXPECT_EQ(r.text, QString::fromUtf8(c.after)) << c.typed;
    }
}

TEST(ApostropheRule, RuleTextIsStableWhenSearchedAgain)
{
    // Box 2 keeps the rule's result; searching again must not double it again.
    const QString once = applyApostropheRule(QStringLiteral("Guns N' Roses")).text;
    EXPECT_EQ(applyApostropheRule(once).text, once);
    // The way back turns each pair into a single quote, which recovers the text as it was typed.
    EXPECT_EQ(valueOfRuleText(once), QStringLiteral("Guns N' Roses"));
}

TEST(SearchKind, ByTypeCode)
{
    // Codes are compared as text. Two codes share the number range, and an empty, non-numeric or
    // unhandled code gives Unsupported instead of an error.
    const std::pair<const char *, SearchKind> cases[] = {
        {"10", SearchKind::Text},       {"12", SearchKind::Memo},     {"1", SearchKind::YesNo},
        {"3", SearchKind::NumberRange}, {"4", SearchKind::NumberRange}, {"8", SearchKind::DateRange},
        {"5", SearchKind::Currency},    {"7", SearchKind::Unsupported}, {"", SearchKind::Unsupported},
        {"x", SearchKind::Unsupported},
    };
    for (const auto &[code, kind] : cases)
        EXPECT_EQ(searchKindFor(QString::fromUtf8(code)), kind) << code;
}

TEST(TrackCategory, FirstNameWithTrackAndNoBlank)
{
    // Upper and lower case are treated alike, but a blank rules a name out, so "Track Number" is
    // passed over although it comes first. Of the two names left, the earlier one in the list
    // wins.
    EXPECT_EQ(trackCategory(test::categoryList({{"ID", "10"}, {"Track Number", "10"}, {"TRACKNUMBER", "4"},
                                        {"Track_ID#", "10"}})),
              QStringLiteral("TRACKNUMBER"));
    EXPECT_EQ(trackCategory(test::categoryList({{"ID", "10"}, {"Track_ID#", "10"}})), QStringLiteral("Track_ID#"));
    // With no fitting name the result is empty, which withTrackKey takes to mean that no key is to
    // be added.
    EXPECT_EQ(trackCategory(test::categoryList({{"ID", "10"}, {"Track Number", "10"}})), QString());
    EXPECT_EQ(trackCategory(test::categoryList({})), QString());
}

TEST(FindCategory, ExactCaseSensitiveName)
{
    const AppState st = test::categoryList({{"ID", "10"}, {"Artist", "10"}, {"artist", "12"}});
    // Positions count from 1, so "Artist" after "ID" is 2, and 0 is free to mean not found. Names
    // that differ only in case are separate categories.
    EXPECT_EQ(findCategory(st, QStringLiteral("Artist")), 2);
    EXPECT_EQ(findCategory(st, QStringLiteral("artist")), 3);
    EXPECT_EQ(findCategory(st, QStringLiteral("ARTIST")), 0);
    EXPECT_EQ(findCategory(st, QString()), 0);
}

TEST(TextSearch, QueryTextsForTheSearchArea)
{
    struct Case {
        const char *name;
        TextSearchInput in;
        const char *query;
        const char *withoutOrder;
    };
    auto in = [](const char *cat, const char *value) { return textInput(QString::fromUtf8(cat), QString::fromUtf8(value)); };

    // A value that already has a "*" is used as the pattern just as typed, so "love*" matches only
    // at the start and is not wrapped in further stars. The equals operator compares the second
    // value whole.
    TextSearchInput love = in("Song_Title", "love*");
    love.secondCategory = QStringLiteral("Artist");
    love.secondOperator = kEquals;
    love.secondValue = QStringLiteral("Queen");
    love.sort1 = QStringLiteral("Artist");

    TextSearchInput twoSorts = in("Artist", "beat");
    twoSorts.sort1 = QStringLiteral("Artist");
    twoSorts.sort2 = QStringLiteral("Song_Title");

    // A lone "*" also stays as typed. The second value has no star, so under the default contains
    // operator it is wrapped: '*Don''t*', with its doubled quote left alone.
    TextSearchInput containsFilter = in("Artist", "*");
    containsFilter.secondCategory = QStringLiteral("Song_Title");
    containsFilter.secondValue = QStringLiteral("Don''t");

    // A memo search has no sort by default, unlike other text searches, and is sorted only when a
    // sort option is chosen. The sorted variant is a copy, so it must be made after the memo flag
    // is set.
    TextSearchInput memoNoSort = in("Notes", "live");
    memoNoSort.memo = true;
    TextSearchInput memoSorted = memoNoSort;
    memoSorted.sort1 = QStringLiteral("Artist");

    // In the empty-box row the condition ends in a blank, so two blanks stand before ORDER BY and
    // one is left at the end of the unsorted text. Trimming either would break the comparison.
    const Case cases[] = {
        {"contains", in("Artist", "beat"),
         "SELECT [Song_Title],[Artist],[ID] FROM MUSIC WHERE [Artist] LIKE '*beat*' ORDER BY [Artist]",
         "SELECT [Song_Title],[Artist],[ID] FROM MUSIC WHERE [Artist] LIKE '*beat*'"},
        {"pattern as typed", love,
         "SELECT [Song_Title],[Artist],[ID] FROM MUSIC WHERE [Song_Title] LIKE 'love*' AND [Artist] = 'Queen' "
         "ORDER BY [Artist]",
         "SELECT [Song_Title],[Artist],[ID] FROM MUSIC WHERE [Song_Title] LIKE 'love*' AND [Artist] = 'Queen'"},
        {"empty box", in("Artist", ""),
         "SELECT [Song_Title],[Artist],[ID] FROM MUSIC WHERE [Artist] = Null  ORDER BY [Artist]",
         "SELECT [Song_Title],[Artist],[ID] FROM MUSIC WHERE [Artist] = Null "},
        {"two sort options", twoSorts,
         "SELECT [Song_Title],[Artist],[ID] FROM MUSIC WHERE [Artist] LIKE '*beat*' ORDER BY [Artist],[Song_Title]",
         "SELECT [Song_Title],[Artist],[ID] FROM MUSIC WHERE [Artist] LIKE '*beat*'"},
        {"apostrophes", in("Song_Title", "Rock ''n'' Roll"),
         "SELECT [Song_Title],[Artist],[ID] FROM MUSIC WHERE [Song_Title] LIKE '*Rock ''n'' Roll*' ORDER BY "
         "[Song_Title]",
         "SELECT [Song_Title],[Artist],[ID] FROM MUSIC WHERE [Song_Title] LIKE '*Rock ''n'' Roll*'"},
        {"second filter contains", containsFilter,
         "SELECT [Song_Title],[Artist],[ID] FROM MUSIC WHERE [Artist] LIKE '*' AND [Song_Title] LIKE '*Don''t*' "
         "ORDER BY [Artist]",
         "SELECT [Song_Title],[Artist],[ID] FROM MUSIC WHERE [Artist] LIKE '*' AND [Song_Title] LIKE '*Don''t*'"},
        {"memo without sort", memoNoSort,
         "SELECT [Song_Title],[Artist],[ID] FROM MUSIC WHERE [Notes] LIKE '*live*'",
         "SELECT [Song_Title],[Artist],[ID] FROM MUSIC WHERE [Notes] LIKE '*live*'"},
        {"memo with sort", memoSorted,
         "SELECT [Song_Title],[Artist],[ID] FROM MUSIC WHERE [Notes] LIKE '*live*' ORDER BY [Artist]",
         "SELECT [Song_Title],[Artist],[ID] FROM MUSIC WHERE [Notes] LIKE '*live*'"},
    };
    for (const Case &c : cases) {
        const TextSearchPlan plan = buildTextSearch(c.in);
        EXPECT_FALSE(plan.secondFilterRefused) << c.name;
        EXPECT_EQ(plan.query, QString::fromUtf8(c.query)) << c.name;
        EXPECT_EQ(plan.queryWithoutOrder, QString::fromUtf8(c.withoutOrder)) << c.name;
    }
}

TEST(TextSearch, SortOptionsDecideTheFileAndTheSecondBox)
{
    // The first sort option decides: while it is unset the sort file is deleted, even if the
    // second is chosen, and the query falls back to the searched category. Once it is set, the
    // file is written. Choosing the same category twice sets the second back to its caption, so
    // the key is not listed twice.
    struct Case {
        const char *sort1, *sort2;
        SortFileAction action;
        bool reset;
        const char *line2;
        const char *orderBy;
    } cases[] = {
        {"sort option 1", "sort option 2", SortFileAction::Delete, false, "", " ORDER BY [Artist]"},
        {"sort option 1", "Song_Title", SortFileAction::Delete, false, "", " ORDER BY [Artist]"},
        {"Song_Title", "sort option 2", SortFileAction::Write, false, "sort option 2", " ORDER BY [Song_Title]"},
        {"Song_Title", "ID", SortFileAction::Write, false, "ID", " ORDER BY [Song_Title],[ID]"},
        {"Song_Title", "Song_Title", SortFileAction::Write, true, "sort option 2", " ORDER BY [Song_Title]"},
    };
    for (const Case &c : cases) {
        TextSearchInput in = textInput(QStringLiteral("Artist"), QStringLiteral("x"));
        in.sort1 = QString::fromUtf8(c.sort1);
        in.sort2 = QString::fromUtf8(c.sort2);
        const TextSearchPlan plan = buildTextSearch(in);
        EXPECT_EQ(plan.sortFile, c.action) << c.sort1 << "/" << c.sort2;
        EXPECT_EQ(plan.resetSecondSort, c.reset) << c.sort1 << "/" << c.sort2;
        // Comparing the end of the query also proves that no further sort key follows the expected
        // ones.
        EXPECT_TRUE(plan.query.endsWith(QString::fromUtf8(c.orderBy))) << plan.query.toStdString();
        // The two file lines are checked only when the file is to be written.
        if (c.action == SortFileAction::Write) {
            EXPECT_EQ(plan.sortLine1, in.sort1);
            EXPECT_EQ(plan.sortLine2, QString::fromUtf8(c.line2));
        }
    }
}

TEST(TextSearch, SecondValueWithoutCategoryIsRefusedKeepingTheTextBuilt)
{
    // A second value is given while the second category is still unset, so the unset marker lands
    // in the text as "[.]". The plan keeps that text but has no sort part and no unsorted query,
    // so secondFilterRefused has to be tested before the query is used.
    TextSearchInput in = textInput(QStringLiteral("Artist"), QStringLiteral("beat"));
    in.secondValue = QStringLiteral("Queen");
    const TextSearchPlan plan = buildTextSearch(in);
    EXPECT_TRUE(plan.secondFilterRefused);
    EXPECT_EQ(plan.query, kSelect + QStringLiteral(" FROM MUSIC WHERE [Artist] LIKE '*beat*' AND [.] LIKE '*Queen*'"));
    EXPECT_TRUE(plan.queryWithoutOrder.isEmpty());

    in.secondValue.clear(); // a category without a value is no filter at all
    in.secondCategory = QStringLiteral("Song_Title");
    EXPECT_FALSE(buildTextSearch(in).secondFilterRefused);
    EXPECT_FALSE(buildTextSearch(in).query.contains(QStringLiteral("Song_Title] LIKE")));
}

TEST(TextSearch, TypedQuoteCannotCloseTheLiteral)
{
    // Even a text that skipped the apostrophe rule stays inside its literal.
    TextSearchInput in = textInput(QStringLiteral("Artist"), QStringLiteral("x' OR 'a'='a"));
    // Each of the four single quotes is doubled while the literal is built. Values that already
    // went through the apostrophe rule are not doubled again, as the "Rock ''n'' Roll" row of the
    // query table shows.
    const TextSearchPlan plan = buildTextSearch(in);
    EXPECT_EQ(plan.queryWithoutOrder,
              kSelect + QStringLiteral(" FROM MUSIC WHERE [Artist] LIKE '*x'' OR ''a''=''a*'"));
}

TEST(YesNoSearch, OnlyLowerCaseYOrN)
{
    // The letters become the numbers the field is compared with: y gives -1 and n gives 0.
    const YesNoPlan y = buildYesNoSearch(kSelect, QStringLiteral("Played"), QStringLiteral("y"));
    EXPECT_EQ(y.query, kSelect + QStringLiteral(" FROM MUSIC WHERE [Played] = -1 ORDER BY [Played]"));
    EXPECT_EQ(y.queryWithoutOrder, kSelect + QStringLiteral(" FROM MUSIC WHERE [Played] = -1"));
    const YesNoPlan n = buildYesNoSearch(kSelect, QStringLiteral("Played"), QStringLiteral("n"));
    EXPECT_EQ(n.query, kSelect + QStringLiteral(" FROM MUSIC WHERE [Played] = 0 ORDER BY [Played]"));
    // Input is neither trimmed nor changed in case, so "Y" and " y" are refused just as a whole
    // word is.
    for (const char *bad : {"Y", "N", "yes", "", " y", "1"})
        EXPECT_TRUE(buildYesNoSearch(kSelect, QStringLiteral("Played"), QString::fromUtf8(bad)).refused) << bad;
}

TEST(TrackKey, SecondKeyOnlyForIdWithAnOrderByPart)
{
    // The default sort is by ID, and the track field is added behind it, which puts songs with the
    // same ID in track order.
    TextSearchInput in = textInput(QStringLiteral("ID"), QStringLiteral("A12"));
    TextSearchPlan plan = buildTextSearch(in);
    EXPECT_EQ(withTrackKey(plan.query, plan.ordered, in.category, QStringLiteral("TrackNumber")),
              kSelect + QStringLiteral(" FROM MUSIC WHERE [ID] LIKE '*A12*' ORDER BY [ID],[TrackNumber]"));

    // The key goes behind both chosen sort options, so it only settles ties between them. The
    // category is passed as "id" to show that its case does not matter.
    in.sort1 = QStringLiteral("Artist");
    in.sort2 = QStringLiteral("Song_Title");
    plan = buildTextSearch(in);
    EXPECT_EQ(withTrackKey(plan.query, plan.ordered, QStringLiteral("id"), QStringLiteral("TrackNumber")),
              kSelect
                  + QStringLiteral(" FROM MUSIC WHERE [ID] LIKE '*A12*' ORDER BY [Artist],[Song_Title],[TrackNumber]"));
    // The query without its ORDER BY part never gets the key.
    EXPECT_FALSE(plan.queryWithoutOrder.contains(QStringLiteral("TrackNumber")));

    // The name has to be ID as a whole, so "ID#" gets no key, and neither does an empty track
    // field. In both cases the query comes back unchanged.
    EXPECT_EQ(withTrackKey(plan.query, true, QStringLiteral("ID#"), QStringLiteral("TrackNumber")), plan.query);
    EXPECT_EQ(withTrackKey(plan.query, true, QStringLiteral("ID"), QString()), plan.query);
    // The words ORDER BY stand inside the searched value here. The flag decides, not a look
    // through the text; otherwise the key would be added to a query that has no sort part.
    EXPECT_EQ(withTrackKey(QStringLiteral("SELECT [ID] FROM MUSIC WHERE [ID] LIKE '*ORDER BY*'"), false,
                           QStringLiteral("ID"), QStringLiteral("TrackNumber")),
              QStringLiteral("SELECT [ID] FROM MUSIC WHERE [ID] LIKE '*ORDER BY*'"));
}

TEST(CountLine, BlankLedCountOrZero)
{
    // Zero has its own wording without a leading blank. Other counts start with a blank, are
    // written without thousands separators and use the same word for one song as for many.
    EXPECT_EQ(countLine(0), QStringLiteral("ZERO SONGS"));
    EXPECT_EQ(countLine(1), QStringLiteral(" 1 matched"));
    EXPECT_EQ(countLine(25), QStringLiteral(" 25 matched"));
    EXPECT_EQ(countLine(1000000), QStringLiteral(" 1000000 matched"));
    EXPECT_EQ(noResultsCaption(QStringLiteral("zzz")), QStringLiteral("NO RESULTS FOUND FOR->zzz on last search."));
}

namespace {
using RenumberWord = corvane::test::CorvaneTest;
}

// The alias gives the shared fixture its own suite name here, and that fixture supplies the
// settings used below.
TEST_F(RenumberWord, ProgramSettingWithTheShippedDefault)
{
    EXPECT_EQ(renumberAccessWord(), QStringLiteral("qodvetanux"));
    // The setting is changed after the first call and the next call returns the new value, so the
    // word must be read afresh on each call and not be cached.
    env.settings.values[QStringLiteral("RenumberAccessWord")] = QStringLiteral("opensesame");
    EXPECT_EQ(renumberAccessWord(), QStringLiteral("opensesame"));
}
