// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Numbers read from and written into texts, the way the program always has.

#include <QString>

namespace corvane {

// The number at the start of a text: blanks, tabs and line feeds are skipped
// wherever they stand, an optional sign, digits with one decimal point and
// an exponent (E or D) are read up to the first character that cannot
// continue the number; "&H" and "&O" read hexadecimal and octal. No number
// gives 0. ("  12abc" -> 12, "1 2" -> 12, "-3.5e1x" -> -35, "abc" -> 0)
// A number of any length is read: past 2^53 rounded to a double, and one
// beyond the range of a double ("1E400", a &H number of over 256 digits) as
// the largest double of its sign (+-1.79769313486232E+308), never infinity;
// callers that keep numbers in a narrower range check it.
double val(const QString &text);

// Shortest decimal text of a number, without blanks: "12", "-3", "0.5",
// "1234567.25"; up to 15 significant digits, very large or small numbers
// with an exponent ("1E+20"). Used wherever numbers are written into
// queries and files.
QString numText(double value);
QString numText(long long value);
inline QString numText(int value) { return numText(static_cast<long long>(value)); }

// Blank-led form for messages: one leading blank, or the minus sign in its
// place: " 12", "-3".
QString blankLed(double value);
QString blankLed(long long value);
inline QString blankLed(int value) { return blankLed(static_cast<long long>(value)); }
// The blank-led form of a single-precision value, as stored sizes and widths
// are written: at most seven significant digits, no trailing zeros
// (1440 -> " 1440", 1234.5678 -> " 1234.568", -2.5 -> "-2.5").
QString blankLedSingle(double value);

} // namespace corvane
