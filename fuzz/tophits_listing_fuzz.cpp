// SPDX-License-Identifier: GPL-3.0-or-later
// The Top Hits RPM listing: decoded as the reader decodes a file, then read
// line by line into the entries it lists.
#include "FuzzSupport.h"

#include "import/TopHitsListing.h"
#include "platform/core/Error.h"
#include "platform/core/Progress.h"
#include "platform/core/TextFile.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace corvane;
    const QString text = textfile::decode(fuzzing::bytes(data, size));
    tophits::TopHitsListingReader reader;
    QStringList listed;
    reader.listed = [&listed](const QString &id) { listed << id; };
    Progress progress;
    Step at;
    try {
        reader.readText(text, at, progress);
    } catch (const Error &) {
    }
    return 0;
}
