// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's items of the audio-file and audio-CD import: the audio
// files (Add/Import, "Import MP3 WAV or other audio files", which opens the
// audio-file import window frmMP3), the CD in the drive, the CD database
// lookup by artist and the album lookup without a CD. The three CD items open
// the CD window (FDiscID); the two lookups explain themselves first, with OK
// and Cancel.

#include "platform/ui/MenuWiring.h"

namespace corvane::audio {

class AudioMenu final : public MenuRouter {
public:
    void wire(MenuWiring &wiring) override;

    void mnuImportConnectDB_Click();
    void mnuAddManGet_Click();
    void mnuAddManual2_Click();
    void mnuAddMP3_Click();
};

} // namespace corvane::audio
