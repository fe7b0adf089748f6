// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Values crossing the engine's edge. fromStorage() turns what SQLite holds
// into what a recordset field reports for its kind; toStorage() checks a value
// assigned to a field as Jet checked it (a text too long 3163, a number out of
// range 3349, a text that is no number or date 3421, "" where zero-length text
// is not allowed 3315) and gives what is stored.

#include "platform/db/Dao.h"

#include <QVariant>

namespace dao::detail {

QVariant fromStorage(int type, const QVariant &raw);
QVariant toStorage(const FieldInfo &field, const QVariant &value);

} // namespace dao::detail
