// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/grid/GridView.h"

#include "platform/grid/DBGrid.h"
#include "platform/grid/GridModel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

#include <optional>

namespace corvane {

// Sits between Qt and the grid on both input and painting. Key presses are offered to the grid's
// handlers before the table acts on them, while mouse presses reach the table first so that the
// handlers see the new current cell. A left press on a cell arms a drag, which a long enough move
// reports and a release calls off. The delegate hands its editors to the view, which catches their
// right clicks. For painting, the delegate fills the style option from the column and cell style,
// tries the short way for plain text and otherwise lets the style draw.
GridView::GridView(DBGrid &grid) : QTableView(&grid), m_grid(grid)
{
    setObjectName(QStringLiteral("gridView"));
    setDragEnabled(false); // cell drags go through the grid's own events
}

void GridView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    // Noted after the table has painted, so painted() does not turn true while the first painting
    // is still under way.
    m_grid.m_model->notePainted();
}

// Closes the editor without a commitData() before it, so the typed text never reaches the model.
// Outside editing there is nothing to close and the call does nothing.
void GridView::cancelEdit()
{
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

// Without a menu policy of its own the editor leaves context menus to its parent, and the filter
// lets the view see the right press before the editor does.
void GridView::watchEditor(QWidget *editor)
{
    editor->setContextMenuPolicy(Qt::NoContextMenu);
    editor->installEventFilter(this);
}

bool GridView::eventFilter(QObject *watched, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(watched);
    if (editor && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton && editor->parentWidget() == viewport()) {
        // A right click on the cell being edited is a right click on the
        // grid: what was typed is stored as when the cell is left, then the
        // grid's own pop-up comes, never the editor's menu.
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Position and shift state are taken while the editor is still in place; storing and
        // closing below may remove it.
        const QPoint inGrid = editor->mapTo(&m_grid, mouse->position().toPoint());
        const int shift = vbShift(mouse->modifiers());
        // Storing must come before closing, which would otherwise drop the typed text.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
        emit m_grid.mouseDown(DBGrid::RightButton, shift, pixelsToTwips(inGrid.x()), pixelsToTwips(inGrid.y()));
        // The press ends here; passed on, it would still reach the editor that has just been
        // closed.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void GridView::keyPressEvent(QKeyEvent *event)
{
    // Not const, because a handler can set it to 0 through the signal to swallow the key. Keys
    // without a code raise no event and go straight on to the table.
    int keyCode = vbKeyCode(event->key());
    const int shift = vbShift(event->modifiers());
    if (keyCode != 0) {
        emit m_grid.keyDown(keyCode, shift);
        // A handler that moved the recordset (to its first or last row) moves the grid.
        m_grid.followRecordset();
        if (keyCode == 0) { // the handler took the key
            event->accept();
            return;
        }
    }
    // Delete removes a record only after the user picked its record selector.
    if (event->key() == Qt::Key_Delete && state() != EditingState && m_grid.m_selectorRow >= 0
        && m_grid.m_selectorRow == currentIndex().row()) {
        m_grid.deleteCurrentRecord();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

namespace {
int vbButton(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return DBGrid::LeftButton;
    case Qt::RightButton: return DBGrid::RightButton;
    case Qt::MiddleButton: return DBGrid::MiddleButton;
    default: return 0;
    }
}
} // namespace

void GridView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Any press in the cells gives up the picked record selector, so a later Delete no longer
    // removes the record.
    m_grid.m_selectorRow = -1;
    // The clicked cell becomes current before the handlers run, so they see it.
    if (index.isValid() && event->button() != Qt::LeftButton)
        setCurrentIndex(index);
    QTableView::mousePressEvent(event);
    // The viewport starts below and beside the headers, so its coordinates are moved to the grid's
    // own before they become twips: 100 pixels are reported as 1500.
    const QPoint inGrid = viewport()->mapTo(&m_grid, event->position().toPoint());
    emit m_grid.mouseDown(vbButton(event->button()), vbShift(event->modifiers()),
                          pixelsToTwips(inGrid.x()), pixelsToTwips(inGrid.y()));
    if (event->button() == Qt::LeftButton) {
        emit m_grid.click();
        m_pressPos = event->position().toPoint();
        m_pressIndex = index;
        // A press on the empty area beyond the cells has no index and cannot start a drag.
        m_dragArmed = index.isValid();
    }
}

// Reports a cell drag once the pointer has moved far enough from the press, adding up both
// directions: 3 pixels across and 8 down count as 11, enough for a distance of 10. Shorter moves
// are left to the table.
void GridView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragArmed && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // Disarmed before the event is raised, so that one press gives at most one drag, even if
        // the handler lets further moves come in. While a cell is being edited the drag is dropped
        // and the table handles the move.
        m_dragArmed = false;
        if (state() != EditingState) {
            emit m_grid.dragCell(0, m_pressIndex.row(), m_pressIndex.column());
            return;
        }
    }
    QTableView::mouseMoveEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragArmed = false;
    QTableView::mouseReleaseEvent(event);
}

// Also runs for moves by key or by code, not just by mouse. The grid gets -1 for both row and
// column when no cell is current.
void GridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    m_grid.onCurrentChanged(current.isValid() ? current.row() : -1, current.isValid() ? current.column() : -1);
}

GridDelegate::GridDelegate(DBGrid &grid, QObject *parent) : QStyledItemDelegate(parent), m_grid(grid) {}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The base class may return no editor for a value type it has none for; any other must pass
    // through here, or its right click would bring up its own menu.
    if (editor)
        m_grid.m_view->watchEditor(editor);
    return editor;
}

// Works on a copy, as the view's option is const. The short way paints nothing when it declines,
// so the style can then draw the full cell without painting over anything.
void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (paintPlainTextCell(painter, opt))
        return;
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
}

bool paintPlainTextCell(QPainter *painter, const QStyleOptionViewItem &option)
{
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // Only the style whose painting this repeats, not one drawn over it.
    if (!style || qstrcmp(style->metaObject()->className(), "QFusionStyle") != 0)
        return false;
    constexpr auto others =
        QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
    // Each of these cases needs something this function does not draw, such as a tick, an icon, a
    // focus frame or several lines. Cells with empty text go to the style as well.
    if ((option.features & others) || !option.icon.isNull() || option.text.isEmpty()
        || (option.state & (QStyle::State_HasFocus | QStyle::State_Editing)) || !option.showDecorationSelected)
        return false;

    // The text's room: the whole cell less the focus frame's margin each side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect room = option.rect.adjusted(margin, 0, -margin, 0);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    QTextLayout layout(option.text, option.font);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return false;
    }
    line.setLineWidth(room.width());
    line.setPosition(QPointF(0, 0));
    // A second line is asked for only as a test: it is valid when text is left over after the
    // first, as with a line separator in the value.
    const bool oneLine = !layout.createLine().isValid();
    layout.endLayout();
    if (!oneLine || option.text.contains(QChar(0x9c)))
        return false; // more lines, or text of the longest-variant kind
    // Only the top of this rectangle is used. The layout aligns the text sideways itself, its line
    // being as wide as the room. Centred text 14 pixels high in a room of 20 starts 3 pixels down.
    const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, option.displayAlignment,
                                             layout.boundingRect().size().toSize(), room);
    if (placed.top() + line.height() <= room.top())
        return false;
    // Text wider than its room is cut short with an ellipsis, laid out again.
    std::optional<QTextLayout> shortened;
    if (line.naturalTextWidth() > room.width()) {
        const QString cut = QFontMetrics(option.font).elidedText(option.text, option.textElideMode, room.width());
        shortened.emplace(cut, option.font);
        shortened->setTextOption(textOption);
        shortened->beginLayout();
        QTextLine only = shortened->createLine();
        if (only.isValid()) {
            only.setLineWidth(room.width());
            only.setPosition(QPointF(0, 0));
        }
        shortened->endLayout();
    }

    // Painting starts only here, after the last return of false, which keeps the promise that a
    // declined cell is left untouched.
    painter->save();
    // Narrows the clip already set instead of replacing it, so nothing is drawn outside the area
    // being repainted.
    const QRegion clip = painter->hasClipping() ? (painter->clipRegion() & option.rect) : QRegion(option.rect);
    painter->setClipRegion(clip);
    // The panel brings the cell's background and selection colour, so it has to come before the
    // text.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);
    QPalette::ColorGroup group = (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->setPen(option.palette.color(group, (option.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                        : QPalette::Text));
    (shortened ? *shortened : layout).draw(painter, QPointF(room.x(), placed.top()));
    painter->restore();
    return true;
}

// The fonts of the cells painted last: a font kept is one the text engine
// has already looked up, where a new one is looked up again for each cell.
QFont GridDelegate::font(const DBGridFont &look) const
{
    for (const auto &[kept, f] : m_fonts)
        if (kept == look)
            return f;
    // Holds eight looks at most. A ninth pushes out the one added first, however recently it was
    // used. Callers get a copy of the font, so dropping an entry does not affect them.
    if (m_fonts.size() >= 8)
        m_fonts.erase(m_fonts.begin());
    m_fonts.emplace_back(look, look.toQFont());
    return m_fonts.back().second;
}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The column is checked against the grid before it is looked up there; an index beyond its
    // columns keeps the base class's plain look.
    if (!index.isValid() || index.column() >= m_grid.columnCount())
        return;
    const DBGridColumn &c = m_grid.columns(index.column());
    DBGridCellStyle style = m_grid.cellStyle(index.row(), index.column());
    DBGridFont look = c.font();
    // The cell style can add bold to the column's font but not take it away.
    if (style.bold)
        look.bold = true;
    const QFont f = font(look);
    option->font = f;
    // The metrics must go with the new font, since the style measures and shortens text by them.
    option->fontMetrics = QFontMetrics(f);
    const QColor fore = vbcolor::toQColor(style.foreColor);
    // Only the normal text colours are changed. Selected cells are drawn with HighlightedText,
    // which stays as the palette has it.
    option->palette.setColor(QPalette::Text, fore);
    option->palette.setColor(QPalette::WindowText, fore);
    option->backgroundBrush = vbcolor::toQColor(style.backColor);
    if (c.wrapText())
        option->features |= QStyleOptionViewItem::WrapText;
    else
        option->features &= ~QStyleOptionViewItem::WrapText;
    Qt::Alignment h = Qt::AlignLeft;
    switch (c.alignment()) {
    case AlignRight: h = Qt::AlignRight; break;
    case AlignCenter: h = Qt::AlignHCenter; break;
    case AlignGeneral: {
        const int t = m_grid.m_model->fieldType(index.column());
        // Field types 2 to 7 go to the right and all others to the left, so type 3 is right
        // aligned, while type 10 and an unbound column (0) are left aligned.
        h = (t >= 2 && t <= 7) ? Qt::AlignRight : Qt::AlignLeft;
        break;
    }
    default: break;
    }
    if (c.isCheckBox())
        h = Qt::AlignHCenter;
    // Wrapped text starts at the top, so that its first lines stay visible when the row is too low
    // for all of them.
    option->displayAlignment = h | (c.wrapText() ? Qt::AlignTop : Qt::AlignVCenter);
}

} // namespace corvane
