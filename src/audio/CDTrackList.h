// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The CD window's track list: one line per track, "3  00:04:05    Title"
// (the track number, two blanks, the time text, four blanks, the title).
// The add step reads the lines back, so the form is fixed. The two
// builders ask the CD control for the selected drive's tracks and give the
// lines with the disc's own names (filltracks) or with the CD database's
// titles of the drive the album answer was for (fillcddbtracks).

#include "platform/cd/CdControl.h"

#include <QString>
#include <QStringList>

namespace corvane::audio {

QString cdTrackLine(int track, const QString &time, const QString &title);

// A track line taken apart as the add step reads it: the track number up
// to the first blank, the time up to the next blank ("00:03:45" shortened
// to "03:45"), the title after the time.
struct CDTrackLineParts {
    QString track;
    QString time;
    QString title;
};
CDTrackLineParts splitCdTrackLine(const QString &line);

struct CDTrackListing {
    bool ready = false;  // false: the drive said it is not ready (-36)
    QStringList lines;   // on a failure, the lines made before it
    bool failed = false; // the control failed; failure holds its text
    QString failure;
};

// The tracks of the selected drive under the disc's own names.
CDTrackListing listDiscTracks(cd::CdControl &control, int drive);
// The tracks of the selected drive (count and lengths) under the database
// titles that the control holds for answerDrive.
CDTrackListing listDatabaseTracks(cd::CdControl &control, int drive, int answerDrive);

} // namespace corvane::audio
