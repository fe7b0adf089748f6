// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Conversions of Jet's stored number forms into the values the engine hands
// out: dates (days since 30 December 1899, the fraction the time of day),
// Currency (a whole number of ten-thousandths) and Single.

#include <QDateTime>

namespace dao::sources {

// A Jet date/time. Negative days count back from the base date, their fraction
// still moving forward in the day, as Jet keeps them. Rounded to the second.
// Invalid (read as Null) when the number is no date Jet can hold.
QDateTime jetDateTime(double days);
double currencyValue(qint64 tenThousandths);
// A Single as the decimal number it prints as, so 0.1 stays 0.1.
double singleValue(float value);

} // namespace dao::sources
