// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportCatalogue.h"
#include "reports/ReportQuery.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;
using namespace corvane::reports;

namespace {

// The categories of the report tests' catalogue, by name and type code.
AppState catalogueCategories()
{
    // The type code decides how a filter is built and checked: 10 is text, 3, 4 and 5 compare as
    // numbers, 1 takes True or False, and 8 is a date.
    return test::categoryList({{"ID", "10"}, {"Song_Title", "10"}, {"Artist", "10"}, {"BPM", "3"}, {"Plays", "4"},
                               {"Price", "5"}, {"Played", "1"}, {"dateadded", "8"}, {"Notes", "12"},
                               {"Type_of_Music", "10"}});
}

// An empty {} leaves three null pointers, which QString::fromUtf8 turns into null strings; these
// compare equal to empty ones.
struct Filter {
    const char *category;
    const char *op;
    const char *value;
};

// Filters fill the design from its first place on; i is not checked, and the callers give at most
// four. joins[j] is the word between filter j and filter j + 1. The sort is by Artist alone, which
// kTail relies on.
ReportDesign design(const std::vector<Filter> &filters, std::array<const char *, 3> joins = {"and", "and", "and"})
{
    ReportDesign d;
    d.categories = {QStringLiteral("Artist"), QStringLiteral("Song_Title")};
    d.sort1 = QStringLiteral("Artist");
    d.sort2 = kNone;
    d.sort3 = kNone;
    int i = 0;
    for (const Filter &f : filters) {
        d.filters[i].category = QString::fromUtf8(f.category);
        d.filters[i].op = QString::fromUtf8(f.op);
        d.filters[i].value = QString::fromUtf8(f.value);
        ++i;
    }
    for (int j = 0; j < 3; ++j)
        d.joins[j] = QString::fromUtf8(joins[j]);
    return d;
}

// The head ends and the tail begins with a blank, so a query without a WHERE has two blanks before
// ORDER BY. The comparisons are exact to the blank.
const QString kHead = QStringLiteral("select [Artist],[Song_Title] from MUSIC ");
const QString kTail = QStringLiteral(" ORDER BY [Artist]");

QString build(const ReportDesign &d)
{
    const AppState st = catalogueCategories();
    return buildReportQuery(d, reportColumnList(d.categories), st).full;
}

class ReportQueryTest : public test::CorvaneTest {}; // fixed date pattern M/D/YYYY

} // namespace

// Text stands in quotes with its own quotes doubled, and Contains keeps the blanks around a word.
// The date limits move by one day so that the given day is included: after 3/15/2005 becomes >
// 03-14-2005, and before 12/31/2004 becomes < 01-01-2005. The step follows the calendar, as
// 3/1/2005 gives 02-28-2005.
TEST_F(ReportQueryTest, EachFilterGivesItsClause)
{
    // Greater than and less than read a leading number from the value, even for a text category,
    // so abc becomes 0 and 12.5x becomes 12.5. A number that is not negative keeps a blank in
    // place of its sign, hence two blanks before 120 and one before -5.
    struct Case {
        Filter filter;
        const char *where; // after "from MUSIC "; empty: no clause
    } cases[] = {
        {{"Artist", "Contains", "Queen"}, "WHERE [Artist] LIKE '*Queen*'"},
        {{"Artist", "does not contain", "Queen"}, "WHERE [Artist] NOT LIKE '*Queen*'"},
        {{"Artist", "=", "Queen"}, "WHERE [Artist] = 'Queen'"},
        {{"Song_Title", "=", "Rock 'n' Roll"}, "WHERE [Song_Title] = 'Rock ''n'' Roll'"},
        {{"Song_Title", "Contains", "It's"}, "WHERE [Song_Title] LIKE '*It''s*'"},
        {{"Song_Title", "Contains", "  Love "}, "WHERE [Song_Title] LIKE '*  Love *'"},
        {{"Song_Title", "Contains", "   "}, ""},
        {{"Song_Title", "Contains", ""}, ""},
        // A text compared with True or False gets the bare word.
        {{"Artist", "=", "True"}, "WHERE [Artist] = True"},
        {{"Played", "=", "False"}, "WHERE [Played] = False"},
        {{"Played", "=", "Yes"}, "WHERE [Played] = 'Yes'"},
        {{"Artist", "greater than", "abc"}, "WHERE val([Artist]) >  0"},
        {{"BPM", "greater than", "120"}, "WHERE val([BPM]) >  120"},
        {{"BPM", "less than", "-5"}, "WHERE val([BPM]) < -5"},
        {{"BPM", "less than", " 12.5x"}, "WHERE val([BPM]) <  12.5"},
        // Number categories compare numbers with "=", never a quoted text.
        {{"BPM", "=", "120"}, "WHERE val([BPM]) =  120"},
        {{"Plays", "=", "7"}, "WHERE val([Plays]) =  7"},
        {{"Price", "=", "0.99"}, "WHERE val([Price]) =  0.99"},
        {{"dateadded", "after date", "3/15/2005"}, "WHERE [dateadded] >#03-14-2005#"},
        {{"dateadded", "before date", "3/15/2005"}, "WHERE [dateadded] <#03-16-2005#"},
        {{"dateadded", "date=", "3/15/2005"}, "WHERE [dateadded] = #03-15-2005#"},
        {{"dateadded", "after date", "3/1/2005"}, "WHERE [dateadded] >#02-28-2005#"},
        {{"dateadded", "before date", "12/31/2004"}, "WHERE [dateadded] <#01-01-2005#"},
        {{"dateadded", "after date", "  "}, ""},
        {{"Artist", "starts with", "Q"}, ""},
    };
    // Blank values with Contains or a date operator, and the unknown operator starts with, add no
    // clause; the expected query is then just head and tail.
    for (const Case &c : cases) {
        const QString where = QString::fromUtf8(c.where);
        EXPECT_EQ(build(design({c.filter})), kHead + where + kTail) << c.filter.category << " " << c.filter.op;
    }
}

// Brackets come in where the word changes, and they enclose all that was built so far. With and,
// or, and over four filters the text grows from q AND z to (q AND z) OR f and then to ((q AND z)
// OR f) AND p. A word that repeats needs none.
TEST_F(ReportQueryTest, FiltersJoinWithTheirWordsGroupingWhatStandsBefore)
{
    const Filter queen{"Artist", "=", "Queen"};
    const Filter zep{"Artist", "Contains", "Zeppelin"};
    const Filter fast{"BPM", "greater than", "120"};
    const Filter pop{"Type_of_Music", "=", "Pop"};
    const Filter none{"Artist", "Contains", ""};
    const QString q = QStringLiteral("[Artist] = 'Queen'");
    const QString z = QStringLiteral("[Artist] LIKE '*Zeppelin*'");
    const QString f = QStringLiteral("val([BPM]) >  120");
    const QString p = QStringLiteral("[Type_of_Music] = 'Pop'");
    struct Case {
        std::vector<Filter> filters;
        // A filter owns the word before it: filter n uses joins[n - 1], counting from 0. In queen,
        // none, fast with and, or, the and goes with the empty second filter and fast brings its
        // or. The first filter that adds a clause drops its word, since WHERE stands there.
        std::array<const char *, 3> joins;
        QString where;
    } cases[] = {
        {{queen, zep, fast, pop}, {"and", "and", "and"}, q + " AND " + z + " AND " + f + " AND " + p},
        {{queen, zep}, {"or", "and", "and"}, q + " OR " + z},
        {{queen, zep, fast}, {"or", "and", "and"}, "(" + q + " OR " + z + ") AND " + f},
        {{queen, zep, fast}, {"and", "or", "and"}, "(" + q + " AND " + z + ") OR " + f},
        {{queen, zep, fast, pop}, {"and", "or", "and"}, "((" + q + " AND " + z + ") OR " + f + ") AND " + p},
        {{queen, zep, fast, pop}, {"or", "or", "or"}, q + " OR " + z + " OR " + f + " OR " + p},
        // The WHERE opens at the first filter that adds a clause; a filter
        // without a value takes its word with it.
        {{none, zep}, {"or", "and", "and"}, z},
        {{none, none, none, pop}, {"and", "and", "and"}, p},
        {{queen, none, fast}, {"and", "or", "and"}, q + " OR " + f},
        {{none, zep, fast}, {"and", "or", "and"}, z + " OR " + f},
    };
    for (const Case &c : cases)
        EXPECT_EQ(build(design(c.filters, c.joins)), kHead + "WHERE " + c.where + kTail) << c.where.toStdString();
}

// NONE leaves out its own sort key without ending the list, so a third key works without a second.
TEST_F(ReportQueryTest, SortKeysAndNoDuplicates)
{
    struct Case {
        const char *sort2, *sort3;
        bool distinct;
        const char *query;
        // True when DISTINCT meets a sort key that is not among the selected columns, here ID; the
        // query is still built in full. Letter case does not matter for this test, as song_title
        // shows, yet the name stands in the query as given.
        bool outside;
    } cases[] = {
        {"NONE", "NONE", false, "select [Artist],[Song_Title] from MUSIC  ORDER BY [Artist]", false},
        {"Song_Title", "NONE", false, "select [Artist],[Song_Title] from MUSIC  ORDER BY [Artist],[Song_Title]", false},
        {"Song_Title", "ID", false, "select [Artist],[Song_Title] from MUSIC  ORDER BY [Artist],[Song_Title],[ID]",
         false},
        {"NONE", "ID", false, "select [Artist],[Song_Title] from MUSIC  ORDER BY [Artist],[ID]", false},
        {"NONE", "NONE", true, "select DISTINCT [Artist],[Song_Title] from MUSIC  ORDER BY [Artist]", false},
        {"song_title", "NONE", true,
         "select DISTINCT [Artist],[Song_Title] from MUSIC  ORDER BY [Artist],[song_title]", false},
        {"NONE", "ID", true, "select DISTINCT [Artist],[Song_Title] from MUSIC  ORDER BY [Artist],[ID]", true},
    };
    for (const Case &c : cases) {
        ReportDesign d = design({});
        d.sort2 = QString::fromUtf8(c.sort2);
        d.sort3 = QString::fromUtf8(c.sort3);
        d.noDuplicates = c.distinct;
        const ReportQuery q = buildReportQuery(d, reportColumnList(d.categories), catalogueCategories());
        EXPECT_EQ(q.full, QString::fromUtf8(c.query));
        EXPECT_EQ(q.sortOutsideColumns, c.outside) << c.query;
        // The cut falls before the blank that leads ORDER BY, so beforeOrder keeps the one blank
        // after MUSIC.
        EXPECT_EQ(q.beforeOrder, q.full.left(q.full.indexOf(QLatin1String(" ORDER BY "))));
    }
}

TEST_F(ReportQueryTest, UnsafeNamesAndBadDatesAreRefusedNotBuilt)
{
    EXPECT_EQ(reportColumnList({QStringLiteral("Artist")}), QStringLiteral("[Artist]"));
    try {
        // Bracketed as it stands, this name would read as two columns, [Artist] and [ID], so the
        // function throws instead of returning a list.
        reportColumnList({QStringLiteral("Artist], [ID")});
        ADD_FAILURE() << "a name holding ] was bracketed";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), 3125);
    }
    // Filters 3 and 4 are not checked beforehand: a value that is no date
    // fails the building with a type mismatch.
    try {
        // The two empty filters add no clause and only move the date to third place. checkFilters
        // is not called here, so the building itself has to read the value as a date.
        build(design({{"Artist", "", ""}, {"Artist", "", ""}, {"dateadded", "after date", "soon"}}));
        ADD_FAILURE() << "a date filter without a date was built";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), err::TypeMismatch);
    }
}

// A refusal of the first filter leaves the second untouched: beside maybe, the second No is not
// turned into False. For a True or False category Yes and No are translated in exactly this
// spelling, so yes is refused, while a text category keeps Yes. An empty value passes, even with
// Contains.
TEST_F(ReportQueryTest, ChecksOfTheFirstTwoFilters)
{
    const QString onlyEquals = QStringLiteral("You can only have = sign as a limiter for category named Played   Please "
                                              "change it ");
    const QString trueFalse = QStringLiteral("You have chosen to select a category Played that requires ONLY a True "
                                             "or False in the selection box.  Please change it before searching the "
                                             "data or printing");
    const QString dateForm = QStringLiteral("The date you selected for dateadded needs to be in MM-DD-YYYY or "
                                            "MM/DD/YYYY format");
    struct Case {
        Filter f1, f2;
        QString refusal;
        // The index of the filter whose date could not be read. It is -1 for an accepted design
        // and also for the refusals of a True or False category, so the refusal text, not the
        // focus, tells whether the check passed.
        int focus;
        // Dates come back trimmed even when they are refused, as 13/45/2005 shows, and a blank
        // date comes back empty.
        const char *v1, *v2; // the value boxes afterwards
    } cases[] = {
        {{"Played", "=", "Yes"}, {"Played", "=", "No"}, {}, -1, "True", "False"},
        {{"Played", "=", "True"}, {"Played", "=", "False"}, {}, -1, "True", "False"},
        {{"Played", "Contains", "Yes"}, {"Played", "=", "No"}, onlyEquals, -1, "Yes", "No"},
        {{"Played", "=", "maybe"}, {"Played", "=", "No"}, trueFalse, -1, "maybe", "No"},
        {{"Played", "=", "yes"}, {}, trueFalse, -1, "yes", ""},
        // The second filter does not refuse other words; the engine does.
        {{"Played", "=", "Yes"}, {"Played", "=", "maybe"}, {}, -1, "True", "maybe"},
        {{"Artist", "=", "Yes"}, {"Played", "Contains", "x"}, onlyEquals, -1, "Yes", "x"},
        {{"dateadded", "after date", "  3/15/2005 "}, {}, {}, -1, "3/15/2005", ""},
        {{"dateadded", "after date", "the ides of March"}, {}, dateForm, 0, "the ides of March", ""},
        {{"Artist", "=", "x"}, {"dateadded", "before date", " 13/45/2005"}, dateForm, 1, "x", "13/45/2005"},
        {{"dateadded", "after date", "   "}, {}, {}, -1, "", ""},
        {{"Played", "Contains", ""}, {}, {}, -1, "", ""},
    };
    const AppState st = catalogueCategories();
    for (const Case &c : cases) {
        const FilterCheck r = checkFilters(design({c.f1, c.f2}), st);
        EXPECT_EQ(r.refusal, c.refusal) << c.f1.value;
        EXPECT_EQ(r.focusFilter, c.focus) << c.f1.value;
        EXPECT_EQ(r.values[0], QString::fromUtf8(c.v1)) << c.f1.value;
        EXPECT_EQ(r.values[1], QString::fromUtf8(c.v2)) << c.f1.value;
    }
}

// The order of the words counts in these comparisons. For dates, date= is offered when first is
// true and left out otherwise, while the text list is the same for both.
TEST(ReportOperators, ListsFollowTheCategoryType)
{
    const QStringList text{"=", "Contains", "greater than", "less than", "does not contain"};
    struct Case {
        const char *type;
        bool first;
        // No list is not the same as an empty list: types 4, 5 and 12 have none, although the
        // query builder handles number filters on 4 and 5.
        std::optional<QStringList> list;
    } cases[] = {
        {"8", true, QStringList{"after date", "before date", "date="}},
        {"8", false, QStringList{"after date", "before date"}},
        {"10", true, text},
        {"10", false, text},
        {"3", true, QStringList{"=", "greater than", "less than"}},
        {"1", false, QStringList{"="}},
        {"4", true, std::nullopt},
        {"5", false, std::nullopt},
        {"12", true, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(operatorListFor(QString::fromUtf8(c.type), c.first), c.list) << c.type;
    // The same words as the text list, but with Contains in front.
    EXPECT_EQ(startingOperators(), (QStringList{"Contains", "=", "greater than", "less than", "does not contain"}));
    EXPECT_EQ(emptyOperatorListMessage(false, QStringLiteral("help@example.org")),
              QStringLiteral("ERROR in fieldtype not registered please alert programmer section 9923b     "
                             "help@example.org"));
}
