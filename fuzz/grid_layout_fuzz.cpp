// SPDX-License-Identifier: GPL-3.0-or-later
// The grid's layout files.
#include "FuzzSupport.h"

#include "platform/core/Error.h"
#include "platform/grid/GridLayoutFile.h"

// Passes each input's bytes straight to the layout parser under a fixed file name; a
// corvane::Error is an accepted result, other exceptions reach the fuzzer.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        corvane::GridLayoutFile::parse(fuzzing::bytes(data, size), QStringLiteral("music_gridx_col.grx"));
    } catch (const corvane::Error &) {
    }
    return 0;
}
