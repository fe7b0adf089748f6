// SPDX-License-Identifier: GPL-3.0-or-later
// The quick print's readers: its column layout file, its caption file, its
// page setup file, and the main window's query read into its parts. The
// first byte of the input chooses the reader, the rest is the file.
#include "FuzzSupport.h"

#include "platform/core/Error.h"
#include "platform/db/SelectParts.h"
#include "reports/SimplePrintCaption.h"
#include "reports/SimplePrintPageSetup.h"
#include "reports/SimplePrintSettings.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray file = fuzzing::bytes(data + 1, size - 1);
    try {
        switch (data[0] % 4) {
        case 0:
            corvane::reports::parseColumnLayout(QString::fromUtf8(file));
            break;
        case 1: {
            corvane::reports::CaptionLook look;
            corvane::reports::applyCaptionLines(QString::fromUtf8(file).split(QStringLiteral("\r\n")), look);
            break;
        }
        case 2:
            corvane::reports::readPageSetup(fuzzing::scratchFile(QStringLiteral("pagesetupss.dat"), file));
            break;
        default:
            dao::readSelectParts(QString::fromUtf8(file));
            break;
        }
    } catch (const corvane::Error &) {
    }
    return 0;
}
