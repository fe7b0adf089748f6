// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Date and time texts.
//
// Fixed patterns, whatever the user's settings (file contents, file names,
// the error log): "MM-DD-YYYY", "YYYYMMDD", "YYYYMMDD_HHMMSS",
// "YYYYMMMDD_HHMMSS" (three-letter English month) and "HH:MM:SS" (24-hour).
//
// The user's own formats: the short date pattern is kept in the program's
// notation, where D, DD, M, MM, MMM, MMMM and YYYY (any case; Y, YY and YYY
// are read as YYYY) are the day, month and year and every other character
// stands for itself: "MM/DD/YYYY", "D.M.YYYY", "YYYY-MM-DD". The system
// locale's pattern is mapped into it with a four-digit year always and
// without day names, so every date the program writes can be read back.
// The long time pattern is a Qt time format without a zone ("HH:mm:ss",
// "h:mm:ss AP"). Both live in services() (main() fills them from the system
// locale, tests fix them) so nothing here depends on the machine's locale.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace corvane::datetext {

QString mmddyyyy(const QDate &date);               // "12-17-2026"
QString yyyymmdd(const QDate &date);               // "20261217"
QString stamp(const QDateTime &at);                // "20261217_201500"
QString stampMonthName(const QDateTime &at);       // "2026Dec17_201500"
QString hhmmss(const QTime &time);                 // "20:15:00"

// The pattern from the system locale, mapped as told above; empty when the
// locale gives none.
QString systemShortDatePattern();
QString systemLongTimePattern();
// The mappings themselves (Qt format in, program notation out).
QString shortDatePatternFromQt(const QString &qtFormat);
QString longTimePatternFromQt(const QString &qtFormat);

// The patterns in force (services()), falling back to "DD/MM/YYYY" and
// "HH:mm:ss".
QString currentShortDatePattern();
QString currentLongTimePattern();

QString shortDate(const QDate &date, const QString &pattern);
QString shortDate(const QDate &date);              // current pattern
QString longTime(const QTime &time, const QString &pattern);
QString longTime(const QTime &time);               // current pattern
// A date in the user's long date format (services().longDatePattern).
QString longDate(const QDate &date);

// A date-time value as the system writes it: the short date, a blank and
// the long time; the date alone at midnight; the time alone on the zero
// date (12-30-1899).
QString dateTimeText(const QDateTime &value);
QDate zeroDate();

// Reads a date typed in the given short date pattern, optionally followed
// by a time ("3/1/2003", "3/1/2003 10:15:00 PM"); also accepts
// "YYYY-MM-DD" and a time alone (which gives the zero date). Any run of
// characters other than letters and digits separates the parts. A year of
// one or two digits means 1930..2029. Nothing when the text is no date.
std::optional<QDateTime> parseDateTime(const QString &text, const QString &shortDatePattern);
std::optional<QDateTime> parseDateTime(const QString &text); // current pattern
// The same reading as a date and a time of day, for values that carry no
// zone (a catalogue's dates): no local time is made of them, so a time in a
// daylight-saving gap stays as typed, and nothing asks the system's zone.
struct DateAndTime {
    QDate date;
    QTime time;
};
std::optional<DateAndTime> parseDateAndTime(const QString &text, const QString &shortDatePattern);
std::optional<DateAndTime> parseDateAndTime(const QString &text); // current pattern
std::optional<QTime> parseTime(const QString &text);

} // namespace corvane::datetext
