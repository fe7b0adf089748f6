// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Dates as the catalogue keeps and reads them. A Date/Time value is stored as
// the text "yyyy-MM-dd HH:mm:ss", so that values compare and sort in time
// order in SQL and stay readable to other SQLite tools. A time alone is kept
// on Jet's day zero, 1899-12-30.

#include <QDateTime>
#include <QString>

#include <optional>

namespace dao::jetdate {

QString toStorage(const QDateTime &dt);
QString toStorage(const QDate &d);
// A stored text (or a day number as Jet counts them) back to a date and time;
// invalid when it is neither.
QDateTime fromStorage(const QString &text);
// Invalid for a day number the date type cannot hold (see inDateRange).
QDateTime fromDayNumber(double days);
// True for a finite day number within Jet's dates, 1 January 100 to
// 31 December 9999. Anything else (files from other tools, damaged ones)
// is no date.
bool inDateRange(double days);
double toDayNumber(const QDateTime &dt);

// The text between '#' signs of a Jet SQL literal: ISO year-month-day, else
// month first, day first only when the first number cannot be a month; an
// optional time with AM/PM; English month names.
std::optional<QDateTime> parseLiteral(const QString &text);

// A text stored into a Date/Time field: the user's short date pattern (with an
// optional time), else the forms a literal accepts. The pattern is a QDate
// format ("M/d/yyyy"), the program's notation ("MM/DD/YYYY"), or empty for the
// short date setting in force (corvane::services()).
std::optional<QDateTime> parseUserText(const QString &text, const QString &userPattern);

} // namespace dao::jetdate
