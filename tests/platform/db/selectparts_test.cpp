// SPDX-License-Identifier: GPL-3.0-or-later
// A SELECT read into its parts: keywords in any case, never inside values,
// names or parentheses; anything but one SELECT refused.
#include "platform/db/Dao.h"
#include "platform/db/SelectParts.h"

#include <gtest/gtest.h>

namespace {

// Hands SELECT texts to dao::readSelectParts() and compares the pieces it returns, with no
// database involved. Accepted statements come back as a SelectParts whose strings are the source
// text between the keywords, unchanged in case and spacing. Refused ones throw a corvane::Error,
// and its number tells the kind of refusal. The two tables hold the cases, so a new rule is mostly
// a new row; the test with DISTINCT, GROUP BY and HAVING checks the remaining parts one by one.
struct PartsCase {
    const char *sql;
    const char *selectList;
    const char *from;
    const char *where;
    const char *orderBy;
};

// The expected parts leave out their keyword, and a missing clause is an empty text. In the IN
// (SELECT ...) case the inner ORDER BY stays within the condition, and the one after the closing
// parenthesis starts the sort.
const PartsCase kParts[] = {
    {"SELECT [Artist],[Song_Title] FROM MUSIC WHERE [Artist] = 'Blue Band' ORDER BY [Song_Title]",
     "[Artist],[Song_Title]", "MUSIC", "[Artist] = 'Blue Band'", "[Song_Title]"},
    {"SELECT [Artist],[Song_Title] FROM MUSIC WHERE [Artist] = 'Blue Band'", "[Artist],[Song_Title]", "MUSIC",
     "[Artist] = 'Blue Band'", ""},
    {"SELECT * FROM MUSIC ORDER BY [Artist], [ID] DESC", "*", "MUSIC", "", "[Artist], [ID] DESC"},
    {"Select * from [Music]", "*", "[Music]", "", ""},
    // keywords in lower case, and the blank-less WHERE of the custom search
    {"select * from music where [Artist] like '*blue*' order by [Artist]", "*", "music", "[Artist] like '*blue*'",
     "[Artist]"},
    {"select * from music WHERE [ID] LIKE '*A*' AND [BPM] between 120 and 130", "*", "music",
     "[ID] LIKE '*A*' AND [BPM] between 120 and 130", ""},
    // keywords inside values, names and dates are values
    {"SELECT [Artist] FROM MUSIC WHERE [Song_Title] LIKE '*ORDER BY*' ORDER BY [Artist]", "[Artist]", "MUSIC",
     "[Song_Title] LIKE '*ORDER BY*'", "[Artist]"},
    {"SELECT [Artist] FROM MUSIC WHERE [Song_Title] LIKE '*; DELETE FROM MUSIC*'", "[Artist]", "MUSIC",
     "[Song_Title] LIKE '*; DELETE FROM MUSIC*'", ""},
    {"SELECT [Artist] FROM MUSIC WHERE [Song_Title] = 'Delete Me'", "[Artist]", "MUSIC", "[Song_Title] = 'Delete Me'",
     ""},
    {"SELECT [Where From],[Order By] FROM MUSIC WHERE [Where From] = \"it's where\" ORDER BY [Order By]",
     "[Where From],[Order By]", "MUSIC", "[Where From] = \"it's where\"", "[Order By]"},
    {"SELECT * FROM MUSIC WHERE [ID] IN (SELECT [ID] FROM MUSIC WHERE [BPM] > 100 ORDER BY [ID]) ORDER BY [BPM]", "*",
     "MUSIC", "[ID] IN (SELECT [ID] FROM MUSIC WHERE [BPM] > 100 ORDER BY [ID])", "[BPM]"},
    // a trailing semicolon ends the one statement
    {"SELECT * FROM MUSIC WHERE [Artist] = 'a;b';", "*", "MUSIC", "[Artist] = 'a;b'", ""},
};

TEST(SelectParts, ReadsSelectListConditionAndSortAsWritten)
{
    for (const PartsCase &c : kParts) {
        // Names the statement in a failure, since the cases share the same checks.
        SCOPED_TRACE(c.sql);
        const dao::SelectParts p = dao::readSelectParts(QString::fromUtf8(c.sql));
        EXPECT_EQ(p.selectList, QString::fromUtf8(c.selectList));
        EXPECT_EQ(p.from, QString::fromUtf8(c.from));
        EXPECT_EQ(p.where, QString::fromUtf8(c.where));
        EXPECT_EQ(p.orderBy, QString::fromUtf8(c.orderBy));
        // whereClause() must be empty exactly when there is no condition, so no bare WHERE is left
        // over.
        EXPECT_EQ(p.whereClause().isEmpty(), p.where.isEmpty());
    }
}

TEST(SelectParts, KeepsPredicateItemsGroupAndHavingApart)
{
    const dao::SelectParts p = dao::readSelectParts(QStringLiteral(
        "SELECT DISTINCT TOP 5 [Artist], Count([ID]) AS n, Left([ID], 2) FROM MUSIC GROUP BY [Artist] "
        "HAVING Count([ID]) > 1 ORDER BY [Artist]"));
    // DISTINCT and TOP 5 are kept together here and stay out of the first item.
    EXPECT_EQ(p.predicate, QStringLiteral("DISTINCT TOP 5"));
    // Three items, not four: the comma inside Left([ID], 2) does not split, and an alias stays
    // with its expression.
    EXPECT_EQ(p.items, QStringList({QStringLiteral("[Artist]"), QStringLiteral("Count([ID]) AS n"),
                                    QStringLiteral("Left([ID], 2)")}));
    EXPECT_EQ(p.groupBy, QStringLiteral("[Artist]"));
    EXPECT_EQ(p.having, QStringLiteral("Count([ID]) > 1"));
    // orderClause() puts the keyword back in front of what orderBy holds without it.
    EXPECT_EQ(p.orderClause(), QStringLiteral("ORDER BY [Artist]"));
    EXPECT_EQ(p.whereClause(), QString());
}

TEST(SelectParts, RefusesAnythingButOneSelect)
{
    // Three kinds of refusal: 3142 when more text follows the semicolon, NotValidSelect when the
    // whole is not one SELECT with a FROM (a UNION counts as such), and SyntaxError when a quote
    // or parenthesis stays open. A semicolon with nothing after it is accepted, as kParts shows.
    const struct {
        const char *sql;
        int number;
    } cases[] = {
        {"SELECT * FROM MUSIC; DELETE * FROM MUSIC", 3142},
        {"SELECT * FROM MUSIC WHERE [ID] = 'x'; DROP TABLE MUSIC", 3142},
        {"DELETE * FROM MUSIC WHERE [Artist] = 'x'", dao::jeterr::NotValidSelect},
        {"MUSIC", dao::jeterr::NotValidSelect},
        {"", dao::jeterr::NotValidSelect},
        {"SELECT [Artist]", dao::jeterr::NotValidSelect},
        {"SELECT [ID] FROM MUSIC UNION SELECT [ID] FROM OTHER", dao::jeterr::NotValidSelect},
        {"SELECT * FROM MUSIC WHERE [Artist] = 'Blue", dao::jeterr::SyntaxError},
        {"SELECT * FROM MUSIC WHERE ([Artist] = 'x'", dao::jeterr::SyntaxError},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            dao::readSelectParts(QString::fromUtf8(c.sql));
            // Reached when nothing was thrown; it records the failure and lets the remaining cases
            // run.
            ADD_FAILURE() << "not refused";
        } catch (const corvane::Error &e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }
}

} // namespace
