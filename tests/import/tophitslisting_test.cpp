// SPDX-License-Identifier: GPL-3.0-or-later
// The Top Hits RPM listing reader: how a line is split, which identifier a
// track gives, and which identifiers a whole listing lists, once each.
#include "import/TopHitsListing.h"

#include "platform/core/Progress.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::tophits;
using corvane::test::CorvaneTest;

namespace {

// A track line of quoted fields, field 1 first; disc and track go into
// fields 12 and 13 of a line of `count` fields.
QString track(const QString &disc, const QString &trackNo, int count = 15)
{
    // The two constants count fields from 1 and the list from 0, hence the minus 1 below. A short
    // line simply goes without them: with a count of 11 neither disc nor track is set, with 12 the
    // disc is set and the track text is dropped.
    QStringList fields;
    for (int i = 1; i <= count; ++i)
        fields << QStringLiteral("f%1").arg(i);
    if (count >= kDiscField)
        fields[kDiscField - 1] = disc;
    if (count >= kTrackField)
        fields[kTrackField - 1] = trackNo;
    // Joining with quote, comma, quote puts the inner quotes in, and the two outer ones complete
    // the line: f1 and f2 become "f1","f2".
    return QLatin1Char('"') + fields.join(QStringLiteral("\",\"")) + QLatin1Char('"');
}

// The reader skips the first line whatever it holds, so three short fields are enough.
const QString kHeader = QStringLiteral("\"a\",\"b\",\"c\"");

// What one reading gave. An error of 0 means that no Error was thrown, and step then stays 0 too.
struct Reading {
    QStringList listed;
    long long lines = 0;
    bool complete = false;
    int error = 0;
    int step = 0;
};

// Runs a whole reading over text in memory. The lines are joined by CR LF with none after the
// last, so the last line has to be read without a line end, and an empty list gives an empty text.
// onListed gets the running Progress, which lets a test cancel from inside the reading.
Reading readListing(const QStringList &lines, const std::function<void(Progress &, const QString &)> &onListed = {})
{
    Reading r;
    Progress progress;
    TopHitsListingReader reader;
    // The identifier is recorded before onListed runs, so one that triggers a cancel still shows
    // up in the result.
    reader.listed = [&](const QString &id) {
        r.listed << id;
        if (onListed)
            onListed(progress, id);
    };
    // Declared outside the try block, because the handler reads from it the step reached when the
    // error was thrown.
    Step at;
    try {
        r.complete = reader.readText(lines.join(QStringLiteral("\r\n")), at, progress);
    } catch (const Error &e) {
        r.error = e.number();
        r.step = at.erl();
    }
    // Taken after the handler, so a reading that failed also reports how many lines it had
    // counted.
    r.lines = progress.done();
    return r;
}

} // namespace

// Only quote, comma, quote parts two fields, and the line's first and last characters are dropped
// unseen. So "a",5,"b","c" has one separator, the one before c, and everything ahead of it is one
// field: a",5,"b.
TEST(TopHitsListing, LinesAreSplitAtQuoteCommaQuote)
{
    struct Case {
        const char *name;
        QString line;
        QStringList fields;
    };
    const QList<Case> cases = {
        {"quoted fields", R"("a","b","c")", {"a", "b", "c"}},
        {"an empty quoted field", R"("a","","c")", {"a", "", "c"}},
        {"two commas stand for a quoted blank", R"("a",,"c")", {"a", " ", "c"}},
        {"three commas for two", R"("a",,,"d")", {"a", " ", " ", "d"}},
        {"a comma inside quotes stays", R"("a,b","c")", {"a,b", "c"}},
        {"the last field loses the line's last character", R"("a","bc)", {"a", "b"}},
        {"an unquoted field runs into its neighbours", R"("a",5,"b","c")", {"a\",5,\"b", "c"}},
        {"an unquoted field at the end", R"("a","b",7)", {"a", "b\","}},
        {"no quoted field", "1,2,3", {}},
        {"an empty line", "", {}},
    };
    for (const Case &c : cases) {
        Step at;
        EXPECT_EQ(splitFields(preparedLine(c.line), at), c.fields) << c.name;
    }
}

// A disc such as T100 or V7 is the identifier by itself, whatever the track holds. A two-letter
// series such as RA needs its track: 59 gives RA59, a blank-padded 7 is trimmed, and 0, nothing or
// a letter give an empty identifier. A leading blank is not forgiven, though a trailing one is.
TEST(TopHitsListing, TheIdentifierOfATrack)
{
    struct Case {
        QString disc, track, id;
    };
    const QList<Case> cases = {
        {"T100", "1", "T100"}, {"t100", "1", "t100"}, {"T100 ", "", "T100"}, {"C100", "x", "C100"},
        {"M25", "0", "M25"},   {"V7", "", "V7"},      {"X123", "", "X123"},  {"RA", "59", "RA59"},
        {"RH", " 7 ", "RH7"},  {"RA", "0", ""},       {"RA", "", ""},        {"RA", "A", ""},
        {" C100", "1", ""},    {"RAB", "5", ""},      {"R", "5", ""},        {"RA", "5a", "RA5a"},
    };
    for (const Case &c : cases) {
        Step at;
        EXPECT_EQ(identifier(c.disc, c.track, at), c.id) << c.disc.toStdString() << "/" << c.track.toStdString();
    }
}

// The results fit one text in which each identifier stands between dashes. After T100 and C200 it
// reads -T100--C200-, which contains -T100--C200- but not -T100-C200-, so the first is refused and
// the second is new. In the same way T10-C200 covers T10 and C200, but not T10-C2.
TEST(TopHitsListing, AnIdentifierIsListedOnceByTheJoinedTextRule)
{
    struct Case {
        const char *name;
        QStringList offered;
        QStringList listed;
    };
    const QList<Case> cases = {
        {"repeats", {"T100", "T100", "RA59", "T100"}, {"T100", "RA59"}},
        // The run picks an entry's rows without regard to letter case: a code
        // listed in two cases would import its rows twice.
        {"letter case does not count, the first spelling is kept", {"t100", "T100", "RA7", "ra7", "Ra7"}, {"t100", "RA7"}},
        {"nor in a dashed one", {"T10-c200", "t10-C200", "C200"}, {"T10-c200"}},
        {"a piece of a dashed one is listed already", {"T10-C200", "C200", "T10", "T10-C2"}, {"T10-C200", "T10-C2"}},
        {"a dashed one across two listed", {"T100", "C200", "T100--C200", "T100-C200"}, {"T100", "C200", "T100-C200"}},
    };
    for (const Case &c : cases) {
        // A new set for each case, since what one case listed would make the next one's
        // identifiers look like repeats.
        ListedIdentifiers ids;
        QStringList listed;
        for (const QString &id : c.offered)
            if (ids.add(id))
                listed << id;
        EXPECT_EQ(listed, c.listed) << c.name;
    }
}

// The line count includes the header and the lines that list nothing. In the shifted case the
// second field swallows 2",3,"4, so each later field moves down by two: RA lands in field 10 and
// T200 in field 12.
TEST(TopHitsListing, AListingListsEachItemOnceAndSkipsItsHeader)
{
    struct Case {
        const char *name;
        QStringList lines;
        QStringList listed;
        long long lines_read;
    };
    const QList<Case> cases = {
        {"an empty file", {}, {}, 0},
        {"the header only, even holding a track", {track("RA", "59")}, {}, 1},
        {"a series and discs",
         {kHeader, track("T100", "1"), track("T100", "2"), track("RA", "59"), track("T100", "3"), track("RH", " 7 ")},
         {"T100", "RA59", "RH7"},
         6},
        {"tracks 0, none and a letter list nothing",
         {kHeader, track("RA", "0"), track("RA", ""), track("RA", "B"), track("RA", "1")},
         {"RA1"},
         5},
        {"too short and not a series",
         {kHeader, track("T1", "1"), track(" C100", "1"), track("C100", "1")},
         {"C100"},
         4},
        {"fewer than 12 fields, exactly 12",
         {kHeader, track("T100", "1", 11), track("T200", "", 12), track("RA", "", 12)},
         {"T200"},
         4},
        {"empty unquoted fields keep the numbering",
         {kHeader, R"("1","2","3","4","5","6","7","8","9","10",,"RA","59")",
          R"("1","2","3","4","5","6","7","8","9",,,"RB","60")"},
         {"RA59", "RB60"},
         3},
        // Field 3 written without quotes: fields 14 and 15 are read as 12 and 13.
        {"an unquoted field shifts the fields after it",
         {kHeader, R"("1","2",3,"4","5","6","7","8","9","10","11","RA","5","T200","1")"},
         {"T200"},
         2},
        {"lines ending in LF alone", {kHeader + "\n" + track("T300", "1")}, {"T300"}, 2},
        {"a code in two letter cases is one entry",
         {kHeader, track("T100", "1"), track("t100", "2"), track("RA", "7"), track("ra", "7"), track("T100", "3")},
         {"T100", "RA7"},
         6},
    };
    for (const Case &c : cases) {
        const Reading r = readListing(c.lines);
        EXPECT_TRUE(r.complete) << c.name;
        EXPECT_EQ(r.error, 0) << c.name;
        EXPECT_EQ(r.listed, c.listed) << c.name;
        EXPECT_EQ(r.lines, c.lines_read) << c.name;
    }
}

// The counts show where each failure falls. With too many fields the bad line is already counted
// (header, T100, bad line: 3), while the overlong line fails before it is counted (2).
TEST(TopHitsListing, ALineTheReaderCannotTakeStopsItKeepingWhatWasListed)
{
    // Each field carries its own quotes, so a plain comma joins them and the first 30 can be
    // reused below for the longest line that is taken.
    QStringList fields31;
    for (int i = 1; i <= 31; ++i)
        fields31 << QStringLiteral("\"f%1\"").arg(i);
    struct Case {
        const char *name;
        QString bad;
        int error, step;
        long long lines; // counted before the failure
    };
    const QList<Case> cases = {
        {"31 fields", fields31.join(QLatin1Char(',')), 9, 61, 3},
        {"32 fields", fields31.join(QLatin1Char(',')) + ",\"32\"", 9, 69, 3},
        {"a line of 32,768 characters", track("T900", "1") + QString(32768, QLatin1Char(' ')), 6, 61, 2},
    };
    for (const Case &c : cases) {
        // T200 stands after the bad line to prove that reading stops there and does not skip to
        // the next line.
        const Reading r = readListing({kHeader, track("T100", "1"), c.bad, track("T200", "1")});
        EXPECT_FALSE(r.complete) << c.name;
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.step, c.step) << c.name;
        EXPECT_EQ(r.listed, QStringList{"T100"}) << c.name;
        EXPECT_EQ(r.lines, c.lines) << c.name;
    }
    // 30 fields and a line of 32,767 characters are taken.
    const QString longest = track("T900", "1");
    // The padding fills the line up to exactly 32,767 characters. It goes after the last quote, so
    // field 12 still reads T900. The 30-field line is accepted but lists nothing, as f12 is no
    // identifier.
    const Reading r = readListing({kHeader, fields31.mid(0, 30).join(QLatin1Char(',')),
                                   longest + QString(32767 - longest.size(), QLatin1Char(' '))});
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.listed, QStringList{"T900"});
}

TEST(TopHitsListing, ACancelledProgressEndsTheReadingAfterTheLine)
{
    const Reading r = readListing({kHeader, track("T100", "1"), track("T200", "1"), track("T300", "1")},
                                  [](Progress &p, const QString &id) {
                                      if (id == QLatin1String("T200"))
                                          p.cancel();
                                  });
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.listed, (QStringList{"T100", "T200"}));
    EXPECT_EQ(r.lines, 3);
}

TEST_F(CorvaneTest, TopHitsListingFileIsReadOrMissing)
{
    // This text ends in a line end, unlike those built by readListing.
    env.write("rpm.csv", (kHeader + "\r\n" + track("T100", "1") + "\r\n").toUtf8());
    TopHitsListingReader reader;
    QStringList listed;
    reader.listed = [&listed](const QString &id) { listed << id; };
    Progress progress;
    Step at;
    EXPECT_TRUE(reader.readFile(env.path("rpm.csv"), at, progress));
    EXPECT_EQ(listed, QStringList{"T100"});
    // Another reading starts from nothing listed.
    EXPECT_TRUE(reader.readFile(env.path("rpm.csv"), at, progress));
    // The same reader is used twice. Had it remembered T100 from the first reading, the second
    // would have added nothing.
    EXPECT_EQ(listed, (QStringList{"T100", "T100"}));
    // A missing file is raised as an error, not returned as false, and the step tells the caller
    // where it arose.
    EXPECT_EQ(test::errorNumberOf([&] { reader.readFile(env.path("none.csv"), at, progress); }), 53);
    EXPECT_EQ(at.erl(), 61);
}
