// SPDX-License-Identifier: GPL-3.0-or-later
// The quick print's settings files (ssf.txt, ss.lay, ss.grd), their reset,
// and the page setup file shared by every catalogue.
#include "platform/core/TextFile.h"
#include "platform/grid/VbColor.h"
#include "reports/SimplePrintPageSetup.h"
#include "reports/SimplePrintSettings.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QtEndian>

namespace {

using namespace corvane;
using namespace corvane::reports;
using corvane::test::CorvaneTest;

// Tests how the quick print's settings are stored, using real files in the test's own folder.
// Layout columns made by column() are saved to three files and read back, with the exact bytes
// compared in between, since the format itself must hold. Further tests cover absent and damaged
// files, the reset and a save that fails halfway. The page setup is separate: a binary record with
// a small header in front of the data, checked both for its layout and for refusing lengths that
// do not fit.
SimplePrintColumn column(const char *field, const char *type, double width)
{
    SimplePrintColumn c;
    c.dataField = QString::fromUtf8(field);
    c.typeCode = QString::fromUtf8(type);
    c.width = width;
    // These are system colours, which are negative as signed numbers: they appear in ss.grd as
    // -2147483643 and -2147483640. The font is left at the struct's default.
    c.backColor = vbcolor::WindowBackground;
    c.foreColor = vbcolor::WindowText;
    return c;
}

class SimplePrintSettingsTest : public CorvaneTest {
protected:
    // The base name "music" starts the names of the three layout files; the page setup file does
    // not carry it.
    SimplePrintFiles files = SimplePrintFiles::in(env.folder(), QStringLiteral("music"));
};

TEST_F(SimplePrintSettingsTest, SavedLayoutReadsBackColumnByColumn)
{
    SimplePrintColumn artist = column("Artist", "10", 1440);
    SimplePrintColumn title = column("Song_Title", "10", 150); // narrower than 200: hidden next time
    title.fontName = QStringLiteral("Arial");
    // More digits than the file keeps: 12.123456 is written as 12.1235, and the width 1234.5677
    // below as 1234.568. The values read back are therefore compared with the rounded ones.
    title.fontSize = 12.123456;
    title.bold = true;
    title.foreColor = vbcolor::rgb(255, 0, 0);
    SimplePrintColumn played = column("Played", "1", 1234.5677);
    saveSimplePrintLayout(files, 225, {artist, title, played}, QStringLiteral("ORDER BY [Artist]"), true);

    EXPECT_EQ(env.read("musicssf.txt"), "Artist\r\nSong_Title\r\nPlayed\r\n");
    EXPECT_EQ(env.read("musicss.lay"), "orderby=ORDER BY [Artist]\r\nwraptext\r\n");
    // The first line is the row height. After it each column has one line: width, field, type
    // code, font name, font size, bold, back colour, fore colour. Widths and the row height are
    // quoted text with a leading blank, while font sizes and colours are bare numbers.
    EXPECT_EQ(env.read("musicss.grd"),
              "\" 225\"\r\n"
              "\" 1440\",\"Artist\",\"10\",\"MS Sans Serif\",8.25,#FALSE#,-2147483643,-2147483640\r\n"
              "\" 150\",\"Song_Title\",\"10\",\"Arial\",12.1235,#TRUE#,-2147483643,255\r\n"
              "\" 1234.568\",\"Played\",\"1\",\"MS Sans Serif\",8.25,#FALSE#,-2147483643,-2147483640\r\n");

    const SimplePrintColumnLayout back = readColumnLayout(files.columnLayout);
    EXPECT_FALSE(back.error.has_value());
    EXPECT_EQ(back.rowHeight, 225.0);
    // An assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(back.columns.size(), 3);
    EXPECT_EQ(back.columns[0].dataField, QStringLiteral("Artist"));
    EXPECT_FALSE(back.columns[0].hidden());
    EXPECT_FALSE(back.columns[0].checkBoxes());
    EXPECT_TRUE(back.columns[1].hidden());
    EXPECT_EQ(back.columns[1].fontName, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(back.columns[1].fontSize, 12.1235);
    EXPECT_TRUE(back.columns[1].bold);
    EXPECT_EQ(back.columns[1].foreColor, vbcolor::rgb(255, 0, 0));
    EXPECT_EQ(back.columns[1].backColor, vbcolor::WindowBackground);
    // Played has type code "1" and is shown as check boxes; Artist with "10" is not.
    EXPECT_TRUE(back.columns[2].checkBoxes());
    EXPECT_DOUBLE_EQ(back.columns[2].width, 1234.568);
    EXPECT_EQ(readWrapSetting(files.settings), std::optional<bool>(true));
    EXPECT_EQ(readCategoryList(files.categoryList),
              QStringList({QStringLiteral("Artist"), QStringLiteral("Song_Title"), QStringLiteral("Played")}));
}

TEST_F(SimplePrintSettingsTest, SettingsFileHoldsWraptextOnlyWhenTicked)
{
    saveSimplePrintLayout(files, 225, {column("Artist", "10", 1440)}, {}, false);
    // The orderby line is written even without a sort.
    EXPECT_EQ(env.read("musicss.lay"), "orderby=\r\n");
    EXPECT_EQ(readWrapSetting(files.settings), std::optional<bool>(false));
    // the report designer's lines are passed over
    env.write("musicss.lay", "desc=old report\r\nqry=SELECT * FROM MUSIC\r\norderby=x\r\nwraptext\r\n");
    EXPECT_EQ(readWrapSetting(files.settings), std::optional<bool>(true));
}

TEST_F(SimplePrintSettingsTest, MissingFilesReadAsNothingSaved)
{
    // Three answers for a missing file: no value for the wrap setting, which differs from the
    // false of a file without wraptext; an empty list for the categories; and an Error for the
    // column layout.
    EXPECT_EQ(readWrapSetting(files.settings), std::nullopt);
    EXPECT_TRUE(readCategoryList(files.categoryList).isEmpty());
    try {
        readColumnLayout(files.columnLayout);
        ADD_FAILURE() << "a missing ss.grd was read";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), err::FileNotFound);
    }
}

TEST_F(SimplePrintSettingsTest, DamagedColumnLayoutKeepsTheColumnsBeforeTheDamage)
{
    // A column counts only when its whole line can be read. The second text breaks off after three
    // of eight fields and keeps Artist from the line before; "maybe" in place of the truth value
    // loses Artist itself. A blank line at the end is no damage.
    const struct {
        const char *text;
        int columns;
        int error; // 0: none
    } cases[] = {
        {"\" 300\"\r\n\" 1440\",\"Artist\",\"10\",\"Arial\",9,#FALSE#,0,0\r\n\r\n", 1, 0},
        {"\" 300\"\r\n\" 1440\",\"Artist\",\"10\",\"Arial\",9,#FALSE#,0,0\r\n\" 900\",\"ID\",\"10\"\r\n", 1, 62},
        {"\" 300\"\r\n\" 1440\",\"Artist\",\"10\",\"Arial\",9,maybe,0,0\r\n", 0, 13},
        {"\"wide\"\r\n", 0, 13},
        {"\" 300\"\r\n\" 1440\",\"Artist\",\"10\",\"Arial\",9,#TRUE#,0,99999999999\r\n", 0, 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The parser does not throw: it returns the columns read so far together with the error,
        // so a caller has to look at both.
        const SimplePrintColumnLayout l = parseColumnLayout(QString::fromUtf8(c.text));
        EXPECT_EQ(l.columns.size(), c.columns);
        EXPECT_EQ(l.error ? l.error->number() : 0, c.error);
    }
}

TEST_F(SimplePrintSettingsTest, TypeCodeIsThatOfTheExactlySpelledCategory)
{
    // The two lists run in parallel. Played occurs twice with different codes, and the later one,
    // "1", is the one returned.
    const QStringList names{QStringLiteral("Artist"), QStringLiteral("Played"), QStringLiteral("Played")};
    const QStringList types{QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("1")};
    EXPECT_EQ(typeCodeOf(QStringLiteral("Artist"), names, types), QStringLiteral("10"));
    EXPECT_EQ(typeCodeOf(QStringLiteral("Played"), names, types), QStringLiteral("1"));
    EXPECT_EQ(typeCodeOf(QStringLiteral("artist"), names, types), QString());
}

TEST_F(SimplePrintSettingsTest, ResetDeletesTheThreeLayoutFilesOnly)
{
    // musicsstitle.grd begins like the layout files and otherssf.txt ends like one, so a reset
    // that deleted by pattern would take too much.
    for (const char *name : {"musicssf.txt", "musicss.grd", "musicss.lay", "musicsstitle.grd", "pagesetupss.dat",
                             "otherssf.txt"})
        env.write(QString::fromUtf8(name), "x\r\n");
    removeSimplePrintLayout(files);
    for (const char *gone : {"musicssf.txt", "musicss.grd", "musicss.lay"})
        EXPECT_FALSE(env.exists(QString::fromUtf8(gone))) << gone;
    for (const char *kept : {"musicsstitle.grd", "pagesetupss.dat", "otherssf.txt"})
        EXPECT_TRUE(env.exists(QString::fromUtf8(kept))) << kept;
    removeSimplePrintLayout(files); // nothing left to delete: no error
}

TEST_F(SimplePrintSettingsTest, FailedSaveKeepsWhatWasWrittenBeforeAndReportsTheError)
{
    env.write("musicssf.txt", "Old\r\n");
    QDir(env.folder()).mkdir(QStringLiteral("musicss.lay")); // a folder where the settings file goes
    // The order of writing shows in what is left: ss.grd is already there, ss.lay fails, and the
    // category list, which comes last, still has its old content.
    EXPECT_THROW(saveSimplePrintLayout(files, 225, {column("Artist", "10", 1440)}, {}, false), Error);
    EXPECT_TRUE(env.exists("musicss.grd"));
    EXPECT_EQ(env.read("musicssf.txt"), "Old\r\n");
}

TEST_F(SimplePrintSettingsTest, PageSetupIsRecordOneOfFixedRecords)
{
    // No file is not an error here, unlike an empty file, which the next test expects to be
    // refused.
    EXPECT_EQ(readPageSetup(files.pageSetup), std::nullopt);
    const QByteArray setup = "CORVANE PAGE SETUP 1\r\nPaper=A4\r\n";
    writePageSetup(files.pageSetup, setup);
    const QByteArray file = env.read("pagesetupss.dat");
    // The file is a full record long however short the setup is. This must hold before the header
    // is read through the raw pointer.
    ASSERT_EQ(file.size(), PageSetupRecordLength);
    const auto *p = reinterpret_cast<const uchar *>(file.constData());
    // A ten-byte header precedes the data, little-endian: 16 bits for the number of dimensions,
    // then 32 bits for the byte count at offset 2 and another 32 bits at offset 6.
    EXPECT_EQ(qFromLittleEndian<qint16>(p), 1);
    EXPECT_EQ(qFromLittleEndian<qint32>(p + 2), setup.size());
    EXPECT_EQ(qFromLittleEndian<qint32>(p + 6), 0);
    EXPECT_EQ(readPageSetup(files.pageSetup), std::optional<QByteArray>(setup));

    // a second record written by someone else survives the next write
    env.write("pagesetupss.dat", file + QByteArray(PageSetupRecordLength, 'z'));
    writePageSetup(files.pageSetup, "short");
    EXPECT_EQ(env.read("pagesetupss.dat").mid(PageSetupRecordLength), QByteArray(PageSetupRecordLength, 'z'));
    // The new setup is shorter than the one before it, so the reader has to stop at the count,
    // here 5 bytes, and not return the rest of the record.
    EXPECT_EQ(readPageSetup(files.pageSetup), std::optional<QByteArray>("short"));

    try {
        // A setup as long as the record leaves no room for the header and is rejected with error
        // 59.
        writePageSetup(files.pageSetup, QByteArray(PageSetupRecordLength, 'a'));
        ADD_FAILURE() << "an oversized page setup was written";
    } catch (const Error &e) {
        EXPECT_EQ(e.number(), 59);
    }
}

TEST_F(SimplePrintSettingsTest, DamagedPageSetupFileIsRefusedAsUnusableBytes)
{
    // Builds just the header; the last four bytes stay zero, as in a valid file.
    auto header = [](qint16 dims, qint32 count) {
        QByteArray h(10, '\0');
        qToLittleEndian<qint16>(dims, reinterpret_cast<uchar *>(h.data()));
        qToLittleEndian<qint32>(count, reinterpret_cast<uchar *>(h.data()) + 2);
        return h;
    };
    // Each entry breaks one check. The 5000-byte one really has all its data, so the record length
    // alone must reject it, while the last one promises 100 bytes and has 3.
    const QByteArray damaged[] = {
        QByteArray(),                                    // empty file
        QByteArray("abc"),                               // shorter than the array's header
        header(2, 4) + "abcd",                           // two dimensions
        header(1, -5),                                   // negative count
        header(1, 5000) + QByteArray(5000, 'a'),         // larger than a record
        header(1, 100) + "abc",                          // count past the end of the file
    };
    for (const QByteArray &bytes : damaged) {
        // Shown in hex because the bytes include zeros and are not readable text.
        SCOPED_TRACE(bytes.toHex().toStdString());
        env.write("pagesetupss.dat", bytes);
        try {
            readPageSetup(files.pageSetup);
            ADD_FAILURE() << "damaged page setup read";
        } catch (const Error &e) {
            // Every kind of damage ends in the same error, so a caller need not tell them apart.
            EXPECT_EQ(e.number(), 200);
        }
    }
}

} // namespace
