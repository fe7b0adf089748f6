// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/grid/GridModel.h"

#include "platform/core/ValueText.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"

#include <QDateTime>
#include <QTimer>
#include <cmath>
#include <utility>

namespace corvane {

namespace {
// Enough rows for several screens of scrolling back and forth.
constexpr int CachedRows = 4000;
// Rows known before the full count: more than any screen shows.
constexpr int FirstRows = 256;
// The count comes after the first screen has been painted.
constexpr int CountDelayMs = 50;
// How often to look whether a count taken in the background is known.
constexpr int CompletingPollMs = 5;
} // namespace

GridModel::GridModel(DBGrid &grid) : QAbstractTableModel(&grid), m_grid(grid)
{
    m_cache.setMaxCost(CachedRows);
}

void GridModel::resetAll(dao::Recordset *rs)
{
    beginResetModel();
    m_rs = rs;
    m_cache.clear();
    m_rows = 0;
    m_counted = true;
    m_painted = false;
    m_countWhenShown = false;
    ++m_generation;
    if (m_rs) {
        // Whether the result reaches past the first screenful, asked without
        // counting it: stepping the position there and back leaves the
        // recordset as it was (its rows-visited count included).
        try {
            const int current = m_rs->absolutePosition();
            m_rs->setAbsolutePosition(FirstRows - 1); // throws when the result is shorter
            if (current >= 0)
                m_rs->setAbsolutePosition(current);
            m_rows = FirstRows;
            m_counted = false;
        } catch (const Error &) {
        }
        if (m_counted) {
            try {
                m_rows = m_rs->fullCount();
            } catch (const Error &) {
                m_rows = 0;
            }
        }
    }
    mapFields();
    endResetModel();
    if (!m_counted)
        countLater(CountDelayMs);
}

// The count is taken in the background and the grid grows to it once it is
// known, so the window never waits for it; a row past the first screen still
// asks for the count at once (and waits). A hidden grid leaves it until it
// shows: nobody sees its scroll range meanwhile.
void GridModel::countLater(int delayMs)
{
    QTimer::singleShot(delayMs, this, [this, generation = m_generation] {
        if (generation != m_generation || m_counted)
            return;
        if (!m_grid.isVisible()) {
            m_countWhenShown = true;
            return;
        }
        dao::Recordset *rs = live();
        try {
            if (rs)
                rs->countInBackground();
        } catch (const Error &) {
            // Counted at once below, which reports nothing either.
        }
        if (rs && rs->completing())
            countLater(CompletingPollMs);
        else
            completeCount();
    });
}

void GridModel::gridShown()
{
    if (std::exchange(m_countWhenShown, false))
        countLater(CountDelayMs);
}

dao::Recordset *GridModel::live() const
{
    if (m_rs && m_grid.recordset() != m_rs) {
        // The data control dropped its recordset without a refresh (closed,
        // or a new catalogue failed to open): show nothing rather than read
        // a recordset that is gone, and start over from the event loop.
        if (!m_resetQueued) {
            m_resetQueued = true;
            QTimer::singleShot(0, const_cast<GridModel *>(this), [this] {
                m_resetQueued = false;
                if (m_rs && m_grid.recordset() != m_rs)
                    m_grid.onRefreshed();
            });
        }
        return nullptr;
    }
    return m_rs;
}

void GridModel::completeCount()
{
    if (m_counted || !live())
        return;
    m_counted = true;
    int full = m_rows;
    try {
        full = m_rs->fullCount();
    } catch (const Error &) {
        return;
    }
    if (full > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, full - 1);
        m_rows = full;
        endInsertRows();
    } else if (full < m_rows) {
        beginRemoveRows(QModelIndex(), full, m_rows - 1);
        m_rows = full;
        endRemoveRows();
    }
}

void GridModel::mapFields()
{
    const int n = m_grid.columnCount();
    m_fieldOf.fill(-1, n);
    m_typeOf.fill(0, n);
    if (!live())
        return;
    for (int c = 0; c < n; ++c) {
        const QString field = m_grid.columns(c).dataField();
        if (field.isEmpty())
            continue;
        try {
            const int fi = m_rs->fieldIndex(field);
            m_fieldOf[c] = fi;
            if (fi >= 0)
                m_typeOf[c] = m_rs->field(fi).type;
        } catch (const Error &) {
            m_fieldOf[c] = -1;
        }
    }
}

void GridModel::remapColumns()
{
    mapFields();
    m_cache.clear();
    if (m_rows > 0 && !m_fieldOf.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_fieldOf.size()) - 1));
}

void GridModel::invalidateRows()
{
    m_cache.clear();
    if (m_rows > 0 && !m_fieldOf.isEmpty())
        emit dataChanged(index(0, 0), index(m_rows - 1, int(m_fieldOf.size()) - 1));
}

void GridModel::invalidateRow(int row)
{
    m_cache.remove(row);
    if (row >= 0 && row < m_rows && !m_fieldOf.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_fieldOf.size()) - 1));
}

void GridModel::headerChanged(int column)
{
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int GridModel::fieldIndex(int column) const
{
    return column >= 0 && column < m_fieldOf.size() ? m_fieldOf[column] : -1;
}

int GridModel::fieldType(int column) const
{
    return column >= 0 && column < m_typeOf.size() ? m_typeOf[column] : 0;
}

const GridModel::Row *GridModel::fetch(int row) const
{
    if (row >= m_rows && !m_counted)
        const_cast<GridModel *>(this)->completeCount();
    if (!live() || row < 0 || row >= m_rows)
        return nullptr;
    if (const Row *cached = m_cache.object(row))
        return cached;
    auto *values = new Row(m_fieldOf.size());
    for (int c = 0; c < m_fieldOf.size(); ++c) {
        if (m_fieldOf[c] < 0)
            continue;
        try {
            (*values)[c] = m_rs->valueAt(row, m_fieldOf[c]);
        } catch (const Error &) {
            // A row deleted meanwhile reads as empty, as a dynaset's hole does.
        }
    }
    m_cache.insert(row, values);
    return values;
}

QVariant GridModel::value(int row, int column) const
{
    const Row *r = fetch(row);
    return r && column >= 0 && column < r->size() ? r->at(column) : QVariant();
}

QString GridModel::text(int row, int column) const
{
    return valueText(value(row, column), ValueFormat::Grid);
}

int GridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int GridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_fieldOf.size());
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_fieldOf.size())
        return {};
    const int c = index.column();
    const bool checkBox = m_grid.columns(c).isCheckBox();
    switch (role) {
    case Qt::DisplayRole:
        return checkBox ? QVariant() : QVariant(text(index.row(), c));
    case Qt::EditRole:
        return text(index.row(), c);
    case Qt::CheckStateRole:
        if (!checkBox)
            return {};
        return value(index.row(), c).toBool() ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return QString(); // record selectors carry no numbers
    if (section < 0 || section >= m_grid.columnCount())
        return {};
    return m_grid.columns(section).caption();
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    const bool editable = m_grid.allowUpdate() && live() && fieldIndex(index.column()) >= 0;
    if (editable) {
        if (m_grid.columns(index.column()).isCheckBox())
            f |= Qt::ItemIsUserCheckable;
        else
            f |= Qt::ItemIsEditable;
    }
    return f;
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    if (role == Qt::CheckStateRole)
        return m_grid.storeEdit(index.row(), index.column(),
                                QVariant(value.toInt() == Qt::Checked));
    if (role == Qt::EditRole)
        return m_grid.storeEdit(index.row(), index.column(), QVariant(value.toString()));
    return false;
}

} // namespace corvane
