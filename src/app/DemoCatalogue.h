// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The demo catalogue that comes with the program: music.mdb with the
// categories a DJ catalogue starts with and a few dozen songs, and its
// category order file music_fieldord.txt. The build writes both beside the
// executable (tools/makedemo); the program copies them into a program folder
// that lacks them.

#include <QString>

namespace corvane::demo {

// Writes music.mdb and music_fieldord.txt into folder. An existing file of
// either name is left untouched (it may be the user's own catalogue); returns
// the number of files written.
int writeDemoCatalogue(const QString &folder);

// Number of songs in the demo catalogue.
int demoSongCount();

} // namespace corvane::demo
