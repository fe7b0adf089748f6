// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/PromoOnlyListing.h"

#include "platform/core/Error.h"
#include "platform/core/Progress.h"
#include "platform/core/Services.h"
#include "platform/core/TextFile.h"
#include "platform/core/Trim.h"

#include <QFileInfo>

#include <array>

namespace corvane::promoonly {

namespace {

// Turns the lines of a tab-separated listing into distinct entries written "series-yyyy-MM-dd",
// and later finds and splits the lines behind a chosen entry. readListing() passes each line to
// ListingReader::take(), which skips blank lines, title lines and repeats. For a chosen entry,
// releaseOf() recovers the series and date, belongsTo() compares them with a line's key, and
// splitColumns() supplies the columns that the small converters read. The plain and DVD layouts
// place the fields differently, so one listing needs the same dvd flag at every step.
const QChar kTab = u'\t';

// Where the date and the series stand among a line's tab-separated fields.
qsizetype dateField(bool dvd)
{
    // Counted from 0. The series is read from the field right after this one in both layouts.
    return dvd ? 2 : 1;
}

// Accepts ASCII digits only, so a sign, a blank or an empty part is refused before toInt() sees
// it.
bool allDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

// Tests the file name alone: a folder called "dvd" does not make its files DVD listings.
bool isDvdListing(const QString &path)
{
    return QFileInfo(path).fileName().contains(QStringLiteral("dvd"), Qt::CaseInsensitive);
}

// Reads month, day and year in that order, with blanks allowed around the whole text. Anything
// else gives no value, which callers also use as the test for "not a date".
std::optional<QDate> monthDayYear(const QString &text)
{
    const QStringList parts = text.trimmed().split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    for (const QString &p : parts)
        if (!allDigits(p))
            return std::nullopt;
    const QString &y = parts[2];
    // Years of one, two or four digits pass. The length limits also keep the toInt() calls within
    // range.
    if (parts[0].size() > 2 || parts[1].size() > 2 || y.size() == 3 || y.size() > 4)
        return std::nullopt;
    // Only short years are widened: "29" becomes 2029, "30" becomes 1930 and "5" becomes 2005.
    int year = y.toInt();
    if (y.size() <= 2)
        year += year < 30 ? 2000 : 1900;
    // QDate refuses days the calendar lacks, such as 2/30, and the year 0.
    const QDate d(year, parts[0].toInt(), parts[1].toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

// Month and day are not padded: 7 March 2005 is "3/7/2005".
QString longForm(const QDate &date)
{
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
}

// The year is padded to two digits, so 7 March 2005 is "3/7/05" and not "3/7/5".
QString shortForm(const QDate &date)
{
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year() % 100, 2, 10, QChar(u'0'));
}

// Removes at most one tab and then one quote from each end. Tabs go first, since a quote behind a
// tab would not be seen otherwise. Blanks stay, so callers trim where they need to.
QString cleaned(const QString &field)
{
    QString s = field;
    if (s.startsWith(kTab))
        s.remove(0, 1);
    if (s.endsWith(kTab))
        s.chop(1);
    if (s.startsWith(u'"'))
        s.remove(0, 1);
    if (s.endsWith(u'"'))
        s.chop(1);
    return s;
}

// Trimmed again after the cut, which can end on a blank: "PROMO MIX CLUB" cut to ten characters is
// "PROMO MIX " and becomes "PROMO MIX".
QString seriesOf(const QString &field)
{
    return trimBlanks(trimBlanks(cleaned(field)).left(10));
}

// A date comes out ten characters long, the length releaseOf() and shortIdOf() count back from the
// end. A field that is no date passes through unchanged.
QString releaseDate(const QString &field)
{
    const std::optional<QDate> d = monthDayYear(field);
    return d ? d->toString(QStringLiteral("yyyy-MM-dd")) : field;
}

// The three words alone are not enough, because a track's own text may hold them. A line with a
// readable date in its date field is therefore kept as a track.
bool isTitleLine(const QString &line, bool dvd)
{
    for (const char *word : {"Mix", "Series", "BPM"})
        if (!line.contains(QLatin1String(word), Qt::CaseInsensitive))
            return false;
    const QStringList fields = line.split(kTab);
    return !monthDayYear(cleaned(fields.value(dateField(dvd))));
}

// Sets at before each step, so when a step throws, the caller's variable still tells how far the
// line got. No value means the line adds nothing new, not that it failed.
std::optional<QString> ListingReader::take(const QString &line, Step &at)
{
    at = 60;
    if (trimBlanks(line).isEmpty() || isTitleLine(line, m_dvd))
        return std::nullopt;
    at = 62;
    const QStringList fields = line.split(kTab);
    const qsizetype d = dateField(m_dvd);
    // Each of the date and the series must be followed by a tab.
    at = 63;
    // A plain line (d = 1) needs three fields here and four at the next check. With exactly three
    // it passes this one and fails at step 64.
    if (fields.size() < d + 2)
        throw runtimeError(err::InvalidProcedureCall);
    const QString date = releaseDate(cleaned(fields[d]));
    at = 64;
    if (fields.size() < d + 3)
        throw runtimeError(err::InvalidProcedureCall);
    const QString series = seriesOf(fields[d + 1]);
    at = 65;
    const QString entry = series + u'-' + date;
    at = 70;
    // Looked up before the limit is checked, so a repeated entry does no harm when the list is
    // full.
    if (m_seen.contains(entry))
        return std::nullopt;
    if (m_entries.size() >= kMaxEntries)
        throw runtimeError(err::SubscriptOutOfRange);
    // The list keeps the order of the file and the set answers the lookup above; both must be
    // given every entry.
    m_entries.append(entry);
    m_seen.insert(entry);
    at = 80;
    return entry;
}

void readListing(const QString &text, ListingReader &reader, Step &at,
                 const std::function<void(const QString &)> &found)
{
    Progress progress;
    readListing(text, reader, at, progress, found);
}

// Returns false when cancelled, leaving at short of 100. Entries reported before that stay in the
// reader.
bool readListing(const QString &text, ListingReader &reader, Step &at, Progress &progress,
                 const std::function<void(const QString &)> &found)
{
    textfile::LineReader lines(text);
    while (!lines.atEnd()) {
        at = 60;
        if (const std::optional<QString> entry = reader.take(lines.next(), at))
            found(*entry);
        progress.breathe();
        if (progress.isCancelled())
            return false;
    }
    at = 100;
    return true;
}

Release releaseOf(const QString &item)
{
    // Eleven characters are the hyphen and the ten of the date: "M-CLUB-2005-03-07" has 17, which
    // leaves "M-CLUB".
    if (item.size() < 11)
        throw runtimeError(err::InvalidProcedureCall);
    Release r;
    r.series = item.left(item.size() - 11);
    const QDate d = QDate::fromString(item.right(10), QStringLiteral("yyyy-MM-dd"));
    // Without a valid date both texts are left unset, and keys() gives no keys when longDate is
    // empty.
    if (d.isValid()) {
        r.longDate = longForm(d);
        r.shortDate = shortForm(d);
    }
    return r;
}

// Must join series and date exactly as Release::keys() does. The date stays as the line writes it,
// and a line too short to have both gives an empty key.
QString lineKey(const QString &line, bool dvd)
{
    const QStringList fields = line.split(kTab);
    const qsizetype d = dateField(dvd);
    if (fields.size() < d + 2)
        return {};
    return seriesOf(fields[d + 1]) + kTab + trimBlanks(cleaned(fields[d]));
}

QStringList Release::keys() const
{
    if (longDate.isEmpty())
        return {};
    // Two keys, because a line may write its year in four digits or two: for one release the dates
    // are "3/7/2005" and "3/7/05".
    return {series + kTab + longDate, series + kTab + shortDate};
}

bool belongsTo(const QString &line, bool dvd, const Release &release)
{
    const QString key = lineKey(line, dvd);
    return !key.isEmpty() && release.keys().contains(key);
}

bool splitColumns(const QString &line, bool dvd, QStringList &columns)
{
    // Columns count from 1 and index 0 stays empty. All are reset first, so nothing remains from
    // the line before.
    columns = QStringList(kMaxColumns + 1);
    qsizetype tab = line.indexOf(kTab);
    // On a DVD line the first column runs to the second tab; with only one tab the line is
    // refused.
    if (dvd && tab >= 0)
        tab = line.indexOf(kTab, tab + 1);
    if (tab < 0)
        return false;
    QString first = line.left(tab);
    // The two joined fields "12" and "3" become "12-3", from which trackOf() takes "3". An empty
    // second field would leave "12-", so the hyphen is dropped.
    if (dvd) {
        first.replace(kTab, u'-');
        if (first.endsWith(u'-'))
            first.chop(1);
    }
    columns[1] = cleaned(first);
    QString rest = line.mid(tab + 1);
    // k is the column filled last; next() moves it on before writing, so the first call fills
    // column 2.
    int k = 1;
    bool folded = false;
    auto next = [&](const QString &text) {
        if (++k > kMaxColumns)
            throw runtimeError(err::SubscriptOutOfRange);
        columns[k] = cleaned(text);
        // The DVD layout's fifth field is not kept: the next one fills
        // column 4 again.
        if (dvd && k == 4 && !folded) {
            // Stepping back once makes DVD fields 5 and 6 both land in column 4, and field 7 in
            // column 5. Without the flag every later field would land in column 4.
            folded = true;
            k = 3;
        }
    };
    for (qsizetype t = rest.indexOf(kTab); t >= 0; t = rest.indexOf(kTab)) {
        next(rest.left(t));
        rest = rest.mid(t + 1);
    }
    // The last field has no tab after it, so the loop leaves it over. A line ending in a tab gives
    // an empty last column.
    next(rest);
    return true;
}

QString trackOf(const QString &column1)
{
    // A single character gets a leading zero, so "5" becomes "05". Then the text after the last
    // comma is kept, and of that the text after the last hyphen: "1,2-03" gives "03".
    QString t = trimBlanks(column1);
    if (t.size() == 1)
        t.prepend(u'0');
    for (const QChar sep : {QChar(u','), QChar(u'-')}) {
        const qsizetype at = t.lastIndexOf(sep);
        if (at >= 0)
            t = t.mid(at + 1);
    }
    return t;
}

QString artistOf(const QString &column5, bool firstLast)
{
    const qsizetype comma = column5.indexOf(u',');
    if (!firstLast || comma < 0)
        return trimBlanks(column5);
    // Swaps around the first comma: "Band, The" becomes "The Band".
    return trimBlanks(column5.mid(comma + 1) + u' ' + column5.left(comma));
}

QString shortIdOf(const QString &item)
{
    struct Code {
        const char *series;
        const char *code;
    };
    // The first prefix that fits wins, in exact letter case. No series here begins with another
    // one; a new one that does must stand before the shorter. The array size must equal the number
    // of rows, or spare rows hold null pointers.
    static const std::array<Code, 14> codes = {{{"C-RADIO", "CR"},
                                                 {"I-CLUB", "IC"},
                                                 {"M-CLUB", "MC"},
                                                 {"M-RADIO", "MR"},
                                                 {"MR-RADIO", "MRR"},
                                                 {"P-LATIN", "PL"},
                                                 {"F-CLUB", "FC"},
                                                 {"CC-", "CC"},
                                                 {"R-LATIN", "RL"},
                                                 {"R-RADIO", "RR"},
                                                 {"U-CLUB", "UC"},
                                                 {"U-RADIO", "UR"},
                                                 {"L-SERIES", "LS"},
                                                 {"ALT-CLUB", "AC"}}};
    if (item.size() < 11)
        return {};
    const QString series = item.left(item.size() - 11);
    // Counted from the end, since the series varies in length: for "M-CLUB-2005-03-07" the pieces
    // are "05" and "03", giving "MC0503". The day is left out.
    const qsizetype n = item.size();
    for (const Code &c : codes)
        if (series.startsWith(QLatin1String(c.series)))
            return QLatin1String(c.code) + item.mid(n - 8, 2) + item.mid(n - 5, 2);
    return {};
}

QString yearOf(const QString &column2)
{
    // Short years come back widened, so "3/7/05" gives "2005"; a text that is no date gives four
    // zeros.
    const std::optional<QDate> d = monthDayYear(column2);
    return d ? QString::number(d->year()) : QStringLiteral("0000");
}

QString serviceSite()
{
    const QString fallback = QStringLiteral("www.promoonly.com");
    // Settings may not be set up, so the pointer is tested before use. A stored value that is
    // blank falls back as well.
    if (!services().settings)
        return fallback;
    const QString v = services().settings->get(QStringLiteral("PromoOnlyWebSite"), fallback).trimmed();
    return v.isEmpty() ? fallback : v;
}

} // namespace corvane::promoonly
