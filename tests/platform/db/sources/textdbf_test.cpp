// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/sources/DbfReader.h"
#include "platform/db/sources/TextTableReader.h"

#include "sources_test_util.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <shapefil.h>

using namespace dao::sources;
using namespace sourcestest;

// Column types come from the values below the header line, and an empty value does not count
// against a type: Track holds 1, 12 and nothing and is still Long, while one 120.5 beside 98 makes
// BPM Double.
TEST(TextTableReader, CommaSeparatedWithQuotedCommasAndTypedColumns)
{
    // Quoting is tried in each of its uses: a comma inside quotes, a doubled quote standing for
    // one, and a line break that must not end the row. Released mixes 1999-03-04 with 3/31/2001
    // and must still come out as one date column.
    const QByteArray csv = "Artist,Title,ID,Track,BPM,Released,Code\r\n"
                           "\"Smith, Bob\",\"Say \"\"Hi\"\"\",A12,1,120.5,1999-03-04,007\r\n"
                           "Jones,\"Line one\nline two\",B7,12,98,3/31/2001,012\r\n"
                           ",Solo,C1,,,,\r\n";
    TextTableReader reader(QStringLiteral("music"), csv);
    EXPECT_EQ(reader.delimiter(), QLatin1Char(','));
    struct Expected {
        const char *name;
        int type;
    };
    const Expected expected[] = {{"Artist", dao::dbText}, {"Title", dao::dbText}, {"ID", dao::dbText},
                                 {"Track", dao::dbLong},  {"BPM", dao::dbDouble}, {"Released", dao::dbDate},
                                 {"Code", dao::dbText}};
    // Stops the test on a wrong count, since the loop below runs over the reader's fields and
    // would index past the end of the expected array if there were more of them.
    ASSERT_EQ(reader.fields().size(), std::size(expected));
    for (int i = 0; i < reader.fields().size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(reader.fields()[i].name, QLatin1String(expected[i].name));
        EXPECT_EQ(reader.fields()[i].type, expected[i].type);
    }
    const QList<QVariantList> rows = readAll(reader);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("Smith, Bob"));
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("Say \"Hi\""));
    EXPECT_EQ(rows[0][3], QVariant(1));
    EXPECT_EQ(rows[0][4], QVariant(120.5));
    EXPECT_EQ(rows[0][5].toDateTime(), QDateTime(QDate(1999, 3, 4), QTime(0, 0)));
    EXPECT_EQ(rows[0][6].toString(), QStringLiteral("007")); // leading zeros kept
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("Line one\nline two"));
    EXPECT_EQ(rows[1][5].toDateTime(), QDateTime(QDate(2001, 3, 31), QTime(0, 0)));
    EXPECT_FALSE(rows[2][0].isValid()); // empty is Null
    EXPECT_FALSE(rows[2][3].isValid());
}

TEST(TextTableReader, TabSeparatedWindows1252AndRaggedLines)
{
    // Windows-1252 (not valid UTF-8): "Beyonc\xE9" and the en dash 0x96.
    const QByteArray tsv = "Artist\tTitle\tYear\n"
                           "Beyonc\xE9\tA \x96 B\t2003\n"
                           "Short\n"
                           "One\tTwo\t1998\tExtra, with comma\n";
    // The last line has four values under three names, so the table widens to four columns and the
    // extra one is named by its position, F4. The comma in that line must not win over the tabs as
    // delimiter.
    TextTableReader reader(QStringLiteral("promo"), tsv);
    EXPECT_EQ(reader.delimiter(), QLatin1Char('\t'));
    ASSERT_EQ(reader.fields().size(), 4);
    // The line "Short" has no third value; that gap reads as Null and leaves Year a Long from 2003
    // and 1998.
    EXPECT_EQ(reader.fields()[2].type, dao::dbLong);
    EXPECT_EQ(reader.fields()[3].name, QStringLiteral("F4"));
    const QList<QVariantList> rows = readAll(reader);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][0].toString(), QString::fromUtf8("Beyonc\u00E9"));
    // Tells Windows-1252 from Latin-1: byte 0x96 is an en dash in the first but a control
    // character in the second, whereas 0xE9 is the same letter in both.
    EXPECT_EQ(rows[0][1].toString(), QString::fromUtf8("A \u2013 B"));
    EXPECT_FALSE(rows[1][1].isValid());
    EXPECT_EQ(rows[2][3].toString(), QStringLiteral("Extra, with comma"));
}

TEST(TextTableReader, LineEndsBlankLinesAndQuotesInsideValues)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        QStringList secondColumn;
    };
    // The last two cases differ only in what comes before the second quote. After an empty quoted
    // part and a blank the value is still empty, so the quote opens anew and gives q; after "a"
    // there is text already, so the blank and the quotes are kept as they stand.
    const Case cases[] = {
        {"carriage returns only", "A,B\rx,1\ry,2\r", {"1", "2"}},
        {"no line end after the last row", "A,B\nx,1\ny,2", {"1", "2"}},
        {"blank lines left out", "A,B\r\n\r\nx,1\r\n\r\ny,2\r\n\r\n", {"1", "2"}},
        {"a quote inside an unquoted value stays", "A,B\nx,5\" tall\ny,6'\n", {"5\" tall", "6'"}},
        {"a quoted value running to the end", "A,B\nx,\"open", {"open"}},
        {"blanks before the opening quote", "A,B\nx,  \"a,b\"\n", {"a,b"}},
        {"a second quoted part after a blank one", "A,B\nx,\"\" \"q\",r\n", {"q"}},
        {"a second quoted part after text", "A,B\nx,\"a\" \"b\",c\n", {"a \"b\""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TextTableReader reader(QStringLiteral("t"), c.bytes);
        QStringList got;
        QVariantList row;
        // Column B is taken with value(1), which gives an empty text for a row that is too short,
        // so such a row shows up as a mismatch in the list instead of an index out of range.
        while (reader.nextRow(row))
            got << row.value(1).toString();
        EXPECT_EQ(got, c.secondColumn);
    }
}

TEST(TextTableReader, ValueTyping)
{
    struct Case {
        QStringList values;
        int type;
    };
    // The values of a case are typed together, and one that does not fit widens the whole column:
    // 2.5 beside 1 gives Double, x beside 1 gives Text. Long ends at 2147483647, so 3000000000
    // needs Double, and 256 characters are one more than a Jet text field holds, hence Memo. A
    // lone 0 is a number, but 01 is not. No values at all give Text.
    const Case cases[] = {
        {{"1", "-2", "+30"}, dao::dbLong},
        {{"1", "2.5"}, dao::dbDouble},
        {{"3000000000"}, dao::dbDouble},          // beyond Long
        {{"0.5", "1e3"}, dao::dbDouble},
        {{"0", "10"}, dao::dbLong},
        {{"01", "10"}, dao::dbText},              // a code with a leading zero
        {{"2001-02-03", "12/31/1999 10:15"}, dao::dbDate},
        {{"2001-02-30"}, dao::dbText},            // no such day
        {{"1", "x"}, dao::dbText},
        {{QString(256, QLatin1Char('a'))}, dao::dbMemo},
        {{}, dao::dbText},
    };
    for (const Case &c : cases) {
        // Cut to 40 characters so that the 256-letter case does not flood the trace.
        SCOPED_TRACE(c.values.join(QLatin1Char('|')).left(40).toStdString());
        EXPECT_EQ(TextTableReader::typeOfValues(c.values), c.type);
    }
}

TEST(TextTableReader, Utf8WithByteOrderMarkAndDuplicateNames)
{
    // The hex escape of the mark's last byte ends at the N only because N is no hex digit; a
    // header starting with a letter from A to F would be swallowed by the escape and need a split
    // literal.
    const QByteArray csv = "\xEF\xBB\xBFName,name,\n\xC3\xA9t\xC3\xA9,2,3\n";
    TextTableReader reader(QStringLiteral("t"), csv);
    ASSERT_EQ(reader.fields().size(), 3);
    EXPECT_EQ(reader.fields()[0].name, QStringLiteral("Name"));
    // Names are compared without regard to case, so "name" clashes with "Name" and gets a number
    // but keeps its own spelling. The empty third name becomes F3, counted from 1.
    EXPECT_EQ(reader.fields()[1].name, QStringLiteral("name1"));
    EXPECT_EQ(reader.fields()[2].name, QStringLiteral("F3"));
    QVariantList row;
    ASSERT_TRUE(reader.nextRow(row));
    EXPECT_EQ(row[0].toString(), QString::fromUtf8("\u00E9t\u00E9"));
}

// Past Jet's 255 fields a text table is refused at once with its own
// message, however the file came to have so many; up to it, many columns of
// one name each get the next free number.
TEST(TextTableReader, ColumnsBeyondJetsLimitAreRefusedAndRepeatedNamesNumbered)
{
    QFile hostile(qEnvironmentVariable("CORVANE_FIXTURES_DIR", QStringLiteral(CORVANE_FIXTURES_DIR))
                  + QStringLiteral("/hostile/dup_header_5k.csv"));
    ASSERT_TRUE(hostile.open(QIODevice::ReadOnly));
    // Builds one line of the given number of equal values: repeated(3, "a") is a,a,a and a line
    // end.
    const auto repeated = [](int columns, const QByteArray &name) {
        QByteArray line = name;
        for (int i = 1; i < columns; ++i)
            line += ',' + name;
        return line + "\r\n";
    };
    struct Case {
        const char *what;
        QByteArray bytes;
        bool firstLineNames;
    };
    // The limit has to hold wherever the width comes from: the header, a later row under a header
    // of just two names, or a first line that is data. 256 is the smallest count refused.
    const Case refused[] = {
        {"5,000 names alike", hostile.readAll(), true},
        {"one row of 200,000 values", "A,B\r\n" + repeated(200000, "1") + "2,3\r\n", true},
        {"256 columns without names", repeated(256, "x"), false},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.what);
        // Caught by hand because the message is checked along with the number, and the message
        // must carry the table's name as it was passed in.
        try {
            TextTableReader reader(QStringLiteral("listing#csv"), c.bytes, c.firstLineNames);
            ADD_FAILURE() << "read " << reader.fields().size() << " columns";
        } catch (const corvane::Error &e) {
            EXPECT_EQ(e.number(), 3190);
            EXPECT_EQ(e.description(),
                      QStringLiteral("Too many fields defined: listing#csv has a line of more than 255 values."));
        }
    }
    // Exactly 255 columns, the widest table accepted. The second data row fills just the first
    // two, which turns those to Text and leaves the others with a single 1.
    TextTableReader most(QStringLiteral("t"), repeated(255, "a") + repeated(255, "1") + "a1,a2\r\n");
    ASSERT_EQ(most.fields().size(), 255);
    EXPECT_EQ(most.fields()[0].name, QStringLiteral("a"));
    EXPECT_EQ(most.fields()[1].name, QStringLiteral("a1"));
    // The first column keeps the bare name, so numbering starts at the second and the 255th column
    // ends at 254.
    EXPECT_EQ(most.fields()[254].name, QStringLiteral("a254"));
    EXPECT_EQ(most.fields()[254].type, dao::dbLong);
    EXPECT_EQ(most.fields()[1].type, dao::dbText); // "1" and "a2"
    EXPECT_EQ(readAll(most).size(), 2);
}

namespace {

// Writes DISCDATA-like rows with shapelib: C, N, D and L fields, and marks
// the second record deleted.
QString writeDiscData(const QString &path)
{
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    EXPECT_NE(h, nullptr);
    // The order of these calls fixes the field indexes 0 to 5 that the writes below use.
    DBFAddField(h, "DISC", FTString, 10, 0);
    DBFAddField(h, "TITLE", FTString, 40, 0);
    DBFAddField(h, "TRACK", FTInteger, 4, 0);
    DBFAddField(h, "BPM", FTDouble, 8, 2);
    // The native type letter goes into the file as given, which makes real D and L fields for the
    // reader to recognise.
    DBFAddNativeFieldType(h, "ISSUED", 'D', 8, 0);
    DBFAddNativeFieldType(h, "CLEAN", 'L', 1, 0);
    // The byte 0xE9 is written as it is, so the reader has to decode the title from a single-byte
    // code page.
    const char *titles[] = {"Caf\xE9 del Mar", "Gone", "Third"};
    for (int r = 0; r < 3; ++r) {
        DBFWriteStringAttribute(h, r, 0, r == 2 ? "0102" : "0101");
        DBFWriteStringAttribute(h, r, 1, titles[r]);
        DBFWriteIntegerAttribute(h, r, 2, r + 1);
        // Numbers and dates as the file holds them, whatever the locale.
        char bpm[] = "  128.50";
        char issued[] = "19970815";
        // Eight blanks fill both the BPM and the ISSUED field, each 8 wide. A blank number or date
        // is how these rows hold Null.
        char blank[] = "        ";
        DBFWriteAttributeDirectly(h, r, 3, r == 0 ? bpm : blank);
        DBFWriteAttributeDirectly(h, r, 4, r == 0 ? issued : blank);
        // A question mark is dBASE's mark for a logical value not yet set, which must be read as
        // Null and not as false.
        DBFWriteLogicalAttribute(h, r, 5, r == 0 ? 'T' : '?');
    }
    // Sets only the deletion flag; the record stays in the file and in its record count.
    DBFMarkRecordDeleted(h, 1, 1);
    // Closing writes out what shapelib still holds, the header included, so it has to come before
    // a reader opens the path.
    DBFClose(h);
    return path;
}

} // namespace

TEST(DbfReader, FieldsOfEveryKindAndDeletedRecordsSkipped)
{
    QTemporaryDir dir;
    // The folder is declared first and so destroyed last, after the reader. The table is written
    // while the reader's arguments are evaluated, before its constructor runs.
    DbfReader reader(QStringLiteral("DISCDATA"), writeDiscData(dir.filePath(QStringLiteral("discdata.dbf"))));
    // Counts the deleted record too, so it is 3 here although reading gives 2 rows.
    EXPECT_EQ(reader.recordCount(), 3);
    struct Expected {
        const char *name;
        int type;
        int size;
    };
    // TRACK is written as a whole number 4 digits wide, yet numeric fields are read as Double,
    // whose size is 8 bytes and not the width in the file.
    const Expected expected[] = {{"DISC", dao::dbText, 10},  {"TITLE", dao::dbText, 40},
                                 {"TRACK", dao::dbDouble, 8}, {"BPM", dao::dbDouble, 8},
                                 {"ISSUED", dao::dbDate, 8},  {"CLEAN", dao::dbBoolean, 1}};
    ASSERT_EQ(reader.fields().size(), std::size(expected));
    for (int i = 0; i < reader.fields().size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(reader.fields()[i].name, QLatin1String(expected[i].name));
        EXPECT_EQ(reader.fields()[i].type, expected[i].type);
        EXPECT_EQ(reader.fields()[i].size, expected[i].size);
    }
    const QList<QVariantList> rows = readAll(reader);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("0101"));
    EXPECT_EQ(rows[0][1].toString(), QString::fromUtf8("Caf\u00E9 del Mar")); // no trailing blanks
    EXPECT_EQ(rows[0][2], QVariant(1.0));
    EXPECT_EQ(rows[0][3], QVariant(128.5));
    EXPECT_EQ(rows[0][4].toDateTime(), QDateTime(QDate(1997, 8, 15), QTime(0, 0)));
    EXPECT_EQ(rows[0][5], QVariant(true));
    // The second row read is the third record, as the deleted one between them is skipped.
    EXPECT_EQ(rows[1][0].toString(), QStringLiteral("0102"));
    EXPECT_EQ(rows[1][1].toString(), QStringLiteral("Third"));
    EXPECT_FALSE(rows[1][3].isValid());
    EXPECT_FALSE(rows[1][4].isValid());
    EXPECT_FALSE(rows[1][5].isValid());
}

TEST(DbfReader, RefusesWhatIsNotADbaseTable)
{
    QTemporaryDir dir;
    // Long enough to hold a dBASE header, so the refusal has to come from the content and not from
    // a file cut short.
    const QString random = writeFile(dir.filePath(QStringLiteral("x.dbf")), QByteArray(600, '\x41'));
    EXPECT_EQ(errorNumberOf([&] { DbfReader r(QStringLiteral("x"), random); }),
              dao::jeterr::UnrecognizedFormat);
    // Nothing was written under this name; a missing file must give its own error number, apart
    // from that of a wrong format.
    EXPECT_EQ(errorNumberOf([&] { DbfReader r(QStringLiteral("y"), dir.filePath(QStringLiteral("y.dbf"))); }),
              dao::jeterr::FileNotFound);
}

#include "platform/db/sources/SourceFolder.h"

TEST(SourceFolder, TableNamesFindTheirFilesInAnyLetterCase)
{
    QTemporaryDir dir;
    // The content is no real table, because the lookup is expected to go by file names alone.
    writeFile(dir.filePath(QStringLiteral("DISCDATA.DBF")), "x");
    writeFile(dir.filePath(QStringLiteral("Music.csv")), "x");
    writeFile(dir.filePath(QStringLiteral("promo.txt")), "x");
    const QString folder = dir.path();
    struct Case {
        const char *table;
        bool text;
        const char *file; // expected file name, "" for none
    };
    // An extension may follow # or a dot, or be left out, in which case the files with one of the
    // allowed extensions are tried. Names with a path in them must find nothing, even where the
    // last part, promo.txt, is a file of the folder.
    const Case cases[] = {
        {"discdata", false, "DISCDATA.DBF"},
        {"DiscData#dbf", false, "DISCDATA.DBF"},
        {"[DISCDATA]", false, "DISCDATA.DBF"},
        {"music#csv", true, "Music.csv"},
        {"MUSIC.CSV", true, "Music.csv"},
        {"music", true, "Music.csv"},
        {"promo", true, "promo.txt"},
        {"nothere", true, ""},
        {"../etc/passwd", true, ""},
        {"..\\promo.txt", true, ""},
        {"", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        const QString found = findTableFile(folder, QString::fromUtf8(c.table),
                                            c.text ? textExtensions() : dbaseExtensions());
        // Comparing the bare file name also checks the stored letter case, and an empty result
        // gives an empty name, which matches the "" of the cases without a file.
        EXPECT_EQ(QFileInfo(found).fileName(), QString::fromUtf8(c.file));
    }
    // Text tables are listed with their extension after a #, dBASE tables without one; each list
    // must leave out the files of the other kind.
    EXPECT_EQ(tableFilesIn(folder, textExtensions()), (QStringList{"Music#csv", "promo#txt"}));
    EXPECT_EQ(tableFilesIn(folder, dbaseExtensions()), (QStringList{"DISCDATA"}));
}

TEST(SourceFolder, TablesNamedInARecordSource)
{
    struct Case {
        const char *source;
        QStringList tables;
    };
    // Brackets are taken off and may enclose blanks, keywords count in either case, and both joins
    // and comma lists add tables in the order they appear. The word from inside the quoted 'A from
    // B' must not make B a table, nor may the alias a be listed.
    const Case cases[] = {
        {"DISCDATA", {"DISCDATA"}},
        {"[music#csv]", {"music#csv"}},
        {"SELECT * FROM music WHERE ID = 'A from B'", {"music"}},
        {"select distinct [CD],[SERIES] from [tracklist] order by [CD]", {"tracklist"}},
        {"SELECT a.x FROM [one file#txt] AS a INNER JOIN two ON a.k = two.k", {"one file#txt", "two"}},
        {"SELECT * FROM one, [two t], three", {"one", "two t", "three"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source);
        EXPECT_EQ(tablesNamedIn(QString::fromUtf8(c.source)), c.tables);
    }
}
