// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The CD player control of the CD window: one named method per operation
// the window uses and three events as Qt signals, always delivered on the
// thread the control lives on (the window's). Drives are numbered from 0 in
// the order of driveCount()'s list, tracks from 1 (the disc's audio tracks),
// and only player 0 exists.
//
// CdDriveControl (CdDriveControl.h) is the real one on libcdio, libcddb and
// Qt Multimedia; the window's tests drive a scripted one.

#include "platform/cd/CddbLookup.h"

#include <QObject>
#include <QString>

namespace corvane::cd {

// trackCount() when the drive holds no readable disc.
inline constexpr int kDriveNotReady = -36;
// loadTrack() results.
inline constexpr int kLoadDone = 0;
inline constexpr int kLoadDriveBusy = -42;
inline constexpr int kLoadReadError = -1;

// playerState() values.
enum PlayerState { PlayerIdle = 0, PlayerPlaying = 1, PlayerPaused = 2, PlayerStopped = 3 };
// driveStateChanged() states: no disc (or the door open), a disc not ready
// yet, a disc ready to read, the disc playing.
enum DriveState { DriveEmpty = 0, DriveNotReady = 1, DriveReady = 2, DrivePlaying = 3 };

class CdControl : public QObject {
    Q_OBJECT
public:
    explicit CdControl(QObject *parent = nullptr) : QObject(parent) { }
    ~CdControl() override;

    // Sound outputs the player can use; 0 when there is none.
    virtual int outputDeviceCount() = 0;
    // Starts the control: reads the drive list.
    virtual void start() = 0;
    // Turns the drive watch on or off. The watch reports what changes after
    // it starts: a disc already read when it starts is not reported again,
    // and an image, whose disc never changes, reports nothing.
    virtual void watchDrives(bool on) = 0;
    // The level of the player's sound is reported by levelChanged() while
    // the meter is on.
    virtual void setLevelMeter(int player, bool on) = 0;

    virtual int driveCount() = 0;
    virtual QString driveName(int drive) = 0;        // the device, or the image file
    virtual QString driveDescription(int drive) = 0; // vendor and model
    // True when the drive is a disc image rather than a device.
    virtual bool isImage(int drive) = 0;

    // Asks the CD database for its servers; answered by serverListAnswered().
    virtual void requestServerList() = 0;

    // Audio tracks of the disc in the drive, kDriveNotReady without one.
    virtual int trackCount(int drive) = 0;
    // Length of an audio track in whole seconds (0 for no such track).
    virtual int trackLength(int drive, int track) = 0;
    // "HH:MM:SS" of a length in milliseconds.
    QString durationText(long long milliseconds) const { return cd::durationText(milliseconds); }
    // The disc's own name of a track (CD-TEXT, else "Track 01"...).
    virtual QString trackName(int drive, int track) = 0;

    // Asks the CD database for the disc's album data; answered by
    // albumInfoAnswered().
    virtual void requestAlbumInfo(int drive) = 0;
    // What the last answer for the drive held (empty before one).
    virtual QString albumText(int drive, AlbumField field) = 0;
    virtual QString databaseTrackTitle(int drive, int track) = 0;

    virtual void openDoor(int drive) = 0;
    virtual void closeDoor(int drive) = 0;

    virtual int playerState(int player) = 0;
    // Loads a track of a drive into the player: kLoadDone, kLoadDriveBusy or
    // kLoadReadError.
    virtual int loadTrack(int player, int drive, int track) = 0;
    virtual void play(int player) = 0;        // plays what loadTrack() loaded
    virtual void unloadTrack(int player) = 0; // ends the loaded track
    virtual void resume(int player) = 0;      // goes on from a pause
    virtual void stop(int player) = 0;        // the Stop button: the loaded track stops

    // Database requests from now on go through this proxy (an empty host:
    // none).
    virtual void setProxy(const QString &host, int port, const QString &user, const QString &password) = 0;
    // The artist and title search; nothing is read from it.
    virtual void manualLookup(const QString &artist, const QString &title, const QString &extra) = 0;

    // The CD database's last album reply in this run as received; after a
    // failed lookup, the status line that came (if any) and why it failed;
    // empty before the first lookup ends.
    virtual QString lastDatabaseReply() = 0;

signals:
    void driveStateChanged(int drive, int state);
    void serverListAnswered(bool success);
    void albumInfoAnswered(int drive, int success);
    // Peak levels 0..1 of the two channels of what the player just played.
    void levelChanged(int player, double left, double right);
};

} // namespace corvane::cd
