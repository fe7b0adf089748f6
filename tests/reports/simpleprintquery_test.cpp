// SPDX-License-Identifier: GPL-3.0-or-later
// The quick print's query: the main window's condition and sort under the
// quick print's own columns, and the column edits that change only those.
#include "SimplePrintFixture.h"
#include "reports/SimplePrintQuery.h"

#include <gtest/gtest.h>

namespace {

using corvane::reports::SimplePrintQuery;
using corvane::test::printCategories;

// Checks how the quick print's query is put together and edited, without opening a catalogue. One
// table gives main window queries with the saved columns and the expected full query, caption
// query and sort part. The second table starts from a query filled in by hand and applies one
// column edit per row. There the text after the select list is the same for all rows, so an edit
// that disturbed the condition or sort would show up.
QStringList list(const char *commaSeparated)
{
    const QString s = QString::fromUtf8(commaSeparated);
    // Splitting an empty string would give a list with one empty name, not an empty list, and an
    // empty list is what means "every category".
    return s.isEmpty() ? QStringList() : s.split(QLatin1Char(','));
}

// One main query with its surroundings, and the three strings expected from it.
struct QueryCase {
    const char *main;
    const char *saved;      // ssf.txt names, comma separated
    bool trackCategories;   // the catalogue has TrackNumber and TRK
    const char *query;
    // The caption query keeps the condition but drops both the columns and the sort, so the
    // caption's song comes in stored order.
    const char *caption;
    // Only a sort that the main query itself had. The [TrackNumber] sort that is added when there
    // was none appears in the query but leaves this empty.
    const char *orderPart;
};

// For example, the second row has no ORDER BY, so its query gains [TrackNumber]; the third is the
// same query over a catalogue without track categories and gets no sort at all.
const QueryCase kQueries[] = {
    {"SELECT [Artist] FROM MUSIC WHERE [Artist] = 'Blue Band' ORDER BY [Artist]", "Song_Title,Artist", true,
     "SELECT [Song_Title],[Artist] FROM MUSIC WHERE [Artist] = 'Blue Band' ORDER BY [Artist]",
     "Select * from music WHERE [Artist] = 'Blue Band'", "ORDER BY [Artist]"},
    // no sort: the first track category in table order (TrackNumber before TRK)
    {"SELECT [Artist] FROM MUSIC WHERE [Artist] = 'Blue Band'", "Song_Title,Artist", true,
     "SELECT [Song_Title],[Artist] FROM MUSIC WHERE [Artist] = 'Blue Band' ORDER BY [TrackNumber]",
     "Select * from music WHERE [Artist] = 'Blue Band'", ""},
    {"SELECT [Artist] FROM MUSIC WHERE [Artist] = 'Blue Band'", "Song_Title,Artist", false,
     "SELECT [Song_Title],[Artist] FROM MUSIC WHERE [Artist] = 'Blue Band'",
     "Select * from music WHERE [Artist] = 'Blue Band'", ""},
    // no saved categories: every category
    {"Select * from [Music]", "", true, "SELECT * FROM MUSIC ORDER BY [TrackNumber]", "Select * from music", ""},
    // keywords inside a value stay in the value
    {"SELECT [ID] FROM MUSIC WHERE [Song_Title] LIKE '*ORDER BY*'", "", false,
     "SELECT * FROM MUSIC WHERE [Song_Title] LIKE '*ORDER BY*'",
     "Select * from music WHERE [Song_Title] LIKE '*ORDER BY*'", ""},
    {"SELECT [ID] FROM MUSIC WHERE [Song_Title] LIKE '*a; b*' ORDER BY [Artist]", "ID", false,
     "SELECT [ID] FROM MUSIC WHERE [Song_Title] LIKE '*a; b*' ORDER BY [Artist]",
     "Select * from music WHERE [Song_Title] LIKE '*a; b*'", "ORDER BY [Artist]"},
    {"SELECT [ID] FROM MUSIC WHERE [Song_Title] = 'Delete Me'", "ID", false,
     "SELECT [ID] FROM MUSIC WHERE [Song_Title] = 'Delete Me'", "Select * from music WHERE [Song_Title] = 'Delete Me'",
     ""},
    // keywords in lower case are found all the same
    {"select * from music where [Artist] like '*blue*' order by [Song_Title] desc", "Artist", true,
     "SELECT [Artist] FROM MUSIC WHERE [Artist] like '*blue*' ORDER BY [Song_Title] desc",
     "Select * from music WHERE [Artist] like '*blue*'", "ORDER BY [Song_Title] desc"},
};

TEST(SimplePrintQuery, KeepsTheMainConditionAndSortUnderItsOwnColumns)
{
    // Both track categories have to go: with only TrackNumber removed, TRK would be picked for the
    // sort.
    QStringList noTrack = printCategories();
    noTrack.removeAll(QStringLiteral("TrackNumber"));
    noTrack.removeAll(QStringLiteral("TRK"));
    for (const QueryCase &c : kQueries) {
        SCOPED_TRACE(c.main);
        const SimplePrintQuery q = corvane::reports::simplePrintQuery(
            QString::fromUtf8(c.main), list(c.saved), c.trackCategories ? printCategories() : noTrack);
        EXPECT_EQ(q.text(), QString::fromUtf8(c.query));
        EXPECT_EQ(q.captionQuery(), QString::fromUtf8(c.caption));
        EXPECT_EQ(q.orderPart(), QString::fromUtf8(c.orderPart));
    }
}

TEST(SimplePrintQuery, TrackCategoryIsTheFirstBeginningTrackOrTrk)
{
    EXPECT_EQ(corvane::reports::trackCategory(printCategories()), QStringLiteral("TrackNumber"));
    // The prefix is matched without regard to case, and table order decides: trk_no stands before
    // Track and wins.
    EXPECT_EQ(corvane::reports::trackCategory(list("ID,trk_no,Track")), QStringLiteral("trk_no"));
    // Soundtrack contains the word but does not begin with it, so the result is empty.
    EXPECT_EQ(corvane::reports::trackCategory(list("ID,Artist,Soundtrack")), QString());
}

TEST(SimplePrintQuery, RefusesAMainQueryThatIsNotOneSelect)
{
    // Two ways to fail: a SELECT followed by a second statement, and a single statement that is no
    // SELECT.
    for (const char *main : {"SELECT * FROM MUSIC; DELETE * FROM MUSIC", "DELETE * FROM MUSIC"}) {
        SCOPED_TRACE(main);
        EXPECT_THROW(corvane::reports::simplePrintQuery(QString::fromUtf8(main), {}, printCategories()),
                     corvane::Error);
    }
}

enum Op { AddLeft, AddRight, Remove };

// A column edit, its expected result code and the select list it should leave behind.
struct EditCase {
    const char *before; // columns; empty: "*"
    Op op;
    const char *category;
    // Adding and removing report through different enums; a plain number lets both share one
    // table, and op tells which enum is meant.
    int outcome;        // AddCheck or RemoveResult, as a number
    const char *after;  // the select list afterwards
};

using corvane::reports::AddCheck;
using corvane::reports::RemoveResult;

// Names are compared without regard to case, so "artist" counts as already there. Removing from
// "*" first needs the list spelled out: taking TRK away leaves the other six categories by name.
// The last remaining column cannot be removed, since a select list must not be empty.
const EditCase kEdits[] = {
    {"Artist,Song_Title", AddLeft, "Year", int(AddCheck::AskSide), "[Year],[Artist],[Song_Title]"},
    {"Artist,Song_Title", AddRight, "Year", int(AddCheck::AskSide), "[Artist],[Song_Title],[Year]"},
    {"Artist,Song_Title", AddRight, "Artist", int(AddCheck::AlreadyThere), "[Artist],[Song_Title]"},
    {"Artist,Song_Title", AddLeft, "artist", int(AddCheck::AlreadyThere), "[Artist],[Song_Title]"},
    {"Artist,Song_Title", AddLeft, "", int(AddCheck::Nothing), "[Artist],[Song_Title]"},
    // every category listed: the first add makes the list that one category
    {"", AddRight, "Year", int(AddCheck::AlreadyThere), "[Year]"},
    {"Artist,Song_Title,Year", Remove, "Artist", int(RemoveResult::Removed), "[Song_Title],[Year]"},
    {"Artist,Song_Title,Year", Remove, "Song_Title", int(RemoveResult::Removed), "[Artist],[Year]"},
    {"Artist,Song_Title,Year", Remove, "Year", int(RemoveResult::Removed), "[Artist],[Song_Title]"},
    {"Artist", Remove, "Artist", int(RemoveResult::OnlyColumn), "[Artist]"},
    {"Artist,Song_Title", Remove, "Year", int(RemoveResult::AlreadyRemoved), "[Artist],[Song_Title]"},
    {"Artist,Song_Title", Remove, "", int(RemoveResult::Nothing), "[Artist],[Song_Title]"},
    {"", Remove, "TRK", int(RemoveResult::Removed), "[ID],[Artist],[TrackNumber],[Song_Title],[Year],[Played]"},
};

TEST(SimplePrintQuery, ColumnEditsChangeOnlyTheSelectList)
{
    const QString tail = QStringLiteral(" FROM MUSIC WHERE [Artist] LIKE '*Blue*' ORDER BY [Artist]");
    for (const EditCase &c : kEdits) {
        SCOPED_TRACE(std::string(c.before) + " / " + c.category);
        // The query is built field by field here, so a failure points at the edit functions and
        // not at the parsing of a main query.
        SimplePrintQuery q;
        q.columns = list(c.before);
        q.condition = QStringLiteral("[Artist] LIKE '*Blue*'");
        q.sort = QStringLiteral("[Artist]");
        const QString category = QString::fromUtf8(c.category);
        int outcome = 0;
        if (c.op == Remove) {
            outcome = int(corvane::reports::removeColumn(q, category, printCategories()));
        } else {
            // checkAdd can change the query itself. With every category listed it answers
            // AlreadyThere, yet the columns become just [Year], and addColumn is not called for
            // that row.
            const AddCheck check = corvane::reports::checkAdd(q, category);
            // A side matters only when the category is really new to the list; the other answers
            // end the edit here.
            if (check == AddCheck::AskSide)
                corvane::reports::addColumn(q, category, c.op == AddLeft);
            outcome = int(check);
        }
        EXPECT_EQ(outcome, c.outcome);
        // Compares the whole text, so the fixed tail also proves that the condition and sort came
        // through unchanged.
        EXPECT_EQ(q.text(), QStringLiteral("SELECT ") + QString::fromUtf8(c.after) + tail);
    }
}

} // namespace
