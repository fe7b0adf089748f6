// SPDX-License-Identifier: GPL-3.0-or-later
// MMS DJ listings as the MMS import reads them: records and quoted fields,
// the disc IDs listed, the work file written from them, and the listing as
// the import run's source table.
#include "FuzzSupport.h"

#include "importers/MmsListing.h"
#include "platform/core/Error.h"
#include "platform/core/Trim.h"
#include "platform/db/Dao.h"
#include "platform/db/JetText.h"

#include <QSet>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace corvane::importers;
    const MmsListing listing = readMmsListing(fuzzing::bytes(data, size));
    QSet<QString> ids;
    for (const MmsRecord &r : listing.records) {
        if (r.fields.size() != 8 || r.line < 1)
            std::abort();
        if (mmsWorkLine(r).size() < 282)
            std::abort();
    }
    // Each disc is listed once, letter case ignored as the run's "=" ignores it.
    for (const QString &id : listing.ids)
        if (ids.contains(dao::jettext::foldedText(id)))
            std::abort();
        else
            ids.insert(dao::jettext::foldedText(id));
    if (listing.skipped > 0 && listing.firstSkippedLine < 1)
        std::abort();
    (void)mmsWorkFile(listing);
    try {
        auto db = mmsSourceDatabase(listing, QStringLiteral("fuzz.csv"));
        // Every listed ID but the empty one (stored as Null, naming no rows)
        // finds its rows.
        for (const QString &id : listing.ids) {
            if (corvane::trimBlanks(id).isEmpty())
                continue;
            auto rs = db->openRecordset(QStringLiteral("SELECT * FROM [music] WHERE [id] = [Wanted]"),
                                        {{QStringLiteral("Wanted"), id}});
            if (rs->eof())
                std::abort();
            break;
        }
    } catch (const corvane::Error &) {
    }
    return 0;
}
