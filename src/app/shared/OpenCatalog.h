// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one way windows open the current catalogue: its path (settings slot
// 99, separator, dbfile) with the password the user typed when the
// categories were read, so that a password-protected catalogue opens in every
// window, not only in the main window's result set.

#include <QString>

#include <memory>

namespace dao {
class Database;
class DataControl;
}

namespace corvane {

// "" or ";pwd=" followed by the catalogue password.
QString catalogConnect();

// Opens the current catalogue (shared, read and write unless readOnly).
std::shared_ptr<dao::Database> openCatalog(bool readOnly = false);

// Points a data control at the current catalogue with its password.
void bindToCatalog(dao::DataControl &control);

} // namespace corvane
