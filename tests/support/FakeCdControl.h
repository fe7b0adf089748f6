// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A scripted CD control for the CD window's tests: drives, discs, database
// answers and player states are whatever the test sets; every call is
// recorded in `calls` ("trackCount 0", "loadTrack 0 1 3", "play 0"...);
// an operation named in `failing` throws corvane::Error (number 5). Events
// are raised by the test: emit fake.driveStateChanged(0, 2).

#include "platform/cd/CdControl.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

namespace corvane::test {

struct FakeDisc {
    int trackCount = 0; // cd::kDriveNotReady for no disc
    QList<int> seconds; // per track
    QStringList names;  // the disc's own names
    QStringList databaseTitles;
    QString title, artist, year, genre; // album texts
};

struct FakeDrive {
    QString name;
    QString description;
    FakeDisc disc;
    bool image = false;
};

class FakeCdControl final : public cd::CdControl {
    Q_OBJECT
public:
    int outputs = 1;
    QList<FakeDrive> drives;
    // playerState() answers; the last one stays. unloadTrack() moves on to
    // unloadedState unless stuckWhenUnloading.
    int state = cd::PlayerIdle;
    int unloadedState = cd::PlayerIdle;
    bool stuckWhenUnloading = false;
    int loadResult = cd::kLoadDone;
    QSet<QString> failing; // operation names that throw
    QStringList calls;
    QString reply;

    // Calls whose text starts with prefix.
    QStringList callsOf(const QString &prefix) const;

    int outputDeviceCount() override;
    void start() override;
    void watchDrives(bool on) override;
    void setLevelMeter(int player, bool on) override;
    int driveCount() override;
    QString driveName(int drive) override;
    QString driveDescription(int drive) override;
    bool isImage(int drive) override;
    void requestServerList() override;
    int trackCount(int drive) override;
    int trackLength(int drive, int track) override;
    QString trackName(int drive, int track) override;
    void requestAlbumInfo(int drive) override;
    QString albumText(int drive, cd::AlbumField field) override;
    QString databaseTrackTitle(int drive, int track) override;
    void openDoor(int drive) override;
    void closeDoor(int drive) override;
    int playerState(int player) override;
    int loadTrack(int player, int drive, int track) override;
    void play(int player) override;
    void unloadTrack(int player) override;
    void resume(int player) override;
    void stop(int player) override;
    void setProxy(const QString &host, int port, const QString &user, const QString &password) override;
    void manualLookup(const QString &artist, const QString &title, const QString &extra) override;
    QString lastDatabaseReply() override;

private:
    void call(const QString &name, const QString &args = {});
    const FakeDisc *disc(int drive) const;
};

// A disc of n tracks: lengths 181, 182 ... seconds, names "Disc 1"...,
// database titles "Db 1"...
FakeDisc fakeDisc(int n);

} // namespace corvane::test
