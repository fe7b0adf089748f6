// SPDX-License-Identifier: GPL-3.0-or-later
// What the Access reader writes back, as the program checks it before use:
// the input is one byte for the kind of copy (even: tables, odd: a
// catalogue), two for the rows the reader claims (little-endian), then the
// SQLite file itself.
#include "FuzzSupport.h"

#include "platform/core/Error.h"
#include "platform/db/Dao.h"
#include "platform/db/sources/AccessReader.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const auto kind = data[0] % 2 ? dao::sources::AccessCopyKind::Catalogue : dao::sources::AccessCopyKind::Tables;
    const qint64 rows = data[1] | (data[2] << 8);
    const QString copy = fuzzing::scratchFile(QStringLiteral("copy.db"), fuzzing::bytes(data + 3, size - 3));
    try {
        dao::sources::checkAccessCopy(copy, QStringLiteral("listing.mdb"), kind, rows);
        // Accepted: everything in it must read.
        auto db = dao::Database::open(copy, {}, true);
        for (const QString &table : db->tableNames()) {
            auto rs = db->openRecordset(table);
            for (int n = 0; !rs->eof() && n < 100; ++n, rs->moveNext())
                for (int i = 0; i < rs->fieldCount(); ++i)
                    (void)rs->value(i);
        }
    } catch (const corvane::Error &) {
    }
    return 0;
}
