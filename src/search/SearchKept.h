// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The search's values that keep their value when the main window is
// unloaded and loaded again within one run (form-level values of the main
// window that belong to the search and the result grid).

#include <QString>

namespace corvane::search {

struct SearchKept {
    qint16 clearsearchflag = 0; // 1: the boxes are emptied after each search (clearsearch.txt)
    QString f4field;            // the category F4 opens a song's file by
    QString timefieldname;      // the category of the track times
};

// The run's one instance (fresh in each test).
SearchKept &kept();

} // namespace corvane::search
