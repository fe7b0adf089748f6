// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/grid/DBGridColumn.h"

#include "platform/grid/DBGrid.h"

namespace corvane {

// Each setter stores its value in the column's settings first and then reports a kind of change
// with the column's index, because the grid reads the stored settings back when it updates the
// view. The name is the exception: it is stored without a report. Display order, cell text and
// cell value are not held here but asked of the grid by index, so the index must match the
// column's place in the grid.
void DBGridColumn::changed(Change what)
{
    m_grid->columnChanged(m_index, what);
}

void DBGridColumn::setDataField(const QString &field)
{
    if (m_s.dataField == field)
        return;
    // The name follows the field until it is set to something else. This has to run before the old
    // field is overwritten: with field and name both "City", a change to "Town" renames the column
    // too, while a name of "colCity" stays.
    if (m_s.name.isEmpty() || m_s.name == m_s.dataField)
        m_s.name = field;
    m_s.dataField = field;
    changed(DataChange);
}

void DBGridColumn::setCaption(const QString &caption)
{
    m_s.caption = caption;
    changed(HeaderChange);
}

void DBGridColumn::setName(const QString &name)
{
    m_s.name = name;
}

void DBGridColumn::setWidth(double twips)
{
    m_s.width = twips < 0 ? 0 : twips;
    changed(WidthChange);
}

void DBGridColumn::setVisible(bool visible)
{
    m_s.visible = visible;
    changed(VisibleChange);
}

int DBGridColumn::order() const
{
    return m_grid->displayPosition(m_index);
}

void DBGridColumn::setOrder(int position)
{
    // The stored position is only a request. For a shown column the grid clamps it and writes back
    // the real one: 99 among five columns becomes 4.
    m_s.order = position;
    changed(OrderChange);
}

void DBGridColumn::setPresentation(int presentation)
{
    m_s.presentation = presentation;
    changed(LookChange);
}

void DBGridColumn::setWrapText(bool wrap)
{
    m_s.wrapText = wrap;
    changed(LookChange);
}

void DBGridColumn::setAlignment(int alignment)
{
    m_s.alignment = alignment;
    changed(LookChange);
}

void DBGridColumn::setFont(const DBGridFont &font)
{
    m_s.font = font;
    changed(LookChange);
}

void DBGridColumn::setFontName(const QString &name)
{
    m_s.font.name = name;
    changed(LookChange);
}

void DBGridColumn::setFontSize(double points)
{
    m_s.font.size = points;
    changed(LookChange);
}

void DBGridColumn::setFontBold(bool bold)
{
    m_s.font.bold = bold;
    changed(LookChange);
}

// Setting the colour a column already has changes nothing and paints nothing:
// cell-style handlers set colours while the grid paints.
void DBGridColumn::setForeColor(int vbColor)
{
    if (m_s.foreColor == vbColor)
        return;
    m_s.foreColor = vbColor;
    changed(LookChange);
}

void DBGridColumn::setBackColor(int vbColor)
{
    if (m_s.backColor == vbColor)
        return;
    m_s.backColor = vbColor;
    changed(LookChange);
}

void DBGridColumn::setFetchStyle(bool on)
{
    m_s.fetchStyle = on;
    changed(LookChange);
}

QString DBGridColumn::text() const
{
    return m_grid->columnText(m_index);
}

void DBGridColumn::setText(const QString &text)
{
    m_grid->setColumnText(m_index, text);
}

QVariant DBGridColumn::value() const
{
    return m_grid->columnValue(m_index);
}

} // namespace corvane
