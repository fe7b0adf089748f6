// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/MaterialRecordset.h"

#include "platform/db/FieldValues.h"
#include "platform/db/Schema.h"

namespace dao::detail {

namespace {

// Marked noreturn, so a function with a return type, such as lastModified(), can end in this call
// without a return statement.
[[noreturn]] void noCurrent()
{
    throw corvane::Error(jeterr::NoCurrentRecord, QStringLiteral("No current record."));
}

} // namespace

// The query runs during construction, so an error it throws reaches whoever is opening the
// recordset.
MaterialRecordset::MaterialRecordset(std::shared_ptr<DatabaseImpl> db, const QString &source, const SelectInfo &info)
    : m_db(std::move(db)), m_source(source), m_info(info)
{
    requery();
}

// Reads the whole result into m_rows; moves, finds and value reads then work from memory and see
// later table changes only after another requery. The clears come after prepare and binding, so if
// either throws, the previous rows are still there.
void MaterialRecordset::requery()
{
    check();
    Connection &c = m_db->c();
    TableDefInfo def;
    if (!m_info.table.isEmpty())
        def = tableDef(c, m_info.table);
    Statement s = c.prepare(m_info.sql, Context::Query);
    s.bindParameters(m_info.parameters);
    m_rows.clear();
    m_fields.clear();
    m_typed.clear();
    const int n = s.columnCount();
    for (int k = 0; k < n; ++k) {
        FieldInfo f;
        f.name = s.columnName(k);
        f.ordinalPosition = k;
        // A column without an entry yields an empty name, so at becomes -1 and the type has to
        // come from the statement instead.
        const QString column = m_info.itemColumns.value(k);
        const int at = column.isEmpty() ? -1 : def.indexOf(column);
        if (at >= 0) {
            // Copying the table's field also brings its own name and ordinal, so both are set
            // again to those of the result. A table's third column selected first gets ordinal 0.
            f = def.fields[at];
            f.name = s.columnName(k);
            f.ordinalPosition = k;
            m_typed << 1;
        } else if (!s.columnDeclType(k).isEmpty()) {
            typeFromDeclared(s.columnDeclType(k), f.type, f.size);
            f.declared = s.columnDeclType(k);
            f.sourceTable = s.columnTableName(k);
            m_typed << 1;
        } else {
            // An expression has no declared type. Text of 255 is only what field() reports: the 0
            // in m_typed makes value() hand back the raw value unconverted.
            f.type = dbText;
            f.size = 255;
            f.declared = QString();
            m_typed << 0;
        }
        m_fields << f;
    }
    while (s.step()) {
        QVariantList row;
        row.reserve(n);
        for (int k = 0; k < n; ++k)
            row << s.value(k);
        m_rows << row;
    }
    m_pos = 0;
    // recordCount() reports the furthest row reached, not the total: with 10 rows it is 1 after
    // opening and 10 after moveLast().
    m_visitedMax = m_rows.isEmpty() ? 0 : 1;
}

void MaterialRecordset::check() const
{
    if (m_closed)
        throw corvane::Error(jeterr::ObjectInvalid, QStringLiteral("Object invalid or no longer set."), m_source);
}

// check() goes first so that a closed recordset reports ObjectInvalid rather than ReadOnly.
void MaterialRecordset::readOnly() const
{
    check();
    throw corvane::Error(jeterr::ReadOnly, QStringLiteral("Cannot update. Database or object is read-only."), m_source);
}

void MaterialRecordset::moveFirst()
{
    check();
    if (m_rows.isEmpty())
        noCurrent();
    m_pos = 0;
}

void MaterialRecordset::moveLast()
{
    check();
    if (m_rows.isEmpty())
        noCurrent();
    m_pos = int(m_rows.size()) - 1;
    m_visitedMax = int(m_rows.size());
}

void MaterialRecordset::moveNext()
{
    check();
    if (eof())
        noCurrent();
    ++m_pos;
    // Stepping off the last row leaves m_pos equal to the row count, so the count is capped: with
    // 3 rows, moving on from position 2 gives position 3 and min(4, 3) = 3.
    m_visitedMax = qMax(m_visitedMax, qMin(m_pos + 1, int(m_rows.size())));
}

// From row 0 this steps to -1, before the first row; a further call throws. From past the end it
// returns to the last row.
void MaterialRecordset::movePrevious()
{
    check();
    if (m_pos < 0 || m_rows.isEmpty())
        noCurrent();
    --m_pos;
}

void MaterialRecordset::move(int rows)
{
    check();
    // Unlike moveNext(), an overshoot is clamped, not refused: with 5 rows at position 1, move(10)
    // ends at 5 and move(-4) at -1.
    m_pos = qBound(-1, m_pos + rows, int(m_rows.size()));
    m_visitedMax = qMax(m_visitedMax, qMin(m_pos + 1, int(m_rows.size())));
}

int MaterialRecordset::recordCount() const { return m_visitedMax; }

int MaterialRecordset::absolutePosition() const { return (m_pos >= 0 && m_pos < m_rows.size()) ? m_pos : -1; }

void MaterialRecordset::setAbsolutePosition(int row)
{
    if (row < 0 || row >= m_rows.size())
        noCurrent();
    m_pos = row;
}

FieldInfo MaterialRecordset::field(int index) const
{
    if (index < 0 || index >= m_fields.size())
        throw corvane::Error(jeterr::ItemNotFound, QStringLiteral("Item not found in this collection."),
                             QString::number(index));
    return m_fields[index];
}

int MaterialRecordset::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant MaterialRecordset::value(int index) const
{
    // fileValue() checks the index and the position first, so m_typed and m_fields are indexed
    // only within range.
    const QVariant raw = fileValue(index);
    return m_typed[index] ? fromStorage(m_fields[index].type, raw) : raw;
}

QVariant MaterialRecordset::fileValue(int index) const
{
    check();
    if (index < 0 || index >= m_fields.size())
        field(index); // 3265
    if (m_pos < 0 || m_pos >= m_rows.size())
        noCurrent();
    return m_rows[m_pos][index];
}

QVariant MaterialRecordset::value(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw corvane::Error(jeterr::ItemNotFound, QStringLiteral("Item not found in this collection."), name);
    return value(i);
}

// Out-of-range cells give an invalid QVariant instead of an error, and the current row is not
// moved. After close() there are no rows, so that is the result for each cell.
QVariant MaterialRecordset::valueAt(int row, int col) const
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_fields.size())
        return {};
    const QVariant &raw = m_rows[row][col];
    return m_typed[col] ? fromStorage(m_fields[col].type, raw) : raw;
}

QVariant MaterialRecordset::fileValueAt(int row, int col) const
{
    if (row < 0 || row >= m_rows.size() || col < 0 || col >= m_fields.size())
        return {};
    return m_rows[row][col];
}

void MaterialRecordset::setValue(int, const QVariant &) { readOnly(); }
void MaterialRecordset::setValue(const QString &, const QVariant &) { readOnly(); }

// Each row's values are bound into a one-row select so the criteria is judged
// by the same SQL, collation and functions as everywhere else.
void MaterialRecordset::find(const QString &criteria, int from, int step)
{
    check();
    Connection &c = m_db->c();
    const QString cond = Translator(c).criteria(criteria, [this](const QString &, const QString &name) {
        const int i = fieldIndex(name);
        return i >= 0 ? m_fields[i].type : -1;
    });
    QStringList cols;
    // Parameter numbers follow field order, matching the row bound below, and the aliases let the
    // criteria use field names. Fields Id and Name give ?1 AS "Id", ?2 AS "Name".
    for (int k = 0; k < m_fields.size(); ++k)
        cols << QStringLiteral("?%1 AS %2").arg(k + 1).arg(quoteId(m_fields[k].name));
    const QString sql = QStringLiteral("SELECT 1 FROM (SELECT %1) WHERE (%2)").arg(cols.join(QStringLiteral(", ")), cond);
    // Stays true unless a row matches; a failed search leaves the current position where it was.
    m_noMatch = true;
    for (int i = from; i >= 0 && i < m_rows.size(); i += step) {
        Statement s = c.prepare(sql, Context::Criteria);
        s.bindAll(m_rows[i]);
        if (s.step()) {
            m_pos = i;
            m_noMatch = false;
            m_visitedMax = qMax(m_visitedMax, i + 1);
            return;
        }
    }
}

void MaterialRecordset::findFirst(const QString &criteria) { find(criteria, 0, 1); }
void MaterialRecordset::findLast(const QString &criteria) { find(criteria, int(m_rows.size()) - 1, -1); }
// The search starts beside the current row, so repeated calls do not find the same row again. From
// -1, findNext() begins at row 0.
void MaterialRecordset::findNext(const QString &criteria) { find(criteria, m_pos + 1, 1); }
void MaterialRecordset::findPrevious(const QString &criteria) { find(criteria, m_pos - 1, -1); }

QByteArray MaterialRecordset::bookmark() const
{
    if (m_pos < 0 || m_pos >= m_rows.size())
        noCurrent();
    // The bookmark is the row position as decimal text, so after requery() it denotes whichever
    // row then has that position.
    return QByteArray::number(m_pos);
}

void MaterialRecordset::setBookmark(const QByteArray &bookmark)
{
    bool ok = false;
    const int at = bookmark.toInt(&ok);
    if (!ok || at < 0 || at >= m_rows.size())
        throw corvane::Error(3159, QStringLiteral("Not a valid bookmark."));
    m_pos = at;
}

QByteArray MaterialRecordset::lastModified() const { noCurrent(); }

void MaterialRecordset::close()
{
    // The fields are kept, so field() and fieldIndex() still answer. requery() calls check() first
    // and so cannot reopen the recordset.
    m_closed = true;
    m_rows.clear();
}

} // namespace dao::detail
