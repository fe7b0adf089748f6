// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The table model behind a DBGrid: its row count is the engine's count of the
// recordset, and values are fetched with Recordset::valueAt only for the rows
// the view asks for, kept in a bounded cache. The grid owns it and tells it
// when the recordset or the columns change.
//
// A new recordset first shows a screenful of rows and the full count follows
// from the event loop once the engine has it (a large unsorted result is
// counted in the background, a large sorted one read whole there); anything
// that needs the count at once (DBGrid::rowCount, a row past the first
// screenful) completes it first.
// A grid nobody sees (its window hidden while a long run works on the data
// control) takes no count until it shows again.

#include <QAbstractTableModel>
#include <QCache>
#include <QVector>

namespace dao {
class Recordset;
}

namespace corvane {

class DBGrid;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(DBGrid &grid);

    // A new recordset (or none) and/or a new set of columns: the view starts over.
    void resetAll(dao::Recordset *rs);
    // Column data fields changed: remap them, keep the rows.
    void remapColumns();
    void invalidateRows();
    void invalidateRow(int row);
    void headerChanged(int column);
    // Takes the engine's full count now when it is still to come.
    void completeCount();
    bool counted() const { return m_counted; }
    // The view painted (rows of) the current recordset; the grid shows again.
    void notePainted() { m_painted = true; }
    bool painted() const { return m_painted; }
    void gridShown();

    // The recordset the rows come from, or nullptr when the data control no
    // longer holds it.
    dao::Recordset *recordset() const { return live(); }
    int fieldIndex(int column) const;
    int fieldType(int column) const; // dao::FieldType; 0 when unbound
    QVariant value(int row, int column) const;
    QString text(int row, int column) const;
    // How the grid writes a value as text: numbers without exponent where
    // possible, dates as MM/DD/YYYY (with the time when it is not midnight),
    // Yes/No as True/False, Null as the empty text.

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    using Row = QVector<QVariant>;
    const Row *fetch(int row) const;
    void countLater(int delayMs);
    void mapFields();
    dao::Recordset *live() const;

    DBGrid &m_grid;
    dao::Recordset *m_rs = nullptr;
    int m_rows = 0;
    bool m_counted = true;
    bool m_painted = false;
    bool m_countWhenShown = false; // the count came due while the grid was hidden
    mutable bool m_resetQueued = false;
    int m_generation = 0;     // tells a late count which recordset it was for
    QVector<int> m_fieldOf;   // per column: recordset field index or -1
    QVector<int> m_typeOf;    // per column: field type
    mutable QCache<int, Row> m_cache;
};

} // namespace corvane
