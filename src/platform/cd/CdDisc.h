// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program reads of an audio CD: the drives (the system's CD drives
// and the disc image named by CORVANE_CD_IMAGE), the table of contents of the
// disc in one of them, its CD-TEXT names, the CD database's disc ID, the
// time text of a track length, and the drive's door. Everything here is
// plain, blocking libcdio work; CdDriveControl (CdControl.h) puts it behind
// the window's operations and events.

#include <QList>
#include <QString>
#include <QStringList>

namespace corvane::cd {

// The environment variable that names a CUE/BIN, NRG or TOC image to list as
// one more drive, holding its disc from the start.
inline constexpr const char *kImageVariable = "CORVANE_CD_IMAGE";

struct Drive {
    QString device;      // "/dev/sr0", or the image file's path
    QString description; // vendor and model, or "Disc image " and the file name
    bool image = false;
};

// The system's CD drives, then the image named by CORVANE_CD_IMAGE when that
// file exists.
QList<Drive> listDrives();

// True when the path names a disc image (.cue, .bin, .nrg, .toc) rather
// than a device.
bool isImagePath(const QString &path);

struct Track {
    int number = 0;   // as the disc numbers it
    int startLsn = 0; // first sector, counted from the disc's first track
    int sectors = 0;  // up to the next track or the lead-out
    bool audio = true;
};

struct DiscContents {
    bool ready = false;  // false: no disc, or the drive cannot be read
    QList<Track> tracks; // every track, audio and data, in disc order
    int leadOutLsn = 0;
    // One name per audio track: the CD-TEXT title, else "Track 01", "Track 02"...
    QStringList names;
    QString albumTitle; // the disc's own CD-TEXT title and performer
    QString albumPerformer;

    int audioTrackCount() const { return int(names.size()); }
    // The disc track of audio track t (from 1); nullptr when out of range.
    const Track *audioTrack(int t) const;
};

// Reads the table of contents and CD-TEXT of the disc in a drive or image.
DiscContents readDisc(const QString &source);

// "HH:MM:SS", two digits each, of a length in milliseconds (whole seconds).
QString durationText(long long milliseconds);

// Opens or closes a drive's door; an image has none (nothing happens).
// False when the drive refused.
bool openDoor(const QString &device);
bool closeDoor(const QString &device);

// What a system drive holds now, asked cheaply (no disc read): 0 no disc or
// the door open, 1 a disc not ready yet, 2 a disc ready; -1 when the drive
// cannot tell.
int probeDrive(const QString &device);

// CD-TEXT taken from a cue sheet written in UTF-8 reaches us converted a
// second time (libcdio reads cue text as Latin-1); this undoes that and
// leaves every other text as it is.
QString repairDoubleUtf8(const QString &text);

} // namespace corvane::cd
