// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text, number and date conventions of manual entry: the numeric reading of
// an answer, whole numbers written back as text, the trimming of the answer
// box, dates typed in the user's short date format, and the small list files
// (question lists, choice lists) read item by item.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::entry {

// Numeric reading of a text as Val does it: blanks are skipped anywhere, an
// optional sign, digits with one decimal point and an exponent (E or D), or
// &H / &O numbers; reading stops at the first character that cannot continue
// the number; a text without a leading number reads 0.
double numericReading(const QString &text);

// A whole number as plain decimal digits ("12", "-3"); other values in the
// shortest form with up to 15 significant digits ("2.5", "1E+20").
QString numberText(double value);

// Banker's rounding to a whole number (CInt / CLng).
double roundHalfEven(double value);

// Leading and trailing blanks (spaces only) removed.
QString trimBlanks(const QString &text);

// A calendar date typed in the user's short date pattern (such as
// "DD/MM/YYYY" or "MM-DD-YYYY"): three numbers in the pattern's order of day,
// month and year, separated by "/", "-" or "."; one or two digits for day and
// month; a two-digit year falls in 1930..2029. The order is taken from the
// pattern only, so 03/04/2024 is never read with day and month swapped.
std::optional<QDate> parseUserDate(const QString &text, const QString &pattern);

// The text of a small list file: UTF-8 when valid (a byte-order mark
// dropped), otherwise Windows-1252.
QString decodeText(const QByteArray &bytes);
bool isValidUtf8(const QByteArray &bytes);
// The text in Windows-1252, or nothing when a character has no place there.
std::optional<QByteArray> encodeWindows1252(const QString &text);

// Items of a list text read one by one: a line end or a comma ends an item,
// blanks around an item are dropped, a quoted item loses its quotes (a comma
// inside the quotes stays). An empty line gives an empty item.
QStringList listItems(const QString &text);

} // namespace corvane::entry
