// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The audio-file category matching window: one list per value the
// audio-file import derives, each offering "DO NOT IMPORT" and the
// catalogue's categories; "&Save Import Specifications" writes the
// catalogue's import specification and closes. Every opening starts from
// the first entries (the saved file is never read back). Closing it in any
// way shows the audio-file import window again.

#include "audio/MP3ImportSpec.h"
#include "platform/ui/Forms.h"

#include <array>
#include <utility>

class QComboBox;
class QLabel;
class QPushButton;

namespace corvane {

class frmMP3i : public Form {
    Q_OBJECT
public:
    frmMP3i();

    void Form_Load() override;
    void Form_Unload(int &cancel) override;

    void cmdSave_Click();
    void cmdMP3Help_Click();

    QLabel *lblHeading = nullptr;
    QPushButton *cmdMP3Help = nullptr;
    QComboBox *Combo1 = nullptr;  // ARTIST=
    QComboBox *Combo2 = nullptr;  // SONGTITLE=
    QComboBox *Combo13 = nullptr; // ALBUMTITLE=
    QComboBox *Combo4 = nullptr;  // TYPEOFMUSIC=
    QComboBox *Combo6 = nullptr;  // TRACK=
    QComboBox *Combo8 = nullptr;  // TIME=
    QComboBox *Combo9 = nullptr;  // YEAR=
    QComboBox *Combo10 = nullptr; // LOCATION=
    QComboBox *Combo3 = nullptr;  // BPM=
    QComboBox *Combo5 = nullptr;  // DISCID=, never shown
    QPushButton *cmdSave = nullptr;

private:
    // Each list with the key it chooses the category of.
    std::array<std::pair<QComboBox *, audio::Mp3Key>, 10> keyLists() const;
};

} // namespace corvane
