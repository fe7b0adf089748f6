// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the commands started from the main window's result grid need of the
// main window: its grid and data control, the search boxes, a few of its
// procedures, and the run-wide delete-warning switch. The main window fills
// one GridEditArea and hands it to ValueChanges, RowCommands and
// AlbumCommands; the controls live as long as the window, the commands as
// long as the window's routing objects.
//
// The checks the grid commands share are here too: the read-only flag, the
// grid lock (the grid's update switch off) and the guard that keeps every
// other command out while a walk over the results lets window events run.

#include <QEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace dao {
class DataControl;
class Recordset;
} // namespace dao

namespace corvane {

class DBGrid;

namespace gridedit {

struct GridEditArea {
    DBGrid *DBGrid1 = nullptr;
    dao::DataControl *frmData = nullptr;
    QPushButton *cmdDelete = nullptr;
    QComboBox *Combo1 = nullptr; // the search category box
    QLineEdit *txtC = nullptr;   // the first search box
    QWidget *window = nullptr;   // taken out of the user's reach during a walk
    QString *nodeletewarn = nullptr; // "no" once the row-delete question is turned off

    std::function<void()> Command4_Click; // the Search button
    std::function<void()> Command9_Click; // "List ALL data"
    std::function<void()> searchit;
    std::function<void()> numbersongs;   // the count line
    // Writes one line on the main window's surface (not a message box).
    std::function<void(const QString &)> showLine;
    // Opens the quick print on the current results; false when the program
    // has no quick print to offer.
    std::function<bool()> showQuickPrint;
};

// Messages the grid commands share.
QString gridLockedMessage(); // "grid is locked. unlock first to past into this field/category"

// True when the grid lock is on (the grid takes no updates).
bool gridLocked(const GridEditArea &a);

// True while a walk over the results runs; the grid commands refuse then.
bool walkRunning();
// Says so when a walk runs; true when the caller must stop.
bool refuseDuringWalk();

// Held by a walk for its whole run: the main window takes no mouse or key
// input and the other grid commands refuse until it ends (also on an
// error). The window is not disabled, since the walk's own questions are
// boxes parented to it and must still take answers.
class WalkBlock {
public:
    explicit WalkBlock(QWidget *window);
    ~WalkBlock();
    WalkBlock(const WalkBlock &) = delete;
    WalkBlock &operator=(const WalkBlock &) = delete;

    // True when a user input event for obj is to be dropped now.
    static bool blocks(QObject *obj, QEvent::Type type);

private:
    std::unique_ptr<QObject> m_filter;
};

// The result set of the data control, or nullptr when none is bound.
dao::Recordset *results(const GridEditArea &a);
// Empty: no result set, or one that is at its beginning and end at once.
bool noResults(const GridEditArea &a);

} // namespace gridedit
} // namespace corvane
