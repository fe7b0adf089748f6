// SPDX-License-Identifier: GPL-3.0-or-later
// The Jet SQL the windows build, and the rows each statement returns.
#include "CatalogueFixture.h"

namespace {

struct SqlCase {
    const char *sql;
    const char *ids; // expected IDs in order, comma separated
};

const SqlCase kCases[] = {
    // LIKE: every pattern character, any letter case
    {"SELECT * FROM MUSIC WHERE [Artist] LIKE '*beat*'", "A01,A02"},
    {"SELECT * FROM MUSIC WHERE [Song_Title] LIKE 'love*'", "A01"},
    {"SELECT * FROM MUSIC WHERE [ID] LIKE 'A0?'", "A01,A02"},
    {"SELECT * FROM MUSIC WHERE [ID] LIKE '?0#'", "A01,A02,B01,B02,C01,C02,D01"},
    {"SELECT * FROM MUSIC WHERE [Song_Title] LIKE '*#'", "C02"},
    {"SELECT * FROM MUSIC WHERE [ID] LIKE '[ab]01'", "A01,B01"},
    {"SELECT * FROM MUSIC WHERE [ID] LIKE '[a-b]02'", "A02,B02"},
    {"SELECT * FROM MUSIC WHERE [ID] LIKE '[!a-b]0*'", "C01,C02,D01"},
    {"SELECT * FROM MUSIC WHERE [Song_Title] LIKE '[[]*'", "D01"},
    {"SELECT * FROM MUSIC WHERE [Song_Title] LIKE '*_*'", ""},
    {"SELECT * FROM MUSIC WHERE [Song_Title] LIKE '100%'", ""},
    // doubled apostrophes, and the contains search on a typed apostrophe
    {"SELECT * FROM MUSIC WHERE [Song_Title] LIKE '*Rock ''n'' Roll*'", "B01"},
    {"SELECT * FROM MUSIC WHERE [Song_Title] = 'It''s Only Love'", "A02"},
    {"SELECT * FROM MUSIC WHERE [Song_Title] LIKE \"*it's*\"", "A02"},
    // Unicode letter case, in = and LIKE
    {"SELECT * FROM MUSIC WHERE [Artist] = 'ärzte' ORDER BY [ID]", "C01,C02"},
    {"SELECT * FROM MUSIC WHERE [Song_Title] LIKE '*GEMÄLDE*'", "C01"},
    {"SELECT * FROM MUSIC WHERE [Artist] = 'QUEEN' ORDER BY [ID]", "B01,B02"},
    // = Null is true for no row; Is Null finds the empty values
    {"SELECT * FROM MUSIC WHERE [Artist] = Null  ORDER BY [Artist]", ""},
    {"SELECT * FROM MUSIC WHERE [BPM] Is Null", "C02"},
    // numbers and dates
    {"SELECT * FROM MUSIC WHERE [BPM] between 120 AND 130 ORDER BY [BPM]", "A01,C01,B01"},
    {"SELECT * FROM MUSIC WHERE [BPM] between 130 AND 120", ""},
    {"SELECT * FROM MUSIC WHERE [dateadded] between #2/28/2003# AND #4/1/2003# ORDER BY [dateadded]",
     "A01,A02,D01,B01"},
    {"SELECT * FROM MUSIC WHERE [dateadded] between #2003-03-01# AND #2003-03-15# ORDER BY [dateadded]", "A01,A02"},
    {"SELECT * FROM MUSIC WHERE [dateadded] = #31/12/2002#", "B02"},
    {"SELECT * FROM MUSIC WHERE [dateadded] = #3/1/2003#", "A01"},
    {"SELECT * FROM MUSIC WHERE [dateadded] > #1-Jan-2004#", "C01"},
    {"SELECT * FROM MUSIC WHERE [dateadded] < Date() AND [ID] = 'C01'", "C01"},
    // Yes/No in all its forms
    {"SELECT * FROM MUSIC WHERE [Played] = -1", "A01,B01,C02"},
    {"SELECT * FROM MUSIC WHERE [Played] = True", "A01,B01,C02"},
    {"SELECT * FROM MUSIC WHERE [Played] = Yes", "A01,B01,C02"},
    {"SELECT * FROM MUSIC WHERE [Played] = 0", "A02,B02,C01,D01"},
    {"SELECT * FROM MUSIC WHERE [Played] = False", "A02,B02,C01,D01"},
    {"SELECT * FROM MUSIC WHERE [Played] = No", "A02,B02,C01,D01"},
    // sorting: two keys, case-insensitive, descending
    {"SELECT [Song_Title],[Artist],[ID] FROM MUSIC WHERE [ID] LIKE '*0*' ORDER BY [Artist],[Song_Title]",
     "C01,C02,B02,B01,A02,A01,D01"},
    {"SELECT * FROM MUSIC ORDER BY [BPM] DESC, [ID]", "D01,B01,C01,A01,A02,B02,C02"},
    {"Select * from [Music] where [music].[id] = 'b01'", "B01"},
    // TOP, functions, &
    {"SELECT TOP 2 * FROM MUSIC ORDER BY [ID] DESC", "D01,C02"},
    {"SELECT * FROM MUSIC WHERE UCase([Artist]) = 'THE BEATLES' AND Left([ID],1) = 'A'", "A01,A02"},
    {"SELECT * FROM MUSIC WHERE Right([ID], 2) = '02' AND Len([ID]) = 3", "A02,B02,C02"},
    {"SELECT * FROM MUSIC WHERE Mid([Song_Title], 2, 3) = 'ove'", "A01"},
    {"SELECT * FROM MUSIC WHERE val([Notes]) = 12", "A01"},
    {"SELECT * FROM MUSIC WHERE Trim(' ' & [ID] & ' ') = 'D01'", "D01"},
    {"SELECT * FROM MUSIC WHERE IIf([BPM] > 125, 'fast', 'slow') = 'fast'", "B01,D01"},
    {"SELECT * FROM MUSIC WHERE LCase([ID]) & '!' = 'a01!'", "A01"},
    {"SELECT * FROM MUSIC WHERE [ID] IN ('A01','b02') AND NOT [Played] = 0", "A01"},
    // & treats Null as empty text
    {"SELECT * FROM MUSIC WHERE [ID] & [Price] & '-' = 'C02-'", "C02"},
    {"SELECT * FROM MUSIC WHERE ([Notes] & 'x') = 'x' AND ([BPM] > 100 OR [BPM] Is Null) ORDER BY [ID]",
     "B01,C01,C02,D01"},
};

class JetSqlTest : public CatalogueTest, public ::testing::WithParamInterface<SqlCase> {};

TEST_P(JetSqlTest, ReturnsTheRowsJetReturns)
{
    const SqlCase &c = GetParam();
    const QString expected = QString::fromUtf8(c.ids);
    EXPECT_EQ(column(QString::fromUtf8(c.sql)).join(QLatin1Char(',')), expected)
        << c.sql << "\n  as: " << db->translate(QString::fromUtf8(c.sql)).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, JetSqlTest, ::testing::ValuesIn(kCases));

TEST_F(CatalogueTest, DistinctTreatsLetterCaseAsOneValueAndKeepsNull)
{
    db->execute(QStringLiteral("UPDATE MUSIC SET [Artist] = Null WHERE [ID] = 'D01'"));
    const QStringList artists = column(QStringLiteral("SELECT DISTINCT [Artist] FROM MUSIC ORDER BY [Artist]"),
                                       QStringLiteral("Artist"));
    ASSERT_EQ(artists.size(), 4);
    EXPECT_EQ(artists[0], QString()); // Null sorts first
    EXPECT_EQ(artists[1].toLower(), QString::fromUtf8("ärzte")); // Ä sorts with A
    EXPECT_EQ(artists[2].toLower(), QStringLiteral("queen"));
    EXPECT_EQ(artists[3], QStringLiteral("The Beatles"));
}

TEST_F(CatalogueTest, ActionStatementsChangeTheRowsTheyName)
{
    EXPECT_EQ(db->execute(QStringLiteral("UPDATE [MUSIC] SET [MUSIC].[Notes] = [MUSIC].[Artist] & ' / ' & [ID] "
                                         "WHERE [Artist] LIKE 'the*'")),
              2);
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'A02'"), QStringLiteral("Notes")),
              QStringList{QStringLiteral("The Beatles / A02")});
    EXPECT_EQ(db->execute(QStringLiteral("INSERT INTO MUSIC ([ID], [dateadded], [Played]) VALUES ('E01', #12/24/2005#, True)")),
              1);
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'E01'"));
    EXPECT_EQ(rs->value(QStringLiteral("dateadded")).toDate(), QDate(2005, 12, 24));
    EXPECT_EQ(rs->value(QStringLiteral("Played")).toBool(), true);
    EXPECT_EQ(db->execute(QStringLiteral("DELETE * FROM MUSIC WHERE [Played] = Yes")), 4);
    EXPECT_EQ(db->execute(QStringLiteral("DELETE * FROM MUSIC")), 4);
    EXPECT_EQ(db->recordsAffected(), 4);
}

TEST_F(CatalogueTest, TextsStoredIntoDateFieldsBySqlAreReadAsDates)
{
    dao::setUserDateFormat(QStringLiteral("d/M/yyyy"));
    db->execute(QStringLiteral("UPDATE MUSIC SET [Artist] = 'x', [dateadded] = '31/12/2005' WHERE [ID] = 'C02'"));
    db->execute(QStringLiteral("INSERT INTO MUSIC ([dateadded], [ID]) VALUES ('1/2/2006', 'E01')"));
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM MUSIC WHERE [dateadded] > #2005-12-30# ORDER BY [dateadded]")),
              (QStringList{"C02", "E01"}));
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'E01'"));
    EXPECT_EQ(rs->value(QStringLiteral("dateadded")).toDate(), QDate(2006, 2, 1));
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("UPDATE MUSIC SET [dateadded] = 'soon'")); }),
              dao::jeterr::DataTypeConversion);
    dao::setUserDateFormat(QStringLiteral("M/d/yyyy"));
}

TEST_F(CatalogueTest, ASecondStatementAfterASemicolonIsRefusedAndNothingRuns)
{
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("UPDATE MUSIC SET [BPM] = 1; DELETE * FROM MUSIC")); }), 3142);
    EXPECT_EQ(errorOf([&] { db->openRecordset(QStringLiteral("SELECT * FROM MUSIC; DELETE * FROM MUSIC")); }), 3142);
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM MUSIC WHERE [BPM] = 1")).size(), 0);
    EXPECT_EQ(column(QStringLiteral("MUSIC")).size(), 7);
    // A trailing semicolon alone is fine, as Jet allows it.
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'A01';")).size(), 1);
}

TEST_F(CatalogueTest, TextValuesCanNeverBecomeSql)
{
    const QString evil = QStringLiteral("x') OR 1=1 OR ('a'='a");
    EXPECT_EQ(column(QStringLiteral("SELECT * FROM MUSIC WHERE [Artist] = ") + dao::quoteText(evil)).size(), 0);
    EXPECT_EQ(dao::bracket(QStringLiteral("Album Title")), QStringLiteral("[Album Title]"));
    EXPECT_EQ(errorOf([] { dao::bracket(QStringLiteral("a] OR [b")); }), dao::jeterr::InvalidName);
}

} // namespace
