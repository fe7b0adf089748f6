// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Progress.h"
#include "reports/ReportPreview.h"
#include "reports/ReportQuery.h"
#include "reports/ReportCatalogue.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corvane;
using namespace corvane::reports;
using Outcome = PreviewResult::Outcome;

namespace {

// Runs report designs on a test catalogue through a dao::DataControl and checks the query, rows,
// caption and messages that come back. The fixture builds the catalogue and names it to data1
// before each test. Its design helper turns short filter rows into a ReportDesign, and preview
// hands that to runReportQuery, which ends as Shown, NoRows or Stopped. A run that gets far enough
// leaves its query in sql slot 0 and in the record source of data1, so the tests look at this
// shared state as well as at the result.
struct Filter {
    const char *category;
    const char *op;
    const char *value;
};

// Each test gets a fixture object of its own, so counts and data control start afresh. Within one
// test they carry over from preview to preview.
class ReportPreviewTest : public test::CorvaneTest {
protected:
    dao::DataControl data1;
    int eventPoints = 0;
    // Counts the callbacks. The tests with tables of cases use the total to show that a shown
    // preview calls back once and a refused or empty one not at all.
    Progress progress{[this](const Progress &) { ++eventPoints; }};

    void SetUp() override
    {
        // The catalogue is made first, then data1 is pointed at its path.
        test::makeReportCatalogue(env);
        data1.setDatabaseName(state().catalogPath());
    }

    // Runs before the destructors, so data1 lets go of the catalogue while the test environment
    // still exists.
    void TearDown() override { data1.close(); }

    // Builds a two-column design sorted by title. The filters fill the slots from 0 without a
    // range check, so a test must not pass more than the design has room for. Join 0 stands
    // between the first and second filter, join 1 between the second and third, and so on.
    static ReportDesign design(const std::vector<Filter> &filters = {},
                               std::array<const char *, 3> joins = {"and", "and", "and"})
    {
        ReportDesign d;
        d.categories = {QStringLiteral("Song_Title"), QStringLiteral("Artist")};
        d.sort1 = QStringLiteral("Song_Title");
        d.sort2 = d.sort3 = kNone;
        for (size_t i = 0; i < filters.size(); ++i)
            d.filters[i] = {QString::fromUtf8(filters[i].category), QString::fromUtf8(filters[i].op),
                            QString::fromUtf8(filters[i].value)};
        for (int j = 0; j < 3; ++j)
            d.joins[j] = QString::fromUtf8(joins[j]);
        return d;
    }

    PreviewResult preview(const ReportDesign &d)
    {
        // Changes data1, the state and progress, which the tests read after the call.
        return runReportQuery(d, data1, state(), &progress);
    }

    // The first column of the rows the data control holds.
    QStringList rows()
    {
        QStringList out;
        dao::Recordset *rs = data1.recordset();
        // Without a recordset the loop does not start and the result is empty. The pointer has to
        // be tested before fullCount is called on it.
        for (int r = 0; rs && r < rs->fullCount(); ++r)
            out << rs->valueAt(r, 0).toString();
        return out;
    }
};

} // namespace

TEST_F(ReportPreviewTest, EveryOperatorRunsOnTheEngine)
{
    struct Case {
        // A filter with an empty value takes no part in the query. In the last case three such
        // filters stand before the fourth, and only Type_of_Music decides.
        std::vector<Filter> filters;
        // Joins work from left to right, without "and" binding tighter than "or". Queen or
        // Jackson, and BPM over 120, gives only Beat It: the Queen song, with a BPM under 118, is
        // dropped by the last filter. With "and" first it would have stayed.
        std::array<const char *, 3> joins;
        // Expected titles in sort order. "Contains" ignores letter case, so jackson finds Jackson.
        // Both date comparisons include the day itself: Thriller, dated 3/15/2005, is listed after
        // and before that date. Quotes within a value, as in Rock 'n' Roll, must reach the engine
        // as part of the text.
        QStringList titles;
    } cases[] = {
        {{}, {"and", "and", "and"}, {"Beat It", "Dance Floor", "Love Of My Life", "Rock 'n' Roll", "Thriller"}},
        {{{"Artist", "Contains", "jackson"}}, {"and", "and", "and"}, {"Beat It", "Thriller"}},
        {{{"Artist", "does not contain", "Jackson"}}, {"and", "and", "and"},
         {"Dance Floor", "Love Of My Life", "Rock 'n' Roll"}},
        {{{"Song_Title", "=", "Rock 'n' Roll"}}, {"and", "and", "and"}, {"Rock 'n' Roll"}},
        {{{"Song_Title", "Contains", "'n'"}}, {"and", "and", "and"}, {"Rock 'n' Roll"}},
        {{{"BPM", "greater than", "128"}}, {"and", "and", "and"}, {"Beat It", "Rock 'n' Roll"}},
        {{{"BPM", "less than", "118"}}, {"and", "and", "and"}, {"Love Of My Life"}},
        {{{"BPM", "=", "118"}}, {"and", "and", "and"}, {"Thriller"}},
        {{{"Plays", "=", "0"}}, {"and", "and", "and"}, {"Rock 'n' Roll"}},
        {{{"Price", "=", "0.99"}}, {"and", "and", "and"}, {"Beat It", "Rock 'n' Roll"}},
        {{{"Played", "=", "Yes"}}, {"and", "and", "and"}, {"Beat It", "Dance Floor", "Rock 'n' Roll"}},
        {{{"Played", "=", "No"}}, {"and", "and", "and"}, {"Love Of My Life", "Thriller"}},
        {{{"dateadded", "after date", "3/15/2005"}}, {"and", "and", "and"}, {"Rock 'n' Roll", "Thriller"}},
        {{{"dateadded", "before date", "3/15/2005"}}, {"and", "and", "and"},
         {"Beat It", "Love Of My Life", "Thriller"}},
        {{{"dateadded", "date=", "03-15-2005"}}, {"and", "and", "and"}, {"Thriller"}},
        {{{"Artist", "=", "Queen"}, {"Artist", "Contains", "Zeppelin"}}, {"or", "and", "and"},
         {"Love Of My Life", "Rock 'n' Roll"}},
        {{{"Artist", "=", "Queen"}, {"Artist", "Contains", "Zeppelin"}, {"Type_of_Music", "=", "Rock"}},
         {"or", "and", "and"}, {"Love Of My Life", "Rock 'n' Roll"}},
        {{{"Artist", "=", "Queen"}, {"Artist", "Contains", "Jackson"}, {"BPM", "greater than", "120"}},
         {"or", "and", "and"}, {"Beat It"}},
        {{{"Type_of_Music", "=", "Pop"}, {"BPM", "greater than", "120"}, {"Artist", "=", "Queen"}},
         {"and", "or", "and"}, {"Beat It", "Love Of My Life"}},
        {{{"Artist", "Contains", ""}, {"Artist", "=", "Queen"}}, {"and", "and", "and"}, {"Love Of My Life"}},
        {{{"Artist", "", ""}, {"Artist", "", ""}, {"Artist", "", ""}, {"Type_of_Music", "=", "Dance"}},
         {"and", "and", "and"}, {"Dance Floor"}},
    };
    for (const Case &c : cases) {
        // The cases share one data control and one progress, so anything left over from an earlier
        // preview would show up in a later case.
        const PreviewResult r = preview(design(c.filters, c.joins));
        SCOPED_TRACE(r.query.toStdString());
        EXPECT_EQ(r.outcome, Outcome::Shown) << r.message.toStdString();
        EXPECT_EQ(rows(), c.titles);
        // The leading blank belongs to the caption.
        EXPECT_EQ(r.countCaption, QStringLiteral(" %1 songs").arg(c.titles.size()));
        EXPECT_EQ(data1.recordSource(), r.query);
        EXPECT_EQ(state().sql[0], r.query);
        // Equals the rows of this preview alone although progress is shared, so the count has to
        // start over with each run.
        EXPECT_EQ(progress.done(), c.titles.size());
    }
    // One callback for each preview, whether it showed one row or five.
    EXPECT_EQ(eventPoints, int(std::size(cases)));
}

TEST_F(ReportPreviewTest, CurrentQueryIsSetButTheHeaderSortQueryIsLeftAlone)
{
    // Puts a known query into slot 3, so that the last check can tell whether the preview wrote
    // there.
    state().sql[3] = QStringLiteral("SELECT [ID] FROM MUSIC WHERE [ID] LIKE '*A*'");
    ReportDesign d = design({{"Artist", "Contains", "Jackson"}});
    // ID is not one of the columns. Sorting on it works here because duplicates are allowed.
    d.sort2 = QStringLiteral("ID");
    const PreviewResult r = preview(d);
    ASSERT_EQ(r.outcome, Outcome::Shown);
    EXPECT_EQ(state().sql[0], QStringLiteral("select [Song_Title],[Artist] from MUSIC WHERE [Artist] LIKE '*Jackson*'"
                                             " ORDER BY [Song_Title],[ID]"));
    // The same query up to the ORDER BY clause, with the WHERE clause still in it.
    EXPECT_EQ(r.queryBeforeOrder,
              QStringLiteral("select [Song_Title],[Artist] from MUSIC WHERE [Artist] LIKE '*Jackson*'"));
    EXPECT_EQ(state().sql[3], QStringLiteral("SELECT [ID] FROM MUSIC WHERE [ID] LIKE '*A*'"));
}

TEST_F(ReportPreviewTest, NoDuplicatesShowsEachRowOnce)
{
    ReportDesign d = design();
    // The sort below uses this same column, since without duplicates a sort outside the columns is
    // refused.
    d.categories = {QStringLiteral("ID")};
    d.sort1 = QStringLiteral("ID");
    d.noDuplicates = true;
    const PreviewResult r = preview(d);
    ASSERT_EQ(r.outcome, Outcome::Shown);
    // The catalogue has five songs, but two share an ID and become one row. The caption counts the
    // rows left after that.
    EXPECT_EQ(rows(), (QStringList{"A01", "B01", "B02", "C01"}));
    EXPECT_EQ(r.countCaption, QStringLiteral(" 4 songs"));
}

TEST_F(ReportPreviewTest, MemoCategoriesAreListedWithoutDuplicatesAndSorted)
{
    // Without duplicates, the Memo category among the columns and sorted on.
    ReportDesign d = design();
    d.categories = {QStringLiteral("Notes"), QStringLiteral("Type_of_Music")};
    d.sort1 = QStringLiteral("Notes");
    d.noDuplicates = true;
    PreviewResult r = preview(d);
    ASSERT_EQ(r.outcome, Outcome::Shown) << r.message.toStdString();
    EXPECT_EQ(rows(), (QStringList{"", "", "", "ballad", "live"}));
    EXPECT_EQ(r.countCaption, QStringLiteral(" 5 songs"));

    // With Type_of_Music as a second column the three rows with empty notes were different and
    // stayed apart. With Notes alone they are equal and merge into one, so five rows become three.
    d.categories = {QStringLiteral("Notes")};
    r = preview(d);
    ASSERT_EQ(r.outcome, Outcome::Shown) << r.message.toStdString();
    EXPECT_EQ(rows(), (QStringList{"", "ballad", "live"}));

    // With duplicates, sorted on the Memo category first.
    d = design();
    d.categories = {QStringLiteral("Notes"), QStringLiteral("ID")};
    d.sort1 = QStringLiteral("Notes");
    d.sort2 = QStringLiteral("ID");
    r = preview(d);
    ASSERT_EQ(r.outcome, Outcome::Shown) << r.message.toStdString();
    // Only the first column is read back, so the order by ID within the three empty notes is not
    // seen here.
    EXPECT_EQ(rows(), (QStringList{"", "", "", "ballad", "live"}));
}

TEST_F(ReportPreviewTest, RefusalsAndFailuresEndWithTheirMessages)
{
    // Start of the message for a run that ended in an error. The cases add the line and code to
    // it, and the comparison covers only the beginning, leaving the rest of the wording open.
    const QString note = QStringLiteral("program note:  in REPORTS PREVIEW line=");
    const QString sortField = QStringLiteral(
        "ERROR. I can't create the report as the sorting field you have chosen is not one of those in the top right "
        "window of fields/categories you have put in your report");
    struct Case {
        const char *what;
        // Alters a fresh design just before the run. The filter slot matters: a bad date in
        // filters[1] is refused with a message about the format, while one in filters[2] gets past
        // that check and ends as error 13.
        std::function<void(ReportDesign &)> change;
        Outcome outcome;
        QString messageStart;
        bool queryStored; // sql slot 0 and the record source hold the new query
    } cases[] = {
        {"no rows", [](auto &d) { d.filters[0] = {"Artist", "=", "Nobody"}; }, Outcome::NoRows,
         "I found no match for the search and display perameters selected above.", true},
        {"yes/no contains", [](auto &d) { d.filters[0] = {"Played", "Contains", "Yes"}; }, Outcome::Stopped,
         "You can only have = sign as a limiter for category named Played", false},
        {"yes/no other word", [](auto &d) { d.filters[0] = {"Played", "=", "maybe"}; }, Outcome::Stopped,
         "You have chosen to select a category Played that requires ONLY", false},
        {"not a date", [](auto &d) { d.filters[1] = {"dateadded", "after date", "someday"}; }, Outcome::Stopped,
         "The date you selected for dateadded needs to be in MM-DD-YYYY or MM/DD/YYYY format", false},
        {"category the catalogue lacks", [](auto &d) { d.categories << "Old Category"; }, Outcome::Stopped,
         note + " 130 code= 3061   The Cause:  You may have used an old report", true},
        {"filter on a category the catalogue lacks", [](auto &d) { d.filters[2] = {"Gone", "=", "x"}; },
         Outcome::Stopped, note + " 130 code=", true},
        {"name that cannot be bracketed", [](auto &d) { d.categories << "a]b"; }, Outcome::Stopped,
         note + " 50 code= 3125", false},
        {"filter 3 date that is no date", [](auto &d) { d.filters[2] = {"dateadded", "after date", "soon"}; },
         Outcome::Stopped, note + " 130 code= 13   The Cause:", false},
        {"sort outside the columns without duplicates",
         [](auto &d) {
             // The columns are Song_Title and Artist, so with duplicates off a sort on ID cannot
             // be carried out.
             d.noDuplicates = true;
             d.sort1 = "ID";
         },
         Outcome::Stopped, sortField, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Marks both places anew for each case, because an earlier case may have stored its own
        // query there.
        state().sql[0] = QStringLiteral("before");
        data1.setRecordSource(QStringLiteral("before"));
        ReportDesign d = design();
        c.change(d);
        const PreviewResult r = preview(d);
        EXPECT_EQ(r.outcome, c.outcome);
        EXPECT_TRUE(r.message.startsWith(c.messageStart)) << r.message.toStdString();
        // The caption stays empty for NoRows too, so no "0 songs" is shown.
        EXPECT_TRUE(r.countCaption.isEmpty());
        // A query that was complete before the trouble came, as with an unknown category or an
        // empty result, is stored in both places. A value or name refused while the query was
        // being made leaves the former text in both.
        if (c.queryStored) {
            EXPECT_NE(state().sql[0], QStringLiteral("before"));
            EXPECT_EQ(data1.recordSource(), state().sql[0]);
        } else {
            EXPECT_EQ(state().sql[0], QStringLiteral("before"));
            EXPECT_EQ(data1.recordSource(), QStringLiteral("before"));
        }
    }
    // Even the case without rows, whose query did run, makes no callback.
    EXPECT_EQ(eventPoints, 0);
}

TEST_F(ReportPreviewTest, CheckedValuesComeBackForTheBoxes)
{
    PreviewResult r = preview(design({{"Played", "=", "Yes"}, {"dateadded", "after date", " 3/15/2005  "}}));
    ASSERT_EQ(r.outcome, Outcome::Shown);
    EXPECT_TRUE(r.checked);
    // Yes comes back as True. The date below loses the blanks around it but keeps its form.
    EXPECT_EQ(r.filterValues[0], QStringLiteral("True"));
    EXPECT_EQ(r.filterValues[1], QStringLiteral("3/15/2005"));
    // Both filters apply: three songs were played and two are dated 3/15/2005 or later, and only
    // this one is in both groups.
    EXPECT_EQ(rows(), (QStringList{"Rock 'n' Roll"}));

    // A second preview of the converted boxes gives the same query.
    const QString first = r.query;
    r = preview(design({{"Played", "=", "True"}, {"dateadded", "after date", "3/15/2005"}}));
    EXPECT_EQ(r.query, first);

    r = preview(design({{"Played", "=", "No"}, {"dateadded", "before date", "3/45/2005"}}));
    EXPECT_EQ(r.outcome, Outcome::Stopped);
    // The date of the second filter stops the run, as March has no day 45, but the first filter
    // was converted before that and its new value is still handed back.
    EXPECT_EQ(r.filterValues[0], QStringLiteral("False"));
    // Counted from 0, so 1 points to the second filter, the one with the bad date.
    EXPECT_EQ(r.focusFilter, 1);
}

TEST_F(ReportPreviewTest, SecondFilterYesNoWordReachesTheEngine)
{
    // Only the first filter refuses words other than Yes, No, True and
    // False; the second is compared as typed and the engine decides.
    const PreviewResult r = preview(design({{"Artist", "Contains", "a"}, {"Played", "=", "maybe"}}));
    // The word is put in quotes like any text, although Played is a yes/no category.
    EXPECT_TRUE(r.query.contains(QStringLiteral("[Played] = 'maybe'")));
    // Rules out only a shown result; whether the engine finds no rows or reports an error is left
    // open.
    EXPECT_NE(r.outcome, Outcome::Shown);
}
