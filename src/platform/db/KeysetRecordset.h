// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The updatable dynaset over one table (a table name, or a SELECT over one
// table without DISTINCT, grouping or joins). It holds the row ids of its rows
// in order and fetches rows by id in small blocks as they are needed; no SQLite
// statement stays open between calls. Without ORDER BY the ids come in table
// order a page at a time, so the first rows of a large catalogue show at once.
// With ORDER BY, the first screen comes from a top-N query while the whole
// sorted keyset is read in another thread (KeysetFill); anything that needs
// a row past the first screen, the count or a find waits for it. The row id is
// always the last sort key, so rows that tie come out in one fixed order.
// The count of a large unsorted result can be taken in another thread as
// well (countInBackground), without reading its row ids.
//
// Writes reuse one prepared statement per column set, and the table
// definition is read once per transaction rather than once per row.

#include "platform/db/DatabaseImpl.h"

#include <QHash>

#include <map>
#include <optional>
#include <vector>

namespace dao::detail {

struct KeysetSpec {
    QString source;     // what the caller opened
    QString table;      // real table name
    QList<FieldInfo> fields;
    QStringList items;  // SQLite select items, one per field
    QList<int> columns; // table field index of each field, -1 for an expression
    QString where;      // SQLite condition, may be empty
    QString orderBy;    // SQLite ORDER BY list, may be empty
    qint64 limit = -1;
    QVariantList parameters; // values of the named parameters in where
};

class KeysetFill;

class KeysetRecordset : public Recordset {
public:
    KeysetRecordset(std::shared_ptr<DatabaseImpl> db, KeysetSpec spec);
    ~KeysetRecordset() override;

    bool bof() const override;
    bool eof() const override;
    void moveFirst() override;
    void moveLast() override;
    void moveNext() override;
    void movePrevious() override;
    void move(int rows) override;
    int recordCount() const override;
    int fullCount() const override;
    int absolutePosition() const override;
    void setAbsolutePosition(int row) override;
    int fieldCount() const override { return int(m_spec.fields.size()); }
    FieldInfo field(int index) const override;
    int fieldIndex(const QString &name) const override;
    QVariant value(int index) const override;
    QVariant fileValue(int index) const override;
    QVariant value(const QString &name) const override;
    void setValue(int index, const QVariant &v) override;
    void setValue(const QString &name, const QVariant &v) override;
    QVariant valueAt(int row, int col) const override;
    QVariant fileValueAt(int row, int col) const override;
    void addNew() override;
    void edit() override;
    void update() override;
    void cancelUpdate() override;
    void remove() override;
    int editMode() const override { return m_editMode; }
    bool updatable() const override;
    void findFirst(const QString &criteria) override;
    void findNext(const QString &criteria) override;
    void findPrevious(const QString &criteria) override;
    void findLast(const QString &criteria) override;
    bool noMatch() const override { return m_noMatch; }
    QByteArray bookmark() const override;
    void setBookmark(const QByteArray &bookmark) override;
    QByteArray lastModified() const override;
    void requery() override;
    void close() override;
    QString source() const override { return m_spec.source; }
    bool completing() const override;
    bool countKnown() const override;
    void countInBackground() override;
    void readRows(const std::function<bool(const QVariantList &values)> &f) override;
    void readRowsAt(int first, const std::function<bool(const QVariantList &values)> &f) const override;
    void readFieldsAt(int first, const QList<int> &fields, ValuesAs as,
                      const std::function<bool(const QVariantList &values)> &f) const override;

private:
    Connection &conn() const;
    bool loadMore(size_t wanted) const; // loads ids until wanted are known or the end
    void loadAll() const;
    QString sortedSql(qint64 limit) const;
    bool loadFirstScreen() const;
    // fields: the fields read, in that order (nullptr: every field).
    void walkRows(size_t from, bool goneAsNull, const QList<int> *fields, ValuesAs as,
                  const std::function<bool(size_t at, const QVariantList &values)> &f) const;
    void loadSorted() const;
    bool takeCount() const;
    void countChanged(int added, bool countWasCurrent);
    const TableDefInfo &definition(Connection &c);
    Statement &keptWrite(Connection &c, const QString &key, const std::function<QString()> &sql);
    bool hasRow(size_t i) const;
    const QVariantList &row(qint64 id) const; // raw values; throws 3167 when gone
    const QVariantList &rowAt(size_t pos, qint64 id) const;
    qint64 currentId() const;
    int checkField(int index) const;
    QVariant convert(int index, const QVariant &raw) const;
    void find(const QString &criteria, int from, int step);

    std::shared_ptr<DatabaseImpl> m_db;
    KeysetSpec m_spec;
    mutable std::vector<qint64> m_keys;
    mutable bool m_complete = false;
    mutable bool m_firstScreenTried = false;
    mutable std::shared_ptr<KeysetFill> m_fill; // the sorted keyset being read
    // The count of an unsorted result being taken in the background, and
    // the count once taken (while the ids are still read a page at a time).
    mutable std::shared_ptr<KeysetFill> m_counting;
    mutable std::optional<qint64> m_total;
    mutable quint64 m_totalGeneration = 0; // the connection's writes it has seen
    mutable qint64 m_lastLoaded = 0; // paging by row id
    long m_pos = 0;                  // -1 before the first row; size() past the last
    bool m_onDeleted = false;        // current row was deleted; m_pos is the next one
    bool m_noMatch = false;
    bool m_closed = false;
    int m_visitedMax = 0;
    int m_editMode = dbEditNone;
    QVariantList m_buffer;           // storage values while editing
    QList<bool> m_dirty;
    qint64 m_lastModified = 0;
    void keepCacheAfterOwnWrite(qint64 id, bool cacheWasCurrent);
    mutable QHash<qint64, QVariantList> m_cache;
    mutable quint64 m_cacheGeneration = 0;
    // The table definition for writes, and when it was read.
    std::optional<TableDefInfo> m_def;
    quint64 m_defEpoch = 0;
    quint64 m_defTransaction = 0;
    // Prepared INSERT and UPDATE statements by kind and column set, on the
    // connection m_writesOn.
    std::map<QString, Statement> m_writes;
    const Connection *m_writesOn = nullptr;
};

} // namespace dao::detail
