// SPDX-License-Identifier: GPL-3.0-or-later
// dBASE III and IV tables, read as the "dBASE III;" source reads them.
#include "FuzzSupport.h"

#include "platform/core/Error.h"
#include "platform/db/sources/DbfReader.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzing::scratchFile(QStringLiteral("DISCDATA.DBF"), fuzzing::bytes(data, size));
    try {
        dao::sources::DbfReader reader(QStringLiteral("DISCDATA"), path);
        QVariantList row;
        for (int n = 0; n < 10000 && reader.nextRow(row); ++n) {
        }
    } catch (const corvane::Error &) {
    }
    return 0;
}
