// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/DateText.h"

#include "platform/core/Services.h"

#include <QLocale>
#include <QRegularExpression>

namespace corvane::datetext {

namespace {

// English names whatever the locale, indexed by month - 1. No two share their first three letters,
// which monthFromName relies on.
const char *const kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                 "July",    "August",   "September", "October", "November", "December"};
// Monday comes first because QDate::dayOfWeek counts from 1 for Monday.
const char *const kDays[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

// One run of a pattern. A null kind marks literal text, and neighbouring literal characters share
// one token.
struct Token {
    QChar kind;     // 'D', 'M', 'Y', or 0 for literal text
    int count = 0;  // letters in the run
    QString text;   // literal text
};

bool isPatternLetter(QChar c)
{
    const QChar u = c.toUpper();
    return u == u'D' || u == u'M' || u == u'Y';
}

// Splits a pattern into runs: "D.MM.YYYY" becomes D (1), ".", M (2), ".", Y (4). Case is ignored
// here and kind is stored in upper case, so callers compare with capitals alone.
QList<Token> tokens(const QString &pattern)
{
    // Long runs write a date on every row in one pattern: keep the last.
    thread_local QString lastPattern;
    // The cache is per thread, so it needs no lock, and handing out the list is cheap because
    // QList shares its data until one copy is changed.
    thread_local QList<Token> last;
    thread_local bool known = false;
    if (known && pattern == lastPattern)
        return last;
    QList<Token> out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (isPatternLetter(c)) {
            qsizetype j = i;
            while (j < pattern.size() && pattern.at(j).toUpper() == c.toUpper())
                ++j;
            out.append({c.toUpper(), int(j - i), {}});
            i = j;
        } else {
            // A new literal token starts at the beginning or after a field; otherwise the
            // character joins the one before.
            if (out.isEmpty() || !out.back().kind.isNull())
                out.append({QChar(), 0, {}});
            out.back().text.append(c);
            ++i;
        }
    }
    lastPattern = pattern;
    last = out;
    known = true;
    return out;
}

QString monthName(int month, bool full)
{
    // month must be 1 to 12, as it indexes the table directly.
    const QString name = QString::fromLatin1(kMonths[month - 1]);
    return full ? name : name.left(3);
}

int monthFromName(const QString &text)
{
    // Fewer than three letters could fit several months ("Ma" is March or May), so they give 0,
    // meaning no month. Longer beginnings work in any case: "sept" gives 9, while "Septem." with
    // its dot would not match.
    if (text.size() < 3)
        return 0;
    for (int m = 1; m <= 12; ++m) {
        const QString name = QString::fromLatin1(kMonths[m - 1]);
        if (name.startsWith(text, Qt::CaseInsensitive))
            return m;
    }
    return 0;
}

int fullYear(int year, int digits)
{
    // The number of typed digits decides, not the value: "29" gives 2029 and "30" gives 1930, but
    // "0029" stays the year 29.
    if (digits <= 2)
        return year < 30 ? 2000 + year : 1900 + year;
    return year;
}

// Runs of letters or digits in a text, with their positions.
struct Part {
    // end is the position just past the run, which lets parseDateAndTime hand the remaining text
    // on as a time.
    QString text;
    qsizetype end = 0;
    bool digits = false;
};

QList<Part> parts(const QString &text)
{
    QList<Part> out;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (c.isDigit() || c.isLetter()) {
            const bool digit = c.isDigit();
            qsizetype j = i;
            // A run also ends where digits meet letters, so "17Dec2026" gives "17", "Dec" and
            // "2026", ending at 2, 5 and 9.
            while (j < text.size() && (digit ? text.at(j).isDigit() : text.at(j).isLetter()))
                ++j;
            out.append({text.mid(i, j - i), j, digit});
            i = j;
        } else {
            ++i;
        }
    }
    return out;
}

std::optional<DateAndTime> withRest(const QDate &date, const QString &rest)
{
    // Ranges such as 31 April are checked here for both callers, through QDate's own validity.
    if (!date.isValid())
        return std::nullopt;
    const QString r = rest.trimmed();
    if (r.isEmpty())
        return DateAndTime{date, QTime(0, 0)};
    // Whatever follows the date must be a time as a whole. Stray text after it makes the entire
    // input fail instead of being dropped.
    const auto t = parseTime(r);
    if (!t)
        return std::nullopt;
    return DateAndTime{date, *t};
}

} // namespace

QString mmddyyyy(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("MM-dd-yyyy"));
}

QString yyyymmdd(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("yyyyMMdd"));
}

QString stamp(const QDateTime &at)
{
    return QLocale::c().toString(at, QStringLiteral("yyyyMMdd_HHmmss"));
}

QString stampMonthName(const QDateTime &at)
{
    // Put together in pieces so that the month name comes from the table above.
    return QString::number(at.date().year()) + monthName(at.date().month(), false)
           + QLocale::c().toString(at, QStringLiteral("dd_HHmmss"));
}

QString hhmmss(const QTime &time)
{
    return QLocale::c().toString(time, QStringLiteral("HH:mm:ss"));
}

QString shortDatePatternFromQt(const QString &qtFormat)
{
    QString out;
    // True after a dropped letter run, until the next letter run is met. It swallows the
    // separators that belonged to the dropped part: "dddd, d MMMM yyyy" becomes "D MMMM YYYY".
    bool skipSeparators = false;
    for (qsizetype i = 0; i < qtFormat.size();) {
        const QChar c = qtFormat.at(i);
        if (c == u'\'') {
            // Quoted literal: keep what is not a letter.
            qsizetype j = qtFormat.indexOf(u'\'', i + 1);
            // An unclosed quote runs to the end of the format.
            if (j < 0)
                j = qtFormat.size();
            if (!skipSeparators)
                for (QChar l : qtFormat.mid(i + 1, j - i - 1))
                    if (!l.isLetter())
                        out.append(l);
            i = j + 1;
            continue;
        }
        if (c.isLetter()) {
            qsizetype j = i;
            while (j < qtFormat.size() && qtFormat.at(j) == c)
                ++j;
            const int n = int(j - i);
            i = j;
            skipSeparators = false;
            // d and dd are day numbers; three or more are a day name and fall through to the last
            // branch. Months are capped at four letters, and a year of any length becomes YYYY, so
            // "d.M.yy" gives "D.M.YYYY".
            if (c == u'd' && n <= 2)
                out += n == 1 ? QStringLiteral("D") : QStringLiteral("DD");
            else if (c == u'M')
                out += QString(qMin(n, 4), u'M');
            else if (c == u'y')
                out += QStringLiteral("YYYY");
            else
                skipSeparators = true; // day names, eras: dropped with what follows them
            continue;
        }
        if (!skipSeparators)
            out.append(c);
        ++i;
    }
    // Separators left at either end by a dropped day name.
    while (!out.isEmpty() && !isPatternLetter(out.front()))
        out.remove(0, 1);
    while (!out.isEmpty() && !isPatternLetter(out.back()))
        out.chop(1);
    // A pattern lacking day, month or year could not be read back. The empty result, once stored
    // in services(), makes currentShortDatePattern use its fallback.
    if (!out.contains(u'D') || !out.contains(u'M') || !out.contains(u'Y'))
        return {};
    return out;
}

QString longTimePatternFromQt(const QString &qtFormat)
{
    QString out = qtFormat;
    // The blanks on both sides go with the zone letters: "h:mm:ss AP t" becomes "h:mm:ss AP".
    out.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return out.trimmed();
}

QString systemShortDatePattern()
{
    return shortDatePatternFromQt(QLocale::system().dateFormat(QLocale::ShortFormat));
}

QString systemLongTimePattern()
{
    return longTimePatternFromQt(QLocale::system().timeFormat(QLocale::LongFormat));
}

QString currentShortDatePattern()
{
    const QString p = services().shortDatePattern;
    return p.isEmpty() ? QStringLiteral("DD/MM/YYYY") : p;
}

QString currentLongTimePattern()
{
    const QString p = services().longTimePattern;
    return p.isEmpty() ? QStringLiteral("HH:mm:ss") : p;
}

QString shortDate(const QDate &date, const QString &pattern)
{
    QString out;
    // The date must be valid, since its month and weekday index the name tables. 3 January 2003
    // with "D.MM.YYYY" gives "3.01.2003".
    for (const Token &t : tokens(pattern)) {
        if (t.kind.isNull()) {
            out += t.text;
        } else if (t.kind == u'D') {
            // Three D's give a short weekday name and four or more the full one; these are the two
            // cases that are not day numbers.
            if (t.count >= 3) {
                const QString name = QString::fromLatin1(kDays[date.dayOfWeek() - 1]);
                out += t.count == 3 ? name.left(3) : name;
            } else {
                out += t.count == 1 ? QString::number(date.day())
                                    : QString::number(date.day()).rightJustified(2, u'0');
            }
        } else if (t.kind == u'M') {
            if (t.count >= 3)
                out += monthName(date.month(), t.count >= 4);
            else
                out += t.count == 1 ? QString::number(date.month())
                                    : QString::number(date.month()).rightJustified(2, u'0');
        } else {
            // The length of the Y run is ignored. Padding to four digits matters for reading back:
            // year 29 is written "0029", which fullYear does not move into 2029.
            out += QString::number(date.year()).rightJustified(4, u'0');
        }
    }
    return out;
}

QString shortDate(const QDate &date)
{
    return shortDate(date, currentShortDatePattern());
}

QString longTime(const QTime &time, const QString &pattern)
{
    return QLocale::c().toString(time, pattern);
}

QString longTime(const QTime &time)
{
    return longTime(time, currentLongTimePattern());
}

QDate zeroDate()
{
    return QDate(1899, 12, 30);
}

QString dateTimeText(const QDateTime &value)
{
    const QTime t = value.time();
    // Tested before midnight, so that midnight on the zero date comes out as a time and not as a
    // date in 1899.
    if (value.date() == zeroDate())
        return longTime(t);
    if (t == QTime(0, 0))
        return shortDate(value.date());
    return shortDate(value.date()) + QLatin1Char(' ') + longTime(t);
}

std::optional<QTime> parseTime(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})(?::(\\d{1,2}))?(?::(\\d{1,2}))?\\s*([AaPp][Mm]?)?\\s*$"));
    const auto m = re.match(text);
    // A lone number is no time; it needs minutes or an AM/PM mark. "10" is refused, while "10 PM"
    // gives 22:00.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(4).isEmpty()))
        return std::nullopt;
    int h = m.captured(1).toInt();
    const int min = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString ap = m.captured(4).toUpper();
    if (!ap.isEmpty()) {
        // With a mark the hour must be 1 to 12. 12 AM becomes 0 and 12 PM stays 12, so "12:30 am"
        // gives 00:30; the M may be left out.
        if (h < 1 || h > 12)
            return std::nullopt;
        if (ap.startsWith(u'P') && h < 12)
            h += 12;
        if (ap.startsWith(u'A') && h == 12)
            h = 0;
    }
    // QTime rejects what the pattern lets through, such as 25:00 or 10:75.
    const QTime t(h, min, s);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

std::optional<DateAndTime> parseDateAndTime(const QString &text, const QString &pattern)
{
    QString s = text.trimmed();
    // A pair of # around the value is taken off. The size test keeps a single # from counting as
    // both ends.
    if (s.size() >= 2 && s.startsWith(u'#') && s.endsWith(u'#'))
        s = s.mid(1, s.size() - 2).trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // Tried first, because a time alone would not supply the three parts that a date needs.
    if (const auto t = parseTime(s))
        return DateAndTime{zeroDate(), *t};

    QList<Token> fields;
    // Weekday runs hold no part of the date's value, so they do not count towards the three
    // fields.
    for (const Token &t : tokens(pattern))
        if (!t.kind.isNull() && !(t.kind == u'D' && t.count >= 3))
            fields.append(t);
    const QList<Part> ps = parts(s);

    // The ISO form, whatever the user's pattern.
    if (ps.size() >= 3 && ps[0].digits && ps[0].text.size() == 4 && ps[1].digits && ps[2].digits) {
        // Four leading digits are read as year, month, day before the pattern is tried, so
        // "2003/03/01" is 1 March even under YYYY/DD/MM. If that gives no valid date, as with
        // "2003/13/01", the pattern decides.
        const QDate d(ps[0].text.toInt(), ps[1].text.toInt(), ps[2].text.toInt());
        if (d.isValid())
            return withRest(d, s.mid(ps[2].end));
    }
    if (fields.size() != 3 || ps.size() < 3)
        return std::nullopt;

    // The starting values mark what was not read. A pattern that repeats one field and lacks
    // another leaves day or month at 0, which QDate rejects, or year at -1, which is tested below.
    int day = 0, month = 0, year = -1, yearDigits = 0;
    for (int i = 0; i < 3; ++i) {
        const Token &f = fields[i];
        const Part &p = ps[i];
        // A month name is accepted whatever the length of the M run, and a number works under MMM
        // as well.
        if (f.kind == u'M' && !p.digits) {
            month = monthFromName(p.text);
            if (!month)
                return std::nullopt;
            continue;
        }
        // Day and year must be digits. The limit of four also keeps toInt from overflowing.
        if (!p.digits || p.text.size() > 4)
            return std::nullopt;
        const int v = p.text.toInt();
        if (f.kind == u'D')
            day = v;
        else if (f.kind == u'M')
            month = v;
        else {
            year = v;
            yearDigits = int(p.text.size());
        }
    }
    if (year < 0)
        return std::nullopt;
    // With DD/MM/YYYY, "3/1/03 10:15 PM" gives day 3, month 1 and year 3 typed with two digits,
    // hence 2003. The third part ends at 6, and the rest, " 10:15 PM", becomes 22:15.
    return withRest(QDate(fullYear(year, yearDigits), month, day), s.mid(ps[2].end));
}

std::optional<DateAndTime> parseDateAndTime(const QString &text)
{
    return parseDateAndTime(text, currentShortDatePattern());
}

std::optional<QDateTime> parseDateTime(const QString &text, const QString &pattern)
{
    const std::optional<DateAndTime> parts = parseDateAndTime(text, pattern);
    if (!parts)
        return std::nullopt;
    // Joining the two makes a local date-time, which is where the system's zone comes in.
    return QDateTime(parts->date, parts->time);
}

std::optional<QDateTime> parseDateTime(const QString &text)
{
    return parseDateTime(text, currentShortDatePattern());
}

QString longDate(const QDate &date)
{
    const QString pattern = services().longDatePattern;
    if (pattern.isEmpty())
        return QLocale::c().toString(date, QStringLiteral("dddd, MMMM d, yyyy"));
    // A set pattern takes its day and month names from the system locale. The fallback above is in
    // English: "Thursday, December 17, 2026".
    return QLocale::system().toString(date, pattern);
}

} // namespace corvane::datetext
