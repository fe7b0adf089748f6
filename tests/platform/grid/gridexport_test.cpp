// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/grid/GridExport.h"

#include "platform/core/Error.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Rows of a small result: column 2 is hidden by the caller, so it is not asked for.
const QStringList cells[] = {
    {"Abba", "Waterloo", "secret", "1974"},
    {"Ace of Base", "It's \"The Sign\"", "secret", ""},
};

// Checks the texts GridExport builds from a grid and the bytes it puts on disk. The exporters get
// a row count, a list of column numbers and this function, which they call for the text of a cell,
// so the list alone decides which columns appear and in what order. Delimited text and HTML are
// compared as strings, while the file tests read the written bytes back through readFile().
QString cell(int r, int c)
{
    return cells[r][c];
}

// A file that cannot be opened gives an empty array, which matches none of the texts expected
// below.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Columns {3, 0, 1} put the year first, and the "secret" of column 2 never appears because it is
// not in the list.
TEST(GridExport, DelimitedWritesOneLinePerRowInColumnOrder)
{
    struct Case {
        const char *what;
        QString delimiter, before, after;
        QString expected;
    };
    // The surrounding texts go around each cell, even an empty one, and the delimiter only between
    // cells. Quotes inside a cell stay as they are and are not doubled.
    const Case cases[] = {
        {"quoted commas", ",", "\"", "\"",
         "\"1974\",\"Abba\",\"Waterloo\"\r\n\"\",\"Ace of Base\",\"It's \"The Sign\"\"\r\n"},
        {"pipes, nothing around", "|", "", "", "1974|Abba|Waterloo\r\n|Ace of Base|It's \"The Sign\"\r\n"},
        {"tabs", "\t", "", "", "1974\tAbba\tWaterloo\r\n\tAce of Base\tIt's \"The Sign\"\r\n"},
        {"longer texts around", "; ", "<", ">", "<1974>; <Abba>; <Waterloo>\r\n<>; <Ace of Base>; <It's \"The Sign\">\r\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(GridExport::delimited(2, {3, 0, 1}, cell, c.delimiter, c.before, c.after), c.expected) << c.what;
}

// Each kind of line break becomes one space, and CR LF counts as a single break. Without rows
// there is no output at all, not even a line end.
TEST(GridExport, DelimitedKeepsEachRowOnOneLine)
{
    auto memo = [](int, int) { return QStringLiteral("first\r\nsecond\nthird\rfourth"); };
    EXPECT_EQ(GridExport::delimited(1, {0}, memo, ",", "", ""), "first second third fourth\r\n");
    EXPECT_EQ(GridExport::delimited(0, {0}, memo, ",", "", ""), "");
}

TEST(GridExport, HtmlPageShowsCaptionHeadersAndRows)
{
    // Headers are matched by position with the listed columns, so the third, empty one stands over
    // column 3. Empty headers and cells become &nbsp;.
    const QString page = GridExport::html(QStringLiteral("Hits & <Misses>"), {"Artist", "Title", ""}, 2, {0, 1, 3},
                                          cell, QStringLiteral("40%"));
    const QString expected = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n"
        "<html>\r\n<head>\r\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n"
        "<title>Hits &amp; &lt;Misses&gt;</title>\r\n"
        "</head>\r\n<body>\r\n"
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\" width=\"40%\">\r\n"
        "<caption>Hits &amp; &lt;Misses&gt;</caption>\r\n"
        "<tr><th>Artist</th><th>Title</th><th>&nbsp;</th></tr>\r\n"
        "<tr><td>Abba</td><td>Waterloo</td><td>1974</td></tr>\r\n"
        "<tr><td>Ace of Base</td><td>It's &quot;The Sign&quot;</td><td>&nbsp;</td></tr>\r\n"
        "</table>\r\n</body>\r\n</html>\r\n");
    EXPECT_EQ(page, expected);
}

// The title element stays even when it is empty; only the caption and the width attribute go.
TEST(GridExport, HtmlWithoutCaptionOrWidthLeavesThemOut)
{
    const QString page = GridExport::html(QString(), {"A"}, 0, {0}, cell, QString());
    EXPECT_FALSE(page.contains("<caption>"));
    EXPECT_TRUE(page.contains("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\r\n"));
    EXPECT_TRUE(page.contains("<title></title>"));
}

TEST(GridExport, HtmlKeepsCharactersWindows1252LacksAsReferences)
{
    // The é exists in Windows-1252 and stays. The clef lies outside the 16-bit range and takes two
    // QChars, yet must give one reference, 119070, and not one for each half. CR LF gives a single
    // <br>.
    EXPECT_EQ(GridExport::htmlEscape(QStringLiteral("Café ♫ 𝄞\r\nnext")), QStringLiteral("Café &#9835; &#119070;<br>next"));
}

TEST(GridExport, FilesAreWrittenInWindows1252AndAppendKeepsTheOldText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    GridExport::writeFile(path, QStringLiteral("Café €5 あ\r\n"), false);
    // The euro sign is byte 0x80 in Windows-1252, and a character the code page lacks becomes a
    // question mark. The literal is split after \x80 because the 5 would otherwise be read as part
    // of the hex escape.
    EXPECT_EQ(readFile(path), QByteArray("Caf\xE9 \x80" "5 ?\r\n"));
    GridExport::writeFile(path, QStringLiteral("more\r\n"), true);
    EXPECT_EQ(readFile(path), QByteArray("Caf\xE9 \x80" "5 ?\r\nmore\r\n"));
    GridExport::writeFile(path, QStringLiteral("new\r\n"), false);
    EXPECT_EQ(readFile(path), QByteArray("new\r\n"));
}

// Missing folders are not created on the way, and the path of an existing folder fails as well.
TEST(GridExport, AFileThatCannotBeWrittenIsReported)
{
    QTemporaryDir dir;
    EXPECT_THROW(GridExport::writeFile(dir.filePath("missing/folder/out.txt"), QStringLiteral("x"), false), Error);
    EXPECT_THROW(GridExport::writeFile(dir.path(), QStringLiteral("x"), false), Error); // a folder
}
