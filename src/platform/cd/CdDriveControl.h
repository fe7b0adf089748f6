// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real CD player control: drives and discs through libcdio (an image
// file counts as a drive), album lookups (CddbLookup.h) on a worker thread,
// a drive watch on another, playback through Qt Multimedia. Live on the
// window's thread; every signal arrives there.

#include "platform/cd/CdControl.h"
#include "platform/cd/CdDisc.h"

#include <QHash>
#include <QList>

#include <atomic>
#include <memory>

namespace corvane::cd {

class CdAudioPlayer;
class CdWorker;

class CdDriveControl final : public CdControl {
    Q_OBJECT
public:
    explicit CdDriveControl(QObject *parent = nullptr);
    ~CdDriveControl() override;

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
    QString albumText(int drive, AlbumField field) override;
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

    // The servers the CD database listed in its last answer.
    QStringList servers() const { return m_servers; }
    // Database requests still waiting or running (tests wait for 0).
    int lookupsPending() const;

private:
    bool validDrive(int drive) const { return drive >= 0 && drive < m_drives.size(); }
    const DiscContents &disc(int drive);
    void setPlayerState(int state);
    void startWatch();

    QList<Drive> m_drives;
    QHash<int, DiscContents> m_discs;
    QHash<int, AlbumData> m_albums;
    QStringList m_servers;
    QString m_lastReply;
    CddbProxy m_proxy;
    std::unique_ptr<CdWorker> m_lookups;
    std::unique_ptr<CdWorker> m_watch;
    bool m_watching = false;
    std::shared_ptr<std::atomic<bool>> m_watchOn;
    CdAudioPlayer *m_player = nullptr;
    int m_playerState = PlayerIdle;
    int m_playerDrive = -1;
    bool m_meter = false;
};

} // namespace corvane::cd
