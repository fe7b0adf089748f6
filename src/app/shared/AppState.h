// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Run-wide state shared by every window: the settings array, the current
// catalogue's names, the category list of the open catalogue, the grid's query
// texts, the permission flags, a few run-wide values and the record of the
// error being reported. It lives from program start to program end; windows
// read and write it in place through state(). Nothing here is saved as a
// whole: only the settings named by getini reach the settings store or the
// settings file.

#include <QString>

#include <array>
#include <optional>

#include "platform/core/Error.h"

namespace corvane {

struct AppState {
    // The category list holds at most this many categories: the first ones
    // of MUSIC in table order.
    static constexpr int kMaxCategories = 100;

    std::array<QString, 201> ini{};   // slots 0..200; 31 catalogue file, 32 migration date, 99 folder
    QString dbfile;                   // "music.mdb"
    QString dbbase;                   // "music"
    QString version;                  // "2.324"
    QString productcode;              // "CORVANE"
    QString dateformat;               // user's short date pattern, e.g. "MM/DD/YYYY"
    int maxflag = 0;                  // 1: windows open maximized
    int idpad = 0;                    // width new IDs are padded to
    QString dbpassword;               // catalogue password typed by the user
    std::array<QString, 5> sql{};     // 0 grid query, 3 last search w/o ORDER BY, 4 show name
    QString perms;                    // "-R-" "-U-" "-B-" "-Z-" "-A-" "-D-"; empty: every right
    std::array<QString, kMaxCategories + 1> fieldname{};
    std::array<QString, kMaxCategories + 1> fieldsize{};
    std::array<QString, kMaxCategories + 1> fieldtype{};
    int fieldcount = 0;
    QString categoryLimitTold;        // the catalogue whose categories past the list were told this run
    QString selectlist;               // "SELECT [ID],[Song_Title],..."

    // The error being reported (filled by each error trap before errorhandler).
    QString errlocation;
    QString errtext;
    std::optional<Error> errobject;
    int errline = 0;
    QString errdetail;
    QString erremail;
    bool erremailDeclined = false;    // the user cancelled the e-mail question this run

    bool backupReminderShown = false; // the main window's once-per-run reminder

    // Full path of the current catalogue: slot 99, separator, dbfile.
    QString catalogPath() const;
    // Program-folder path of a per-catalogue file: dbbase + suffix.
    QString catalogFile(const QString &suffix) const;
};

// What the program says when a catalogue has more categories than the list
// holds, and when the category editor refuses a category past it.
QString categoriesPastTheListMessage(int categories);
QString categoryListFullMessage();

AppState &state();
// Fresh state, nobody logged into the playlist (tests).
void resetState();

} // namespace corvane
