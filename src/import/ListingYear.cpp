// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ListingYear.h"

#include "platform/core/Trim.h"

namespace corvane {

QString widenedYear(const QString &year)
{
    const QString t = trimBlanks(year);
    if (t.isEmpty())
        return year;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return year;
    // Leading zeros say nothing: "005" is the year 5. A longer text of
    // digits is beyond two digits whatever it holds.
    qsizetype first = 0;
    while (first < t.size() - 1 && t[first] == u'0')
        ++first;
    if (t.size() - first > 2)
        return year;
    const int n = t.mid(first).toInt();
    if (n >= 1 && n <= 25)
        return QString::number(2000 + n);
    if (n >= 26 && n <= 99)
        return QString::number(1900 + n);
    return year;
}

} // namespace corvane
