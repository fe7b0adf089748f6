// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The query texts of the main window's search, built without any window.
// Callers (the main window's searchit) gather what the search area shows into
// a TextSearchInput, get back the exact Jet SQL texts for the grid's query
// slots and what the sort-option file and the second sort box must do, and
// then perform those effects themselves. Category names come from the
// category list; every value the user typed reaches the SQL only through
// dao::quoteText, and every name through dao::bracket.

#include "app/shared/AppState.h"

#include <QString>

namespace corvane::search {

inline const QString kSortOption1 = QStringLiteral("sort option 1");
inline const QString kSortOption2 = QStringLiteral("sort option 2");
inline const QString kNoSecondCategory = QStringLiteral(".");
inline const QString kContains = QStringLiteral("contains");
inline const QString kEquals = QStringLiteral("=");

// How a category is searched, by its DAO type code as the category list holds it.
enum class SearchKind { Text, Memo, YesNo, NumberRange, DateRange, Currency, Unsupported };
SearchKind searchKindFor(const QString &typeCode);

// The apostrophe rule of the value boxes. A value that starts with an
// apostrophe is refused. Otherwise every run of an odd number of apostrophes
// gets one more: a single apostrophe is doubled, and two typed side by side
// stand for one apostrophe of the value, so the text is ready to sit between
// single quotes as a Jet literal.
struct ApostropheResult {
    bool refused = false;
    QString text; // the box's text after the rule (unchanged when refused)
};
ApostropheResult applyApostropheRule(const QString &typed);

// The value a text that already passed the apostrophe rule stands for: each
// pair of apostrophes is one apostrophe. dao::quoteText of this value gives
// back exactly the text between the quotes.
QString valueOfRuleText(const QString &ruleText);

// 1-based index of the first category whose name equals name exactly, or 0.
int findCategory(const AppState &st, const QString &name);

// The track category: the first category, in table order, whose name in lower
// case contains "track" and holds no blank. Empty when none qualifies.
QString trackCategory(const AppState &st);

// What the sort boxes ask of the search category's sort-option file.
enum class SortFileAction { Delete, Write };

struct TextSearchInput {
    QString selectlist;      // "SELECT [..],[..]"
    QString category;        // the search category's name
    bool memo = false;       // a Memo category sorts only by a chosen sort option
    QString value;           // box 1 after trimming and the apostrophe rule
    bool wholeValue = false; // the category equals the value (no "contains", no pattern)
    QString secondCategory;  // Combo2's text, "." for none
    QString secondOperator;  // Combo3's text: "contains" or "="
    QString secondValue;     // box 2 after trimming and the apostrophe rule
    QString sort1;           // Combo4's text
    QString sort2;           // Combo5's text
};

struct TextSearchPlan {
    // The full query. Also set when the second filter is refused: the query
    // slot then keeps the text built so far while nothing is bound.
    QString query;
    QString queryWithoutOrder; // the query before its ORDER BY part
    bool secondFilterRefused = false;
    bool ordered = false;         // the query has an ORDER BY part
    bool resetSecondSort = false; // both sort boxes showed one category
    SortFileAction sortFile = SortFileAction::Delete;
    QString sortLine1, sortLine2; // the file's two lines when written
};

TextSearchPlan buildTextSearch(const TextSearchInput &in);

// The Yes/No search: value must be exactly "y" or "n".
struct YesNoPlan {
    bool refused = false;
    QString query;
    QString queryWithoutOrder;
};
YesNoPlan buildYesNoSearch(const QString &selectlist, const QString &category, const QString &value);

// The second sort key of a search on the category "id": ",[track]" appended
// to the ORDER BY part. Nothing is added when the category is not "id", when
// there is no track category, or when the query has no ORDER BY part (a Memo
// category without sort option) where a bare key would break the statement.
QString withTrackKey(const QString &query, bool ordered, const QString &category, const QString &track);

// The whole search of the main window's search area as a plan: the window
// reads its boxes into SearchBoxes, planSearch() works out everything the
// search does, and the window applies it (writes the boxes back, shows the
// messages, keeps the sort options, stores the query slots once, binds the
// grid or hands over to the range searches).
struct SearchBoxes {
    QString category;       // Combo1: the search category as shown
    QString box1, box2;     // txtC and txtC2 as typed
    QString secondCategory; // Combo2, "." for none
    QString secondOperator; // Combo3: "contains" or "="
    QString sort1, sort2;   // Combo4 and Combo5
    // Box 1 taken whole: a text category equal to it, its "*", "?" and "#"
    // plain characters (the commands that list one album by its ID).
    bool wholeValue = false;
};

struct SearchPlan {
    enum class Next {
        Bind,        // bind the query to the grid
        NumberRange, // hand over to the number range search (searchBPM)
        DateRange,   // hand over to the date range search (searchdaterange)
        Stop,        // nothing is searched (the refusal says why)
    };
    Next next = Next::Stop;
    QString box1, box2;      // what the boxes hold afterwards
    QString warning;         // shown before anything else, when not empty
    QString refusal;         // shown when the search stops, when not empty
    bool focusSecondCategory = false;
    bool resetSecondSort = false; // the second sort box back to its first entry, hidden
    QString category;        // the search category's name in the category list
    bool writeSortFile = false;   // the category's sort-option file: written or...
    bool deleteSortFile = false;  // ...deleted
    QString sortLine1, sortLine2;
    // The query slots: slot 0 is set whenever setQuery is (also on the
    // second filter's refusal, when it keeps the text built so far), slot 3
    // when setQueryWithoutOrder is.
    bool setQuery = false;
    QString query;
    bool setQueryWithoutOrder = false;
    QString queryWithoutOrder;
};
SearchPlan planSearch(const AppState &st, const SearchBoxes &boxes);

// "Select * from [Music]", the list-everything record source.
QString listAllQuery();

// The count line: " 25 matched"; "ZERO SONGS" for an empty result.
QString countLine(int rows);

// "NO RESULTS FOUND FOR->" + box 1 + " on last search."
QString noResultsCaption(const QString &box1);

} // namespace corvane::search
