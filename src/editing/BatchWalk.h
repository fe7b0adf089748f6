// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small helpers shared by the walks over the catalogue's songs (the mass
// corrections and the grid's commands). The walks' writes, progress and
// Stop are the long-run kit's: dao::BatchedWrites and corvane::Progress.

#include "platform/core/Error.h"
#include "platform/core/Services.h"
#include "platform/db/BatchedWrites.h"
#include "platform/db/Dao.h"

namespace corvane::batch {

inline QString ask(const QString &prompt)
{
    return services().dialogs->inputBox(prompt);
}

inline bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

inline bool isEmptySet(const dao::Recordset *rs)
{
    return !rs || (rs->bof() && rs->eof());
}

// Field of a recordset by name (any letter case); 3265 when absent.
inline int fieldOf(const dao::Recordset &rs, const QString &name)
{
    const int i = rs.fieldIndex(name);
    if (i < 0)
        throw Error(dao::jeterr::ItemNotFound, QStringLiteral("Item not found in this collection."));
    return i;
}

// Writes one value into the current row as a walk does: edit, assign,
// store and count the write.
inline void storeValue(dao::Recordset &rs, int field, const QVariant &value, dao::BatchedWrites &writes)
{
    rs.edit();
    rs.setValue(field, value);
    writes.store(rs);
}

} // namespace corvane::batch
