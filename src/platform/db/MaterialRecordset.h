// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A read-only snapshot of a result that has no row ids of its own (DISTINCT,
// grouping, joins, unions): the rows are read once, whole, when it opens.

#include "platform/db/DatabaseImpl.h"
#include "platform/db/JetSql.h"

namespace dao::detail {

// Serves a query result from memory as a Recordset that can be moved through but not edited.
// m_rows holds the raw values and m_pos is the cursor over them, so bof, eof and fullCount answer
// from these two without going to the database. addNew, edit, update and remove all end in
// readOnly, which does not return.
class MaterialRecordset : public Recordset {
public:
    MaterialRecordset(std::shared_ptr<DatabaseImpl> db, const QString &source, const SelectInfo &info);

    // An empty result is at both ends at once: m_pos starts at 0, which is not below 0, so the
    // isEmpty test is needed for bof to agree with eof. With three rows, 0 to 2 are rows, -1 is
    // before the first and 3 is past the last.
    bool bof() const override { return m_pos < 0 || m_rows.isEmpty(); }
    bool eof() const override { return m_pos >= m_rows.size(); }
    void moveFirst() override;
    void moveLast() override;
    void moveNext() override;
    void movePrevious() override;
    void move(int rows) override;
    int recordCount() const override;
    int fullCount() const override { return int(m_rows.size()); }
    int absolutePosition() const override;
    void setAbsolutePosition(int row) override;
    int fieldCount() const override { return int(m_fields.size()); }
    FieldInfo field(int index) const override;
    int fieldIndex(const QString &name) const override;
    QVariant value(int index) const override;
    QVariant value(const QString &name) const override;
    QVariant fileValue(int index) const override;
    void setValue(int index, const QVariant &v) override;
    void setValue(const QString &name, const QVariant &v) override;
    QVariant valueAt(int row, int col) const override;
    QVariant fileValueAt(int row, int col) const override;
    void addNew() override { readOnly(); }
    void edit() override { readOnly(); }
    void update() override { readOnly(); }
    // There is nothing to undo, since addNew and edit refuse, so this returns quietly.
    void cancelUpdate() override {}
    void remove() override { readOnly(); }
    int editMode() const override { return dbEditNone; }
    bool updatable() const override { return false; }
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
    QString source() const override { return m_source; }

private:
    [[noreturn]] void readOnly() const;
    void check() const;
    void find(const QString &criteria, int from, int step);

    // Shared ownership keeps the database object alive for as long as this recordset exists, even
    // if others let go of it.
    std::shared_ptr<DatabaseImpl> m_db;
    QString m_source;
    SelectInfo m_info;
    QList<FieldInfo> m_fields;
    QList<int> m_typed; // 1: convert by field kind; 0: pass as stored
    QList<QVariantList> m_rows; // raw values
    int m_pos = 0;
    int m_visitedMax = 0;
    bool m_noMatch = false;
    bool m_closed = false;
};

} // namespace dao::detail
