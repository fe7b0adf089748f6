// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Files shipped with the program (listed in shipped.txt beside the
// executable: the demo catalogue and its category order, the entry
// questions, the help pages, ...). When the program folder is not the folder
// they were installed in, every one missing from the program folder is
// copied there at start; a file the user already has is never replaced.

#include <QStringList>

namespace corvane {

// The shipped files named by the list in the install folder (relative paths).
QStringList shippedFiles();

// Copies the missing ones into the program folder; returns those copied.
// A file that cannot be copied is passed over (the window that needs it
// reports it missing).
QStringList ensureShippedFiles();

} // namespace corvane
