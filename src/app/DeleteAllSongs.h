// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Deleting every song of the current catalogue (File menu, "start your new
// database NOW"): refused under the same permission flags and locks as the
// other deletes; asks for the typed word DELETE (any letter case); makes a
// dated safety copy of the catalogue in the program folder's backup folder
// before it empties the table; then ends the program so that the next start
// opens the empty catalogue.

#include <QDateTime>
#include <QString>

#include <functional>

namespace corvane {

class DeleteAllSongs {
public:
    // gridAllowsDelete: the result grid's delete switch, off under the grid
    // and control locks. unloadMainWindow runs the main window's unload
    // before the program ends after an engine failure.
    static void run(bool gridAllowsDelete, const std::function<void()> &unloadMainWindow);

    // The safety copy's name in the backup folder.
    static QString safetyCopyName(const QString &dbbase, const QDateTime &when);
};

} // namespace corvane
