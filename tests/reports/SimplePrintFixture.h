// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small catalogue for the quick print tests: seven categories (a track
// category third, a second one named TRK fifth, a Yes/No category) and
// four songs, two of them by Blue Band.

#include "platform/db/Dao.h"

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
    auto db = dao::Database::create(path);
    const int types[] = {dao::dbText, dao::dbText, dao::dbLong, dao::dbText, dao::dbText, dao::dbText, dao::dbBoolean};
    QList<dao::FieldInfo> fields;
    for (int i = 0; i < printCategories().size(); ++i) {
        dao::FieldInfo f;
        f.name = printCategories()[i];
        f.type = types[i];
        f.size = types[i] == dao::dbText ? 50 : 0;
        fields << f;
    }
    db->createTable(QStringLiteral("MUSIC"), fields);
    db->execute(QStringLiteral("INSERT INTO MUSIC VALUES ('B01', 'Blue Band', 2, 'Second Song', 'x', '1999', True)"));
    db->execute(QStringLiteral("INSERT INTO MUSIC VALUES ('B01', 'Blue Band', 1, 'First Song', 'y', '1999', False)"));
    db->execute(QStringLiteral("INSERT INTO MUSIC VALUES ('R07', 'Red Choir', 1, 'Delete Me', 'z', Null, True)"));
    db->execute(QStringLiteral("INSERT INTO MUSIC VALUES ('R07', 'Red Choir', 2, 'a; b ORDER BY c', 'w', '2001', False)"));
    db->close();
}

} // namespace corvane::test
