// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Values between Qt and SQLite, one way for every place they cross: binding
// a statement's parameter, reading a column or a function's argument, and
// giving a function's result. Null is an invalid QVariant; a bool goes in as
// -1/0 (Jet's True and False); whole numbers come out as qint64.

#include <QVariant>

struct sqlite3_context;
struct sqlite3_stmt;
struct sqlite3_value;

namespace dao::detail {

int bindValue(sqlite3_stmt *s, int index, const QVariant &v); // SQLite's result code
void setResult(sqlite3_context *ctx, const QVariant &v);
QVariant valueOf(sqlite3_value *v);
QVariant columnValue(sqlite3_stmt *s, int column);

} // namespace dao::detail
