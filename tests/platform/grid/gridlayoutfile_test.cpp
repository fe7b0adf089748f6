// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/grid/GridLayoutFile.h"

#include "platform/core/Error.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Checks how GridLayoutFile keeps named grid layouts in a text file: saving, loading by name,
// listing names and the errors callers get. This function supplies a layout whose settings mostly
// differ from one another, so that a lost or swapped value shows after loading. Saving merges into
// an existing file: a layout of the same name, whatever its case, is replaced and others stay. The
// last test repeats saving on a full disk, where the earlier layouts must survive.
GridLayout sampleLayout(const QString &name)
{
    GridLayout l;
    l.name = name;
    l.rowHeight = 420;
    l.caption.font = {QStringLiteral("Arial"), 14, true};
    l.caption.alignment = AlignLeft;
    l.caption.foreColor = vbcolor::rgb(255, 0, 0);
    l.caption.backColor = vbcolor::White;
    GridColumnSettings a;
    a.dataField = QStringLiteral("Artist");
    a.caption = QStringLiteral("Artist");
    a.name = QStringLiteral("Artist");
    a.width = 2880;
    // A fractional size shows whether the decimals are kept.
    a.font = {QStringLiteral("Courier New"), 10.5, true};
    a.foreColor = vbcolor::rgb(0, 0, 128);
    a.backColor = vbcolor::ButtonFace; // a system colour, negative when stored
    a.wrapText = true;
    GridColumnSettings b;
    b.dataField = QStringLiteral("Played");
    b.caption = QStringLiteral("Played\\it = \"yes\"\r\nor not"); // escapes survive
    b.name = QStringLiteral("PlayedCol");
    b.width = 615;
    b.visible = false;
    b.order = 0;
    b.presentation = PresentCheckBox;
    b.fetchStyle = true;
    // The order runs against the position in the list: the first column has order 1 and the second
    // order 0. A loader that mixes up the two does not get the same layout back.
    a.order = 1;
    l.columns = {a, b};
    return l;
}

// Each test gets its own fixture and so an empty folder, which is removed afterwards.
class GridLayoutFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString &n) const { return dir.filePath(n); }
    // Writes the bytes unchanged, as the file is not opened in text mode. The file closes on
    // return, so a load right after it sees the whole content. A failed assertion leaves only this
    // function, not the calling test.
    void write(const QString &n, const QByteArray &bytes) const
    {
        QFile f(path(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString &n) const
    {
        QFile f(path(n));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

// The layout is asked for in another case than it was saved in.
TEST_F(GridLayoutFileTest, SavedLayoutLoadsBackUnchanged)
{
    const GridLayout l = sampleLayout(QStringLiteral("music_gridx_col"));
    GridLayoutFile::save(path("music_gridx_col.grx"), l);
    EXPECT_EQ(GridLayoutFile::load(path("music_gridx_col.grx"), QStringLiteral("MUSIC_gridx_col")), l);
}

TEST_F(GridLayoutFileTest, FileIsPlainTextWithCrLfAndSignedColours)
{
    GridLayoutFile::save(path("a.grx"), sampleLayout(QStringLiteral("a")));
    QByteArray text = read("a.grx");
    EXPECT_TRUE(text.startsWith("CORVANE GRID LAYOUTS 1\r\nLayout=a\r\nRowHeight=420\r\n"));
    EXPECT_TRUE(text.contains("Column=0\r\nDataField=Artist\r\n"));
    // System colours have the top bit set, so as signed 32-bit numbers they are negative:
    // 0x8000000F is -2147483648 + 15 = -2147483633.
    EXPECT_TRUE(text.contains("BackColor=-2147483633\r\n"));
    EXPECT_TRUE(text.contains("FontSize=10.5\r\n"));
    // The backslash is doubled and the line break written as the four characters \r\n, so a value
    // never runs over its line. Quotes need no escape.
    EXPECT_TRUE(text.contains("Caption=Played\\\\it = \"yes\"\\r\\nor not\r\n"));
    EXPECT_TRUE(text.endsWith("End=a\r\n"));
    // With all CR LF pairs taken out, a line feed that is left had no CR before it. This changes
    // the text, so it comes last.
    EXPECT_FALSE(text.replace("\r\n", "").contains('\n'));
}

TEST_F(GridLayoutFileTest, AddingReplacesTheSameNameAndKeepsOthers)
{
    GridLayout first = sampleLayout(QStringLiteral("one"));
    GridLayoutFile::save(path("l.grx"), first);
    GridLayoutFile::save(path("l.grx"), sampleLayout(QStringLiteral("two")));
    first.rowHeight = 600;
    first.name = QStringLiteral("ONE");
    GridLayoutFile::save(path("l.grx"), first);
    // The replaced layout keeps its place in the file but takes the new spelling of its name.
    EXPECT_EQ(GridLayoutFile::names(path("l.grx")), (QStringList{"ONE", "two"}));
    EXPECT_EQ(GridLayoutFile::load(path("l.grx"), QStringLiteral("one")).rowHeight, 600);
    EXPECT_EQ(GridLayoutFile::load(path("l.grx"), QStringLiteral("two")).rowHeight, 420);
}

// A higher number in the first line does not stop the loading, and unknown keys are skipped both
// in the layout and inside a column.
TEST_F(GridLayoutFileTest, UnknownKeysAndCommentsArePassedOver)
{
    write("n.grx", "CORVANE GRID LAYOUTS 3\r\n; written by a later version\r\nLayout=x\r\nRowHeight=300\r\n"
                   "Sparkle=9\r\nColumn=0\r\nDataField=Title\r\nGlow=1\r\nWidth=1000\r\nEnd=x\r\n");
    const GridLayout l = GridLayoutFile::load(path("n.grx"), QStringLiteral("x"));
    ASSERT_EQ(l.columns.size(), 1);
    EXPECT_EQ(l.columns[0].dataField, "Title");
    EXPECT_EQ(l.columns[0].name, "Title"); // a missing name takes the data field
    EXPECT_EQ(l.columns[0].width, 1000);
    EXPECT_EQ(l.rowHeight, 300);
}

// A missing file has its own number; whatever is wrong inside an existing file gives the same one.
// Columns must count up from 0, so a first Column=1 is an error, and so is a layout without its
// End line.
TEST_F(GridLayoutFileTest, LoadErrorsCarryTheNumbersCallersTest)
{
    struct Case {
        const char *what;
        QByteArray content; // null: no file
        const char *name;
        int number;
    };
    const Case cases[] = {
        {"missing file", QByteArray(), "x", err::FileNotFound},
        {"empty file", QByteArray(""), "x", err::InvalidProcedureCall},
        {"other program's file", QByteArray("\x01\x02binary"), "x", err::InvalidProcedureCall},
        {"no such layout", QByteArray("CORVANE GRID LAYOUTS 1\r\nLayout=y\r\nEnd=y\r\n"), "x", err::InvalidProcedureCall},
        {"bad number", QByteArray("CORVANE GRID LAYOUTS 1\r\nLayout=x\r\nRowHeight=tall\r\nEnd=x\r\n"), "x",
         err::InvalidProcedureCall},
        {"columns out of order", QByteArray("CORVANE GRID LAYOUTS 1\r\nLayout=x\r\nColumn=1\r\nEnd=x\r\n"), "x",
         err::InvalidProcedureCall},
        {"cut short", QByteArray("CORVANE GRID LAYOUTS 1\r\nLayout=x\r\nColumn=0\r\nWidth=100\r\n"), "x",
         err::InvalidProcedureCall},
    };
    for (const Case &c : cases) {
        const QString file = path(QString::fromLatin1(c.what) + ".grx");
        // QByteArray("") is empty but not null, so the "empty file" case does create a file.
        if (!c.content.isNull())
            write(QString::fromLatin1(c.what) + ".grx", c.content);
        // The exception is caught by hand because its number has to be checked. ADD_FAILURE does
        // not leave the test, so the remaining cases still run.
        try {
            GridLayoutFile::load(file, QString::fromLatin1(c.name));
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const Error &e) {
            EXPECT_EQ(e.number(), c.number) << c.what;
        }
    }
}

// Content that cannot be read as layouts does not block saving; nothing of it is kept.
TEST_F(GridLayoutFileTest, SavingOverADamagedFileReplacesIt)
{
    write("d.grx", "garbage that is not a layout");
    GridLayoutFile::save(path("d.grx"), sampleLayout(QStringLiteral("d")));
    EXPECT_EQ(GridLayoutFile::names(path("d.grx")), QStringList{"d"});
}

TEST_F(GridLayoutFileTest, SavingIntoAMissingFolderFailsWithoutPretending)
{
    try {
        GridLayoutFile::save(path("no/such/folder/x.grx"), sampleLayout(QStringLiteral("x")));
        ADD_FAILURE() << "saved";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), err::PathFileAccessError);
    }
}

TEST(GridLayoutFileOnAFullDisk, SavingGives61AndKeepsTheSavedLayouts)
{
    // The steps on the small disk return their results as lines, which are compared after the run.
    const test::SmallDiskRun run = test::onSmallDisk(64 * 1024, [](const QString &disk) {
        const QString file = QDir(disk).filePath(QStringLiteral("music_gridx_col.grx"));
        // Saved while there is still room, so that the failed saves have something to damage.
        GridLayoutFile::save(file, sampleLayout(QStringLiteral("first")));
        test::fillUp(disk);
        // A file that fails as it is written, and one that fails only when
        // it is put in place.
        GridLayout wide = sampleLayout(QStringLiteral("wide"));
        // Makes 202 columns out of 2, for a file far larger than the others.
        for (int i = 0; i < 200; ++i)
            wide.columns << wide.columns.front();
        QStringList seen;
        for (const GridLayout &layout : {sampleLayout(QStringLiteral("second")), wide})
            seen << QString::number(test::errorNumberOf([&] { GridLayoutFile::save(file, layout); }));
        // The list of names shows that the first layout can still be read, and the list of entries
        // that no half-written file was left beside it.
        seen << GridLayoutFile::names(file).join(QLatin1Char(',')) << test::entriesOf(disk).join(QLatin1Char(' '));
        return seen;
    });
    // Where no small disk can be set up, the test is skipped with the reason instead of failing.
    if (!run.available)
        GTEST_SKIP() << run.why.toStdString();
    EXPECT_EQ(run.lines, (QStringList{"61", "61", "first", "filler music_gridx_col.grx"}));
}
