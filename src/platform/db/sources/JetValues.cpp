// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/sources/JetValues.h"

#include "platform/db/JetDate.h"

#include <QString>

#include <cmath>

namespace dao::sources {

// Jet's stored numbers are turned into engine values by plain arithmetic. For dates the whole part
// counts days from the base and the fraction, its sign dropped, is the time: -1.25 gives 29
// December 1899, 06:00.
QDateTime jetDateTime(double days)
{
    static const QDate base(1899, 12, 30);
    if (!jetdate::inDateRange(days))
        return {};
    double whole = std::trunc(days);
    double fraction = std::fabs(days - whole);
    qint64 seconds = std::llround(fraction * 86400.0);
    if (seconds >= 86400) { // rounding reached midnight of the next day
        seconds -= 86400;
        whole += 1;
    }
    const QDate date = base.addDays(static_cast<qint64>(whole));
    return QDateTime(date, QTime(0, 0).addSecs(static_cast<int>(seconds)));
}

double currencyValue(qint64 tenThousandths)
{
    return static_cast<double>(tenThousandths) / 10000.0;
}

double singleValue(float value)
{
    // Widening alone would turn 0.1f into 0.10000000149; seven significant digits drop that tail.
    return QString::number(value, 'g', 7).toDouble();
}

} // namespace dao::sources
