// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Real catalogues for tests: one builder, and the ways tests read a
// catalogue back.
//
//     TestCatalogue(env.path(QStringLiteral("music.mdb")))
//         .fields({fld("ID", dao::dbText, 15), fld("Artist", dao::dbText, 50), fld("BPM", dao::dbInteger)})
//         .row({"A01", "Abba", 120})
//         .row({"A02", QVariant(), 96})     // an invalid value is Null
//         .create();
//
// Values are given in field order, as a recordset's AddNew stores them;
// a row may give fewer values than there are fields (the rest are Null).

#include "app/shared/AppState.h"
#include "platform/db/Dao.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>

namespace corvane::test {

class TestEnvironment;

// A field definition in one expression.
dao::FieldInfo fld(const QString &name, int type, int size = 0);

class TestCatalogue {
public:
    explicit TestCatalogue(QString path);

    TestCatalogue &fields(const QList<dao::FieldInfo> &fields);
    TestCatalogue &row(const QVariantList &values);
    // The table's name ("MUSIC" unless set).
    TestCatalogue &table(const QString &name);
    TestCatalogue &password(const QString &password);

    // Writes the file (error 3204 when it exists) and gives it open.
    std::shared_ptr<dao::Database> create() const;

private:
    QString m_path;
    QString m_table = QStringLiteral("MUSIC");
    QString m_password;
    QList<dao::FieldInfo> m_fields;
    QList<QVariantList> m_rows;
};

// The catalogue of the catalogue-wide commands' tests: the categories ID,
// Artist and Song_Title and `songs` rows ("A01", "Artist 01", "Title 01"...).
void makeCatalogue(const QString &path, int songs, const QString &password = {});

// A category list without a catalogue: names and type codes in table order.
AppState categoryList(std::initializer_list<std::pair<const char *, const char *>> list);

// The current catalogue is "music.mdb" in the test's program folder.
void useProgramFolderCatalogue(TestEnvironment &env);

// The open catalogue's category list (state().fieldname, fieldtype,
// fieldsize and fieldcount) as opening a catalogue of these fields fills it.
void setCategoryList(const QList<dao::FieldInfo> &fields);

// Reading a catalogue back.
std::shared_ptr<dao::Database> openCatalogue(const QString &path, const QString &password = {});
// Songs of the catalogue, -1 when it cannot be opened.
int songCount(const QString &path, const QString &password = {});
// "name:type:size" of each field of MUSIC, in table order.
QStringList categories(const QString &path, const QString &password = {});
// The values of one category of MUSIC, in the order of the query; where is a
// condition (an ORDER BY part may follow). Null reads "<null>".
QStringList values(const QString &path, const QString &category, const QString &where = {});
// The rows of MUSIC that meet where (all without it).
int rowCount(const QString &path, const QString &where = {});
// Every row of MUSIC as one text, to see that nothing changed.
QString dump(const QString &path);

} // namespace corvane::test
