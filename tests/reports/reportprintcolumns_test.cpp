// SPDX-License-Identifier: GPL-3.0-or-later
// The multi-column printout's answers, song lines, narrowing and pages,
// and the column answer of the font question.

#include "platform/core/Error.h"
#include "reports/ReportPrintColumns.h"
#include "support/TestEnvironment.h"

#include <QDateTime>

using namespace corvane;
using namespace corvane::reports;

TEST(ReportPrintColumns, MarginAnswers)
{
    const struct {
        const char *answer;
        std::optional<int> margin;
    } cases[] = {
        {"4", 5}, {"", 5}, {"abc", 5}, {"5.9", 5}, {"6", 6}, {"7.5", 7}, {" 10 ", 10}, {"15", 15},
        {"15.5", std::nullopt}, {"16", std::nullopt}, {"200", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(marginFromAnswer(QString::fromUtf8(c.answer)), c.margin) << c.answer;
    // A number of 6 or more followed by more text is no number.
    try {
        marginFromAnswer(QStringLiteral("8 chars"));
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), 13);
    }
}

// The answer is rounded, a half going to the even number, before it is judged: 2.5 becomes 2 and
// is accepted, while 3.5 becomes 4 and is asked again with the rounded 4 in the message. Zero,
// text and 9 end the question, whereas 4, 1 and -2 repeat it.
TEST(ReportPrintColumns, ColumnAnswers)
{
    using K = ColumnsAnswer::Kind;
    const struct {
        const char *answer;
        K kind;
        int columns;
        const char *message;
    } cases[] = {
        {"2", K::Columns, 2, ""},
        {" 3 ", K::Columns, 3, ""},
        {"2.6", K::Columns, 3, ""},
        {"2.5", K::Columns, 2, ""},
        {"3.5", K::AskAgain, 0, "you entered  4 and that is not number 2 or 3"},
        {"", K::End, 0, ""},
        {"   ", K::End, 0, ""},
        {"0", K::End, 0, ""},
        {"abc", K::End, 0, ""},
        {"9", K::End, 0, ""},
        {"4", K::AskAgain, 0, "you entered  4 and that is not number 2 or 3"},
        {"1", K::AskAgain, 0, "you entered  1 and that is not number 2 or 3"},
        {"-2", K::AskAgain, 0, "you entered -2 and that is not number 2 or 3"},
    };
    for (const auto &c : cases) {
        const ColumnsAnswer a = columnsFromAnswer(QString::fromUtf8(c.answer));
        EXPECT_EQ(a.kind, c.kind) << c.answer;
        EXPECT_EQ(a.columns, c.columns) << c.answer;
        EXPECT_EQ(a.message, QString::fromUtf8(c.message)) << c.answer;
    }
}

TEST(ReportPrintColumns, WidthsInCharactersFromThePreview)
{
    // The figures fit 12.353 twips for each point of font size: 1440 / 123.53 is 11.66, cut to 11,
    // and 2470 / 247.06 is 9.998, cut to 9 and not rounded up.
    EXPECT_EQ(charWidth(1440, 10), 11);
    EXPECT_EQ(charWidth(100, 10), 1);  // at least one
    EXPECT_EQ(charWidth(0, 10), 1);
    EXPECT_EQ(charWidth(2470, 20), 9); // 2470 / 247.06
    EXPECT_EQ(charWidth(1440, 0), 1);  // no size: one character, no division by zero

    const QList<PreviewColumn> columns{{"Artist", 1440, 10}, {"ID", 500, 10}, {"Artist", 2880, 10}};
    EXPECT_EQ(categoryWidth(columns, QStringLiteral("Artist")), 23); // the last column showing it
    EXPECT_EQ(categoryWidth(columns, QStringLiteral("ID")), 4);
    EXPECT_EQ(categoryWidth(columns, QStringLiteral("Notes")), 1);   // shown by no column
}

// The value is cut to the width before its leading blanks go, and padded last. TABs and line ends
// already count as blanks when the value is tested for being empty, so two TABs print as an
// underscore.
TEST(ReportPrintColumns, ValuesFittedToTheirWidth)
{
    const struct {
        QVariant value;
        int width;
        const char *fitted;
    } cases[] = {
        {QStringLiteral("Thriller"), 5, "Thril"},
        {QStringLiteral("Abba"), 6, "Abba  "},
        {QStringLiteral("   Abba"), 9, "Abba     "},   // leading blanks go before the padding
        {QStringLiteral("   Abcdefgh"), 6, "Abc   "},  // cut first, then the blanks go
        {QStringLiteral(""), 4, "_   "},
        {QStringLiteral("    "), 4, "_   "},
        {QVariant(), 3, "_  "},                       // Null
        {128, 5, "128  "},
        {true, 5, "True "},
        {QStringLiteral("x"), 1, "x"},
        // A TAB or line end is one blank: the value keeps its row and width.
        {QStringLiteral("Beat\tIt"), 9, "Beat It  "},
        {QStringLiteral("Beat\r\nIt"), 9, "Beat It  "},
        {QStringLiteral("Beat\nIt\rNow"), 12, "Beat It Now "},
        {QStringLiteral("\r\nBeat"), 6, "Beat  "},
        {QStringLiteral("\t\t"), 3, "_  "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fitValue(c.value, c.width), QString::fromUtf8(c.fitted)) << c.fitted;

    // A blank category is passed over with its width and value, but all three lists keep its place
    // so that the indexes match. Each printed category costs one blank plus its width: 1 + 3 + 1 +
    // 6 = 11.
    const QStringList categories{"ID", " ", "Song_Title"};
    const QList<int> widths{3, 5, 6};
    EXPECT_EQ(songLine(categories, widths, {QStringLiteral("A01"), QStringLiteral("skipped"), QStringLiteral("Beat It")}),
              QStringLiteral(" A01 Beat I"));
    EXPECT_EQ(songLineLength(categories, widths), 11);
}

TEST(ReportPrintColumns, NarrowingKeepsTheIdColumnAndEnds)
{
    // Two categories of 30 characters make a 62-character line; two
    // columns across take at most 55.
    QList<PreviewColumn> columns{{"ID", 3706, 10}, {"Artist", 3706, 10}};
    const QStringList categories{"ID", "Artist"};
    ASSERT_EQ(songLineLength(categories, {30, 30}), 62);
    // The limit of 55 less two blanks and the 30 characters of ID leaves 23 for Artist. The list
    // is changed in place, and the second call below depends on that: it finds a line that already
    // fits.
    EXPECT_TRUE(narrowToFit(columns, categories, 55));
    EXPECT_EQ(columns[0].width, 3706.0);
    EXPECT_LT(columns[1].width, 3706.0);
    const int width = charWidth(columns[1].width, 10);
    EXPECT_LE(1 + 30 + 1 + width, 55);
    EXPECT_GE(width, 20); // narrowed only as far as needed

    // A line that fits leaves the widths.
    EXPECT_FALSE(narrowToFit(columns, categories, 55));

    // Only "ID" too wide: nothing can be narrowed, the run ends.
    QList<PreviewColumn> wideId{{"ID", 14400, 10}, {"Artist", 104, 10}};
    // Artist at 104 twips already counts as one character, the minimum, so narrowing it could not
    // shorten the line.
    EXPECT_FALSE(narrowToFit(wideId, categories, 33));
    EXPECT_EQ(wideId[0].width, 14400.0);
    EXPECT_EQ(wideId[1].width, 104.0);

    // Columns stop at their floor (97 % must stay above 100 twips).
    QList<PreviewColumn> many;
    QStringList cats;
    for (int i = 0; i < 40; ++i) {
        many << PreviewColumn{QStringLiteral("C%1").arg(i), 1440, 10};
        cats << QStringLiteral("C%1").arg(i);
    }
    // Forty columns need at least 40 * (1 + 1) = 80 characters, so 33 can't be reached. The result
    // is still true: it tells that widths changed, not that the line now fits.
    EXPECT_TRUE(narrowToFit(many, cats, 33));
    for (const PreviewColumn &c : many) {
        EXPECT_GT(c.width, 100.0);
        EXPECT_LE(c.width * 0.97, 104.0);
    }
}

// Lines run down the first column and then down the next, so row r pairs line r with line r + 78.
// Three heading rows stand above them, which is why the song rows start at index 3.
TEST(ReportPrintColumns, PageRowsSetTheColumnsSideBySide)
{
    QStringList lines;
    for (int i = 1; i <= 156; ++i)
        lines << QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'));
    const QStringList page = pageLines(7, 1, QStringLiteral("My report"), lines, 2);
    ASSERT_EQ(page.size(), 3 + kLinesPerColumn);
    EXPECT_EQ(page[0], QString());
    EXPECT_EQ(page[1], QStringLiteral("       Page # 1 My report"));
    EXPECT_EQ(page[2], QString());
    EXPECT_EQ(page[3], QStringLiteral("       L001 L079"));
    EXPECT_EQ(page[3 + 77], QStringLiteral("       L078 L156"));

    // The short last page of 200 lines: lines 157 to 200 in its first column.
    const QStringList rest = lines.mid(0, 44);
    // Columns without a line still add their separating blank: a row past the 44 lines is the
    // margin of 5 plus 2, seven blanks.
    const QStringList last = pageLines(5, 2, QString(), rest, 3);
    EXPECT_EQ(last[1], QStringLiteral("     Page # 2 "));
    EXPECT_EQ(last[3], QStringLiteral("     L001  "));
    EXPECT_EQ(last[3 + 44], QStringLiteral("       "));
}

// The answer counts columns from 1, the result from 0. One is taken off first and the rest
// rounded, halves to even: 2.5 leaves 1.5 and gives 2, while 1.5 leaves 0.5 and gives 0. The
// comparison with the 5 columns uses the unrounded number, so 5.4 is too high. Text after a
// leading number is dropped here, whereas marginFromAnswer throws on it.
TEST(ReportPrintColumns, FontColumnAnswers)
{
    using K = FontColumnAnswer::Kind;
    const QString tooHigh = QStringLiteral("there are only  5 in the search grid.  please choose another column number");
    const QString negative = QStringLiteral("no negative numbers allowed. Please choose a column number");
    const struct {
        const char *answer;
        K kind;
        // -1 when the answer names no column, since 0 is the first one.
        int column;
        QString message;
    } cases[] = {
        {"7", K::AskAgain, -1, tooHigh},  {"5.4", K::AskAgain, -1, tooHigh}, {"5", K::Column, 4, {}},
        {"2", K::Column, 1, {}},           {"2.5", K::Column, 2, {}},          {"1.5", K::Column, 0, {}},
        {"3abc", K::Column, 2, {}},        {"", K::WholeGrid, -1, {}},          {"0", K::WholeGrid, -1, {}},
        {"abc", K::WholeGrid, -1, {}},     {"-1", K::AskAgain, -1, negative},
    };
    for (const auto &c : cases) {
        const FontColumnAnswer a = fontColumnFromAnswer(QString::fromUtf8(c.answer), 5);
        EXPECT_EQ(a.kind, c.kind) << c.answer;
        EXPECT_EQ(a.column, c.column) << c.answer;
        EXPECT_EQ(a.message, c.message) << c.answer;
    }
}
