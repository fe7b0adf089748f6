// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The disc the CD database targets look up.

#include "platform/cd/CddbLookup.h"

namespace fuzzing {

// A three-track disc (frame offsets 150, 385, 535; lead-out 690).
inline corvane::cd::DiscContents threeTracks()
{
    corvane::cd::DiscContents disc;
    disc.ready = true;
    disc.tracks = {{1, 0, 235, true}, {2, 235, 150, true}, {3, 385, 305, true}};
    disc.leadOutLsn = 690;
    disc.names = {QStringLiteral("Track 01"), QStringLiteral("Track 02"), QStringLiteral("Track 03")};
    return disc;
}

} // namespace fuzzing
