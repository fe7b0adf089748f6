// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One column of a DBGrid. The grid owns its columns; callers reach them with
// DBGrid::columns(i) and change them in place, and the grid shows each change
// at once. A column lives until the grid's columns are cleared or rebuilt by
// a refresh, so callers do not keep references across a refresh.

#include "platform/grid/GridTypes.h"

#include <QVariant>

namespace corvane {

class DBGrid;

class DBGridColumn {
public:
    int index() const { return m_index; }
    const GridColumnSettings &settings() const { return m_s; }

    QString dataField() const { return m_s.dataField; }
    void setDataField(const QString &field);
    QString caption() const { return m_s.caption; }
    void setCaption(const QString &caption);
    QString name() const { return m_s.name; }
    void setName(const QString &name);
    double width() const { return m_s.width; } // twips
    void setWidth(double twips);
    bool visible() const { return m_s.visible; }
    void setVisible(bool visible);
    int order() const; // display position from the left, from 0
    void setOrder(int position);
    int presentation() const { return m_s.presentation; }
    void setPresentation(int presentation);
    bool isCheckBox() const { return m_s.presentation == PresentCheckBox; }
    bool wrapText() const { return m_s.wrapText; }
    void setWrapText(bool wrap);
    int alignment() const { return m_s.alignment; }
    void setAlignment(int alignment);
    DBGridFont font() const { return m_s.font; }
    void setFont(const DBGridFont &font);
    void setFontName(const QString &name);
    void setFontSize(double points);
    void setFontBold(bool bold);
    int foreColor() const { return m_s.foreColor; }
    void setForeColor(int vbColor);
    int backColor() const { return m_s.backColor; }
    void setBackColor(int vbColor);
    bool fetchStyle() const { return m_s.fetchStyle; }
    void setFetchStyle(bool on);

    // The column's cell in the current row (while an edited value waits for
    // the before-update event, the edited value).
    QString text() const;
    void setText(const QString &text);
    QVariant value() const;

private:
    friend class DBGrid;
    enum Change { DataChange, LookChange, WidthChange, VisibleChange, OrderChange, HeaderChange };
    DBGridColumn(DBGrid *grid, int index, const GridColumnSettings &s) : m_grid(grid), m_index(index), m_s(s) {}
    void changed(Change what);

    DBGrid *m_grid;
    int m_index;
    GridColumnSettings m_s;
};

} // namespace corvane
