// SPDX-License-Identifier: GPL-3.0-or-later
// An entry of the CD database as a read reply carries it: read by libcddb's
// parser and turned into the album data the CD window shows.
#include "CdFuzzSupport.h"
#include "FuzzSupport.h"

#include "platform/cd/CddbLookup.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const corvane::cd::DiscContents disc = fuzzing::threeTracks();
    const corvane::cd::AlbumData album = corvane::cd::readAlbumEntry(fuzzing::bytes(data, size), disc);
    for (int f = 0; f < 4; ++f)
        (void)album.text(corvane::cd::AlbumField(f)).size();
    return 0;
}
