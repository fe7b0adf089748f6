// SPDX-License-Identifier: GPL-3.0-or-later
// The playlists' files, which users edit by hand: the text playlist's
// settings (a width, then category names line by line) and the current M3u
// list saved as a list of its own. The first byte of the input chooses the
// file, the rest is its content.
#include "FuzzSupport.h"

#include "platform/core/Error.h"
#include "platform/core/Services.h"
#include "playlists/M3uList.h"
#include "playlists/TextPlaylist.h"

#include <QDir>
#include <QFileInfo>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    corvane::Services s;
    s.programFolder = QFileInfo(fuzzing::scratchFile(QStringLiteral("start"), {})).absolutePath();
    corvane::installServices(s);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace corvane::playlists;
    if (size == 0)
        return 0;
    const QByteArray content = fuzzing::bytes(data + 1, size - 1);
    try {
        if (data[0] & 1) {
            fuzzing::scratchFile(QStringLiteral("playlistsettings.txt"), content);
            const TextPlaylistSettings settings = readTextPlaylistSettings();
            (void)widthFromAnswer(settings.width);
        } else {
            fuzzing::scratchFile(QStringLiteral("m3u.txt"), content);
            saveCurrentList(QStringLiteral("list.m3u"));
        }
    } catch (const corvane::Error &) {
    }
    return 0;
}
