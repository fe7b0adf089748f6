// SPDX-License-Identifier: GPL-3.0-or-later
// Access files through the reader program: whatever the file does to libmdb
// in the reader, the program gets a sound in-memory database or an error.
#include "FuzzSupport.h"

#include "platform/core/Error.h"
#include "platform/db/Dao.h"
#include "platform/db/sources/AccessReader.h"
#include "platform/db/sources/AccessSource.h"

// Writes each input to a scratch file, opens it as a database and reads every field of up to 100
// rows in each table. Setup runs once beforehand and sets the reader's program and limits. A
// corvane::Error ends the walk as a normal outcome.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
#ifdef CORVANE_ACCESS_READER_PROGRAM
    // A non-empty CORVANE_ACCESS_READER in the environment wins over the path compiled in.
    if (qEnvironmentVariableIsEmpty("CORVANE_ACCESS_READER"))
        dao::sources::setAccessReaderProgram(QStringLiteral(CORVANE_ACCESS_READER_PROGRAM));
#endif
    dao::sources::AccessReaderLimits quick;
    quick.baseSeconds = 1;
    quick.memoryBytes = qint64(512) << 20;
    quick.minCopyBytes = qint64(16) << 20;
    dao::sources::setAccessReaderLimits(quick);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzing::scratchFile(QStringLiteral("listing.mdb"), fuzzing::bytes(data, size));
    // Each input reuses the name listing.mdb, so an answer cached for the previous input must not
    // stand in for this one.
    dao::sources::clearAccessCache();
    try {
        auto db = dao::Database::open(path);
        for (const QString &table : db->tableNames()) {
            const dao::TableDefInfo def = db->tableDef(table);
            auto rs = db->openRecordset(table);
            for (int n = 0; !rs->eof() && n < 100; ++n, rs->moveNext())
                for (int i = 0; i < def.fields.size(); ++i)
                    (void)rs->value(i);
        }
    } catch (const corvane::Error &) {
    }
    return 0;
}
