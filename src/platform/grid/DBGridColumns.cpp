// SPDX-License-Identifier: GPL-3.0-or-later
// DBGrid: its columns, how they reach the view, and layouts.
#include "platform/grid/DBGrid.h"

#include "platform/core/Error.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"

#include <QHeaderView>

#include <algorithm>

namespace corvane {

namespace {
// Keeps three things in step: the grid's list of columns with their settings, the model, and the
// header sections of the view. Changes made in code go from the settings to the header, while
// moves and resizes made in the header are read back into the settings. The flag m_applying marks
// the first direction, so that resizes caused by the grid itself are not taken for the user's. The
// model can have fewer columns than the grid, so code that touches the header is bounded by the
// model's count. Layouts are copies of the same settings, taken from or put in place of the whole
// list.
const QString Source = QStringLiteral("DBGrid");
} // namespace

// --- columns -------------------------------------------------------------

void DBGrid::checkIndex(int index) const
{
    if (index < 0 || index >= int(m_columns.size()))
        throw Error(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"), Source);
}

int DBGrid::columnCount() const
{
    return int(m_columns.size());
}

DBGridColumn &DBGrid::columns(int index)
{
    checkIndex(index);
    // The list holds pointers, so inserting or removing other columns does not move this one in
    // memory. The reference ends when this column itself is removed or a layout is applied.
    return *m_columns[size_t(index)];
}

const DBGridColumn &DBGrid::columns(int index) const
{
    checkIndex(index);
    return *m_columns[size_t(index)];
}

void DBGrid::renumberColumns()
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i]->m_index = int(i);
}

DBGridColumn &DBGrid::addColumn(int at, const QString &dataField)
{
    // One number serves as list index and display position. Out-of-range values are clamped, so 99
    // in a grid of three columns appends at 3.
    at = std::clamp(at, 0, columnCount());
    onSectionMoved(); // keep the display order the user sees
    GridColumnSettings s;
    s.dataField = dataField;
    s.caption = dataField;
    s.name = dataField;
    s.order = at;
    // Makes room in the display order: with orders 0, 1, 2 and a new column at 1, the old ones
    // become 0, 2, 3. The orders must have been read from the header before this, or a user's drag
    // would be lost.
    for (auto &c : m_columns)
        if (c->m_s.order >= at)
            ++c->m_s.order;
    // Plain new is used because the constructor is private and open to DBGrid as a friend, which
    // std::make_unique is not.
    m_columns.insert(m_columns.begin() + at, std::unique_ptr<DBGridColumn>(new DBGridColumn(this, at, s)));
    renumberColumns();
    m_model->resetAll(recordset());
    applyColumnsToView();
    return *m_columns[size_t(at)];
}

void DBGrid::removeColumn(int index)
{
    checkIndex(index);
    onSectionMoved();
    // Taken before the erase destroys the column. The loop below then closes the gap: removing
    // order 1 from 0, 1, 2, 3 leaves 0, 1, 2.
    const int order = m_columns[size_t(index)]->m_s.order;
    m_columns.erase(m_columns.begin() + index);
    for (auto &c : m_columns)
        if (c->m_s.order > order)
            --c->m_s.order;
    renumberColumns();
    m_model->resetAll(recordset());
    applyColumnsToView();
}

int DBGrid::displayPosition(int column) const
{
    checkIndex(column);
    // The header knows only the model's columns; for one not shown yet the stored order is the
    // answer.
    if (column < m_model->columnCount())
        return m_view->horizontalHeader()->visualIndex(column);
    return m_columns[size_t(column)]->m_s.order;
}

void DBGrid::applyColumnsToView()
{
    QHeaderView *hh = m_view->horizontalHeader();
    m_applying = true;
    const int n = std::min(columnCount(), m_model->columnCount());
    for (int i = 0; i < n; ++i) {
        const GridColumnSettings &s = m_columns[size_t(i)]->m_s;
        hh->resizeSection(i, twipsToPixels(s.width));
        hh->setSectionHidden(i, !s.visible);
    }
    std::vector<int> byOrder(size_t(n), 0);
    for (int i = 0; i < n; ++i)
        byOrder[size_t(i)] = i;
    // The sort is stable, so columns with equal orders keep their list order.
    std::stable_sort(byOrder.begin(), byOrder.end(), [this](int a, int b) {
        return m_columns[size_t(a)]->m_s.order < m_columns[size_t(b)]->m_s.order;
    });
    // Fills positions from the left, so a placed section is not disturbed by later moves. Orders
    // 2, 0, 1 give byOrder 1, 2, 0: column 1 moves to the front, column 2 goes second, and column
    // 0 is then already last.
    for (int pos = 0; pos < n; ++pos)
        hh->moveSection(hh->visualIndex(byOrder[size_t(pos)]), pos);
    // Reading the positions back turns gaps and duplicates in the stored orders into 0 to n - 1.
    for (int i = 0; i < n; ++i)
        m_columns[size_t(i)]->m_s.order = hh->visualIndex(i);
    // Setting the row height walks every row: only when it changed.
    const int rowPixels = std::max(twipsToPixels(m_rowHeight), 4);
    if (m_view->verticalHeader()->defaultSectionSize() != rowPixels)
        m_view->verticalHeader()->setDefaultSectionSize(rowPixels);
    m_applying = false;
}

void DBGrid::columnChanged(int index, int what)
{
    if (index >= m_model->columnCount())
        return; // not shown yet; applied at the next refresh
    const GridColumnSettings &s = m_columns[size_t(index)]->m_s;
    QHeaderView *hh = m_view->horizontalHeader();
    m_applying = true;
    switch (what) {
    case DBGridColumn::DataChange:
        m_model->remapColumns();
        break;
    case DBGridColumn::LookChange:
        // Colours set by a cell-style handler while painting must not paint again.
        if (!m_painting)
            m_view->viewport()->update();
        break;
    case DBGridColumn::WidthChange:
        hh->resizeSection(index, twipsToPixels(s.width));
        break;
    case DBGridColumn::VisibleChange:
        hh->setSectionHidden(index, !s.visible);
        break;
    case DBGridColumn::OrderChange:
        hh->moveSection(hh->visualIndex(index), std::clamp(s.order, 0, columnCount() - 1));
        break;
    case DBGridColumn::HeaderChange:
        m_model->headerChanged(index);
        break;
    default:
        break;
    }
    m_applying = false;
    // Moving one section shifts those it passes, so all the orders are read back, not just this
    // column's.
    if (what == DBGridColumn::OrderChange)
        onSectionMoved();
}

void DBGrid::onSectionMoved()
{
    const int n = std::min(columnCount(), m_model->columnCount());
    for (int i = 0; i < n; ++i)
        m_columns[size_t(i)]->m_s.order = m_view->horizontalHeader()->visualIndex(i);
}

void DBGrid::onSectionResized(int logical, int oldSize, int newSize)
{
    if (m_applying || logical < 0 || logical >= columnCount())
        return;
    GridColumnSettings &s = m_columns[size_t(logical)]->m_s;
    // The first resize of a column records its width as the value to return to; later steps of the
    // same drag only update the current width. A resize of another column first finishes the one
    // before.
    if (m_resizingCol != logical) {
        finishColumnResize();
        m_resizingCol = logical;
        m_resizeStart = s.width;
        Q_UNUSED(oldSize);
    }
    s.width = pixelsToTwips(newSize);
}

void DBGrid::finishColumnResize()
{
    const int c = m_resizingCol;
    if (c < 0)
        return;
    // Cleared before the signal, so a handler that leads back here finds nothing to finish.
    m_resizingCol = -1;
    if (c >= columnCount())
        return;
    bool cancel = false;
    emit colResize(c, cancel);
    // The handler may have removed columns, so the index is tested again. Going through setWidth
    // also resizes the header section.
    if (cancel && c < columnCount())
        columns(c).setWidth(m_resizeStart);
}

void DBGrid::onRowResized(int, int, int newSize)
{
    if (m_applying)
        return;
    // The starting height must be saved before m_rowHeight is overwritten below, since a cancelled
    // resize returns to it.
    if (!m_rowResizing) {
        m_rowResizing = true;
        m_rowResizeStart = m_rowHeight;
    }
    m_rowHeight = pixelsToTwips(newSize);
    // Every row takes the new height, as one row height serves the grid.
    m_applying = true;
    m_view->verticalHeader()->setDefaultSectionSize(newSize);
    m_applying = false;
}

void DBGrid::finishRowResize()
{
    if (!m_rowResizing)
        return;
    m_rowResizing = false;
    bool cancel = false;
    emit rowResize(cancel);
    if (cancel)
        setRowHeight(m_rowResizeStart);
}

// --- layouts -----------------------------------------------------------------

GridLayout DBGrid::currentLayout(const QString &name) const
{
    GridLayout l;
    l.name = name;
    l.rowHeight = m_rowHeight;
    l.caption = m_captionStyle;
    for (const auto &c : m_columns) {
        GridColumnSettings s = c->m_s;
        // Works on a copy, so the grid's own stored order stays as it is while the layout gets the
        // position on screen.
        if (c->m_index < m_model->columnCount())
            s.order = m_view->horizontalHeader()->visualIndex(c->m_index);
        l.columns.append(s);
    }
    return l;
}

void DBGrid::applyLayout(const GridLayout &layout)
{
    m_columns.clear();
    for (int i = 0; i < layout.columns.size(); ++i)
        m_columns.push_back(std::unique_ptr<DBGridColumn>(new DBGridColumn(this, i, layout.columns[i])));
    m_rowHeight = layout.rowHeight;
    m_captionStyle = layout.caption;
    m_held = true;
    // The model is reset before the view is updated, because applyColumnsToView handles no more
    // columns than the model reports.
    m_model->resetAll(recordset());
    applyColumnsToView();
    updateCaptionBar();
}

void DBGrid::loadLayout()
{
    // The file is read before anything is replaced; if loading throws, the present columns stay.
    applyLayout(GridLayoutFile::load(m_layoutFileName, m_layoutName));
}

void DBGrid::addLayout(const QString &name)
{
    if (m_layoutFileName.isEmpty())
        throw Error(err::BadFileNameOrNumber, QStringLiteral("No layout file name is set"), Source);
    GridLayoutFile::save(m_layoutFileName, currentLayout(name));
}

} // namespace corvane
