// SPDX-License-Identifier: GPL-3.0-or-later
// The simple text playlist without a window: the width answer, the settings
// file and the fixed-width line of one song.

#include "playlists/TextPlaylist.h"

#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

using namespace corvane;
using namespace corvane::test;
using namespace corvane::playlists;

namespace {

// Checks the text playlist's helper functions directly. Width answers go straight into
// widthFromAnswer. The line tests build a small catalogue in music.mdb, open a recordset on it and
// pass that to textPlaylistLine. The settings test writes playlistsettings.txt and reads it back
// through readTextPlaylistSettings.
TEST(TextPlaylistWidth, AnswersGiveAWholeWidthOrAreAskedAgain)
{
    // Fractions are cut, so "12.7" gives 12, while "0.5" becomes 0 and falls back to 30 just as
    // unreadable text does. A leading number is enough, as in "7x". An exponent counts: "9E3" is
    // 9000, but "1E9" and "7D33" are too large and are asked again.
    const struct {
        const char *answer;
        int width; // 0: asked again
    } cases[] = {{"12345", 0}, {"-5", 0},  {"-1", 0},      {"0", 30},   {"abc", 30}, {"", 30},
                 {"12.7", 12}, {"10", 10}, {"9999", 9999}, {"0.5", 30}, {"7x", 7},
                 {"7D33", 0},  {"1E9", 0},  {"9E3", 9000}};
    for (const auto &c : cases) {
        const std::optional<int> got = widthFromAnswer(QString::fromUtf8(c.answer));
        EXPECT_EQ(got.value_or(0), c.width) << c.answer;
    }
}

class TextPlaylistTest : public CorvaneTest {
protected:
    TextPlaylistTest()
    {
        // A01 is the plain song, A02 has a Null artist and no album, and A03 and A04 carry
        // characters that would break a line.
        db = TestCatalogue(env.path(QStringLiteral("music.mdb")))
                 .fields({fld("ID", dao::dbText, 15), fld("Song_Title", dao::dbText, 100),
                          fld("Artist", dao::dbText, 50), fld("BPM", dao::dbInteger), fld("Album", dao::dbText, 50)})
                 .row({"A01", "Seventeen letters", "Abba", 120, "Gold"})
                 .row({"A02", "Short", QVariant(), 96})
                 .row({"A03", "Two\r\nlines", "Tab\tbed", 100, "Line\nfeed\r"})
                 .row({"A04", QStringLiteral("V\vF\fN") + QChar(0x85) + QStringLiteral("end"),
                       QStringLiteral("L") + QChar(0x2028) + QStringLiteral("P") + QChar(0x2029)
                           + QStringLiteral("x"),
                       90, QStringLiteral("bell\aesc\x1b")})
                 .create();
    }
    QString line(const QString &select, const QStringList &names, const QString &width, int fieldcount = 5)
    {
        auto rs = db->openRecordset(select);
        // Places after the given names stay empty, which is how a shorter choice of categories
        // looks to textPlaylistLine.
        TextPlaylistFields fields{};
        for (int i = 0; i < names.size(); ++i)
            fields[size_t(i)] = names[i];
        return textPlaylistLine(*rs, fields, fieldcount, width);
    }
    std::shared_ptr<dao::Database> db;
};

TEST_F(TextPlaylistTest, EachChosenCategoryIsOneColumnOfTheWidth)
{
    const QString a01 = QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'A01'");
    const QString a02 = QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'A02'");
    const struct {
        QString select;
        QStringList names;
        const char *width;
        // A line is one blank followed by the value cut or padded to the width, repeated for the
        // next column. At width 10, "Seventeen letters" is cut to "Seventeen " with its blank. CR
        // and LF become a blank apiece, so "Two\r\nlines" holds two.
        const char *line;
    } cases[] = {
        {a01, {"artist", "Song_Title"}, "10", " Abba       Seventeen "},
        {a01, {"ID", "ID"}, "5", " A01   A01  "},               // chosen twice: two columns
        {a01, {"Nothing", "BPM"}, "4", " 120 "},                // not in the results: left out
        {a02, {"Artist", "Song_Title"}, "6", "        Short "}, // Null is empty
        {a01, {"Song_Title"}, "0", " "},                        // a width of 0 leaves nothing
        // Tabs and line breaks inside a value are blanks: one song, one line.
        {QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'A03'"),
         {"Song_Title", "Artist", "Album"},
         "12",
         " Two  lines   Tab bed      Line feed   "},
        // So is every other character a reader may take as a line end.
        {QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'A04'"),
         {"Song_Title", "Artist", "Album"},
         "9",
         " V F N end L P x     bell esc "},
        {QStringLiteral("SELECT [ID], [Artist] FROM MUSIC WHERE [ID] = 'A01'"),
         {"Song_Title", "Artist"},
         "5",
         " Abba "},
    };
    for (const auto &c : cases)
        EXPECT_EQ(line(c.select, c.names, QString::fromUtf8(c.width)), QString::fromUtf8(c.line))
            << c.names.join(QLatin1Char(',')).toStdString() << " width " << c.width;
    // Only the first fieldcount fields of the results take part.
    EXPECT_EQ(line(a01, {"Album", "ID"}, QStringLiteral("4"), 2), QStringLiteral(" A01 "));
    // A negative width is an invalid argument.
    EXPECT_EQ(errorNumberOf([&] { line(a01, {"ID"}, QStringLiteral("-5")); }), 5);
}

TEST_F(TextPlaylistTest, SettingsLoadTheWidthAndTheFirstFiftyCategories)
{
    // This has to come before the first write: with no settings file the read raises error 53
    // instead of returning empty settings.
    EXPECT_EQ(errorNumberOf([] { readTextPlaylistSettings(); }), 53);
    QByteArray file = "12\r\n";
    // One category more than there is room for. Cat50 lands in the last place, index 49, and Cat51
    // must be dropped without an error.
    for (int i = 1; i <= 51; ++i)
        file += "Cat" + QByteArray::number(i) + "\r\n";
    env.write(QStringLiteral("playlistsettings.txt"), file);
    TextPlaylistSettings s = readTextPlaylistSettings();
    EXPECT_EQ(s.width, QStringLiteral("12"));
    EXPECT_EQ(s.fields[0], QStringLiteral("Cat1"));
    EXPECT_EQ(s.fields[49], QStringLiteral("Cat50"));

    env.write(QStringLiteral("playlistsettings.txt"), "30\r\n");
    s = readTextPlaylistSettings();
    EXPECT_EQ(s.width, QStringLiteral("30"));
    // The file now holds just a width, so no name from the longer file read before may remain.
    EXPECT_TRUE(s.fields[0].isEmpty());
}

} // namespace
