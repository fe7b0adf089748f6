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
#include <memory>

namespace corvane {

namespace {

const QChar kSeparator(0x1f);

QString numberKey(double v)
{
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
        // Texts compared letter case aside where the engine's "=" collates
        // them so: in a column of the text kinds.
        const dao::FieldInfo field = rs.field(i);
        m_rules.append({dao::affinityOf(field), field.type == dao::dbText || field.type == dao::dbMemo});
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
        // Keyed by the values as the file holds them, as the engine compares.
        QString key;
        bool null = false;
        if (at.size() == 1) {
            key = storedKey(rs.fileValue(at[0]), m_rules[0]);
            null = key.isEmpty();
        }
        for (int i = 0; at.size() > 1 && i < at.size() && !null; ++i) {
            const QString part = storedKey(rs.fileValue(at[i]), m_rules[i]);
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
