// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/TextFile.h"
#include "reports/ReportFiles.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::reports;
using corvane::test::CorvaneTest;

namespace {

// Checks the two files of a saved report and the paths that lead to them. The .lay key file is
// written from a ReportDesign and a query, then parsed into a LayoutFile, where combo numbers
// become box indexes and txt1 becomes values[0]. The .grd column file is written from ColumnFormat
// entries, with type codes looked up in an AppState, and read into a ColumnFileRead that can hold
// an error beside the columns read before it. The sample lines are both the writer's expected
// output and the reader's input, so their order matters.
const QStringList kSample = {
    "desc=Dance inventory",
    "title=Dance music by artist",
    "list2=Artist",
    "list2=Song_Title",
    "combo1=Artist",
    "qry=select [Artist],[Song_Title] from MUSIC WHERE [Type_of_Music] LIKE '*dance*' ORDER BY [Artist]",
    "txt1=dance",
    "combo4=Type_of_Music",
    "combo6=Contains",
    "wraptext",
};

// The design that kSample describes. Description and query are not part of it and go to the writer
// separately. Two sorts hold kNone and three filters stay unset, which is why kSample has no
// combo2 or combo3 and no further txt lines.
ReportDesign sampleDesign()
{
    ReportDesign d;
    d.title = QStringLiteral("Dance music by artist");
    d.categories = {QStringLiteral("Artist"), QStringLiteral("Song_Title")};
    d.sort1 = QStringLiteral("Artist");
    d.sort2 = kNone;
    d.sort3 = kNone;
    d.filters[0] = {QStringLiteral("Type_of_Music"), QStringLiteral("Contains"), QStringLiteral("dance")};
    d.wrapText = true;
    return d;
}

// Gives the exact bytes expected on disk. The join puts line ends only between the lines, so one
// more is added for the last.
QByteArray crlf(const QStringList &lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// Category names and type codes for the column writer to look up. The slots are filled from 1, and
// fieldcount is the last index in use. "Played" stands twice, with codes 1 and 3, and the written
// file must show 3.
AppState typedCategories()
{
    AppState st;
    st.fieldname[1] = QStringLiteral("Artist");
    st.fieldtype[1] = QStringLiteral("10");
    st.fieldname[2] = QStringLiteral("Played");
    st.fieldtype[2] = QStringLiteral("1");
    // A later category of the same name decides the type code.
    st.fieldname[3] = QStringLiteral("Played");
    st.fieldtype[3] = QStringLiteral("3");
    st.fieldcount = 3;
    return st;
}

// Fills in a common font name and colours so that a test gives only what it varies. Both colours
// are negative and close to the lower limit of a 32-bit int, so the round trip also covers the
// sign.
ColumnFormat column(double width, const char *field, double size = 8.25, bool bold = false)
{
    ColumnFormat c;
    c.width = width;
    c.dataField = QString::fromUtf8(field);
    c.fontName = QStringLiteral("MS Sans Serif");
    c.fontSize = size;
    c.bold = bold;
    c.backColor = -2147483643;
    c.foreColor = -2147483640;
    return c;
}

} // namespace

TEST_F(CorvaneTest, KeyFileOfTheSampleLayoutRoundTrips)
{
    // Drops the four characters of "qry=" from the sixth sample line. The index ties this test to
    // the order of kSample.
    const QString qry = kSample[5].mid(4);
    const QStringList lines = layoutFileLines(QStringLiteral("Dance inventory"), sampleDesign(), qry);
    EXPECT_EQ(lines, kSample);

    textfile::writeLines(env.path("music_0.lay"), lines);
    // The bytes are compared before the file is read back, so a mistake shared by writer and
    // reader cannot cancel itself out.
    EXPECT_EQ(env.read("music_0.lay"), crlf(kSample));
    const LayoutFile f = readLayoutFile(env.path("music_0.lay"));
    EXPECT_EQ(f.description, QStringLiteral("Dance inventory"));
    EXPECT_EQ(f.title, QStringLiteral("Dance music by artist"));
    EXPECT_EQ(f.categories, (QStringList{"Artist", "Song_Title"}));
    EXPECT_EQ(f.boxes[1], QStringList{"Artist"});
    EXPECT_EQ(f.query, qry);
    EXPECT_EQ(f.values[0], QStringLiteral("dance"));
    EXPECT_EQ(f.boxes[4], QStringList{"Type_of_Music"});
    EXPECT_EQ(f.boxes[6], QStringList{"Contains"});
    EXPECT_TRUE(f.wrapText);
    EXPECT_FALSE(f.pages);
    EXPECT_FALSE(f.noDuplicates);
    // Keys missing from the file leave their boxes empty. Combo 12 to 14 are not in this list
    // because they are read into joins.
    for (int box : {2, 3, 5, 7, 8, 9, 10, 11})
        EXPECT_TRUE(f.boxes[box].isEmpty()) << box;
    // A missing join line reads as no value, not as "and"; the choice of a default is left to
    // whoever uses the LayoutFile.
    for (const auto &join : f.joins)
        EXPECT_FALSE(join.has_value());
}

TEST(ReportKeyFile, WriterLeavesOutWhatIsNotSet)
{
    ReportDesign d;
    d.title = QStringLiteral("All songs");
    d.sort1 = QStringLiteral("ID");
    d.sort2 = QStringLiteral("Artist");
    d.sort3 = kNone;
    d.filters[1] = {QStringLiteral("Artist"), QStringLiteral("="), QStringLiteral(" ")}; // one blank counts
    // An empty value drops the whole filter: its category and operator are set, yet neither combo8
    // nor combo9 is written. The single blank of the filter above is a value and brings out txt2,
    // combo5 and combo7.
    d.filters[2] = {QStringLiteral("BPM"), QStringLiteral("greater than"), QString()};
    // The three joins belong to combo12, combo13 and combo14. The middle one is "and" and gets no
    // line, so a reader has to take a missing join for "and".
    d.joins = {kOr, kAnd, kOr};
    d.pages = d.noDuplicates = true;
    // The order of the lines is part of the check: combo1 comes before the query and combo2 after
    // it. In "combo7==" the first equals sign ends the key and the second is the operator.
    EXPECT_EQ(layoutFileLines(QStringLiteral("x"), d, QStringLiteral("select [ID] from MUSIC")),
              (QStringList{"desc=x", "title=All songs", "combo1=ID", "qry=select [ID] from MUSIC", "combo2=Artist",
                           "txt2= ", "combo5=Artist", "combo7==", "combo12=or", "combo14=or", "pages",
                           "no_duplicates"}));
}

TEST(ReportKeyFile, ReaderMatchesKeysExactlyAndKeepsTheRightRepeat)
{
    // Mixes repeated keys, near misses and unknown lines in one layout. For desc, title and txt
    // keys the last repeat wins, while list2 and combo1 collect their repeats in order. Only the
    // first equals sign separates, so "title=two = three" keeps its second one.
    const LayoutFile f = parseLayoutFile({
        "Desc=wrong case",
        "desc=first",
        "desc=second",
        "title=one",
        "title=two = three",
        "combo10=Artist",
        "combo11=Contains",
        "combo1=Song_Title",
        "combo1=ID",
        "qry=select [ID] from MUSIC WHERE [Artist] = 'A=B'",
        "txt4=a",
        "txt4=b",
        "list2=ID",
        "pages ",
        "no_duplicates",
        "list2=Artist",
        "combo13=or",
        "something else",
        "",
    });
    EXPECT_EQ(f.description, QStringLiteral("second"));
    EXPECT_EQ(f.title, QStringLiteral("two = three"));
    EXPECT_EQ(f.boxes[1], (QStringList{"Song_Title", "ID"}));
    // The keys combo10 and combo11 begin with "combo1", so a match on the beginning alone would
    // have put their values into boxes[1].
    EXPECT_EQ(f.boxes[10], QStringList{"Artist"});
    EXPECT_EQ(f.boxes[11], QStringList{"Contains"});
    EXPECT_EQ(f.query, QStringLiteral("select [ID] from MUSIC WHERE [Artist] = 'A=B'"));
    EXPECT_EQ(f.values[3], QStringLiteral("b"));
    // A txt line that is absent gives no value, which stays distinct from an empty text.
    EXPECT_FALSE(f.values[0].has_value());
    EXPECT_EQ(f.categories, (QStringList{"ID", "Artist"}));
    // The line was "pages " with a blank at the end, which is not the key.
    EXPECT_FALSE(f.pages);
    EXPECT_TRUE(f.noDuplicates);
    EXPECT_FALSE(f.joins[0].has_value());
    EXPECT_EQ(f.joins[1], kOr);
}

TEST_F(CorvaneTest, ColumnFileIsWrittenInTheQuotedFormAndReadBack)
{
    const AppState st = typedCategories();
    // The second column has a narrow width, a bold font and a size with many decimals; the third
    // names a category that the state does not have.
    QList<ColumnFormat> columns{column(1440, "Artist"), column(150, "Played", 9.123456, true),
                                column(1234.5678, "Gone", 12)};
    columns[2].backColor = 16777215;
    columns[2].foreColor = 255;
    const QStringList lines = columnFileLines(225, columns, st);
    // Row height and widths are written as quoted text with a leading blank, font sizes as bare
    // numbers. Long fractions are rounded: 1234.5678 becomes 1234.568 and 9.123456 becomes 9.1235.
    // An unknown category gets an empty type code instead of an error.
    EXPECT_EQ(lines, (QStringList{
                         "\" 225\"",
                         "\" 1440\",\"Artist\",\"10\",\"MS Sans Serif\",8.25,#FALSE#,-2147483643,-2147483640",
                         "\" 150\",\"Played\",\"3\",\"MS Sans Serif\",9.1235,#TRUE#,-2147483643,-2147483640",
                         "\" 1234.568\",\"Gone\",\"\",\"MS Sans Serif\",12,#FALSE#,16777215,255",
                     }));

    textfile::writeLines(env.path("music_4.grd"), lines);
    const ColumnFileRead r = readColumnFile(env.path("music_4.grd"));
    ASSERT_TRUE(r.found);
    EXPECT_FALSE(r.error.has_value());
    EXPECT_EQ(r.rowHeight, 225.0);
    ASSERT_EQ(r.columns.size(), 3);
    EXPECT_EQ(r.columns[0].width, 1440.0);
    EXPECT_EQ(r.columns[0].typeCode, QStringLiteral("10"));
    EXPECT_EQ(r.columns[1].width, 150.0);
    // The narrow width comes back unchanged. It lies under kHiddenBelow, so the width itself marks
    // the column as hidden.
    EXPECT_LT(r.columns[1].width, kHiddenBelow);
    EXPECT_EQ(r.columns[1].dataField, QStringLiteral("Played"));
    EXPECT_DOUBLE_EQ(r.columns[1].fontSize, 9.1235);
    EXPECT_TRUE(r.columns[1].bold);
    EXPECT_EQ(r.columns[1].backColor, -2147483643);
    EXPECT_EQ(r.columns[1].foreColor, -2147483640);
    EXPECT_EQ(r.columns[2].typeCode, QString());
    EXPECT_EQ(r.columns[2].backColor, 16777215);
}

TEST_F(CorvaneTest, ColumnFileFaultsKeepWhatWasReadBeforeThem)
{
    // One complete record of eight values. In short.grd and bold.grd it stands before the faulty
    // record, to show that it is kept.
    const QByteArray good = "\" 1440\",\"Artist\",\"10\",\"Arial\",10,#FALSE#,0,0\r\n";
    struct Case {
        const char *name;
        QByteArray bytes;
        bool found;
        int error;     // 0: none
        // Where reading broke off: 4 at the row height, 5 within a column record, 0 without an
        // error.
        int step;
        int columns;
        // Whether a row height is reported. After an error it is not, even if it was readable:
        // short.grd starts with a good 300 and still has none.
        bool rowHeight;
    } cases[] = {
        {"missing.grd", {}, false, 0, 0, 0, false},
        {"empty.grd", "", true, err::InputPastEndOfFile, 4, 0, false},
        {"short.grd", "\" 300\"\r\n" + good + "\" 900\",\"ID\",\"10\"\r\n", true, err::InputPastEndOfFile, 5, 1,
         false},
        {"bold.grd", "\" 300\"\r\n" + good + "\" 900\",\"ID\",\"10\",\"Arial\",10,1,0,0\r\n", true,
         err::TypeMismatch, 5, 1, false},
        {"ok.grd", "\" 300\"\r\n" + good + good, true, 0, 0, 2, true},
        // Where the lines break does not matter.
        {"joined.grd", "\" 300\"," + good, true, 0, 0, 1, true},
    };
    for (const Case &c : cases) {
        // The missing file must really be absent, since that reads as not found without an error,
        // while an empty file is found and fails.
        if (QByteArray(c.name) != "missing.grd")
            env.write(c.name, c.bytes);
        const ColumnFileRead r = readColumnFile(env.path(c.name));
        EXPECT_EQ(r.found, c.found) << c.name;
        EXPECT_EQ(r.error ? r.error->number() : 0, c.error) << c.name;
        EXPECT_EQ(r.errorStep, c.step) << c.name;
        EXPECT_EQ(r.columns.size(), c.columns) << c.name;
        EXPECT_EQ(r.rowHeight.has_value(), c.rowHeight) << c.name;
    }
}

TEST_F(CorvaneTest, ColumnFileSizesBeyondRangeReadTheirDefaults)
{
    // 300 hex digits F make about 1.7E361, more than a double can hold.
    const QByteArray hex = "&H" + QByteArray(300, 'F');
    // 250 octal sevens make about 6E225, which a double can hold, yet as a font size it still has
    // to give the default.
    const QByteArray octal = "&O" + QByteArray(250, '7');
    env.write("huge.grd", "\"1E400\"\r\n"
                          "\"" + hex + "\",\"Artist\",\"10\",\"Arial\",1D999,#FALSE#,0,0\r\n"
                          "\"-" + QByteArray(400, '9') + "\",\"Title\",\"10\",\"Arial\"," + octal + ",#FALSE#,0,0\r\n"
                          "\" 900\",\"ID\",\"10\",\"Arial\",12,#FALSE#,0,0\r\n");
    const ColumnFileRead r = readColumnFile(env.path("huge.grd"));
    EXPECT_FALSE(r.error.has_value());
    // Each size that is out of range falls back on its own without raising an error. The columns
    // keep their places, and the good last record is read in full.
    EXPECT_EQ(r.rowHeight, kDefaultRowHeight);
    ASSERT_EQ(r.columns.size(), 3);
    EXPECT_EQ(r.columns[0].width, kDefaultColumnWidth);
    EXPECT_EQ(r.columns[0].fontSize, 8.25);
    EXPECT_EQ(r.columns[1].width, kDefaultColumnWidth);
    EXPECT_EQ(r.columns[1].fontSize, 8.25);
    EXPECT_EQ(r.columns[2].width, 900.0);
    EXPECT_EQ(r.columns[2].fontSize, 12.0);
}

TEST(ReportPaths, NumberedAndBareNamesLeadToOnePairOfFiles)
{
    const QString dir = QStringLiteral("/data");
    struct Case {
        const char *dbbase, *name, *base;
    } cases[] = {
        {"music", "music_3", "/data/music_3"},
        {"music", "3", "/data/music_3"},
        {"music", "#", "/data/music_#"},
        {"Music", "music_3", "/data/Music_music_3"},
        // A base name of digits: a bare number is not mistaken for a full name.
        {"3", "3", "/data/3_3"},
        {"3", "3_12", "/data/3_12"},
        {"my.music", "my.music_2", "/data/my.music_2"},
    };
    // A name that already starts with the base name and an underscore is taken as it stands;
    // otherwise both are put in front. With base "3", the name "3" gives 3_3 but "3_12" stays.
    // Letter case counts, so base "Music" turns music_3 into Music_music_3.
    for (const Case &c : cases)
        EXPECT_EQ(layoutBase(dir, QString::fromUtf8(c.dbbase), QString::fromUtf8(c.name)),
                  QDir::cleanPath(QString::fromUtf8(c.base)))
            << c.dbbase << " " << c.name;
    EXPECT_EQ(counterPath(dir, QStringLiteral("music")), QStringLiteral("/data/music_item.cnt"));
}
