// SPDX-License-Identifier: GPL-3.0-or-later
// The Promo Only listings read without a window: the release entries of a
// listing, the lines that belong to an entry, the columns of a line and the
// values a song takes from them.
#include "import/PromoOnlyListing.h"

#include "platform/core/Error.h"
#include "support/ErrorNumber.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::promoonly;

namespace {

// One listing line: the fields joined by tabs.
QString line(const QStringList &fields)
{
    return fields.join(u'\t');
}

// An ordinary line: track, date, series, title, artist, BPM, -, time, ending.
QString song(const QString &track, const QString &date, const QString &series, const QString &title = "Title",
             const QString &artist = "Artist")
{
    return line({track, date, series, title, artist, "120", "", "3:45", "Cold"});
}

// A DVD line: track in two fields, date, series, -, title, artist, BPM, -,
// time, ending.
QString dvdSong(const QString &disc, const QString &track, const QString &date, const QString &series)
{
    // Compared with an ordinary line there is one field more before the date and one more between
    // series and title. The word "skip" marks that second field, so it would show up in a result
    // if the columns were taken wrongly.
    return line({disc, track, date, series, "skip", "Title", "Artist", "98", "", "4:01", "Fade"});
}

// What one read gave: the entries handed out, including those from before an error, and the number
// and step of that error. An errorNumber of 0 means the read came to its end.
struct ReadResult {
    QStringList entries;
    int errorNumber = 0;
    int errorLine = 0;
};

ReadResult read(const QStringList &lines, bool dvd = false)
{
    ReadResult r;
    ListingReader reader(dvd);
    // Declared outside the try block so that the step reached is still known in the catch, where
    // it becomes errorLine.
    Step at;
    try {
        readListing(lines.join(QStringLiteral("\r\n")), reader, at, [&](const QString &e) { r.entries << e; });
    } catch (const Error &e) {
        r.errorNumber = e.number();
        r.errorLine = at.erl();
    }
    // A read without an error must also have reached its last step, 100, so each case that
    // succeeds checks this as well.
    if (r.errorNumber == 0) {
        EXPECT_EQ(at.erl(), 100);
    }
    return r;
}

} // namespace

TEST(PromoOnlyListing, TheReaderGivesOneEntryPerSeriesAndDate)
{
    const QString title = line({"Track", "Date", "Series", "Title", "Artist", "BPM", "Mix", "Time", "Ending"});
    struct Case {
        const char *name;
        QStringList lines;
        bool dvd;
        QStringList entries;
        int errorNumber = 0, errorLine = 0;
    };
    // Some results need working out. An ordinary read of the DVD line takes its second field, 3,
    // as the date and its third, 5/6/2008, as the series, which gives "5/6/2008-3". Two-digit
    // years up to 29 fall in the 2000s and from 30 in the 1900s. 2/30/2008 has the form of a date
    // but is none, so it stays as written. A missing tab is error 5, and the step tells which one:
    // 63 for the tab after the date, 64 for the one after the series.
    const QList<Case> cases = {
        {"one series one date", {song("1", "2/15/2008", "C-RADIO"), song("2", "2/15/2008", "C-RADIO")}, false,
         {"C-RADIO-2008-02-15"}},
        {"two dates", {song("1", "2/15/2008", "C-RADIO"), song("1", "3/1/2008", "C-RADIO")}, false,
         {"C-RADIO-2008-02-15", "C-RADIO-2008-03-01"}},
        {"a 12-character series", {song("1", "3/7/2008", "ABCDEFGHIJKL")}, false, {"ABCDEFGHIJ-2008-03-07"}},
        {"four- and two-digit years", {song("1", "3/7/2008", "U-CLUB"), song("2", "3/7/08", "U-CLUB")}, false,
         {"U-CLUB-2008-03-07"}},
        {"the two-digit window", {song("1", "1/2/29", "A"), song("1", "1/2/30", "A")}, false,
         {"A-2029-01-02", "A-1930-01-02"}},
        {"no date stays as written", {song("1", "soon", "X-CLUB"), song("1", "2/30/2008", "X-CLUB")}, false,
         {"X-CLUB-soon", "X-CLUB-2/30/2008"}},
        {"quoted fields", {line({"\"1\"", "\"4/2/2008\"", "\"P-LATIN\"", "x"})}, false, {"P-LATIN-2008-04-02"}},
        {"empty and blank lines, a title line", {"", title, "   ", song("1", "2/15/2008", "C-RADIO"), ""}, false,
         {"C-RADIO-2008-02-15"}},
        {"DVD layout", {dvdSong("DVD1", "3", "5/6/2008", "DVD-CLUB")}, true, {"DVD-CLUB-2008-05-06"}},
        {"ordinary read of a DVD line", {dvdSong("DVD1", "3", "5/6/2008", "DVD-CLUB")}, false, {"5/6/2008-3"}},
        {"a line with one tab", {song("1", "2/15/2008", "C-RADIO"), "1\t2/15/2008"}, false, {"C-RADIO-2008-02-15"},
         5, 63},
        {"no tab after the series", {"1\t2/15/2008\tC-RADIO"}, false, {}, 5, 64},
        {"a DVD line with two tabs", {"D\t1\t2/15/2008"}, true, {}, 5, 63},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = read(c.lines, c.dvd);
        // Compared in the failing cases too: entries found before the bad line have already been
        // handed out and stay in the result.
        EXPECT_EQ(r.entries, c.entries);
        EXPECT_EQ(r.errorNumber, c.errorNumber);
        EXPECT_EQ(r.errorLine, c.errorLine);
    }
}

TEST(PromoOnlyListing, TheReaderTakesAtMost9000Entries)
{
    // The years run from 1000 to 9999 with one series and one day, which makes exactly 9000
    // different entries, all with four-digit years that no century rule touches.
    QStringList lines;
    for (int i = 0; i < 9000; ++i)
        lines << song("1", QStringLiteral("1/1/%1").arg(1000 + i), QStringLiteral("S"));
    lines << song("1", "1/1/1000", "S"); // a repeat is passed over
    EXPECT_EQ(read(lines).entries.size(), 9000);
    // The 9001st different entry is error 9 at step 70. The 9000 before it have been handed out by
    // then.
    lines << song("1", "1/1/2001", "T");
    const ReadResult r = read(lines);
    EXPECT_EQ(r.entries.size(), 9000);
    EXPECT_EQ(r.errorNumber, 9);
    EXPECT_EQ(r.errorLine, 70);
}

TEST(PromoOnlyListing, ADvdListingIsToldByTheFileNameOnly)
{
    // Letter case plays no part, but a folder named DVD does not make a listing a DVD listing, as
    // the last two paths show.
    EXPECT_TRUE(isDvdListing("/home/dj/lists/Promo_DVD_2008.txt"));
    EXPECT_TRUE(isDvdListing("/home/dj/lists/promodvd.TXT"));
    EXPECT_FALSE(isDvdListing("/home/dj/DVD stuff/promo.txt"));
    EXPECT_FALSE(isDvdListing("C:/dvd/promo.txt"));
}

TEST(PromoOnlyListing, ALineBelongsToItsOwnSeriesAndReleaseDateOnly)
{
    const Release r = releaseOf("C-RADIO-2008-02-05");
    EXPECT_EQ(r.series, "C-RADIO");
    struct Case {
        QString line;
        bool dvd;
        bool belongs;
    };
    // The date is compared as written text, in the two forms the entry's date can take: 2/5/2008
    // and 2/5/08. That is why 02/05/2008 does not belong although it is the same day. The series
    // must match as a whole, not as a part of a longer name, and it counts in its own column
    // alone: C-RADIO as title or artist is not enough. A line with too few tabs belongs to nothing
    // and raises no error here.
    const QList<Case> cases = {
        {song("1", "2/5/2008", "C-RADIO"), false, true},
        {song("1", "2/5/08", "C-RADIO"), false, true},
        {song("1", "\"2/5/2008\"", "\"C-RADIO\""), false, true},
        {song("1", "02/05/2008", "C-RADIO"), false, false},
        {song("1", "2/5/2009", "C-RADIO"), false, false},
        {song("1", "2/5/2008", "MC-RADIO"), false, false},
        {song("1", "2/5/2008", "C-RADIO-X"), false, false},
        {song("1", "2/5/2008", " C-RADIO"), false, true},
        {song("1", "2/5/2008", "\" C-RADIO \""), false, true},
        {song("1", "2/5/2008", "U-CLUB", "C-RADIO hit", "C-RADIO"), false, false},
        {"1\t2/5/2008", false, false},
        {dvdSong("D", "1", "2/5/2008", "C-RADIO"), true, true},
        {dvdSong("D", "1", "2/5/2008", "C-RADIO"), false, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(belongsTo(c.line, c.dvd, r), c.belongs) << c.line.toStdString();

    // A series cut to 10 in its entry takes the lines of the whole series.
    EXPECT_TRUE(belongsTo(song("1", "3/7/2008", "ABCDEFGHIJKL"), false, releaseOf("ABCDEFGHIJ-2008-03-07")));
    // An entry whose date is no date takes no line.
    EXPECT_FALSE(belongsTo(song("1", "soon", "X-CLUB"), false, releaseOf("X-CLUB-soon-soon-x")));
    // This text is a bare date of 10 characters with no series in front of it, so it cannot be
    // split and gives error 5.
    EXPECT_EQ(test::errorNumberOf([] { releaseOf("2008-02-05"); }), 5);
}

TEST(PromoOnlyListing, ColumnsOfOrdinaryAndDvdLines)
{
    QStringList c;
    // The outer quotes of a field go and the inner ones stay, so "Title "x"" becomes Title "x". A
    // comma does not divide anything, because fields end at tabs.
    ASSERT_TRUE(splitColumns(line({"\"7\"", "2/5/2008", "C-RADIO", "\"Title \"x\"\"", "Last, First", "128"}), false, c));
    // Columns are counted from 1 to 30, so the list has 31 places and the checks start at place 1.
    EXPECT_EQ(c.size(), 31);
    EXPECT_EQ(c.mid(1, 7), (QStringList{"7", "2/5/2008", "C-RADIO", "Title \"x\"", "Last, First", "128", ""}));

    // The two track fields are joined by "-" and the field before the title is dropped. From there
    // on a DVD line has its values in the same columns as an ordinary line, so later code needs no
    // second layout.
    ASSERT_TRUE(splitColumns(dvdSong("DVD1", "03", "2/5/2008", "V-CLUB"), true, c));
    EXPECT_EQ(c.mid(1, 10), (QStringList{"DVD1-03", "2/5/2008", "V-CLUB", "Title", "Artist", "98", "", "4:01",
                                         "Fade", ""}));
    // An empty second half leaves no "-".
    ASSERT_TRUE(splitColumns(line({"DVD1", "", "2/5/2008", "V-CLUB"}), true, c));
    EXPECT_EQ(c[1], "DVD1");

    // A short line after a long one keeps nothing of it.
    ASSERT_TRUE(splitColumns(song("1", "2/5/2008", "C-RADIO"), false, c));
    ASSERT_TRUE(splitColumns(line({"2", "2/5/2008", "C-RADIO", "Short"}), false, c));
    EXPECT_EQ(c.mid(4, 6), (QStringList{"Short", "", "", "", "", ""}));

    // Too few tabs give false, not an error. One tab is still too few for a DVD line.
    EXPECT_FALSE(splitColumns("no tab at all", false, c));
    EXPECT_FALSE(splitColumns("one\ttab", true, c));

    // Thirty fields fill the last column; a thirty-first is error 9 and is not dropped silently.
    QStringList thirty;
    for (int i = 1; i <= 30; ++i)
        thirty << QString::number(i);
    ASSERT_TRUE(splitColumns(line(thirty), false, c));
    EXPECT_EQ(c[30], "30");
    thirty << "31";
    EXPECT_EQ(test::errorNumberOf([&] { splitColumns(line(thirty), false, c); }), 9);
}

TEST(PromoOnlyListing, SongValuesMadeOfTheColumns)
{
    // What follows the last comma or hyphen is the track: "1,12" gives 12 and "CD1-07" gives 07. A
    // single digit standing alone gets a leading zero, whereas the 3 of "A-1-3" stays bare.
    const QList<std::pair<QString, QString>> tracks = {
        {"5", "05"}, {" 5 ", "05"}, {"1,12", "12"}, {"CD1-07", "07"}, {"A-1-3", "3"}, {"12", "12"}, {"", ""}};
    for (const auto &[in, out] : tracks)
        EXPECT_EQ(trackOf(in), out) << in.toStdString();

    struct Artist {
        QString column;
        bool firstLast;
        QString stored;
    };
    // With firstLast set, the parts around the comma change places, with or without a blank after
    // it. A name without a comma is merely trimmed, and with firstLast off the order stays as
    // listed.
    for (const Artist &a : {Artist{"Last, First", true, "First Last"}, Artist{"Last,First", true, "First Last"},
                            Artist{" Madonna ", true, "Madonna"}, Artist{"Last, First", false, "Last, First"}})
        EXPECT_EQ(artistOf(a.column, a.firstLast), a.stored) << a.column.toStdString();

    // A short ID is the letters for the series, then two digits of the year and two of the month:
    // U-CLUB-2007-11-30 gives UC, 07 and 11. The day is not in it. A series without letters of its
    // own, or an item without a date, gives an empty text, and the run then keeps the whole entry
    // as ID.
    const QList<std::pair<QString, QString>> ids = {{"U-CLUB-2007-11-30", "UC0711"},
                                                    {"C-RADIO-2008-02-15", "CR0802"},
                                                    {"CC-RADIO-2008-01-04", "CC0801"},
                                                    {"MR-RADIO-2008-01-04", "MRR0801"},
                                                    {"MC-RADIO-2008-01-04", ""},
                                                    {"ALT-CLUB-2009-12-01", "AC0912"},
                                                    {"HOT-MIX-2008-01-04", ""},
                                                    {"C-RADIO", ""}};
    for (const auto &[item, id] : ids)
        EXPECT_EQ(shortIdOf(item), id) << item.toStdString();

    // Two-digit years get their century, 08 as 2008 and 98 as 1998. A text that is no date,
    // February 30 included, gives "0000" and no error.
    EXPECT_EQ(yearOf("2/5/2008"), "2008");
    EXPECT_EQ(yearOf("2/5/08"), "2008");
    EXPECT_EQ(yearOf("2/5/98"), "1998");
    EXPECT_EQ(yearOf("02/30/2008"), "0000");
    EXPECT_EQ(yearOf(""), "0000");
}
