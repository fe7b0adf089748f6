// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ListingRows.h"

#include "import/ImportRun.h"
#include "platform/core/Progress.h"
#include "platform/core/ValueText.h"
#include "platform/db/Dao.h"
#include "platform/db/JetText.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

const QChar kSeparator(0x1f);

QString numberKey(double v)
{
    // A whole number writes its digits (the same text as below, without the
    // slow exact conversion of a double).
    if (std::fabs(v) < 1e15 && v == std::trunc(v))
        return QLatin1Char('n') + QString::number(qint64(v));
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
    m_fieldOf.clear();
    m_spelt.clear();
    m_rs = nullptr;
    m_read = false;
    m_readFields.clear();
    m_slot.clear();
    m_walk.clear();
    m_at = -1;
    m_blockFirst = 0;
    m_block.clear();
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
    const int fields = rs.fieldCount();
    for (int f = 0; f < fields; ++f)
        m_fieldOf.insert(rs.field(f).name.toLower(), f);
    // The blocks read the key columns at first; the fields asked for join
    // them.
    m_slot.fill(-1, fields);
    for (const int i : std::as_const(at)) {
        if (m_slot[i] < 0) {
            m_slot[i] = int(m_readFields.size());
            m_readFields << i;
        }
    }
    int row = 0;
    QString key;
    // One pass of the engine over the key columns; only the keys are kept.
    rs.readFieldsAt(0, at, [&](const QVariantList &v) {
        if ((row & 1023) == 0) {
            run.progress().breathe();
            run.stopIfAsked();
        }
        bool null = false;
        if (v.size() == 1) {
            key = storedKey(v[0]);
            null = key.isEmpty();
        } else {
            key.clear();
        }
        for (qsizetype i = 0; v.size() > 1 && i < v.size() && !null; ++i) {
            const QString part = storedKey(v[i]);
            null = part.isEmpty();
            if (i > 0)
                key += kSeparator;
            key += part;
        }
        if (!null)
            m_rows[key].append(row);
        ++row;
        return true;
    });
    if (row > 0)
        rs.moveFirst();
    m_rs = &rs;
    m_read = true;
}

void ListingRows::walk(QList<int> positions)
{
    m_walk = std::move(positions);
    m_at = -1;
    m_blockFirst = 0;
    m_block.clear();
}

bool ListingRows::next()
{
    if (m_at + 1 >= m_walk.size()) {
        m_at = m_walk.size();
        return false;
    }
    ++m_at;
    if (m_at >= m_blockFirst + m_block.size())
        readBlock(m_at);
    return true;
}

const QVariant &ListingRows::value(int field)
{
    if (m_slot[field] < 0) {
        m_slot[field] = int(m_readFields.size());
        m_readFields << field;
        readBlock(m_blockFirst);
    }
    return m_block[m_at - m_blockFirst][m_slot[field]];
}

// The rows of the walk from index `from`, up to kBlockRows of them, read in
// as few passes as their positions allow: a pass goes on over a few rows of
// other entries rather than starting again.
void ListingRows::readBlock(qsizetype from)
{
    constexpr int kGap = 32;
    const qsizetype end = std::min(from + kBlockRows, m_walk.size());
    m_blockFirst = from;
    m_block.resize(end - from);
    qsizetype want = from;
    while (want < end) {
        const qsizetype before = want;
        int position = m_walk[want];
        m_rs->readFieldsAt(position, m_readFields, [&](const QVariantList &v) {
            if (position == m_walk[want]) {
                // Value by value into the room the row had before: no new
                // list for each row.
                QVariantList &row = m_block[want - from];
                row.resize(v.size());
                for (qsizetype k = 0; k < v.size(); ++k)
                    row[k] = v[k];
                if (++want >= end)
                    return false;
            }
            ++position;
            return m_walk[want] - position <= kGap;
        });
        if (want == before) {
            // Rows gone from the listing since it was read read as Nulls.
            for (; want < end; ++want)
                m_block[want - from] = QVariantList(m_readFields.size());
        }
    }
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
