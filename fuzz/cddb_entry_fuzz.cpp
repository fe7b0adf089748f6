// SPDX-License-Identifier: GPL-3.0-or-later
// An entry of the CD database as a read reply carries it: read by libcddb's
// parser and turned into the album data the CD window shows.
#include "FuzzSupport.h"

#include "platform/cd/CddbLookup.h"

namespace {

// A three-track disc (frame offsets 150, 385, 535; lead-out 690).
corvane::cd::DiscContents threeTracks()
{
    corvane::cd::DiscContents disc;
    disc.ready = true;
    disc.tracks = {{1, 0, 235, true}, {2, 235, 150, true}, {3, 385, 305, true}};
    disc.leadOutLsn = 690;
    disc.names = {QStringLiteral("Track 01"), QStringLiteral("Track 02"), QStringLiteral("Track 03")};
    return disc;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const corvane::cd::DiscContents disc = threeTracks();
    const corvane::cd::AlbumData album = corvane::cd::readAlbumEntry(fuzzing::bytes(data, size), disc);
    for (int f = 0; f < 4; ++f)
        (void)album.text(corvane::cd::AlbumField(f)).size();
    return 0;
}
