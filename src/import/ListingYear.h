// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The year of a listing row as every listing import stores it (Top Hits, TM
// Century, MMS, X-Mix): a listing writes the year in two digits, sometimes
// with a leading zero more ("05", "005"). A year that is a whole number of
// digits only (blanks around it allowed) from 1 to 25 becomes 2001 to 2025,
// from 26 to 99 becomes 1926 to 1999; anything else (0, 100 and above, four
// digits, a text, a sign or a fraction) is stored as the listing gives it.

#include <QString>

namespace corvane {

QString widenedYear(const QString &year);

} // namespace corvane
