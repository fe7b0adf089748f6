// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small catalogue for the quick print tests: seven categories (a track
// category third, a second one named TRK fifth, a Yes/No category) and
// four songs, two of them by Blue Band.

#include "support/TestCatalogue.h"

#include <QStringList>

namespace corvane::test {

inline const QStringList &printCategories()
{
    static const QStringList names{QStringLiteral("ID"),  QStringLiteral("Artist"), QStringLiteral("TrackNumber"),
                                   QStringLiteral("Song_Title"), QStringLiteral("TRK"), QStringLiteral("Year"),
                                   QStringLiteral("Played")};
    return names;
}

inline void makePrintCatalogue(const QString &path)
{
    TestCatalogue(path)
        .fields({fld("ID", dao::dbText, 50), fld("Artist", dao::dbText, 50), fld("TrackNumber", dao::dbLong),
                 fld("Song_Title", dao::dbText, 50), fld("TRK", dao::dbText, 50), fld("Year", dao::dbText, 50),
                 fld("Played", dao::dbBoolean)})
        .row({"B01", "Blue Band", 2, "Second Song", "x", "1999", true})
        .row({"B01", "Blue Band", 1, "First Song", "y", "1999", false})
        .row({"R07", "Red Choir", 1, "Delete Me", "z", QVariant(), true})
        .row({"R07", "Red Choir", 2, "a; b ORDER BY c", "w", "2001", false})
        .create()
        ->close();
}

} // namespace corvane::test
