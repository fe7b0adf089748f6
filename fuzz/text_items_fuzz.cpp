// SPDX-License-Identifier: GPL-3.0-or-later
// The program's settings and list files: decoded (UTF-8 or Windows-1252)
// and read item by item and line by line, as every one of them is read;
// each line also as a value kept protected (the proxy password line).
#include "FuzzSupport.h"

#include "platform/core/Error.h"
#include "platform/core/TextFile.h"
#include "platform/core/UserSecret.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace corvane::textfile;
    const QString text = decode(fuzzing::bytes(data, size));
    try {
        ItemReader items(text);
        QVariantList record;
        while (!items.atEnd())
            record << items.next();
        // What was read is written back in the item form and read again.
        ItemReader again(writeRecord(record));
        while (!again.atEnd())
            again.next();
        LineReader lines(text);
        while (!lines.atEnd())
            (void)corvane::usersecret::unprotect(lines.next());
    } catch (const corvane::Error &) {
    }
    return 0;
}
