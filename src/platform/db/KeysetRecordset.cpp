// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/KeysetRecordset.h"

#include <algorithm>
#include <optional>

#include "platform/db/FieldValues.h"
#include "platform/db/JetSql.h"
#include "platform/db/KeysetFill.h"
#include "platform/db/Schema.h"

#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <limits>

#include <cstring>

namespace dao::detail {

namespace {

constexpr int kBlock = 64;
constexpr int kCacheRows = 4096;
// Rows of a sorted result read before the rest: more than any screen shows.
constexpr size_t kFirstScreen = 256;

// The largest page cache a walk over a sorted result in many blocks reads
// through, in KB (SQLite's own default is 2 MB). Rows in sorted order lie
// all over the table, so each block reads most of its pages again: a cache
// that holds the whole file (a catalogue of some 200,000 songs) reads each
// page once. A larger file gains nothing from a cache smaller than itself
// (the walk sweeps it again and again) and keeps the default. The cache is
// given back when the walk ends.
constexpr qint64 kWalkCacheKb = 24 * 1024;

// Raises the connection's page cache for its lifetime to hold the whole
// file, when kWalkCacheKb does.
class LargerPageCache {
public:
    explicit LargerPageCache(sqlite3 *db) : m_db(db)
    {
        m_was = pragma("PRAGMA cache_size");
        const qint64 pageSize = pragma("PRAGMA page_size");
        const qint64 fileKb = pragma("PRAGMA page_count") * pageSize / 1024 + 64;
        // A positive size counts pages, a negative one KB.
        const qint64 kb = m_was < 0 ? -m_was : m_was * pageSize / 1024;
        if (m_was == 0 || fileKb > kWalkCacheKb || kb >= fileKb)
            return;
        m_raised = set(-fileKb);
    }
    ~LargerPageCache()
    {
        if (m_raised)
            set(m_was);
    }
    LargerPageCache(const LargerPageCache &) = delete;
    LargerPageCache &operator=(const LargerPageCache &) = delete;

private:
    qint64 pragma(const char *sql) const
    {
        sqlite3_stmt *s = nullptr;
        qint64 value = 0;
        if (sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            value = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return value;
    }
    bool set(qint64 size)
    {
        const QByteArray sql = "PRAGMA cache_size = " + QByteArray::number(size);
        return sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3 *m_db;
    qint64 m_was = 0;
    bool m_raised = false;
};

[[noreturn]] void noCurrent()
{
    throw corvane::Error(jeterr::NoCurrentRecord, QStringLiteral("No current record."));
}

} // namespace

KeysetRecordset::KeysetRecordset(std::shared_ptr<DatabaseImpl> db, KeysetSpec spec)
    : m_db(std::move(db)), m_spec(std::move(spec))
{
    requery();
}

KeysetRecordset::~KeysetRecordset() = default;

Connection &KeysetRecordset::conn() const
{
    if (m_closed)
        throw corvane::Error(jeterr::ObjectInvalid, QStringLiteral("Object invalid or no longer set."), m_spec.source);
    return m_db->c();
}

bool KeysetRecordset::loadMore(size_t wanted) const
{
    if (m_complete || m_keys.size() >= wanted)
        return m_keys.size() >= wanted;
    Connection &c = conn();
    if (!m_spec.orderBy.isEmpty()) {
        if (wanted > kFirstScreen || !loadFirstScreen())
            loadSorted();
        return m_keys.size() >= wanted;
    }
    // Unsorted: table order, a page at a time, growing.
    while (!m_complete && m_keys.size() < wanted) {
        qint64 page = qMax<qint64>(qint64(wanted - m_keys.size()), m_keys.empty() ? 256 : qint64(m_keys.size()));
        page = qMin<qint64>(page, 1 << 20);
        if (m_spec.limit >= 0)
            page = qMin<qint64>(page, m_spec.limit - qint64(m_keys.size()));
        if (page <= 0) {
            m_complete = true;
            break;
        }
        const QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE rowid > ?1%2 ORDER BY rowid LIMIT ?2")
                                .arg(quoteId(m_spec.table),
                                     m_spec.where.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(m_spec.where));
        Statement s = c.prepare(sql, Context::Query);
        s.bind(1, m_lastLoaded);
        s.bind(2, page);
        s.bindParameters(m_spec.parameters);
        qint64 got = 0;
        while (s.step()) {
            m_lastLoaded = s.int64(0);
            m_keys.push_back(m_lastLoaded);
            ++got;
        }
        if (got < page)
            m_complete = true;
    }
    return m_keys.size() >= wanted;
}

void KeysetRecordset::loadAll() const { loadMore(size_t(-1)); }

// The row id as the last key puts rows that tie in one fixed order, the same
// in the first screen's query and in the whole one.
QString KeysetRecordset::sortedSql(qint64 limit) const
{
    QString sql = QStringLiteral("SELECT rowid FROM %1").arg(quoteId(m_spec.table));
    if (!m_spec.where.isEmpty())
        sql += QStringLiteral(" WHERE (%1)").arg(m_spec.where);
    sql += QStringLiteral(" ORDER BY %1, rowid").arg(m_spec.orderBy);
    if (limit >= 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    return sql;
}

// A sort sees every row before it gives the first one, so a large sorted
// result would keep the window waiting. Instead the whole keyset is read in
// the background and the first screen comes from a top-N query, which keeps
// only the rows it returns. False when that cannot be done (then the caller
// sorts the whole result at once, as a short TOP n is anyway).
bool KeysetRecordset::loadFirstScreen() const
{
    if (m_firstScreenTried)
        return false;
    m_firstScreenTried = true;
    if (m_spec.limit >= 0 && m_spec.limit <= qint64(kFirstScreen))
        return false;
    Connection &c = conn();
    m_fill = KeysetFill::start(c, sortedSql(m_spec.limit), m_spec.parameters);
    if (!m_fill)
        return false;
    // A result that filters reads the whole table for its first screen as
    // well, so the two reads go on at once, on two cores. Without a filter
    // the first screen is short beside the whole sort, which waits for it
    // rather than take the processor from it.
    const bool together = !m_spec.where.isEmpty();
    if (together && !m_fill->launch(c)) {
        m_fill.reset();
        return false;
    }
    try {
        Statement s = c.prepare(sortedSql(qint64(kFirstScreen)), Context::Query);
        s.bindParameters(m_spec.parameters);
        while (s.step())
            m_keys.push_back(s.int64(0));
    } catch (...) {
        m_fill.reset();
        m_keys.clear();
        throw;
    }
    if (m_keys.size() < kFirstScreen) { // that was all of it
        m_fill.reset();
        m_complete = true;
    } else if (!together && !m_fill->launch(c)) {
        m_fill.reset(); // sorted here when the rest is wanted
    }
    return true;
}

void KeysetRecordset::loadSorted() const
{
    std::vector<qint64> keys;
    const std::shared_ptr<KeysetFill> fill = std::move(m_fill);
    if (!fill || !fill->take(keys)) {
        // Sorted here: also how a failed background read gets its own error.
        keys.clear();
        Statement s = conn().prepare(sortedSql(m_spec.limit), Context::Query);
        s.bindParameters(m_spec.parameters);
        while (s.step())
            keys.push_back(s.int64(0));
    }
    m_keys = std::move(keys);
    m_complete = true;
}

bool KeysetRecordset::completing() const
{
    return (m_fill && !m_fill->done()) || (m_counting && !m_counting->done());
}

bool KeysetRecordset::countKnown() const
{
    return m_complete || (m_total && m_totalGeneration == conn().generation());
}

// The count on a connection of its own, under the lock it takes at once: it
// counts the rows the pages read here meet, while nobody can commit.
void KeysetRecordset::countInBackground()
{
    Connection &c = conn();
    if (m_complete || m_total || m_counting || !m_spec.orderBy.isEmpty())
        return;
    QString rows = QStringLiteral("SELECT %1 FROM %2")
                       .arg(m_spec.limit >= 0 ? QStringLiteral("1") : QStringLiteral("count(*)"),
                            quoteId(m_spec.table));
    if (!m_spec.where.isEmpty())
        rows += QStringLiteral(" WHERE (%1)").arg(m_spec.where);
    if (m_spec.limit >= 0)
        rows = QStringLiteral("SELECT count(*) FROM (%1 LIMIT %2)").arg(rows).arg(m_spec.limit);
    m_totalGeneration = c.generation();
    qint64 dataVersion = -1;
    {
        Statement s = c.prepare(QStringLiteral("PRAGMA data_version"), Context::Query);
        if (s.step())
            dataVersion = s.int64(0);
    }
    std::optional<DatabaseImpl::CountTaken> &last = m_db->lastCount;
    if (last && last->sql == rows && last->parameters == m_spec.parameters && last->generation == m_totalGeneration
        && last->dataVersion == dataVersion) {
        m_counting = last->count; // the same rows counted a moment ago
        return;
    }
    last.reset();
    m_counting = KeysetFill::start(c, rows, m_spec.parameters);
    if (m_counting && !m_counting->launch(c))
        m_counting.reset();
    if (m_counting)
        last = DatabaseImpl::CountTaken{rows, m_spec.parameters, m_totalGeneration, dataVersion, m_counting};
}

// The background count, waited for; false when there is none, it failed or
// something was written through this connection since it was taken (the
// ids are then counted here).
bool KeysetRecordset::takeCount() const
{
    if (m_counting) {
        m_total = m_counting->single();
        m_counting.reset();
    }
    if (m_total && m_totalGeneration != conn().generation())
        m_total.reset();
    return m_total.has_value();
}

// After a row this recordset added (1) or deleted (-1): a count taken
// before, with nothing else written since, follows it where it surely can
// (a new row joins an unfiltered set; whether it meets a filter is not
// known here). The write waited for a count still being taken.
void KeysetRecordset::countChanged(int added, bool countWasCurrent)
{
    if (!m_counting && !m_total)
        return;
    if (m_counting && m_counting->done())
        m_total = m_counting->single();
    m_counting.reset();
    if (m_total && countWasCurrent && (added < 0 || m_spec.where.isEmpty())) {
        *m_total += added;
        m_totalGeneration = conn().generation();
    } else {
        m_total.reset();
    }
}

bool KeysetRecordset::hasRow(size_t i) const { return loadMore(i + 1); }

const QVariantList &KeysetRecordset::row(qint64 id) const
{
    const auto pos = std::find(m_keys.begin(), m_keys.end(), id);
    return rowAt(pos == m_keys.end() ? size_t(-1) : size_t(pos - m_keys.begin()), id);
}

// A write through this recordset changes only the row it wrote: the rows
// cached before it stay valid, so a walk that edits row after row does not
// fetch every block again. Writes by anyone else still clear the cache.
void KeysetRecordset::keepCacheAfterOwnWrite(qint64 id, bool cacheWasCurrent)
{
    if (!cacheWasCurrent)
        return;
    m_cache.remove(id);
    m_cacheGeneration = conn().generation();
}

const QVariantList &KeysetRecordset::rowAt(size_t at, qint64 id) const
{
    Connection &c = conn();
    if (m_cacheGeneration != c.generation() || m_cache.size() > kCacheRows) {
        m_cache.clear();
        m_cacheGeneration = c.generation();
    }
    auto it = m_cache.constFind(id);
    if (it != m_cache.constEnd())
        return *it;
    // Fetch the block of ids around this one: scrolling asks for neighbours next.
    std::vector<qint64> ids;
    if (at < m_keys.size()) {
        const size_t start = at - at % kBlock;
        for (size_t k = start; k < start + kBlock && k < m_keys.size(); ++k)
            if (!m_cache.contains(m_keys[k]))
                ids.push_back(m_keys[k]);
    }
    if (ids.empty())
        ids.push_back(id);
    QString marks;
    for (size_t k = 0; k < ids.size(); ++k)
        marks += k ? QStringLiteral(",?") : QStringLiteral("?");
    const QString sql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)")
                            .arg(m_spec.items.join(QStringLiteral(", ")), quoteId(m_spec.table), marks);
    Statement s = c.prepare(sql, Context::Query);
    for (size_t k = 0; k < ids.size(); ++k)
        s.bind(int(k + 1), ids[k]);
    const int n = int(m_spec.fields.size());
    while (s.step()) {
        QVariantList values;
        values.reserve(n);
        for (int k = 0; k < n; ++k)
            values << s.value(k + 1);
        m_cache.insert(s.int64(0), values);
    }
    it = m_cache.constFind(id);
    if (it == m_cache.constEnd())
        throw corvane::Error(jeterr::RecordDeleted, QStringLiteral("Record is deleted."), m_spec.source);
    return *it;
}

// An unsorted keyset holds its ids in ascending order: one statement walks
// the same rows in the same order, and each row it meets is matched to the
// next id. A sorted keyset already holds the order, so its rows are fetched
// by id, a block of ids per statement, rather than sorted again. Either way
// the rows are exactly those a walk with moveNext would read, with the
// values they hold now. With goneAsNull a row deleted meanwhile reads as
// Nulls (as valueAt reads it), else it throws 3167 as a move there does.
void KeysetRecordset::walkRows(size_t from, bool goneAsNull, const QList<int> *fields, ValuesAs as,
                               const std::function<bool(size_t at, const QVariantList &values)> &f) const
{
    Connection &c = conn();
    // The fields read: every one, or those asked for.
    const int n = fields ? int(fields->size()) : int(m_spec.fields.size());
    const auto fieldAt = [fields](int k) { return fields ? (*fields)[k] : k; };
    // The value of the k-th field read, from what the file holds.
    const auto take = [&](int k, const QVariant &stored) {
        return as == ValuesAs::File ? stored : convert(fieldAt(k), stored);
    };
    QStringList items;
    for (int k = 0; k < n; ++k)
        items << m_spec.items.value(checkField(fieldAt(k)));
    const QString itemList = items.join(QStringLiteral(", "));
    loadAll();
    if (from >= m_keys.size())
        return;
    QVariantList values(n);
    auto byId = [&](size_t at) {
        try {
            const QVariantList &raw = rowAt(at, m_keys[at]);
            for (int k = 0; k < n; ++k)
                values[k] = take(k, raw.value(fieldAt(k)));
        } catch (const corvane::Error &e) {
            if (!goneAsNull || e.number() != jeterr::RecordDeleted)
                throw;
            for (int k = 0; k < n; ++k)
                values[k] = QVariant();
        }
    };
    if (m_spec.orderBy.isEmpty()) {
        const QString where = m_spec.where.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(m_spec.where);
        const QString sql = QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid >= ?1%3 ORDER BY rowid")
                                .arg(itemList, quoteId(m_spec.table), where);
        Statement s = c.prepare(sql, Context::Query);
        s.bind(1, m_keys[from]);
        s.bindParameters(m_spec.parameters);
        bool more = s.step();
        for (size_t at = from; at < m_keys.size(); ++at) {
            const qint64 key = m_keys[at];
            while (more && s.int64(0) < key)
                more = s.step();
            if (more && s.int64(0) == key) {
                for (int k = 0; k < n; ++k)
                    values[k] = take(k, s.value(k + 1));
                more = s.step();
            } else {
                byId(at); // gone or changed since the keyset was read
            }
            if (!f(at, values))
                return;
        }
        return;
    }
    constexpr size_t kIds = 1024;
    std::optional<LargerPageCache> cache;
    if (m_keys.size() - from > kIds)
        cache.emplace(c.handle());
    const auto select = [&](size_t count) {
        QString marks;
        marks.reserve(qsizetype(count) * 2);
        for (size_t k = 0; k < count; ++k)
            marks += k ? QStringLiteral(",?") : QStringLiteral("?");
        return QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid IN (%3)")
            .arg(itemList, quoteId(m_spec.table), marks);
    };
    std::optional<Statement> full;
    std::vector<std::pair<qint64, size_t>> ids; // id, place in the block
    // The rows of one block, kept from block to block so their room is reused.
    std::vector<QVariantList> block(std::min(kIds, m_keys.size() - from), QVariantList(n));
    std::vector<bool> found;
    for (size_t start = from; start < m_keys.size(); start += kIds) {
        const size_t count = std::min(kIds, m_keys.size() - start);
        std::optional<Statement> last;
        Statement *s = nullptr;
        if (count == kIds) {
            if (!full)
                full.emplace(c.prepare(select(kIds), Context::Query));
            else
                full->reset();
            s = &*full;
        } else {
            last.emplace(c.prepare(select(count), Context::Query));
            s = &*last;
        }
        ids.clear();
        for (size_t k = 0; k < count; ++k) {
            s->bind(int(k + 1), m_keys[start + k]);
            ids.emplace_back(m_keys[start + k], k);
        }
        std::sort(ids.begin(), ids.end());
        found.assign(count, false);
        while (s->step()) {
            const qint64 id = s->int64(0);
            auto it = std::lower_bound(ids.begin(), ids.end(), std::pair<qint64, size_t>(id, 0));
            for (; it != ids.end() && it->first == id; ++it) {
                QVariantList &row = block[it->second];
                for (int k = 0; k < n; ++k)
                    row[k] = take(k, s->value(k + 1));
                found[it->second] = true;
            }
        }
        for (size_t k = 0; k < count; ++k) {
            const size_t at = start + k;
            if (!found[k])
                byId(at);
            if (!f(at, found[k] ? block[k] : values))
                return;
        }
    }
}

void KeysetRecordset::readRows(const std::function<bool(const QVariantList &values)> &f)
{
    conn();
    if (m_editMode != dbEditNone || m_onDeleted || bof() || eof()) {
        Recordset::readRows(f);
        return;
    }
    bool stopped = false;
    walkRows(size_t(m_pos), false, nullptr, ValuesAs::Kind, [&](size_t at, const QVariantList &values) {
        m_pos = long(at);
        m_visitedMax = qMax(m_visitedMax, int(at) + 1);
        stopped = !f(values);
        return !stopped;
    });
    if (!stopped)
        m_pos = long(m_keys.size());
}

void KeysetRecordset::readRowsAt(int first, const std::function<bool(const QVariantList &values)> &f) const
{
    if (first < 0)
        return;
    walkRows(size_t(first), true, nullptr, ValuesAs::Kind, [&](size_t, const QVariantList &values) { return f(values); });
}

void KeysetRecordset::readFieldsAt(int first, const QList<int> &fields, ValuesAs as,
                                   const std::function<bool(const QVariantList &values)> &f) const
{
    if (first < 0)
        return;
    walkRows(size_t(first), true, &fields, as, [&](size_t, const QVariantList &values) { return f(values); });
}

bool KeysetRecordset::bof() const
{
    conn();
    return m_pos < 0 || (!hasRow(0));
}

bool KeysetRecordset::eof() const
{
    conn();
    return m_pos >= 0 && !hasRow(size_t(m_pos));
}

void KeysetRecordset::moveFirst()
{
    conn();
    if (m_editMode != dbEditNone)
        cancelUpdate();
    m_onDeleted = false;
    m_pos = hasRow(0) ? 0 : 0;
    if (!hasRow(0))
        noCurrent();
    m_visitedMax = qMax(m_visitedMax, 1);
}

void KeysetRecordset::moveLast()
{
    conn();
    if (m_editMode != dbEditNone)
        cancelUpdate();
    loadAll();
    m_onDeleted = false;
    if (m_keys.empty())
        noCurrent();
    m_pos = long(m_keys.size()) - 1;
    m_visitedMax = int(m_keys.size());
}

void KeysetRecordset::moveNext()
{
    conn();
    if (m_editMode != dbEditNone)
        cancelUpdate();
    if (m_onDeleted) {
        m_onDeleted = false;
        m_visitedMax = qMax(m_visitedMax, int(m_pos) + 1);
        return;
    }
    if (eof())
        noCurrent();
    ++m_pos;
    if (hasRow(size_t(m_pos)))
        m_visitedMax = qMax(m_visitedMax, int(m_pos) + 1);
}

void KeysetRecordset::movePrevious()
{
    conn();
    if (m_editMode != dbEditNone)
        cancelUpdate();
    m_onDeleted = false;
    if (m_pos < 0 || !hasRow(0))
        noCurrent();
    --m_pos;
}

void KeysetRecordset::move(int rows)
{
    if (rows == 0)
        return;
    conn();
    if (m_onDeleted && rows > 0) {
        m_onDeleted = false;
        --rows;
    }
    m_onDeleted = false;
    const long target = m_pos + rows;
    if (target < 0) {
        m_pos = -1;
        return;
    }
    hasRow(size_t(target));
    m_pos = qMin<long>(target, long(m_keys.size()));
    if (hasRow(size_t(m_pos)))
        m_visitedMax = qMax(m_visitedMax, int(m_pos) + 1);
}

int KeysetRecordset::recordCount() const
{
    conn();
    if (!m_spec.orderBy.isEmpty())
        loadAll(); // a sorted result has always been counted whole
    if (m_complete)
        return int(m_keys.size());
    hasRow(0);
    return qMax(int(qMin<size_t>(m_keys.size(), m_keys.empty() ? 0 : 1)), m_visitedMax);
}

int KeysetRecordset::fullCount() const
{
    conn();
    if (!m_complete && m_spec.orderBy.isEmpty() && takeCount())
        return int(*m_total);
    loadAll();
    return int(m_keys.size());
}

int KeysetRecordset::absolutePosition() const
{
    if (m_onDeleted || m_editMode == dbEditAdd || m_pos < 0 || !hasRow(size_t(m_pos)))
        return -1;
    return int(m_pos);
}

void KeysetRecordset::setAbsolutePosition(int row)
{
    if (row < 0 || !hasRow(size_t(row)))
        throw corvane::Error(jeterr::NoCurrentRecord, QStringLiteral("No current record."));
    m_onDeleted = false;
    m_pos = row;
}

// Expressions of the select list have no field kind: their values pass as SQLite gives them.
QVariant KeysetRecordset::convert(int index, const QVariant &raw) const
{
    return m_spec.columns[index] < 0 ? raw : fromStorage(m_spec.fields[index].type, raw);
}

FieldInfo KeysetRecordset::field(int index) const
{
    return m_spec.fields.value(checkField(index));
}

int KeysetRecordset::checkField(int index) const
{
    if (index < 0 || index >= m_spec.fields.size())
        throw corvane::Error(jeterr::ItemNotFound, QStringLiteral("Item not found in this collection."),
                             QString::number(index));
    return index;
}

int KeysetRecordset::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_spec.fields.size(); ++i)
        if (m_spec.fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qint64 KeysetRecordset::currentId() const
{
    if (m_onDeleted)
        throw corvane::Error(jeterr::RecordDeleted, QStringLiteral("Record is deleted."), m_spec.source);
    if (m_pos < 0 || !hasRow(size_t(m_pos)))
        noCurrent();
    return m_keys[size_t(m_pos)];
}

QVariant KeysetRecordset::value(int index) const
{
    checkField(index);
    if (m_editMode != dbEditNone)
        return convert(index, m_buffer.value(index));
    const qint64 id = currentId();
    return convert(index, rowAt(size_t(m_pos), id).value(index));
}

QVariant KeysetRecordset::fileValue(int index) const
{
    checkField(index);
    if (m_editMode != dbEditNone)
        return m_buffer.value(index);
    return rowAt(size_t(m_pos), currentId()).value(index);
}

QVariant KeysetRecordset::value(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw corvane::Error(jeterr::ItemNotFound, QStringLiteral("Item not found in this collection."), name);
    return value(i);
}

QVariant KeysetRecordset::valueAt(int row_, int col) const
{
    if (row_ < 0 || col < 0 || col >= m_spec.fields.size() || !hasRow(size_t(row_)))
        return {};
    return convert(col, fileValueAt(row_, col));
}

QVariant KeysetRecordset::fileValueAt(int row_, int col) const
{
    if (row_ < 0 || col < 0 || col >= m_spec.fields.size() || !hasRow(size_t(row_)))
        return {};
    try {
        return rowAt(size_t(row_), m_keys[size_t(row_)]).value(col);
    } catch (const corvane::Error &e) {
        if (e.number() == jeterr::RecordDeleted)
            return {};
        throw;
    }
}

void KeysetRecordset::setValue(int index, const QVariant &v)
{
    conn();
    checkField(index);
    if (m_editMode == dbEditNone)
        throw corvane::Error(jeterr::UpdateWithoutEdit,
                             QStringLiteral("Update or CancelUpdate without AddNew or Edit."), m_spec.source);
    if (m_spec.columns[index] < 0)
        throw corvane::Error(3164, QStringLiteral("Field cannot be updated."), m_spec.fields[index].name);
    m_buffer[index] = toStorage(m_spec.fields[index], v);
    m_dirty[index] = true;
}

void KeysetRecordset::setValue(const QString &name, const QVariant &v)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw corvane::Error(jeterr::ItemNotFound, QStringLiteral("Item not found in this collection."), name);
    setValue(i, v);
}

bool KeysetRecordset::updatable() const { return !m_closed && !m_db->readOnly && m_db->conn && !m_db->conn->fileReadOnly(); }

void KeysetRecordset::addNew()
{
    conn();
    m_db->checkWritable();
    if (m_editMode != dbEditNone)
        cancelUpdate();
    m_buffer.clear();
    m_dirty.clear();
    m_buffer.reserve(m_spec.fields.size());
    m_dirty.reserve(m_spec.fields.size());
    for (const FieldInfo &f : m_spec.fields) {
        QVariant d;
        if (f.defaultValue.isEmpty()) {
            m_buffer << d;
            m_dirty << false;
            continue;
        }
        try {
            d = toStorage(f, evaluateDefault(f));
        } catch (const corvane::Error &) {
            // A default the field cannot hold stays out; SQLite's own applies.
        }
        m_buffer << d;
        m_dirty << false;
    }
    m_editMode = dbEditAdd;
}

void KeysetRecordset::edit()
{
    m_db->checkWritable();
    const qint64 id = currentId();
    m_buffer = rowAt(size_t(m_pos), id);
    m_dirty = QList<bool>(m_spec.fields.size(), false);
    m_editMode = dbEditInProgress;
}

// Inside one transaction nobody else can change the table (the write lock
// is ours from its start) and our own changes move schemaEpoch, so a walk
// reads the definition once; a write outside a transaction checks each time.
const TableDefInfo &KeysetRecordset::definition(Connection &c)
{
    if (c.transactionDepth() == 0)
        return tableDef(c, m_spec.table);
    if (!m_def || m_defEpoch != c.schemaEpoch || m_defTransaction != c.transactionSerial()) {
        m_def = tableDef(c, m_spec.table);
        m_defEpoch = c.schemaEpoch;
        m_defTransaction = c.transactionSerial();
    }
    return *m_def;
}

Statement &KeysetRecordset::keptWrite(Connection &c, const QString &key, const std::function<QString()> &sql)
{
    if (m_writesOn != &c) {
        m_writes.clear();
        m_writesOn = &c;
    }
    auto it = m_writes.find(key);
    if (it == m_writes.end())
        return m_writes.emplace(key, c.prepareKept(sql(), Context::Action)).first->second;
    it->second.reset();
    return it->second;
}

void KeysetRecordset::update()
{
    Connection &c = conn();
    if (m_editMode == dbEditNone)
        throw corvane::Error(jeterr::UpdateWithoutEdit,
                             QStringLiteral("Update or CancelUpdate without AddNew or Edit."), m_spec.source);
    m_db->checkWritable();
    // An added row joins the end of the whole keyset.
    if (m_editMode == dbEditAdd && !m_spec.orderBy.isEmpty())
        loadAll();
    const TableDefInfo &def = definition(c);
    QList<int> written; // fields, in the order of the values
    QVariantList values;
    written.reserve(m_spec.fields.size());
    values.reserve(m_spec.fields.size());
    for (int i = 0; i < m_spec.fields.size(); ++i) {
        if (m_spec.columns[i] < 0 || !m_dirty[i])
            continue;
        written << i;
        values << m_buffer[i];
    }
    // Required fields: the value about to be stored, or the default a new row gets.
    for (const FieldInfo &f : def.fields) {
        if (!f.required)
            continue;
        const int i = fieldIndex(f.name);
        QVariant v = i >= 0 ? m_buffer[i] : QVariant();
        if (m_editMode == dbEditAdd && i < 0)
            v = evaluateDefault(f);
        if (i < 0 && m_editMode == dbEditInProgress)
            continue;
        if (!v.isValid() || v.isNull())
            throw corvane::Error(jeterr::RequiredField,
                                 QStringLiteral("The field '%1' cannot contain a Null value.").arg(f.name), f.name);
    }
    // The kept statement of these fields: one character per field.
    QString key;
    key.reserve(m_spec.fields.size() + 1);
    key += m_editMode == dbEditAdd ? QLatin1Char('I') : QLatin1Char('U');
    auto names = [this, &written] {
        QStringList cols;
        for (int i : written)
            cols << quoteId(m_spec.fields[i].name);
        return cols;
    };
    if (m_editMode == dbEditAdd) {
        // Defaults shown in the buffer are stored as shown.
        for (int i = 0; i < m_spec.fields.size(); ++i) {
            if (m_spec.columns[i] >= 0 && !m_dirty[i] && m_buffer[i].isValid()) {
                written << i;
                values << m_buffer[i];
            }
        }
        for (int i : written)
            key += QChar(char16_t(i + 1));
        Statement &s = keptWrite(c, key, [&] {
            const QStringList cols = names();
            if (cols.isEmpty())
                return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteId(m_spec.table));
            const QStringList marks(cols.size(), QStringLiteral("?"));
            return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(quoteId(m_spec.table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        });
        s.bindAll(values);
        const bool countWasCurrent = m_totalGeneration == c.generation();
        s.run();
        m_lastModified = c.lastInsertRowid();
        // Added rows join the end of the set, as in a dynaset; an unsorted set
        // still paging through the table meets the new row on its own.
        if (m_complete)
            m_keys.push_back(m_lastModified);
        else
            countChanged(1, countWasCurrent);
    } else {
        const qint64 id = currentId();
        if (!written.isEmpty()) {
            for (int i : written)
                key += QChar(char16_t(i + 1));
            Statement &s = keptWrite(c, key, [&] {
                QStringList sets;
                for (const QString &col : names())
                    sets << col + QStringLiteral(" = ?");
                return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                    .arg(quoteId(m_spec.table), sets.join(QStringLiteral(", ")));
            });
            s.bindAll(values);
            s.bind(int(values.size() + 1), id);
            const bool cacheWasCurrent = m_cacheGeneration == c.generation();
            s.run();
            if (c.changes() == 0)
                throw corvane::Error(jeterr::RecordDeleted, QStringLiteral("Record is deleted."), m_spec.source);
            keepCacheAfterOwnWrite(id, cacheWasCurrent);
        }
        m_lastModified = id;
    }
    m_editMode = dbEditNone;
    m_buffer.clear();
    m_dirty.clear();
}

void KeysetRecordset::cancelUpdate()
{
    m_editMode = dbEditNone;
    m_buffer.clear();
    m_dirty.clear();
}

void KeysetRecordset::remove()
{
    Connection &c = conn();
    m_db->checkWritable();
    if (m_editMode == dbEditAdd)
        noCurrent();
    cancelUpdate();
    if (!m_spec.orderBy.isEmpty())
        loadAll(); // the row leaves the whole keyset, not just the first screen
    const qint64 id = currentId();
    Statement s = c.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoteId(m_spec.table)), Context::Action);
    s.bind(1, id);
    const bool cacheWasCurrent = m_cacheGeneration == c.generation();
    const bool countWasCurrent = m_totalGeneration == c.generation();
    s.run();
    keepCacheAfterOwnWrite(id, cacheWasCurrent);
    m_keys.erase(m_keys.begin() + m_pos);
    if (!m_complete)
        countChanged(-1, countWasCurrent);
    m_onDeleted = true;
}

void KeysetRecordset::find(const QString &criteria, int from, int step)
{
    Connection &c = conn();
    if (m_editMode != dbEditNone)
        cancelUpdate();
    const TableDefInfo def = tableDef(c, m_spec.table);
    const QString cond = Translator(c).criteria(criteria, [&def, this](const QString &, const QString &name) {
        int i = def.indexOf(name);
        if (i >= 0)
            return def.fields[i].type;
        i = fieldIndex(name);
        return i >= 0 ? m_spec.fields[i].type : -1;
    });
    QSet<qint64> hits;
    {
        Statement s = c.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE (%2)").arg(quoteId(m_spec.table), cond),
                                Context::Criteria);
        while (s.step())
            hits.insert(s.int64(0));
    }
    loadAll();
    m_noMatch = true;
    for (long i = from; i >= 0 && i < long(m_keys.size()); i += step) {
        if (hits.contains(m_keys[size_t(i)])) {
            m_pos = i;
            m_onDeleted = false;
            m_noMatch = false;
            m_visitedMax = qMax(m_visitedMax, int(i) + 1);
            return;
        }
    }
}

void KeysetRecordset::findFirst(const QString &criteria) { find(criteria, 0, 1); }
void KeysetRecordset::findLast(const QString &criteria)
{
    loadAll();
    find(criteria, int(m_keys.size()) - 1, -1);
}
void KeysetRecordset::findNext(const QString &criteria) { find(criteria, m_onDeleted ? int(m_pos) : int(m_pos) + 1, 1); }
void KeysetRecordset::findPrevious(const QString &criteria) { find(criteria, int(m_pos) - 1, -1); }

QByteArray KeysetRecordset::bookmark() const
{
    const qint64 id = currentId();
    return QByteArray(reinterpret_cast<const char *>(&id), sizeof id);
}

void KeysetRecordset::setBookmark(const QByteArray &bookmark)
{
    conn();
    if (bookmark.size() != sizeof(qint64))
        throw corvane::Error(3159, QStringLiteral("Not a valid bookmark."));
    qint64 id = 0;
    std::memcpy(&id, bookmark.constData(), sizeof id);
    if (m_editMode != dbEditNone)
        cancelUpdate();
    loadAll();
    auto it = std::find(m_keys.begin(), m_keys.end(), id);
    if (it == m_keys.end())
        throw corvane::Error(3159, QStringLiteral("Not a valid bookmark."));
    m_pos = long(it - m_keys.begin());
    m_onDeleted = false;
}

QByteArray KeysetRecordset::lastModified() const
{
    if (m_lastModified == 0)
        throw corvane::Error(jeterr::NoCurrentRecord, QStringLiteral("No current record."));
    return QByteArray(reinterpret_cast<const char *>(&m_lastModified), sizeof m_lastModified);
}

void KeysetRecordset::requery()
{
    conn();
    m_fill.reset();
    m_counting.reset();
    m_total.reset();
    m_firstScreenTried = false;
    m_keys.clear();
    m_complete = false;
    m_lastLoaded = std::numeric_limits<qint64>::min();
    m_cache.clear();
    m_pos = 0;
    m_onDeleted = false;
    m_editMode = dbEditNone;
    m_visitedMax = 0;
    if (hasRow(0))
        m_visitedMax = 1;
}

void KeysetRecordset::close()
{
    m_closed = true;
    m_fill.reset();
    m_counting.reset();
    m_total.reset();
    m_keys.clear();
    m_cache.clear();
    m_writes.clear();
    m_def.reset();
}

} // namespace dao::detail
