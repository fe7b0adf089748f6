// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the commands started from the main window's result grid work on:
// the main window (its results, grid, search and count line, through its
// narrow face), the Delete button that belongs to these commands, and the
// quick print they hand an album over to. The editing router (EditMenu)
// fills one GridEditArea and hands it to ValueChanges, RowCommands and
// AlbumCommands.
//
// The checks the grid commands share are here too (GridGuard): no command
// while a long run goes on, the read-only flag, the grid lock (the grid's
// update switch off) and the permission flags, each command asking for its
// own in its own order.

#include "app/shared/PermissionFlags.h"

#include <QString>

#include <functional>

class QPushButton;

namespace dao {
class Recordset;
} // namespace dao

namespace corvane {

class MainWindowLink;

namespace gridedit {

struct GridEditArea {
    MainWindowLink *main = nullptr;
    QPushButton *cmdDelete = nullptr; // the Delete button
    // Opens the quick print on the current results; false when the program
    // has no quick print to offer.
    std::function<bool()> showQuickPrint;
};

// The grid commands' values that keep their value while the program runs.
struct GridEditKept {
    QString nodeletewarn; // "no" once the row-delete question is turned off for the run
};
GridEditKept &kept();

// Messages the grid commands share.
QString gridLockedMessage(); // "grid is locked. unlock first to past into this field/category"

// True when the grid lock is on (the grid takes no updates).
bool gridLocked(const GridEditArea &a);

// The checks before a grid command changes anything. The first that fails
// says its message, and every later one passes over:
//
//     if (!GridGuard(a).readOnly().unlocked().permitted(permissions::Command::GridPopupDelete))
//         return;
class GridGuard {
public:
    // Refuses while a long run goes on ("Please wait: ...").
    explicit GridGuard(const GridEditArea &a);
    // Refuses a read-only catalogue (the "-R-" flag).
    GridGuard &readOnly(const QString &message = permissions::readOnlyMessage());
    // Refuses while the grid lock is on.
    GridGuard &unlocked(const QString &message = gridLockedMessage());
    // Refuses what the permission flags refuse for command.
    GridGuard &permitted(permissions::Command command);
    // Refuses when there are no results to work on.
    GridGuard &hasResults(const QString &message);

    explicit operator bool() const { return m_pass; }

private:
    GridGuard &check(bool refused, const QString &message);
    const GridEditArea &a;
    bool m_pass = true;
};

// The result set of the data control, or nullptr when none is bound.
dao::Recordset *results(const GridEditArea &a);
// Empty: no result set, or one that is at its beginning and end at once.
bool noResults(const GridEditArea &a);

} // namespace gridedit
} // namespace corvane
