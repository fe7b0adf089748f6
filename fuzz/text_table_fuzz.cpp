// SPDX-License-Identifier: GPL-3.0-or-later
// Delimited text tables, read as the "Text;" source reads them and copied
// into the engine's in-memory database, with and without a line of names.
#include "FuzzSupport.h"

#include "platform/core/Error.h"
#include "platform/db/Dao.h"
#include "platform/db/sources/TableLoading.h"
#include "platform/db/sources/TextTableReader.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzing::bytes(data, size);
    for (const bool names : {true, false}) {
        try {
            dao::sources::TextTableReader reader(QStringLiteral("listing#csv"), input, names);
            auto db = dao::Database::createInMemory(QStringLiteral("listing"));
            dao::sources::copyTable(*db, reader);
            auto rs = db->openRecordset(QStringLiteral("listing#csv"));
            for (int n = 0; !rs->eof() && n < 50; ++n, rs->moveNext())
                for (int i = 0; i < rs->fieldCount(); ++i)
                    (void)rs->value(i);
        } catch (const corvane::Error &) {
        }
    }
    return 0;
}
