// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small real catalogues for the backup, maintenance and new-catalogue tests.

#include "platform/db/Dao.h"

#include <QStringList>

namespace corvane::test {

// A catalogue with the categories ID, Artist and Song_Title and `songs` rows
// ("A01".., "Artist n", "Title n").
inline void makeCatalogue(const QString &path, int songs, const QString &password = {})
{
    auto db = dao::Database::create(path);
    QList<dao::FieldInfo> fields;
    for (const char *name : {"ID", "Artist", "Song_Title"}) {
        dao::FieldInfo f;
        f.name = QString::fromLatin1(name);
        f.type = dao::dbText;
        f.size = 50;
        fields.append(f);
    }
    db->createTable(QStringLiteral("MUSIC"), fields);
    for (int i = 1; i <= songs; ++i)
        db->execute(QStringLiteral("INSERT INTO MUSIC (ID, Artist, Song_Title) VALUES ('A%1', 'Artist %1', 'Title %1')")
                        .arg(i, 2, 10, QLatin1Char('0')));
    if (!password.isEmpty())
        db->setPassword({}, password);
    db->close();
}

inline std::shared_ptr<dao::Database> openCatalogue(const QString &path, const QString &password = {})
{
    return dao::Database::open(path, password.isEmpty() ? QString() : QStringLiteral(";pwd=") + password);
}

// Songs of the catalogue, -1 when it cannot be opened.
inline int songCount(const QString &path, const QString &password = {})
{
    try {
        auto db = openCatalogue(path, password);
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC"));
        const int n = rs->fullCount();
        rs->close();
        db->close();
        return n;
    } catch (const corvane::Error &) {
        return -1;
    }
}

// "name:type:size" of each field of MUSIC, in table order.
inline QStringList categories(const QString &path, const QString &password = {})
{
    auto db = openCatalogue(path, password);
    QStringList out;
    for (const dao::FieldInfo &f : db->tableDef(QStringLiteral("MUSIC")).fields)
        out << QStringLiteral("%1:%2:%3").arg(f.name).arg(f.type).arg(f.size);
    db->close();
    return out;
}

} // namespace corvane::test
