// SPDX-License-Identifier: GPL-3.0-or-later
// The MMS listing reader: records and fields, the disc IDs listed, the
// records skipped, and the work file written from them.
#include "importers/MmsListing.h"

#include "platform/db/Dao.h"

#include <gtest/gtest.h>

using namespace corvane::importers;

namespace {

// Feeds small in-memory listings to readMmsListing and checks what is made from the result:
// records with their disc IDs and skip counts, the fixed-width work file, and a table that can be
// queried. The listing is the value passed on, so a reading error shows up again in the later
// tests. The expected work file is built here from kMmsWidths, the table the helpers share with
// the program, so the widths themselves are held only by the plain numbers 282, 21 and 198.
QString pad(const QString &text, int width)
{
    // leftJustified does not cut unless told to, so text longer than the width comes back whole
    // and pushes later columns to the right.
    return text.leftJustified(width, QLatin1Char(' '));
}

// The work file line of eight fields, padded as the work file pads them.
QString workLine(const QStringList &f)
{
    QString line;
    // QStringList::value gives an empty string past the end, so a list with fewer than eight
    // entries yields blank columns.
    for (int i = 0; i < 8; ++i)
        line += pad(f.value(i), kMmsWidths[i]);
    return line;
}

} // namespace

TEST(MmsListing, RecordsAreCutByQuotedFieldRules)
{
    struct Case {
        const char *name;
        QByteArray listing;
        QList<QStringList> fields; // the eight fields of each record kept
        QStringList ids;
        // Cases that leave out these two numbers expect 0 for both: nothing skipped and no first
        // skipped line.
        int skipped = 0;
        int firstSkipped = 0;
    };
    const QStringList plain{"Abba", "Waterloo", "X12", "Pop", "3", "2:45", "74", "120"};
    const QList<Case> cases = {
        {"title row left out",
         "ARTIST_NAME,TITLE,CD,CATEGORY,TRACK,TIME,YEAR,BPM\nAbba,Waterloo,X12,Pop,3,2:45,74,120\n",
         {plain},
         {"X12"}},
        {"quoted commas",
         "\"Smith, John\",\"Song\",X12,a,b,c,d,e\n",
         {{"Smith, John", "Song", "X12", "a", "b", "c", "d", "e"}},
         {"X12"}},
        {"doubled and empty quotes",
         "\"say \"\"hi\"\"\",\"\",X12,a,b,c,d,e\n",
         {{"say \"hi\"", "", "X12", "a", "b", "c", "d", "e"}},
         {"X12"}},
        {"a quoted field after an unquoted one keeps its place",
         "Abc,\"Def, x\",X12,a,b,c,d,e\n",
         {{"Abc", "Def, x", "X12", "a", "b", "c", "d", "e"}},
         {"X12"}},
        {"seven fields get 0, a ninth is dropped",
         "A,B,X12,a,b,c,d\nA,B,Y7,a,b,c,d,e,ninth\n",
         {{"A", "B", "X12", "a", "b", "c", "d", "0"}, {"A", "B", "Y7", "a", "b", "c", "d", "e"}},
         {"X12", "Y7"}},
        {"CR LF, an empty line and no final line end",
         "Abba,Waterloo,X12,Pop,3,2:45,74,120\r\n\r\nAbba,Waterloo,X12,Pop,3,2:45,74,120",
         {plain, plain},
         {"X12"}},
        {"short records skipped and counted",
         "A,B,X1\nAbba,Waterloo,X12,Pop,3,2:45,74,120\nonly,two\n",
         {plain},
         {"X12"},
         2,
         1},
        {"IDs compared without letter case, first spelling kept, blanks around them dropped, empty once",
         "a,b,A-B,1,2,3,4\na,b,B,1,2,3,4\na,b, B ,1,2,3,4\na,b,,1,2,3,4\na,b,,1,2,3,4\na,b,b,1,2,3,4\n",
         {{"a", "b", "A-B", "1", "2", "3", "4", "0"},
          {"a", "b", "B", "1", "2", "3", "4", "0"},
          {"a", "b", " B ", "1", "2", "3", "4", "0"},
          {"a", "b", "", "1", "2", "3", "4", "0"},
          {"a", "b", "", "1", "2", "3", "4", "0"},
          {"a", "b", "b", "1", "2", "3", "4", "0"}},
         {"A-B", "B", ""}},
        {"a disc ID in two letter cases is one disc",
         "a,b,x12,1,2,3,4\na,b,X12,1,2,3,4\na,b,X13,1,2,3,4\n",
         {{"a", "b", "x12", "1", "2", "3", "4", "0"},
          {"a", "b", "X12", "1", "2", "3", "4", "0"},
          {"a", "b", "X13", "1", "2", "3", "4", "0"}},
         {"x12", "X13"}},
        {"the last record is always read",
         "a,b,X1,1,2,3,4\na,b,X2,1,2,3,4\n",
         {{"a", "b", "X1", "1", "2", "3", "4", "0"}, {"a", "b", "X2", "1", "2", "3", "4", "0"}},
         {"X1", "X2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MmsListing listing = readMmsListing(c.listing);
        QList<QStringList> fields;
        // Takes the field lists out of the records so that one comparison covers their number,
        // order and text.
        for (const MmsRecord &r : listing.records)
            fields << r.fields;
        EXPECT_EQ(fields, c.fields);
        // IDs stand in order of first appearance. A-B, B, " B ", two empty ones and b leave A-B, B
        // and "", while the records keep " B " with its blanks.
        EXPECT_EQ(listing.ids, c.ids);
        EXPECT_EQ(listing.skipped, c.skipped);
        EXPECT_EQ(listing.firstSkippedLine, c.firstSkipped);
    }
}

TEST(MmsListing, TheWorkFileHoldsFixedWidthLinesEndedByCrLf)
{
    // The artist column is 99 wide, so 120 letters run 21 past it.
    const QString longArtist(120, QLatin1Char('L'));
    const MmsListing listing = readMmsListing("ARTIST_NAME,TITLE,CD,C,T,TI,Y,B\n"
                                              "Abba, Waterloo ,X12,Pop,3,2:45,74\n" +
                                              longArtist.toUtf8() + ",Song,X13,Rock,1,3:00,85,128\n");
    // The title row leaves no line, the first record has seven fields and so ends in 0, and the
    // last line also gets its CR LF.
    const QByteArray expected =
        (workLine({"Abba", " Waterloo ", "X12", "Pop", "3", "2:45", "74", "0"}) + "\r\n" +
         workLine({longArtist, "Song", "X13", "Rock", "1", "3:00", "85", "128"}) + "\r\n")
            .toUtf8();
    EXPECT_EQ(mmsWorkFile(listing), expected);
    // The 282 characters are the sum of the column widths; mmsWorkLine adds no line end, which
    // comes in with mmsWorkFile.
    EXPECT_EQ(mmsWorkLine(listing.records[0]).size(), 282);
    // The long artist is not cut: 120 - 99 = 21 more characters.
    EXPECT_EQ(mmsWorkLine(listing.records[1]).size(), 282 + 21);
    // The disc ID starts at 198, counted from 0, after the artist and title columns.
    EXPECT_EQ(mmsWorkLine(listing.records[0]).mid(198, 14), QStringLiteral("X12           "));
}

TEST(MmsListing, TheSourceTableGivesTheColumnsOfTheMap)
{
    const MmsListing listing = readMmsListing("Abba , Waterloo, X12 ,Pop,3,2:45,74,120\nB,T,X13,,,,\n");
    auto db = mmsSourceDatabase(listing, QStringLiteral("listing.csv"));
    // The query finds X12 although the listing holds " X12 ", so the table stores the ID without
    // its blanks.
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM [music] WHERE [ID] = [Wanted]"),
                                {{QStringLiteral("Wanted"), QStringLiteral("X12")}});
    ASSERT_FALSE(rs->eof());
    QStringList names;
    QStringList values;
    for (int i = 0; i < rs->fieldCount(); ++i) {
        names << rs->field(i).name;
        values << rs->value(i).toString();
    }
    // The eighth field, 120, gets no column in the table.
    EXPECT_EQ(names, (QStringList{"Artist", "title", "id", "Category", "Track", "Time", "Year"}));
    // Blanks are dropped from the ID alone; the artist and the title keep theirs.
    EXPECT_EQ(values, (QStringList{"Abba ", " Waterloo", "X12", "Pop", "3", "2:45", "74"}));
    rs = db->openRecordset(QStringLiteral("SELECT * FROM [music] WHERE [ID] = [Wanted]"),
                           {{QStringLiteral("Wanted"), QStringLiteral("X13")}});
    ASSERT_FALSE(rs->eof());
    // An empty field is an invalid QVariant here, not an empty string.
    EXPECT_FALSE(rs->value(QStringLiteral("Category")).isValid());
    EXPECT_FALSE(rs->value(QStringLiteral("Year")).isValid());
}

// While it reads, the reader names each record kept (not the title row, not a
// short record) by its padded disc ID, as its help line shows it.
TEST(MmsListing, EachRecordKeptIsReportedAsItIsRead)
{
    QStringList help;
    const MmsListing listing = readMmsListing("ARTIST_NAME,TITLE,CD,CATEGORY,TRACK,TIME,YEAR\n"
                                              "Abba,Waterloo,MM1,Pop,1,2:45,74\n"
                                              "short,line\n"
                                              "Band,Other, mm2 ,Pop,2,3:10,07\n",
                                              [&help](const MmsRecord &r) { help << mmsReadingHelp(r); });
    EXPECT_EQ(listing.records.size(), 2);
    // The ID is padded to 14 characters with its own blanks kept, so " mm2 " stays one place to
    // the right of MM1.
    EXPECT_EQ(help, (QStringList{"Importing ... MM1           ", "Importing ...  mm2          "}));
}
