// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plugs the outside sources into the engine's Database::open: genuine Access
// files (recognised by their header, whatever the connect text), "Text;" and
// "dBASE III;" (the database a folder). Safe to call more than once.

namespace dao {

void registerOutsideSources();

} // namespace dao
