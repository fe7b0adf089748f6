// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The table view and the cell painter inside a DBGrid. They turn Qt's input
// into the grid's events (keys, mouse, cell drags) and paint each cell with
// its column's font and colours; nothing outside the grid sees them.

#include "platform/grid/GridTypes.h"

#include <QStyledItemDelegate>
#include <QTableView>

#include <utility>
#include <vector>

namespace corvane {

class DBGrid;

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(DBGrid &grid);
    // Closes an open cell editor without storing what it holds.
    void cancelEdit();

    // The cell editor's right button is the grid's: the editor keeps no menu
    // of its own (its delegate hands every editor here).
    void watchEditor(QWidget *editor);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void paintEvent(QPaintEvent *event) override;

private:
    DBGrid &m_grid;
    QPoint m_pressPos;
    QModelIndex m_pressIndex;
    bool m_dragArmed = false;
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(DBGrid &grid, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    QFont font(const DBGridFont &look) const;

    DBGrid &m_grid;
    mutable std::vector<std::pair<DBGridFont, QFont>> m_fonts;
};

// Paints a cell of one line of plain text (no check box, icon, wrapping,
// focus or editor) as the Fusion style paints it, cut short with an
// ellipsis where it is too wide, laying the text out once (twice when cut)
// where the style lays it out three or four times: a grid's pages are
// mostly such cells. False, having painted nothing, for any other cell or
// style; the caller then lets the style paint it.
bool paintPlainTextCell(QPainter *painter, const QStyleOptionViewItem &option);

} // namespace corvane
