// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/cd/CdDriveControl.h"

#include "platform/cd/CdAudioPlayer.h"
#include "platform/cd/CdWorker.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace corvane::cd {

namespace {

// Pause between two rounds of probing. The watch reads its off flag only after this pause, so a
// watch turned off can take about this long, plus the current round, to end.
constexpr auto kWatchInterval = std::chrono::milliseconds(1000);

} // namespace

// Both workers deliver to this object. They are members, so they are destroyed before the QObject
// base, and each clears its receiver first; no answer can be posted to a half-destroyed control.
CdDriveControl::CdDriveControl(QObject *parent)
    : CdControl(parent), m_lookups(std::make_unique<CdWorker>(this)), m_watch(std::make_unique<CdWorker>(this)),
      m_player(new CdAudioPlayer(this))
{
    // Level values are passed on only while the meter is on; setPlayerState() sends the closing
    // zero level itself.
    connect(m_player, &CdAudioPlayer::level, this, [this](double l, double r) {
        if (m_meter)
            emit levelChanged(0, l, r);
    });
    connect(m_player, &CdAudioPlayer::finished, this, [this] { setPlayerState(PlayerStopped); });
}

// Clears the watch's flag so that its loop ends after the current pause, even when no drive
// changes and deliver() is not called again.
CdDriveControl::~CdDriveControl()
{
    if (m_watchOn)
        *m_watchOn = false;
}

int CdDriveControl::outputDeviceCount()
{
    return CdAudioPlayer::outputCount();
}

// Drive numbers are positions in m_drives, and both caches are keyed by them, so a new list must
// empty the caches or a drive could show another one's disc. The watch copies m_drives when it
// starts, so this has to come before watchDrives(true).
void CdDriveControl::start()
{
    m_drives = listDrives();
    m_discs.clear();
    m_albums.clear();
}

void CdDriveControl::watchDrives(bool on)
{
    // Asking again while the watch is on does nothing, so there are never two watch jobs for one
    // request.
    if (on && !m_watching) {
        m_watching = true;
        startWatch();
    }
    if (!on) {
        m_watching = false;
        if (m_watchOn)
            *m_watchOn = false;
        m_watchOn.reset();
    }
}

void CdDriveControl::startWatch()
{
    QStringList devices;
    // Images stay in the list as empty strings, so that a position in it is still the drive
    // number. With only images the joined text is empty and no thread is needed.
    for (const Drive &d : m_drives)
        devices << (d.image ? QString() : d.device);
    if (devices.join(QString()).isEmpty())
        return;
    // A disc read ready before the watch starts is where it begins: only a
    // change from there is reported. Any other drive reports what it finds
    // first, so a disc that became ready meanwhile is not missed.
    QList<int> known(devices.size(), -1);
    for (int d = 0; d < devices.size(); ++d) {
        const auto read = m_discs.constFind(d);
        if (read != m_discs.constEnd() && read->ready)
            known[d] = DriveReady;
    }
    // The watch thread keeps the states it saw; it ends when the control
    // goes away (deliver() says so) or the watch is turned off.
    auto on = std::make_shared<std::atomic<bool>>(true);
    // Each watch gets a flag of its own. After a quick off and on, the old loop still finds its
    // flag false and returns, and only then does the worker, which runs one job at a time, begin
    // the new watch.
    m_watchOn = on;
    CdWorker::Deliver deliver = m_watch->deliverer();
    // The loop works on copies because m_drives and m_discs belong to the window's thread. On the
    // worker thread "this" is only handed on, and it is used inside the delivered call.
    m_watch->post([this, devices, deliver, on, known]() -> std::function<void()> {
        QList<int> seen = known;
        for (;;) {
            for (int d = 0; d < devices.size(); ++d) {
                if (devices[d].isEmpty())
                    continue;
                const int state = probeDrive(devices[d]);
                // A drive that cannot tell (-1) leaves the last state standing: the readings 2,
                // -1, 2 report nothing new, while 2, 0, 2 report twice.
                if (state < 0 || state == seen[d])
                    continue;
                seen[d] = state;
                if (!deliver([this, d, state] {
                        // Runs on the window's thread, perhaps after the watch was turned off
                        // while the call was still queued; such a late report is dropped.
                        if (!m_watching)
                            return;
                        // Whatever the change was, the cached contents may belong to another disc,
                        // so the next disc() reads again.
                        m_discs.remove(d);
                        // A playing drive reports that itself.
                        if (!(m_playerDrive == d && m_playerState == PlayerPlaying && state == DriveReady))
                            emit driveStateChanged(d, state);
                    }))
                    return {};
            }
            std::this_thread::sleep_for(kWatchInterval);
            if (!*on)
                return {};
        }
    });
}

void CdDriveControl::setLevelMeter(int player, bool on)
{
    if (player == 0)
        m_meter = on;
}

int CdDriveControl::driveCount()
{
    return int(m_drives.size());
}

QString CdDriveControl::driveName(int drive)
{
    return validDrive(drive) ? m_drives[drive].device : QString();
}

QString CdDriveControl::driveDescription(int drive)
{
    return validDrive(drive) ? m_drives[drive].description : QString();
}

bool CdDriveControl::isImage(int drive)
{
    return validDrive(drive) && m_drives[drive].image;
}

// The settings and the proxy are copied here, on the window's thread, so the job never touches
// members. A failed fetch leaves the earlier server list in place but is still answered.
void CdDriveControl::requestServerList()
{
    const CddbServer server = CddbServer::fromSettings();
    const CddbProxy proxy = m_proxy;
    m_lookups->post([this, server, proxy]() -> std::function<void()> {
        SiteList list = fetchSites(server, proxy);
        return [this, list] {
            if (list.ok)
                m_servers = list.sites;
            emit serverListAnswered(list.ok);
        };
    });
}

// Reads a disc on first use and keeps the result, "not ready" included, until something removes
// the entry. That first read blocks the caller. The reference points into m_discs, so don't hold
// it across a call that may insert or remove entries.
const DiscContents &CdDriveControl::disc(int drive)
{
    auto it = m_discs.find(drive);
    if (it == m_discs.end())
        it = m_discs.insert(drive, validDrive(drive) ? readDisc(m_drives[drive].device) : DiscContents());
    return *it;
}

int CdDriveControl::trackCount(int drive)
{
    // Every count reads the disc afresh: a list is filled from the disc in
    // the drive now.
    m_discs.remove(drive);
    const DiscContents &d = disc(drive);
    // A disc holding only data tracks gives 0, which differs from kDriveNotReady for a drive
    // without a readable disc.
    return d.ready ? d.audioTrackCount() : kDriveNotReady;
}

// Whole seconds, rounded down, at 75 sectors a second: 13600 sectors give 181.
int CdDriveControl::trackLength(int drive, int track)
{
    const Track *t = disc(drive).audioTrack(track);
    return t ? t->sectors / 75 : 0;
}

QString CdDriveControl::trackName(int drive, int track)
{
    const DiscContents &d = disc(drive);
    return track >= 1 && track <= d.names.size() ? d.names[track - 1] : QString();
}

void CdDriveControl::requestAlbumInfo(int drive)
{
    const CddbServer server = CddbServer::fromSettings();
    const CddbProxy proxy = m_proxy;
    // A copy, so the lookup keeps describing this disc even if the cache entry is replaced while
    // the job waits.
    const DiscContents contents = disc(drive);
    m_lookups->post([this, server, proxy, contents, drive]() -> std::function<void()> {
        AlbumData album = lookupAlbum(server, proxy, contents);
        return [this, album, drive] {
            // The support dump shows the last reply, or how the last lookup failed.
            m_lastReply = album.reply;
            if (album.found)
                m_albums.insert(drive, album);
            emit albumInfoAnswered(drive, album.found ? 1 : 0);
        };
    });
}

QString CdDriveControl::albumText(int drive, AlbumField field)
{
    return m_albums.value(drive).text(field);
}

QString CdDriveControl::databaseTrackTitle(int drive, int track)
{
    // Database titles follow the disc's tracks, data tracks included; the
    // window counts audio tracks.
    const AlbumData album = m_albums.value(drive);
    const DiscContents &d = disc(drive);
    const Track *t = d.audioTrack(track);
    if (!t)
        return {};
    // The subtraction needs audioTrack() to point into this same d.tracks. With a data track first
    // and audio after it, audio track 1 is at index 1 and takes the second database title.
    const auto index = t - d.tracks.constData();
    return index >= 0 && index < album.trackTitles.size() ? album.trackTitles[index] : QString();
}

void CdDriveControl::openDoor(int drive)
{
    if (validDrive(drive) && !m_drives[drive].image) {
        // The player lets go of the track before the door opens, while the drive number is still
        // known for the signals.
        if (m_playerDrive == drive)
            unloadTrack(0);
        cd::openDoor(m_drives[drive].device);
        m_discs.remove(drive);
    }
}

void CdDriveControl::closeDoor(int drive)
{
    if (validDrive(drive) && !m_drives[drive].image)
        cd::closeDoor(m_drives[drive].device);
}

int CdDriveControl::playerState(int player)
{
    return player == 0 ? m_playerState : PlayerIdle;
}

// Sends drive signals only when playing begins or ends, so stopped to idle is silent. They need
// m_playerDrive, hence loadTrack() sets it before calling here and unloadTrack() clears it after.
void CdDriveControl::setPlayerState(int state)
{
    const bool wasPlaying = m_playerState == PlayerPlaying;
    m_playerState = state;
    if (m_playerDrive < 0)
        return;
    if (state == PlayerPlaying && !wasPlaying)
        emit driveStateChanged(m_playerDrive, DrivePlaying);
    else if (state != PlayerPlaying && wasPlaying)
        emit driveStateChanged(m_playerDrive, DriveReady);
    if (state != PlayerPlaying && m_meter)
        emit levelChanged(0, 0, 0);
}

int CdDriveControl::loadTrack(int player, int drive, int track)
{
    if (player != 0 || !validDrive(drive))
        return kLoadReadError;
    // Only a stopped or idle player takes a new track. A failure further down leaves the player
    // state and drive number as they were.
    if (m_playerState == PlayerPlaying || m_playerState == PlayerPaused)
        return kLoadDriveBusy;
    const DiscContents &d = disc(drive);
    if (!d.ready)
        return kLoadDriveBusy;
    const Track *t = d.audioTrack(track);
    if (!t || !m_player->load(m_drives[drive].device, *t))
        return kLoadReadError;
    m_playerDrive = drive;
    setPlayerState(PlayerStopped);
    return kLoadDone;
}

void CdDriveControl::play(int player)
{
    if (player != 0 || !m_player->loaded())
        return;
    // The state follows only when playback did start, so a refusal emits no DrivePlaying.
    if (m_player->play())
        setPlayerState(PlayerPlaying);
}

void CdDriveControl::unloadTrack(int player)
{
    if (player != 0)
        return;
    m_player->unload();
    setPlayerState(PlayerIdle);
    m_playerDrive = -1;
}

void CdDriveControl::resume(int player)
{
    if (player == 0 && m_playerState == PlayerPaused && m_player->play())
        setPlayerState(PlayerPlaying);
}

void CdDriveControl::stop(int player)
{
    if (player != 0 || m_playerState == PlayerIdle)
        return;
    // The track stays loaded; the next Play starts the selected track.
    m_player->stop();
    setPlayerState(PlayerStopped);
}

void CdDriveControl::setProxy(const QString &host, int port, const QString &user, const QString &password)
{
    m_proxy = {host.trimmed(), port, user, password};
}

void CdDriveControl::manualLookup(const QString &artist, const QString &title, const QString &)
{
    const CddbServer server = CddbServer::fromSettings();
    const CddbProxy proxy = m_proxy;
    m_lookups->post([server, proxy, artist, title]() -> std::function<void()> {
        albumSearch(server, proxy, artist, title);
        return {};
    });
}

QString CdDriveControl::lastDatabaseReply()
{
    return m_lastReply;
}

int CdDriveControl::lookupsPending() const
{
    // Counts the lookup worker alone; the watch job keeps its own worker busy for as long as it
    // runs.
    return m_lookups->busy();
}

} // namespace corvane::cd
