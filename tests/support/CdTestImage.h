// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// CUE/BIN disc images for tests, written into a folder the test owns: raw
// CD audio (16-bit stereo at 44.1 kHz, a different level per track) of
// whole frames per track, and a cue sheet that may carry CD-TEXT.

#include <QList>
#include <QString>

namespace corvane::test {

struct ImageTrack {
    int frames = 75; // 75 frames a second
    QString title;   // CD-TEXT TITLE of the track; empty: none
    QString performer;
    bool data = false; // a data track (MODE1/2352) instead of audio
};

struct ImageDisc {
    QList<ImageTrack> tracks;
    QString title; // disc-level CD-TEXT; empty: none
    QString performer;
};

// Writes name.bin and name.cue into folder; returns the cue sheet's path.
QString writeCueImage(const QString &folder, const QString &name, const ImageDisc &disc);

// The frame offsets (two-second pregap included) and the length in whole
// seconds that the CD database is given for the image.
QList<int> imageOffsets(const ImageDisc &disc);
int imageSeconds(const ImageDisc &disc);

} // namespace corvane::test
