// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/TextImportFile.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::importers;
using namespace corvane::test;

// Checks the functions that turn a text file into values, from the delimiter answer and the
// splitting of lines to the cleaned text that is stored and the lists shown to the user. Most take
// plain strings and need no files; the test that reads first lines uses the test environment
// because it writes real ones. Splitting comes before cleaning, and the quoting found by the split
// decides whether a value is cleaned at all.
TEST(TextImportFile, DelimiterFromTheAnswer)
{
    // Blanks around the answer go first, then TAB in capitals means a tab, and otherwise the first
    // character counts, so "tab" gives t. A typed tab survives, so it is not among the blanks
    // dropped, and an answer of blanks gives no delimiter.
    struct Case {
        const char *answer;
        const char *delimiter;
    } cases[] = {
        {"|", "|"}, {"TAB", "\t"}, {"  TAB ", "\t"}, {"tab", "t"}, {"Tab", "T"},
        {" , ", ","}, {"   ", ""}, {"", ""}, {";;", ";"}, {"\t", "\t"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(delimiterOf(QString::fromUtf8(c.answer)), QString::fromUtf8(c.delimiter)) << c.answer;
}

TEST(TextImportFile, FieldsOfALine)
{
    // An empty line is one empty field, and a delimiter at the end opens another: "a||c|" has
    // four. Blanks outside enclosing quotes are dropped with the quotes.
    struct Case {
        const char *line;
        char delim;
        QStringList fields;
    } cases[] = {
        {"a|b|c", '|', {"a", "b", "c"}},
        {"", '|', {""}},
        {"a||c|", '|', {"a", "", "c", ""}},
        {"\"Smith, John\",Hello,1999", ',', {"Smith, John", "Hello", "1999"}},
        {"\"say \"\"hi\"\"\",x", ',', {"say \"hi\"", "x"}},
        {"a, \"b,c\" ,d", ',', {"a", "b,c", "d"}},
        {"\"\",x", ',', {"", "x"}},
        // Not enclosed: the quote stays and the delimiter splits, as before.
        {"\"open,end", ',', {"\"open", "end"}},
        {"\"a\"b,c", ',', {"\"a\"b", "c"}},
        {"a\"b\",c", ',', {"a\"b\"", "c"}},
        // The quote as delimiter splits at every quote.
        {"a\"b\"c", '"', {"a", "b", "c"}},
        {"x\t\"y\tz\"\t1", '\t', {"x", "y\tz", "1"}},
    };
    for (const Case &c : cases) {
        QStringList got;
        for (const TextField &f : splitFields(QString::fromUtf8(c.line), QLatin1Char(c.delim)))
            got << f.text;
        EXPECT_EQ(got, c.fields) << c.line;
        // fieldCount has to agree with splitFields on quoted delimiters, or the number of fields
        // announced would differ from the number split.
        EXPECT_EQ(fieldCount(QString::fromUtf8(c.line), QLatin1Char(c.delim)), c.fields.size()) << c.line;
    }
}

TEST(TextImportFile, ValuesOfShortAndLongLines)
{
    // The rest of a long line is taken raw: with two values, a|"b|c"|d keeps its quotes in the
    // second. When the last value is exactly one enclosed field, as in a|"b|c", the quotes go.
    struct Case {
        const char *line;
        int count;
        QStringList values;
    } cases[] = {
        {"a|b|c", 3, {"a", "b", "c"}},
        // A short line: the values keep their places, the missing ones are empty.
        {"a|b", 4, {"a", "b", "", ""}},
        {"", 2, {"", ""}},
        // A long line: its whole rest goes into the last value.
        {"a|b|c|d", 2, {"a", "b|c|d"}},
        {"a|\"b|c\"|d", 2, {"a", "\"b|c\"|d"}},
        {"a|\"b|c\"", 2, {"a", "b|c"}},
        {"only", 1, {"only"}},
        {"a|b", 0, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(lineValues(QString::fromUtf8(c.line), u'|', c.count), c.values) << c.line;
}

TEST(TextImportFile, CleanUpOfAValue)
{
    // At most one quote leaves each end, so ""x"" becomes "x", and a lone quote becomes empty.
    // Blanks inside the removed quotes go too, but tabs stay.
    struct Case {
        const char *raw;
        const char *clean;
    } cases[] = {
        {"\"Quoted\"", "Quoted"}, {"\"Leading", "Leading"}, {"Trailing\"", "Trailing"},
        {"in \"the\" middle", "in \"the\" middle"}, {"  blanks  ", "blanks"}, {"\" both \"", "both"},
        {"\"", ""}, {"\"\"x\"\"", "\"x\""}, {"\ttab\t", "\ttab\t"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cleanValue(QString::fromUtf8(c.raw)), QString::fromUtf8(c.clean)) << c.raw;

    // A field enclosed in quotes stores what stands between them; every
    // other field is cleaned up.
    struct Stored {
        const char *line;
        QStringList texts;
    } stored[] = {
        {"\"\"\"Hello\"\"\"| \"x\" ", {"\"Hello\"", "x"}},
        {"\" padded \"|\"lead", {" padded ", "lead"}},
        {"\"\"|  ", {"", ""}},
    };
    for (const Stored &c : stored) {
        QStringList got;
        // Cleaning an enclosed field a second time would damage it: """Hello""" is split into
        // "Hello" with real quotes, which cleanValue would strip.
        for (const TextField &f : lineFields(QString::fromUtf8(c.line), u'|', 2))
            got << storedText(f);
        EXPECT_EQ(got, c.texts) << c.line;
    }
}

TEST(TextImportFile, KindOfAChosenName)
{
    // Only the ending of the name decides, in either letter case; a folder called txt does not
    // make a file a text file, and xlsx is not taken as a spreadsheet.
    struct Case {
        const char *name;
        TextFileName kind;
    } cases[] = {
        {"/m/songs.txt", TextFileName::Text},       {"/m/SONGS.CSV", TextFileName::Text},
        {"/m/list.tsv", TextFileName::Text},        {"/m/list.text", TextFileName::Text},
        {"/m/list.xls", TextFileName::Spreadsheet}, {"/m/music.MDB", TextFileName::Database},
        {"/m/list.xlsx", TextFileName::Other},      {"/m/list.doc", TextFileName::Other},
        {"/m/txt/list", TextFileName::Other},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kindOfName(QString::fromUtf8(c.name)), c.kind) << c.name;
}

TEST_F(CorvaneTest, FirstLinesEndAtCrLfOrBoth)
{
    // CR LF counts as one line end, while CR CR LF is two, so "b\r\r\n" gives b and an empty line.
    // A line end at the close of the file opens no further line, and reading stops at the tenth.
    struct Case {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\n\nb\r\r\n", {"a", "", "b", ""}},
        {"", {}},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        // Not UTF-8: read as Windows-1252.
        {"Caf\xe9|Bj\xf6rk\r\n", {QStringLiteral("Café|Björk")}},
        {"Caf\xc3\xa9\n", {QStringLiteral("Café")}},
    };
    for (const Case &c : cases) {
        env.write("in.txt", c.bytes);
        EXPECT_EQ(readFirstLines(env.path("in.txt"), 10), c.lines) << c.bytes.toStdString();
    }
    // A missing file raises error 53 instead of giving an empty list, which is what an empty file
    // gives.
    EXPECT_EQ(errorNumberOf([&] { readFirstLines(env.path("missing.txt"), 10); }), 53);
}

TEST(TextImportFile, FieldListAndSamples)
{
    // An empty field in the middle is shown as "no data", but the empty last one is left bare as "
    // 4-".
    EXPECT_EQ(fieldList("A01||Abba|", u'|', 4),
              (QStringList{"DATA TO IMPORT", " 1-A01", " 2-no data", " 3-Abba", " 4-"}));
    EXPECT_EQ(fieldList("\"a|b\"|c", u'|', 2), (QStringList{"DATA TO IMPORT", " 1-a|b", " 2-c"}));

    const QStringList lines{"ID|Artist|Title", "A01|Abba|SOS", "A02||Waterloo", "A03|Queen"};
    struct Case {
        // The field number counts from 1, so 0 and 4 lie outside the three fields and give no
        // samples. The title line is not set apart: its own text is the first sample.
        int s;
        QStringList samples;
    } cases[] = {
        {0, {}},
        {1, {"ID", "A01", "A02", "A03"}},
        {2, {"Artist", "Abba", "Queen"}}, // empty values are not listed
        {3, {"Title", "SOS", "Waterloo"}}, // the short line shows nothing for its missing field
        {4, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sampleValues(lines, u'|', 3, c.s), c.samples) << c.s;
}
