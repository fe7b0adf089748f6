// SPDX-License-Identifier: GPL-3.0-or-later
// Dates as files hold them: texts in every form the engine reads, and the
// day numbers of Access files and other tools' catalogues (the input's
// first eight bytes as a double).
#include "FuzzSupport.h"

#include "platform/db/JetDate.h"
#include "platform/db/sources/JetValues.h"

#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size >= sizeof(double)) {
        double days = 0;
        std::memcpy(&days, data, sizeof days);
        const QDateTime a = dao::jetdate::fromDayNumber(days);
        if (a.isValid())
            (void)dao::jetdate::toStorage(a);
        (void)dao::sources::jetDateTime(days);
    }
    const QString text = QString::fromUtf8(fuzzing::bytes(data, size));
    const QDateTime stored = dao::jetdate::fromStorage(text);
    if (stored.isValid())
        (void)dao::jetdate::toDayNumber(stored);
    (void)dao::jetdate::parseLiteral(text);
    (void)dao::jetdate::parseUserText(text, QStringLiteral("MM/DD/YYYY"));
    (void)dao::jetdate::parseUserText(text, QStringLiteral("d.M.yyyy"));
    return 0;
}
