// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window's items of the audio-file and audio-CD import: the audio
// files (Add/Import, "Import MP3 WAV or other audio files"), the CD in the
// drive and the CD database lookup by artist. Their windows are not part of
// the program yet: the lookup by artist checks the permission flags and
// explains itself first; the others get the main window's "not available"
// answer. Fill in the handlers as the windows come.

#include "platform/ui/MenuWiring.h"

class QAction;

namespace corvane::audio {

class AudioMenu final : public MenuRouter {
public:
    void wire(MenuWiring &wiring) override;

    void mnuAddManGet_Click();

private:
    QAction *m_lookupByArtist = nullptr; // whose caption the answer names
};

} // namespace corvane::audio
