// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's handlers of the result grid's events: the column-header
// sort, the keys (F4 opens the song's file, F5 and F6 feed the drag list and
// the drag image, F7 and F12 the playlists, Ctrl+C copies the cell, Ctrl+Home
// and Ctrl+End go to the first and last row), the right button's pop-up
// menus, dragging the song's file out of the grid, saving the layout after a
// resize, the zero for a cleared Integer cell and the colour box colouring.
//
// The search's router (SearchMenu) owns this object and connects each grid
// signal to the handler of the same name. The song's file is named by the
// category chosen for F4 (f4field, kept by the search for the run) or,
// for F6 and the drag, by the category "location".

#include <QString>

#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QMimeData;
class QVariant;

namespace corvane {
class Step;
}

namespace corvane {

class DBGrid;
class MainWindowLink;
struct DBGridCellStyle;
struct DBGridDragData;

namespace search {

struct GridEventArea {
    MainWindowLink *main = nullptr; // its results, grid, count line and control lock
    QListWidget *List1 = nullptr; // the drag list
    QLabel *img1 = nullptr;       // the drag image
    QMenu *mnuRC = nullptr;
    QMenu *mnucolorbox = nullptr;
    QAction *mnuChangedatawithinsearchresultsonly = nullptr;
    QAction *mnuchangewithindatabase = nullptr;

    std::function<void()> saveGrid;        // the layout save of the Grid Options
    std::function<void()> focusSearchBox;
    std::function<void()> m3uAdd;          // F12
    std::function<void()> textPlaylist;    // F7
    // Pops a menu up at the mouse; tests record it instead.
    std::function<void(QMenu *)> popup;
};

// The F4 file: the catalogue's full file name followed by "_pfld.txt", in
// the program folder.
QString f4FilePath();

class GridEvents {
public:
    explicit GridEvents(GridEventArea area);

    void DBGrid1_HeadClick(int colIndex);
    void DBGrid1_KeyDown(int &keyCode, int shift);
    void DBGrid1_MouseDown(int button, int shift, double x, double y);
    void DBGrid1_DragCell(int split, int row, int col);
    void DBGrid1_OLEStartDrag(DBGridDragData &data, int &allowedEffects);
    void DBGrid1_ColResize(int colIndex, bool &cancel);
    void DBGrid1_RowResize(bool &cancel);
    void DBGrid1_BeforeColUpdate(int colIndex, const QVariant &oldValue, bool &cancel);
    void DBGrid1_FetchCellStyle(int row, int col, const QString &text, DBGridCellStyle &style);

    // Turns the cell-style request on for the colour box columns (after
    // every refresh, which may bring new columns).
    void watchColorBoxColumns();

private:
    void dragList(Step &at);
    void openFile(Step &at, QString &path);
    void askF4Category(Step &at);
    void dragImage(Step &at);

    GridEventArea a;
};

} // namespace search
} // namespace corvane
