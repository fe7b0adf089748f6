// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ListingRows.h"

#include "import/ImportRun.h"
#include "platform/core/Progress.h"
#include "platform/core/ValueText.h"
#include "platform/db/Dao.h"
#include "platform/db/JetText.h"

#include <algorithm>
#include <memory>

namespace corvane {

namespace {

const QChar kSeparator(0x1f);

QString numberKey(double v)
{
    return QLatin1Char('n') + QString::number(v == 0 ? 0.0 : v, 'g', 17);
}

// The key of a stored value; empty for Null (it matches nothing).
QString storedKey(const QVariant &v)
{
    if (isNullValue(v))
        return {};
    if (isNumberValue(v))
        return numberKey(v.toDouble());
    const QString text = v.toString();
    QString key;
    key.reserve(text.size() + 1);
    key += QLatin1Char('t');
    dao::jettext::appendFoldedText(key, text);
    return key;
}

// The keys a value looked for matches.
QStringList wantedKeys(const QVariant &v)
{
    if (isNullValue(v))
        return {};
    if (isNumberValue(v))
        return {numberKey(v.toDouble())};
    const QString text = v.toString();
    QStringList keys{QLatin1Char('t') + dao::jettext::foldedText(text)};
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (ok && !text.trimmed().isEmpty())
        keys << numberKey(d);
    return keys;
}

} // namespace

void ListingRows::clear()
{
    m_rows.clear();
    m_values.clear();
    m_fieldOf.clear();
    m_spelt.clear();
    m_read = false;
}

void ListingRows::read(dao::Database &db, const QString &select, const QStringList &columns, ImportRun &run)
{
    // A SELECT from a subquery is a snapshot: the engine hands its rows over
    // in one pass instead of fetching them by key.
    std::unique_ptr<dao::Recordset> rows =
        db.openRecordset(QStringLiteral("SELECT * FROM (") + select + QLatin1Char(')'));
    read(*rows, columns, run);
}

void ListingRows::read(dao::Recordset &rs, const QStringList &columns, ImportRun &run)
{
    clear();
    QList<int> at;
    for (const QString &c : columns) {
        const int i = rs.fieldIndex(c);
        if (i < 0)
            (void)rs.value(c); // 3265, as any read of a missing column
        at << i;
    }
    if (!(rs.bof() && rs.eof()))
        rs.moveFirst();
    const int fields = rs.fieldCount();
    for (int f = 0; f < fields; ++f)
        m_fieldOf.insert(rs.field(f).name.toLower(), f);
    int row = 0;
    for (; !rs.eof(); rs.moveNext(), ++row) {
        if ((row & 1023) == 0) {
            run.progress().breathe();
            run.stopIfAsked();
        }
        QVariantList values;
        values.reserve(fields);
        for (int f = 0; f < fields; ++f)
            values << rs.value(f);
        m_values.append(std::move(values));
        const QVariantList &v = m_values.constLast();
        QString key;
        bool null = false;
        if (at.size() == 1) {
            key = storedKey(v[at[0]]);
            null = key.isEmpty();
        }
        for (int i = 0; at.size() > 1 && i < at.size() && !null; ++i) {
            const QString part = storedKey(v[at[i]]);
            null = part.isEmpty();
            if (i > 0)
                key += kSeparator;
            key += part;
        }
        if (!null)
            m_rows[key].append(row);
    }
    if (row > 0)
        rs.moveFirst();
    m_read = true;
}

int ListingRows::fieldIndex(const QString &name) const
{
    for (const auto &[spelt, i] : m_spelt)
        if (spelt.size() == name.size() && (spelt.constData() == name.constData() || spelt == name))
            return i;
    const int i = m_fieldOf.value(name.toLower(), -1);
    if (m_spelt.size() < 32)
        m_spelt.append({name, i});
    return i;
}

QList<int> ListingRows::rowsOf(const QVariantList &values) const
{
    QStringList keys{QString()};
    for (qsizetype i = 0; i < values.size(); ++i) {
        QStringList next;
        for (const QString &k : wantedKeys(values[i]))
            for (const QString &prefix : std::as_const(keys))
                next << (i > 0 ? prefix + kSeparator + k : k);
        keys = next;
    }
    QList<int> rows;
    for (const QString &k : std::as_const(keys))
        rows += m_rows.value(k);
    if (keys.size() > 1) {
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    return rows;
}

} // namespace corvane
