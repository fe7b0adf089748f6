// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The neutral form every outside table reader produces: the table's fields as
// the engine describes them (name, DAO type code, size) and its rows, handed
// out one at a time so a large source is never held twice. Readers own their
// file handles; a RowSource is used by one caller, front to back, once.

#include "platform/db/Dao.h"

#include <QList>
#include <QVariant>

namespace dao::sources {

class RowSource {
public:
    virtual ~RowSource() = default;

    // Table name as the engine will know it.
    virtual QString tableName() const = 0;
    // Fields in table order; ordinalPosition counts from 0.
    virtual const QList<FieldInfo> &fields() const = 0;
    // Fills row with the next row's values (one per field; Null is an invalid
    // QVariant) and returns true, or returns false at the end.
    virtual bool nextRow(QVariantList &row) = 0;
};

} // namespace dao::sources
