// SPDX-License-Identifier: GPL-3.0-or-later
// Jet's LIKE patterns, letter-case-free comparison and the reading of dates.
#include "platform/db/JetDate.h"
#include "platform/db/JetText.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using dao::jettext::LikePattern;

// Builds a pattern and runs it over a text in one step. Both go in as UTF-8 bytes with a byte
// length, so "ö?" is three bytes but has to match the two characters of "ÖL".
bool like(const char *pattern, const char *text)
{
    // Named arrays keep the bytes alive for the whole statement below, where only pointers and
    // lengths are handed on.
    const QByteArray p = QByteArray(pattern), t = QByteArray(text);
    return LikePattern(p.constData(), int(p.size())).matches(t.constData(), int(t.size()));
}

struct LikeCase {
    const char *pattern, *text;
    bool match;
};

// The less obvious rows: an unclosed bracket as in "a[" matches itself, and % and _ are plain
// characters, not SQL wildcards. "*a*a*a*b" over a long run of a's has no match, which costs a
// matcher that retries every split of the stars a great deal of time. "[à-å]" takes Ä because its
// lower case ä lies inside the range. ß is not widened to SS.
const LikeCase kLike[] = {
    {"*", "", true},           {"*", "anything", true},     {"a*", "ABC", true},        {"*c", "abC", true},
    {"*b*", "abc", true},      {"*x*", "abc", false},       {"a?c", "abc", true},       {"a?c", "ac", false},
    {"#", "7", true},          {"#", "x", false},           {"##", "7", false},         {"[abc]", "B", true},
    {"[a-c]x", "cx", true},    {"[a-c]x", "dx", false},     {"[!a-c]x", "dx", true},    {"[!a-c]x", "ax", false},
    {"[*]", "*", true},        {"[?]", "a", false},         {"[#]", "#", true},         {"a[", "a[", true},
    {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    {"100%", "100%", true},    {"100%", "1000", false},     {"a_c", "abc", false},
    {"*ÄRZTE*", "die ärzte live", true}, {"ö?", "ÖL", true}, {"*straße*", "STRASSE", false},
    {"[à-å]", "Ä", true},      {"", "", true},              {"", "a", false},
};

TEST(JetLike, PatternCharactersKeepTheirJetMeaning)
{
    for (const LikeCase &c : kLike)
        EXPECT_EQ(like(c.pattern, c.text), c.match) << c.pattern << " ~ " << c.text;
}

TEST(JetCompare, LetterCaseNeverDecidesAndAccentsComeAfterTheLetters)
{
    // strlen counts bytes without the terminator, which is the length compareFolded takes. Only
    // the sign of the result is tested.
    auto cmp = [](const char *a, const char *b) {
        return dao::jettext::compareFolded(a, int(strlen(a)), b, int(strlen(b)));
    };
    EXPECT_EQ(cmp("queen", "QUEEN"), 0);
    EXPECT_EQ(cmp("ärzte", "ÄRZTE"), 0);
    // By code point alone ä (U+00E4) would come after b (U+0062), so plain folded bytes would put
    // Ärzte last.
    EXPECT_LT(cmp("Ärzte", "Beatles"), 0); // Ä sorts with A
    EXPECT_LT(cmp("arzte", "ärzte"), 0);   // but is not the same letter
    EXPECT_NE(cmp("arzte", "ÄRZTE"), 0);
    EXPECT_LT(cmp("abc", "abcd"), 0);
    EXPECT_GT(cmp("b", "A"), 0);
    // The second text ends in the final sigma ς. Lower-casing Σ letter by letter gives σ, so both
    // small forms have to count as one letter.
    EXPECT_EQ(cmp("ΣΊΣΥΦΟΣ", "σίσυφος"), 0);
}

// Ties the two routes together: a key built with foldedText may stand in for compareFolded only
// while both agree on equality.
TEST(JetCompare, FoldedTextsAreEqualExactlyWhenTheTextsCompareEqual)
{
    // No expected result is listed, since only agreement counts. The pairs include the Kelvin sign
    // U+212A against k, a trailing space, and letters past the first plane, which take four bytes
    // in UTF-8 and two units in a QString.
    const char *const pairs[][2] = {
        {"queen", "QUEEN"}, {"ärzte", "ÄRZTE"},  {"arzte", "ärzte"},    {"abc", "abcd"},
        {"Straße", "STRASSE"}, {"\u212A", "k"}, {"ΣΊΣΥΦΟΣ", "σίσυφος"}, {"a1 ", "A1"},
        {"𐐀", "𐐨"},        {"", ""},
    };
    for (const auto &p : pairs) {
        const bool same = dao::jettext::compareFolded(p[0], int(strlen(p[0])), p[1], int(strlen(p[1]))) == 0;
        EXPECT_EQ(dao::jettext::foldedText(QString::fromUtf8(p[0])) == dao::jettext::foldedText(QString::fromUtf8(p[1])),
                  same)
            << p[0] << " / " << p[1];
    }
}

// Folding appended to a key keeps what the key held, also when a character
// past the first plane comes after letters already folded.
TEST(JetCompare, FoldingAppendedKeepsTheKeyBeforeIt)
{
    const char *const texts[][2] = {
        {"Queen 𐐀 II", "queen 𐐨 ii"}, {"ÄRZTE", "ärzte"}, {"𐐀", "𐐨"}, {"", ""}, {"Straße", "STRAßE"}};
    for (const auto &t : texts) {
        // The "t" stands for what a key already holds; it would be lost or changed if folding
        // rewrote the string from its start.
        QString key = QStringLiteral("t");
        dao::jettext::appendFoldedText(key, QString::fromUtf8(t[0]));
        // The expected key comes from the other spelling of the text. With the next check, that
        // the two spellings fold alike, this proves that appending gives the same letters as
        // foldedText.
        EXPECT_EQ(key, QStringLiteral("t") + dao::jettext::foldedText(QString::fromUtf8(t[1]))) << t[0];
        EXPECT_EQ(dao::jettext::foldedText(QString::fromUtf8(t[0])), dao::jettext::foldedText(QString::fromUtf8(t[1])))
            << t[0];
    }
}

struct CompareCase {
    const char *a, *b;
    // -1, 0 or 1: where a stands against b.
    int sign;
};

// Long shared beginnings, letter case in and across whole eight-byte runs,
// and letters past ASCII early, late and right after such a run.
const CompareCase kCompare[] = {
    {"Song number 123456", "SONG NUMBER 123456", 0},
    {"Song number 123456", "Song number 123457", -1},
    {"Song number 12345", "Song number 123456", -1},
    {"ABCDEFGHij", "abcdefghIJ", 0},
    {"abcdefgh", "abcdefgh", 0},
    {"abcdefgh", "abcdefg", 1},
    {"abcdefghZ", "ABCDEFGHa", 1},
    {"Artist 10[", "Artist 10a", -1}, // '[' sorts before the letters, as in lower case
    {"Artist 10_", "artist 10Z", -1},
    {"Die Ärzte live", "DIE ÄRZTE LIVE", 0},
    {"Die Ärzte live", "Die Arzte live", 1},  // the accent decides last
    {"Die Ärzte live", "Die Arzte lives", -1}, // after the letters
    {"Motörhead forever", "Motorhead Forever", 1},
    {"Motorhead forevez", "Motörhead forever", 1},
    {"Sigur Rós ágætis", "SIGUR RÓS ÁGÆTIS", 0},
    {"", "", 0},
    {"", "a", -1},
};

// In "abcdefghZ" against "ABCDEFGHa" the first eight bytes are equal but for case, then z against
// a gives 1. "Motorhead forevez" comes after "Motörhead forever" although the ö differs earlier,
// because z against r is a difference of letters and outweighs an accent.
TEST(JetCompare, ASCIIRunsAndLaterAccentsCompareAsLettersFirst)
{
    for (const CompareCase &c : kCompare) {
        const int ab = dao::jettext::compareFolded(c.a, int(strlen(c.a)), c.b, int(strlen(c.b)));
        // The swapped call must give the opposite sign; a sort needs an order that is the same
        // from both sides.
        const int ba = dao::jettext::compareFolded(c.b, int(strlen(c.b)), c.a, int(strlen(c.a)));
        // Reduces a result of any size to -1, 0 or 1.
        EXPECT_EQ((ab > 0) - (ab < 0), c.sign) << c.a << " : " << c.b;
        EXPECT_EQ((ba > 0) - (ba < 0), -c.sign) << c.b << " : " << c.a;
    }
}

struct DateCase {
    const char *literal;
    QDateTime expected; // invalid: refused
};

TEST(JetDate, LiteralsAreReadAsJetReadsThem)
{
    // Expected times are in UTC, so the comparison does not depend on the zone of the machine
    // running the test.
    auto at = [](int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, mi, s), Qt::UTC);
    };
    // Two-digit years fall in different centuries: 03 is 2003, 99 is 1999. A time without a date
    // lands on 1899-12-30, day zero of the day numbers. 12:00 AM is hour 0.
    const DateCase cases[] = {
        {"2003-03-01", at(2003, 3, 1)},
        {"3/1/2003", at(2003, 3, 1)},          // month first
        {"28/2/2003", at(2003, 2, 28)},        // day first only when the month cannot be one
        {"13/13/2003", {}},
        {"2/30/2003", {}},
        {"3/1/03", at(2003, 3, 1)},
        {"3/1/99", at(1999, 3, 1)},
        {"1-Mar-2003", at(2003, 3, 1)},
        {"March 1, 2003", at(2003, 3, 1)},
        {"3/1/2003 10:30:15 PM", at(2003, 3, 1, 22, 30, 15)},
        {"3/1/2003 12:00 AM", at(2003, 3, 1, 0, 0, 0)},
        {"2003-03-01 23:59:59", at(2003, 3, 1, 23, 59, 59)},
        {"10:30", at(1899, 12, 30, 10, 30)},
        {"25:00", {}},
        {"soon", {}},
    };
    for (const DateCase &c : cases) {
        const auto got = dao::jetdate::parseLiteral(QString::fromUtf8(c.literal));
        // A refused literal must give an empty optional, not one holding an invalid date.
        if (!c.expected.isValid())
            EXPECT_FALSE(got.has_value()) << c.literal;
        else
            EXPECT_EQ(got.value_or(QDateTime()), c.expected) << c.literal;
    }
    // The same text read as a literal above is March 1; here the given day-first pattern makes it
    // January 3.
    EXPECT_EQ(dao::jetdate::parseUserText(QStringLiteral("3/1/2003"), QStringLiteral("d/M/yyyy")).value_or(QDateTime()),
              at(2003, 1, 3));
    EXPECT_EQ(dao::jetdate::parseUserText(QStringLiteral("03.01.05"), QStringLiteral("dd.MM.yy")).value_or(QDateTime()),
              at(2005, 1, 3));
    EXPECT_EQ(dao::jetdate::fromStorage(dao::jetdate::toStorage(at(1999, 12, 31, 23, 59, 58))),
              at(1999, 12, 31, 23, 59, 58));
    // Day 37681 counted from 1899-12-30 is 2003-03-01, and the half is noon.
    EXPECT_EQ(dao::jetdate::fromDayNumber(37681.5), at(2003, 3, 1, 12));
    // The stored form as written, and texts that only look like it.
    const struct {
        const char *stored;
        QDateTime expected;
    } stored[] = {
        {"2005-03-14", at(2005, 3, 14)},
        {"2005-03-14 21:05:07", at(2005, 3, 14, 21, 5, 7)},
        {"0100-01-01 00:00:00", at(100, 1, 1)},
        {"2005-02-30", QDateTime()},
        {"2005-03-14 25:00:00", QDateTime()},
        {"2005-03-1x", QDateTime()},
        {"-005-03-14", QDateTime()},
    };
    // Refused texts come back as an invalid QDateTime. "-005-03-14" has the right length and
    // dashes, so the sign has to be caught among the year's digits.
    for (const auto &c : stored)
        EXPECT_EQ(dao::jetdate::fromStorage(QString::fromLatin1(c.stored)), c.expected) << c.stored;
}

TEST(JetDate, StoredTextIsWrittenAndReadBackExactly)
{
    const struct {
        QDateTime value;
        const char *stored;
    } cases[] = {
        {QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58), Qt::UTC), "1999-12-31 23:59:58"},
        {QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC), "2024-02-29 00:00:00"},
        {QDateTime(QDate(99, 1, 2), QTime(3, 4, 5), Qt::UTC), "0099-01-02 03:04:05"},
        {QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC), "9999-12-31 23:59:59"},
        {QDateTime(QDate(1899, 12, 30), QTime(10, 30), Qt::UTC), "1899-12-30 10:30:00"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(dao::jetdate::toStorage(c.value), QString::fromLatin1(c.stored));
        // A date alone is stored with midnight. Years are padded to four digits, as in 0099, so
        // the date is the first ten characters.
        EXPECT_EQ(dao::jetdate::toStorage(c.value.date()), QString::fromLatin1(c.stored).left(10) + " 00:00:00");
        EXPECT_EQ(dao::jetdate::fromStorage(QString::fromLatin1(c.stored)), c.value) << c.stored;
    }
    // Texts of another shape, and impossible dates of the stored shape.
    const struct {
        const char *stored;
        QDateTime value; // invalid: no date
    } read[] = {
        {"2003-03-01", QDateTime(QDate(2003, 3, 1), QTime(0, 0), Qt::UTC)},
        {"37681.5", QDateTime(QDate(2003, 3, 1), QTime(12, 0), Qt::UTC)},
        {"2003-02-30 00:00:00", {}},
        {"2003-03-01 24:00:00", {}},
        {"2003-0a-01 10:00:00", {}},
    };
    // A text may also hold a day number, as "37681.5" does. Hour 24 is refused, not carried into
    // the next day.
    for (const auto &r : read)
        EXPECT_EQ(dao::jetdate::fromStorage(QString::fromLatin1(r.stored)), r.value) << r.stored;
}

// A typed date and time is the wall-clock time typed, whatever the system's
// zone: not moved out of the hour its clocks skip.
TEST(JetDate, TypedTimesInTheSkippedHourStayAsTyped)
{
    // A null array means TZ was unset, which differs from set but empty; the restoring below
    // depends on it.
    const QByteArray zone = qgetenv("TZ");
    // In this zone the clocks go from 2:00 to 3:00 on 2024-03-31, so 2:30 does not exist as local
    // time.
    qputenv("TZ", "Europe/Berlin");
    // Makes the C library take up the changed variable.
    tzset();
    // The pattern describes the date only; the time after it is read all the same.
    const auto typed = dao::jetdate::parseUserText(QStringLiteral("3/31/2024 2:30:00"), QStringLiteral("M/D/YYYY"));
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    // The zone belongs to the whole process, so it is put back before the result is checked and
    // other tests run.
    tzset();
    EXPECT_EQ(typed.value_or(QDateTime()), QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC));
}

} // namespace
