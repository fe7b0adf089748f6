// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/JetDate.h"

#include "platform/core/DateText.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace dao::jetdate {

namespace {

// Converts dates between the stored text "yyyy-MM-dd HH:mm:ss", a day number counted from 30
// December 1899, and freely written text. fromStorage tries the stored form, then a number, then
// parseLiteral; parseUserText tries the user's pattern and also falls back on parseLiteral, which
// combines parseTime and parseDate. Valid results are built by make and so share one time zone,
// which keeps them comparable. Day zero is also the date given to a value that has only a time of
// day. Unreadable input gives an invalid QDateTime or an empty optional, not an exception.
const QDate kDayZero(1899, 12, 30);

QDateTime make(const QDate &d, const QTime &t)
{
    // Values carry no zone: UTC keeps every wall-clock time valid (no DST gap).
    return QDateTime(d, t, Qt::UTC);
}

// Goes by the number of digits, not the value: "29" becomes 2029 and "30" becomes 1930, but "0029"
// stays the year 29.
int expandYear(const QString &y)
{
    int v = y.toInt();
    if (y.size() <= 2)
        v += v < 30 ? 2000 : 1900;
    return v;
}

// Compares the first three letters, so "Sep", "Sept" and "September" all give 9. The 0 for an
// unknown name is no valid month, so the QDate built from it is invalid and parseDate reports
// failure.
int monthByName(const QString &name)
{
    static const char *names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                  "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString n = name.toLower();
    if (n.size() < 3)
        return 0;
    for (int i = 0; i < 12; ++i)
        if (n.startsWith(QLatin1String(names[i])))
            return i + 1;
    return 0;
}

std::optional<QTime> parseTime(const QString &text)
{
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})(?::(\\d{1,2}))?(?::(\\d{1,2}))?\\s*([AaPp][Mm]?)?$"));
    auto m = re.match(text.trimmed());
    // A lone number is no time: "14" is refused, while "14:00" and "2p" both give 14:00.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(4).isEmpty()))
        return std::nullopt;
    int h = m.captured(1).toInt(), mi = m.captured(2).toInt(), s = m.captured(3).toInt();
    if (!m.captured(4).isEmpty()) {
        if (h < 1 || h > 12)
            return std::nullopt;
        const bool pm = m.captured(4).at(0).toLower() == QLatin1Char('p');
        // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM gives
        // 12 and 2 PM gives 14.
        h = (h % 12) + (pm ? 12 : 0);
    }
    QTime t(h, mi, s);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

// The first pattern that fits decides: if its numbers make no real date, the result is empty and
// the later patterns are not tried.
std::optional<QDate> parseDate(const QString &text)
{
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})[-/.](\\d{1,2})[-/.](\\d{1,2})$"));
    static const QRegularExpression num(
        QStringLiteral("^(\\d{1,2})[-/.](\\d{1,2})(?:[-/.](\\d{1,4}))?$"));
    static const QRegularExpression named1(
        QStringLiteral("^(\\d{1,2})[-/. ]([A-Za-z]{3,})\\.?[-/. ,]+(\\d{2,4})$"));
    static const QRegularExpression named2(
        QStringLiteral("^([A-Za-z]{3,})\\.?[-/. ]+(\\d{1,2}),?[-/. ]+(\\d{2,4})$"));
    const QString t = text.trimmed();
    if (auto m = iso.match(t); m.hasMatch()) {
        QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    if (auto m = num.match(t); m.hasMatch()) {
        // Month first where that gives a real date: 3/4/2020 is 4 March, while 25/12/2020 can only
        // be 25 December. A missing year means the current one, so 2/29 is a date only in leap
        // years.
        const int a = m.captured(1).toInt(), b = m.captured(2).toInt();
        const int y = m.captured(3).isEmpty() ? QDate::currentDate().year() : expandYear(m.captured(3));
        QDate d(y, a, b);
        if (!d.isValid())
            d = QDate(y, b, a); // the first number cannot be a month: day first
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    if (auto m = named1.match(t); m.hasMatch()) {
        QDate d(expandYear(m.captured(3)), monthByName(m.captured(2)), m.captured(1).toInt());
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    if (auto m = named2.match(t); m.hasMatch()) {
        QDate d(expandYear(m.captured(3)), monthByName(m.captured(1)), m.captured(2).toInt());
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    }
    return std::nullopt;
}

// The stored form of a date and a time of day. Written digit by digit:
// every stored date passes here (an import of many songs), and the
// locale-aware formatting costs several times more.
QString storageText(const QDate &d, const QTime &time)
{
    const QTime t = time.isValid() ? time : QTime(0, 0);
    // The fixed layout below has room for just four year digits, so other years and invalid dates
    // take the slower way through Qt.
    if (!d.isValid() || d.year() < 1 || d.year() > 9999)
        return d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
    char text[19];
    // Fills the digits from the right, which supplies leading zeros: March written in two digits
    // becomes "03". The fixed width makes the texts sort in date order.
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = char('0' + value % 10);
    };
    put(0, d.year(), 4);
    text[4] = '-';
    put(5, d.month(), 2);
    text[7] = '-';
    put(8, d.day(), 2);
    text[10] = ' ';
    put(11, t.hour(), 2);
    text[13] = ':';
    put(14, t.minute(), 2);
    text[16] = ':';
    put(17, t.second(), 2);
    // The buffer has no terminating zero, so the length must be passed. Milliseconds are not
    // stored.
    return QString::fromLatin1(text, 19);
}

} // namespace

// Takes the date and the time as they read in dt's own zone; nothing is converted to UTC.
QString toStorage(const QDateTime &dt)
{
    return storageText(dt.date(), dt.time());
}

QString toStorage(const QDate &d)
{
    return storageText(d, QTime(0, 0));
}

// Both limits are exclusive: 2958465 is 31 December 9999, and 2958466 would be the day after.
bool inDateRange(double days)
{
    // Days from 30 December 1899 back to 1 January 100 (a time of that day
    // counts back further, as Jet keeps it) and on to the end of 9999.
    constexpr double kBefore = -657435.0;
    constexpr double kEnd = 2958466.0;
    return std::isfinite(days) && days > kBefore && days < kEnd;
}

QDateTime fromDayNumber(double days)
{
    if (!inDateRange(days))
        return {};
    const double whole = std::floor(days);
    const double frac = days - whole;
    QDate d = kDayZero.addDays(qint64(whole));
    int secs = int(std::llround(frac * 86400.0));
    // Rounding to whole seconds can reach a full day, which QTime would wrap to midnight of the
    // same date. Day number 1.999999 gives 86400 seconds and so becomes 1 January 1900 at
    // 00:00:00.
    if (secs >= 86400) {
        d = d.addDays(1);
        secs -= 86400;
    }
    return make(d, QTime(0, 0).addSecs(secs));
}

// Counts calendar days and adds the time as a fraction, so 1 January 1900 at 06:00 gives 2.25.
// Milliseconds count here, although the stored text leaves them out.
double toDayNumber(const QDateTime &dt)
{
    return double(kDayZero.daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime fromStorage(const QString &text)
{
    if (text.size() >= 10 && text.at(4) == QLatin1Char('-')) {
        // What toStorage writes (or its date alone), read digit by digit: a
        // long walk reads a date on every row.
        const auto number = [&text](int from, int digits) {
            int v = 0;
            for (int i = from; i < from + digits; ++i) {
                const char16_t c = text.at(i).unicode();
                if (c < u'0' || c > u'9')
                    return -1;
                v = v * 10 + (c - u'0');
            }
            return v;
        };
        if ((text.size() == 10 || (text.size() == 19 && text.at(10) == u' ' && text.at(13) == u':'
                                   && text.at(16) == u':'))
            && text.at(7) == u'-') {
            const QDate day(number(0, 4), number(5, 2), number(8, 2));
            const QTime time = text.size() == 10 ? QTime(0, 0) : QTime(number(11, 2), number(14, 2), number(17, 2));
            // A character that is no digit makes number() give -1. As month, day or time that is
            // invalid already, but QDate accepts the year -1, so the year needs its own test.
            if (day.isValid() && time.isValid() && number(0, 4) >= 0)
                return make(day, time);
        }
        // Picks up longer or slightly different forms, such as "2020-03-04T10:20:30" or a time
        // with fractions of a second, by cutting out the date and time parts.
        QDate d = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        QTime t(0, 0);
        if (text.size() >= 19)
            t = QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss"));
        if (d.isValid() && t.isValid())
            return make(d, t);
    }
    // Must come before parseLiteral: "3.4" is day number 3.4, 2 January 1900 at 09:36, but
    // parseDate would take it for 4 March of this year. A number out of range gives an invalid
    // date at once.
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok)
        return fromDayNumber(v);
    if (auto lit = parseLiteral(text))
        return *lit;
    return {};
}

std::optional<QDateTime> parseLiteral(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (auto time = parseTime(t))
        return make(kDayZero, *time);
    if (auto d = parseDate(t))
        return make(*d, QTime(0, 0));
    // date and time separated by the last blank(s) before a digit group with ':'
    static const QRegularExpression split(QStringLiteral("^(.*\\S)\\s+(\\d{1,2}(?::\\d{1,2}){0,2}\\s*(?:[AaPp][Mm]?)?)$"));
    // The first group takes as much as it can, so "4 Mar 2020 2:30 PM" splits before "2:30 PM".
    // The pattern also lets a bare number through as the time, but parseTime then refuses it.
    if (auto m = split.match(t); m.hasMatch()) {
        auto d = parseDate(m.captured(1));
        auto tm = parseTime(m.captured(2));
        if (d && tm)
            return make(*d, *tm);
    }
    return std::nullopt;
}

std::optional<QDateTime> parseUserText(const QString &text, const QString &userPattern)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // The program's own notation ("MM/DD/YYYY"), or none: the setting in force.
    if (userPattern.isEmpty() || userPattern.contains(QLatin1Char('D')) || userPattern.contains(QLatin1Char('Y'))) {
        const auto d = userPattern.isEmpty() ? corvane::datetext::parseDateAndTime(t)
                                             : corvane::datetext::parseDateAndTime(t, userPattern);
        if (d)
            return make(d->date, d->time);
    } else {
        QDate d = QDate::fromString(t, userPattern);
        if (d.isValid()) {
            // Qt puts two-digit years in the 1900s. Those before 1930 move on a century, which
            // matches expandYear: 25 becomes 2025 and 30 stays 1930.
            if (!userPattern.contains(QLatin1String("yyyy")) && d.year() < 1930)
                d = d.addYears(100);
            return make(d, QTime(0, 0));
        }
        const int blank = t.indexOf(QLatin1Char(' '));
        if (blank > 0) {
            QDate d2 = QDate::fromString(t.left(blank), userPattern);
            auto tm = parseTime(t.mid(blank + 1));
            if (d2.isValid() && tm)
                return make(d2, *tm);
        }
    }
    // Text the setting could not read still gets the general reading, so a time alone such as
    // "14:30" is accepted under a Qt pattern and falls on day zero.
    return parseLiteral(t);
}

} // namespace dao::jetdate
