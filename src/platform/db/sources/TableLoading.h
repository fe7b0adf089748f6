// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Copies an outside table into an engine database: the table with its fields
// (names made valid for Jet, kinds and sizes kept) and every row, in one
// transaction. Used to fill the in-memory databases behind the outside
// sources and to convert an Access database into a catalogue.

#include "platform/db/sources/RowSource.h"

namespace dao::sources {

// Creates table (source's name unless name is given) and appends every row;
// returns the rows copied. Throws the engine's error; the transaction is then
// rolled back and the table left empty. Fields keep their Jet default texts
// when keepDefaults is set (a catalogue made from the table); required and
// zero-length rules are not carried over, as an outside empty text reads as
// Null.
qint64 copyTable(Database &db, RowSource &source, const QString &name = {}, bool keepDefaults = false);

// A field name Jet accepts: no '.', '!', '`', '[' or ']', no leading blank,
// at most 64 characters; "F" and the position when nothing is left.
QString validFieldName(const QString &name, int position);

} // namespace dao::sources
