// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TestCatalogue.h"

#include "app/shared/AppState.h"
#include "support/TestEnvironment.h"

namespace corvane::test {

// Builds real catalogue files for tests and reads them back. The builder only collects settings in
// memory; create() then writes the table, its rows and the password, in that order, and hands back
// the open database. The reading helpers take a path and open the file anew, so they depend on no
// handle from the builder. Other helpers fill category lists or the current catalogue's names in
// an AppState, without opening a file.
dao::FieldInfo fld(const QString &name, int type, int size)
{
    dao::FieldInfo f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
}

TestCatalogue::TestCatalogue(QString path) : m_path(std::move(path)) { }

TestCatalogue &TestCatalogue::fields(const QList<dao::FieldInfo> &fields)
{
    m_fields = fields;
    return *this;
}

TestCatalogue &TestCatalogue::row(const QVariantList &values)
{
    m_rows.append(values);
    return *this;
}

TestCatalogue &TestCatalogue::table(const QString &name)
{
    m_table = name;
    return *this;
}

TestCatalogue &TestCatalogue::password(const QString &password)
{
    m_password = password;
    return *this;
}

std::shared_ptr<dao::Database> TestCatalogue::create() const
{
    auto db = dao::Database::create(m_path);
    db->createTable(m_table, m_fields);
    if (!m_rows.isEmpty()) {
        auto rs = db->openRecordset(m_table);
        for (const QVariantList &values : m_rows) {
            rs->addNew();
            // A value's place in the row is its field index. An invalid one is skipped, not
            // written: {"A02", QVariant(), 96} sets fields 0 and 2 and leaves 1 as addNew() made
            // it.
            for (int i = 0; i < values.size(); ++i)
                if (values[i].isValid())
                    rs->setValue(i, values[i]);
            rs->update();
        }
        rs->close();
    }
    if (!m_password.isEmpty())
        db->setPassword({}, m_password);
    return db;
}

void makeCatalogue(const QString &path, int songs, const QString &password)
{
    TestCatalogue c(path);
    c.fields({fld(QStringLiteral("ID"), dao::dbText, 50), fld(QStringLiteral("Artist"), dao::dbText, 50),
              fld(QStringLiteral("Song_Title"), dao::dbText, 50)});
    for (int i = 1; i <= songs; ++i) {
        // Two digits are a minimum width: 7 gives "07", 100 gives "100". As text, "A100" therefore
        // sorts between "A10" and "A11".
        const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        c.row({QStringLiteral("A") + n, QStringLiteral("Artist ") + n, QStringLiteral("Title ") + n});
    }
    c.password(password).create()->close();
}

AppState categoryList(std::initializer_list<std::pair<const char *, const char *>> list)
{
    AppState st;
    int i = 0;
    for (const auto &[name, type] : list) {
        // Counting starts at 1, so slot 0 stays unused; two pairs fill slots 1 and 2 and give a
        // fieldcount of 2.
        ++i;
        st.fieldname[i] = QString::fromUtf8(name);
        st.fieldtype[i] = QString::fromUtf8(type);
    }
    st.fieldcount = i;
    return st;
}

void useProgramFolderCatalogue(TestEnvironment &env)
{
    // Needs a live environment, since the folder comes from its installed services; the state set
    // here lasts until that environment resets it.
    AppState &s = state();
    s.version = QStringLiteral("2.324");
    s.dbfile = QStringLiteral("music.mdb");
    s.dbbase = QStringLiteral("music");
    s.ini[99] = env.folder();
}

void setCategoryList(const QList<dao::FieldInfo> &fields)
{
    AppState &s = state();
    // Entries past the new count keep their old contents, so readers must stop at fieldcount.
    s.fieldcount = int(fields.size());
    for (int i = 0; i < fields.size(); ++i) {
        s.fieldname[size_t(i + 1)] = fields[i].name;
        s.fieldtype[size_t(i + 1)] = QString::number(fields[i].type);
        s.fieldsize[size_t(i + 1)] = QString::number(fields[i].size);
    }
}

std::shared_ptr<dao::Database> openCatalogue(const QString &path, const QString &password)
{
    return dao::Database::open(path, password.isEmpty() ? QString() : QStringLiteral(";pwd=") + password);
}

int songCount(const QString &path, const QString &password)
{
    // The query is inside the try too, so a file that opens but has no MUSIC table also gives -1.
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

QStringList categories(const QString &path, const QString &password)
{
    auto db = openCatalogue(path, password);
    QStringList out;
    for (const dao::FieldInfo &f : db->tableDef(QStringLiteral("MUSIC")).fields)
        out << QStringLiteral("%1:%2:%3").arg(f.name).arg(f.type).arg(f.size);
    db->close();
    return out;
}

// The category is bracketed here, but where goes into the SQL as it stands, so callers must quote
// its text values themselves.
QStringList values(const QString &path, const QString &category, const QString &where)
{
    auto db = dao::Database::open(path);
    auto rs = db->openRecordset(QStringLiteral("SELECT ") + dao::bracket(category) + QStringLiteral(" FROM MUSIC")
                                + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    QStringList out;
    for (; !rs->eof(); rs->moveNext()) {
        const QVariant v = rs->value(0);
        // The marker keeps Null apart from empty text, which toString() alone would not.
        out << (v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("<null>"));
    }
    return out;
}

int rowCount(const QString &path, const QString &where)
{
    auto db = dao::Database::open(path);
    auto rs = db->openRecordset(QStringLiteral("SELECT COUNT(*) FROM MUSIC")
                                + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where));
    // COUNT(*) yields one row even when nothing matches, so the value is read without an eof()
    // check.
    return rs->value(0).toInt();
}

// Each value ends in a bar and each row in a newline, as in "A01|Abba|120|". Null and empty text
// look alike here; values() tells them apart.
QString dump(const QString &path)
{
    auto db = dao::Database::open(path);
    auto rs = db->openRecordset(QStringLiteral("MUSIC"));
    QString out;
    for (; !rs->eof(); rs->moveNext()) {
        for (int i = 0; i < rs->fieldCount(); ++i)
            out += rs->value(i).toString() + QLatin1Char('|');
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace corvane::test
