// SPDX-License-Identifier: GPL-3.0-or-later
// Every failure reaches the windows as the engine number they test.
#include "CatalogueFixture.h"

namespace {

struct ErrorCase {
    const char *what;
    bool query; // true: open as a recordset; false: execute
    const char *sql;
    int error;
};

const ErrorCase kErrors[] = {
    {"unknown category in a stored query", true, "SELECT [Song_Title] FROM MUSIC WHERE [Mood] = 'x'", 3061},
    {"unknown category in the select list", true, "SELECT [Mood] FROM MUSIC", 3061},
    {"Memo category sorted", true, "SELECT * FROM MUSIC ORDER BY [Notes]", 3117},
    {"Memo category sorted as second key", true, "SELECT * FROM MUSIC ORDER BY [ID],[notes]", 3117},
    {"Memo category with no duplicates", true, "SELECT DISTINCT [Notes] FROM MUSIC", 3114},
    {"sort key not among distinct columns", true, "SELECT DISTINCT [Artist] FROM MUSIC ORDER BY [ID]", 3093},
    {"missing table", true, "SELECT * FROM Songs", 3078},
    {"unterminated text", true, "SELECT * FROM MUSIC WHERE [ID] = 'A01", 3075},
    {"unterminated name", true, "SELECT * FROM MUSIC WHERE [ID = 'A01'", 3075},
    {"not a date", true, "SELECT * FROM MUSIC WHERE [dateadded] = #31/31/2003#", 3075},
    {"garbled condition", true, "SELECT * FROM MUSIC WHERE [ID] = = 'x'", 3075},
    {"no FROM", true, "SELECT [ID]", 3141},
    {"action statement as record source", true, "DELETE * FROM MUSIC", 3141},
    {"second statement", true, "SELECT * FROM MUSIC; DROP TABLE MUSIC", 3142},
    {"second statement in an action", false, "DELETE * FROM MUSIC WHERE 1=0; DELETE * FROM MUSIC", 3142},
    {"select executed", false, "SELECT * FROM MUSIC", 3065},
    {"unknown statement", false, "VACUUM", 3129},
    {"update of an unknown category", false, "UPDATE MUSIC SET [Mood] = 'x'", 3061},
    {"add a column twice", false, "ALTER TABLE MUSIC ADD COLUMN ID Text(10)", 3380},
    {"bad column type", false, "ALTER TABLE MUSIC ADD COLUMN X Blob(10)", 3290},
    {"drop an unknown column", false, "ALTER TABLE MUSIC DROP COLUMN [Mood]", 3265},
    {"alter an unknown table", false, "ALTER TABLE Songs ADD COLUMN X Text(10)", 3265},
    {"create an existing table", false, "CREATE TABLE music (X Text(10))", 3010},
    {"unknown function", true, "SELECT * FROM MUSIC WHERE Frobnicate([ID]) = 1", 3085},
};

class ErrorTableTest : public CatalogueTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorTableTest, FailsWithTheEngineNumber)
{
    const ErrorCase &c = GetParam();
    const QString sql = QString::fromUtf8(c.sql);
    const int got = errorOf([&] {
        if (c.query)
            db->openRecordset(sql);
        else
            db->execute(sql);
    });
    EXPECT_EQ(got, c.error) << c.what << ": " << c.sql;
    EXPECT_EQ(column(QStringLiteral("MUSIC")).size(), 7) << "nothing may change: " << c.sql;
}

INSTANTIATE_TEST_SUITE_P(Cases, ErrorTableTest, ::testing::ValuesIn(kErrors));

TEST_F(CatalogueTest, ErrorsCarryTheStatementThatFailed)
{
    try {
        db->openRecordset(QStringLiteral("SELECT * FROM MUSIC ORDER BY [Notes]"));
        FAIL() << "no error";
    } catch (const corvane::Error &e) {
        EXPECT_EQ(e.source(), QStringLiteral("SELECT * FROM MUSIC ORDER BY [Notes]"));
        EXPECT_FALSE(e.description().isEmpty());
    }
}

} // namespace
