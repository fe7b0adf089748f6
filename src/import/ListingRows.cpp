// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ListingRows.h"

#include "import/ImportRun.h"
#include "platform/core/Progress.h"
#include "platform/core/ValueText.h"
#include "platform/db/Dao.h"
#include "platform/db/JetText.h"

#include <QRegularExpression>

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

QString textKey(const QString &text, bool foldsCase)
{
    QString key;
    key.reserve(text.size() + 1);
    key += QLatin1Char('t');
    if (foldsCase)
        dao::jettext::appendFoldedText(key, text);
    else
        key += text;
    return key;
}

bool isFloating(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// A number as the engine binds it: Yes is -1.
double numberOf(const QVariant &v)
{
    return v.typeId() == QMetaType::Bool ? (v.toBool() ? -1.0 : 0.0) : v.toDouble();
}

// A number as SQLite writes it when a text column takes it: a whole number
// of the program's kinds in digits, a floating one with at least one
// decimal ("7.0").
QString numberText(const QVariant &v)
{
    if (!isFloating(v))
        return QString::number(qint64(numberOf(v)));
    const double d = v.toDouble();
    if (std::isinf(d))
        return d > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf");
    QString text = QString::number(d, 'g', 15);
    const qsizetype exponent = text.indexOf(QLatin1Char('e'));
    const qsizetype mantissaEnd = exponent < 0 ? text.size() : exponent;
    if (!text.left(mantissaEnd).contains(QLatin1Char('.')))
        text.insert(mantissaEnd, QStringLiteral(".0"));
    return text;
}

// A text that SQLite's numeric affinity turns into a number: decimal digits
// with a sign, a point and an exponent, blanks around them allowed.
bool readsAsNumber(const QString &text, double &number)
{
    static const QRegularExpression numeric(
        QStringLiteral("^[ \\t\\n\\f\\r\\v]*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?[ \\t\\n\\f\\r\\v]*$"));
    if (!numeric.match(text).hasMatch())
        return false;
    bool ok = false;
    number = text.trimmed().toDouble(&ok);
    return ok;
}

} // namespace

// The key of a value as the file holds it; empty for Null (it matches
// nothing). A column of a text type holds only texts.
QString ListingRows::storedKey(const QVariant &v, const KeyRule &rule)
{
    if (isNullValue(v))
        return {};
    if (isNumberValue(v))
        return numberKey(numberOf(v));
    if (v.typeId() == QMetaType::QByteArray)
        return QLatin1Char('b') + QString::fromLatin1(v.toByteArray().toHex());
    return textKey(v.toString(), rule.foldsCase);
}

// The key a value looked for matches, turned as the engine's "=" turns it
// for the column: a number a text column holds as text, a text that reads as
// a number in a numeric column.
QString ListingRows::wantedKey(const QVariant &v, const KeyRule &rule)
{
    if (isNullValue(v))
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return QLatin1Char('b') + QString::fromLatin1(v.toByteArray().toHex());
    if (isNumberValue(v)) {
        if (std::isnan(numberOf(v)))
            return {}; // bound as Null
        return rule.affinity == dao::Affinity::Text ? textKey(numberText(v), rule.foldsCase) : numberKey(numberOf(v));
    }
    const QString text = v.toString();
    double number = 0;
    if (rule.affinity == dao::Affinity::Numeric && readsAsNumber(text, number))
        return numberKey(number);
    return textKey(text, rule.foldsCase);
}

void ListingRows::clear()
{
    m_rows.clear();
    m_rules.clear();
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
        // Texts compared letter case aside where the engine's "=" collates
        // them so: in a column of the text kinds.
        const dao::FieldInfo field = rs.field(i);
        m_rules.append({dao::affinityOf(field), field.type == dao::dbText || field.type == dao::dbMemo});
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
    // One pass of the engine over the key columns, their values as the file
    // holds them (as the engine compares, before a field's kind turns a
    // number in a column without a type into text); only the keys are kept.
    rs.readFieldsAt(0, at, dao::ValuesAs::File, [&](const QVariantList &v) {
        if ((row & 1023) == 0) {
            run.progress().breathe();
            run.stopIfAsked();
        }
        bool null = false;
        if (v.size() == 1) {
            key = storedKey(v[0], m_rules[0]);
            null = key.isEmpty();
        } else {
            key.clear();
        }
        for (qsizetype i = 0; v.size() > 1 && i < v.size() && !null; ++i) {
            const QString part = storedKey(v[i], m_rules[i]);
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
        m_rs->readFieldsAt(position, m_readFields, dao::ValuesAs::Kind, [&](const QVariantList &v) {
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
    // Each value is turned into the one key it matches in its column.
    QString key;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const QString part = i < m_rules.size() ? wantedKey(values[i], m_rules[i]) : QString();
        if (part.isEmpty())
            return {};
        if (i > 0)
            key += kSeparator;
        key += part;
    }
    return m_rows.value(key);
}

} // namespace corvane
