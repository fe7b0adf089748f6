// SPDX-License-Identifier: GPL-3.0-or-later
// The report layout files: a key file (.lay) and a column file (.grd), which
// users copy between computers.
#include "FuzzSupport.h"

#include "platform/core/TextFile.h"
#include "reports/ReportFiles.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzing::bytes(data, size);
    QStringList lines;
    corvane::textfile::LineReader reader(corvane::textfile::decode(input));
    while (!reader.atEnd())
        lines << reader.next();
    (void)corvane::reports::parseLayoutFile(lines);
    // The column reader reports its faults in its result; it never throws.
    (void)corvane::reports::readColumnFile(fuzzing::scratchFile(QStringLiteral("music_0.grd"), input));
    return 0;
}
