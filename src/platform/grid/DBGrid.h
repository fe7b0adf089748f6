// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// DBGrid: the data-bound result grid of the main window, the report preview
// and the quick print. It shows the rows of a dao::DataControl and fetches
// them only as they come into view, so a result of a million songs opens at
// once. Windows use only this class; the Qt table classes stay inside.
//
// Binding: setDataSource() once; every refresh() of the data control then
// shows the new rows. The columns stay as they are across a refresh while
// the result has the same fields in the same order, or, for held columns (a
// loaded layout, rebind(), holdFields()), the same fields in any order;
// otherwise, and whenever the columns were cleared, the refresh gives one
// default column per field in query order. rebind() always keeps them.
//
// The current row is the recordset's current record: moving in the grid
// moves the recordset. Code that moves the recordset itself calls
// syncToRecordset() (the grid does so after a refresh and after keyDown).
//
// Events are signals named and argued as the windows' handlers expect; an
// argument passed by reference may be changed by the handler (cancel flags,
// the key code, the cell style). Connect them directly (the default).
//
// Editing writes through the data control's recordset (Edit, set the value,
// Update) after beforeColUpdate; a failure goes to the data control's Error
// event and, unless a handler takes it, to a message box.

#include "platform/core/KeyCodes.h"
#include "platform/grid/DBGridColumn.h"
#include "platform/grid/DBGridPrintInfo.h"
#include "platform/grid/GridLayoutFile.h"

#include <QMimeData>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;

namespace dao {
class DataControl;
class Recordset;
} // namespace dao

namespace corvane {

class GridModel;
class GridView;
class GridDelegate;
class GridCaption;

// What a drag out of the grid carries; the handler of oleStartDrag adds the
// files a drop target should receive, or gives the whole data of the drag
// (then files and text are not used).
struct DBGridDragData {
    QStringList files;
    QString text;
    std::unique_ptr<QMimeData> data;
};

// A cell's look while the grid paints it; the cell-style handler may change it.
struct DBGridCellStyle {
    int foreColor = vbcolor::WindowText;
    int backColor = vbcolor::WindowBackground;
    bool bold = false;
};

class DBGrid : public QWidget {
    Q_OBJECT
public:
    // Marquee styles the program uses: how the current cell shows.
    enum Marquee { MarqueeDottedCell = 0, MarqueeSolidCell = 1, MarqueeHighlightCell = 2,
                   MarqueeHighlightRow = 3, MarqueeHighlightRowReadOnly = 4, MarqueeHighlightRowRaiseCell = 5,
                   MarqueeFloatingEditor = 6, MarqueeNone = 7 };
    // Shift states and buttons as the events report them.
    enum Shift { ShiftMask = vbShiftMask, CtrlMask = vbCtrlMask, AltMask = vbAltMask };
    enum Button { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
    enum DropEffect { DropNone = 0, DropCopy = 1, DropMove = 2 };

    explicit DBGrid(QWidget *parent = nullptr);
    ~DBGrid() override;

    // --- binding ---
    void setDataSource(dao::DataControl *control);
    dao::DataControl *dataSource() const;
    // Rebuilds on the data control's current recordset, keeping the columns.
    void rebind();
    // Keeps the current columns through later refreshes of the data control.
    void holdFields();
    // Drops every column; the next refresh supplies default columns.
    void clearColumns();
    // Repaints, reading the visible rows again.
    void refresh();
    int rowCount() const; // from the engine
    // Whether the grid has painted the rows of its current result since it
    // was bound: a count written from then on follows the first screen.
    bool firstScreenPainted() const;
    // Both true when the grid shows no rows.
    bool bof() const;
    bool eof() const;

    // --- columns ---
    int columnCount() const;
    // Column by index from 0; error 9 past the last column.
    DBGridColumn &columns(int index);
    const DBGridColumn &columns(int index) const;
    DBGridColumn &addColumn(int at, const QString &dataField = {});
    void removeColumn(int index);
    int displayPosition(int column) const;

    // --- current cell ---
    int row() const;      // current row from 0, -1 with none
    void setRow(int row);
    int col() const;      // current column from 0, -1 with none
    void setCol(int col);
    QString text() const; // the current cell
    void setText(const QString &text);
    // Moves the current row to the recordset's current record.
    void syncToRecordset();

    // --- look ---
    QString caption() const;
    void setCaption(const QString &caption);
    DBGridStyle captionStyle() const;
    void setCaptionStyle(const DBGridStyle &style);
    double rowHeight() const; // twips
    void setRowHeight(double twips);
    int backColor() const;
    void setBackColor(int vbColor);

    // --- switches ---
    bool allowUpdate() const { return m_allowUpdate; }
    void setAllowUpdate(bool on);
    bool allowDelete() const { return m_allowDelete; }
    void setAllowDelete(bool on);
    int marqueeStyle() const { return m_marquee; }
    void setMarqueeStyle(int style);
    int multipleLines() const { return m_multipleLines; }
    void setMultipleLines(int value);

    // --- layouts ---
    QString layoutName() const { return m_layoutName; }
    void setLayoutName(const QString &name) { m_layoutName = name; }
    QString layoutFileName() const { return m_layoutFileName; }
    void setLayoutFileName(const QString &path) { m_layoutFileName = path; }
    // Loads layoutName() from layoutFileName(); errors as GridLayoutFile.
    void loadLayout();
    // Adds the current layout to the layout file under name, replacing one of
    // the same name; the file is written at once.
    void addLayout(const QString &name);
    GridLayout currentLayout(const QString &name = {}) const;
    void applyLayout(const GridLayout &layout);

    // --- deleting, dragging ---
    // Deletes the current record when deletes are allowed; false otherwise.
    bool deleteCurrentRecord();
    // Raises oleStartDrag and returns the data a drag would carry (nullptr
    // when the handler gave nothing to drag). startDrag() also runs the drag.
    std::unique_ptr<QMimeData> prepareDrag();
    void startDrag();

    // --- printing and exports ---
    DBGridPrintInfo &printInfo() { return *m_printInfo; }
    // One line per row, values of the shown columns in display order, each
    // between before and after, separated by delimiter; Windows-1252.
    void exportToDelimitedFile(const QString &path, const QString &delimiter,
                               const QString &before = {}, const QString &after = {});
    // An HTML page with the caption and the rows; tableWidth such as "40%".
    void exportToFile(const QString &path, bool append = false, const QString &tableWidth = {});

    // The text a cell shows (used by printing, exports and tests).
    QString cellText(int row, int column) const;
    QVariant cellValue(int row, int column) const;
    // Visible columns, in display order (what printing and exports show).
    std::vector<int> shownColumns() const;
    // The rows shown, read in one pass from first to last without moving the
    // current record: for each row the texts of columns as cellText gives
    // them; f returns false to stop.
    void readRowTexts(const std::vector<int> &columns, const std::function<bool(const QString *texts)> &f) const;
    // Asks the cell-style handler for a cell's colours.
    DBGridCellStyle cellStyle(int row, int column) const;

signals:
    void headClick(int colIndex);
    void keyDown(int &keyCode, int shift);
    void mouseDown(int button, int shift, double x, double y); // twips from the grid's corner
    void click();
    void rowColChange(int lastRow, int lastCol);
    void dragCell(int split, int row, int col);
    void oleStartDrag(corvane::DBGridDragData &data, int &allowedEffects);
    void colResize(int colIndex, bool &cancel);
    void rowResize(bool &cancel);
    void beforeColUpdate(int colIndex, const QVariant &oldValue, bool &cancel);
    void afterColUpdate(int colIndex);
    // Raised while painting a cell of a column whose fetchStyle() is on.
    void fetchCellStyle(int row, int col, const QString &text, corvane::DBGridCellStyle &style);

protected:
    void showEvent(QShowEvent *event) override;

private:
    friend class DBGridColumn;
    friend class GridModel;
    friend class GridView;
    friend class GridDelegate;

    void onRefreshed();
    void onReposition();
    void rebuildDefaultColumns();
    void applyColumnsToView();
    void columnChanged(int index, int what);
    void renumberColumns();
    QString columnText(int column) const;
    void setColumnText(int column, const QString &text);
    QVariant columnValue(int column) const;
    dao::Recordset *recordset() const;
    bool storeEdit(int row, int column, const QVariant &value);
    void reportEngineError(const class Error &e);
    void onCurrentChanged(int row, int col);
    void followRecordset(); // syncToRecordset when the recordset's row differs
    void onSectionResized(int logical, int oldSize, int newSize);
    void onRowResized(int logical, int oldSize, int newSize);
    void finishColumnResize();
    void finishRowResize();
    void onSectionMoved();
    void updateCaptionBar();
    void applyMarquee();
    void applyEditTriggers();
    bool columnsFitRecordset() const;
    void reload(bool keepColumns);
    void checkIndex(int index) const;

    QPointer<dao::DataControl> m_control;
    std::vector<std::unique_ptr<DBGridColumn>> m_columns;
    GridModel *m_model = nullptr;
    GridView *m_view = nullptr;
    GridDelegate *m_delegate = nullptr;
    GridCaption *m_captionBar = nullptr;
    std::unique_ptr<DBGridPrintInfo> m_printInfo;

    QString m_caption;
    DBGridStyle m_captionStyle;
    double m_rowHeight = 225.0;
    int m_backColor = vbcolor::WindowBackground;
    bool m_allowUpdate = true;
    bool m_allowDelete = false;
    int m_marquee = MarqueeFloatingEditor;
    int m_multipleLines = 0;
    bool m_held = false;
    QString m_layoutName;
    QString m_layoutFileName;

    bool m_applying = false;   // the grid itself is changing the view
    bool m_painting = false;   // inside a cell-style request
    bool m_editPending = false;
    int m_pendingColumn = -1;
    QString m_pendingText;
    int m_lastRow = -1;
    int m_lastCol = -1;
    int m_selectorRow = -1;    // row picked by its record selector (for Delete)
    int m_resizingCol = -1;    // column being resized by the user
    double m_resizeStart = 0;
    bool m_rowResizing = false;
    double m_rowResizeStart = 0;
    int m_dragEffects = DropCopy;
};

} // namespace corvane
