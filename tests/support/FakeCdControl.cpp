// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FakeCdControl.h"

#include "platform/core/Error.h"

namespace corvane::test {

// Plays a CD control from plain fields: apart from isImage(), each operation passes through
// call(), which logs it, and then answers from drives, state or the other values the test has set.
// Since call() throws for a failing operation before the rest of the method runs, such a call is
// logged but changes no state. One state serves all player numbers. fakeDisc() builds a disc whose
// values tell its tracks apart.
FakeDisc fakeDisc(int n)
{
    FakeDisc d;
    d.trackCount = n;
    for (int i = 1; i <= n; ++i) {
        // Track 3 lasts 183 seconds and sits at index 2, which is why the lookups by track
        // subtract one.
        d.seconds << 180 + i;
        d.names << QStringLiteral("Disc %1").arg(i);
        d.databaseTitles << QStringLiteral("Db %1").arg(i);
    }
    d.title = QStringLiteral("Db Album");
    d.artist = QStringLiteral("Db Artist");
    d.year = QStringLiteral("1999");
    d.genre = QStringLiteral("Rock");
    return d;
}

// A plain prefix match: "play" finds "playerState 0" as well as "play 0", while "play " with a
// space finds only the latter.
QStringList FakeCdControl::callsOf(const QString &prefix) const
{
    QStringList out;
    for (const QString &c : calls) {
        if (c.startsWith(prefix))
            out << c;
    }
    return out;
}

// The failing set is matched against the bare name, without arguments, so an operation fails for
// every drive or player at once.
void FakeCdControl::call(const QString &name, const QString &args)
{
    calls << (args.isEmpty() ? name : name + u' ' + args);
    if (failing.contains(name))
        throw Error(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("cd control"));
}

// Null for a number outside the list, which callers turn into an empty answer. The pointer leads
// into drives and holds only until that list changes.
const FakeDisc *FakeCdControl::disc(int drive) const
{
    return drive >= 0 && drive < drives.size() ? &drives[drive].disc : nullptr;
}

int FakeCdControl::outputDeviceCount()
{
    call(QStringLiteral("outputDeviceCount"));
    return outputs;
}

void FakeCdControl::start()
{
    call(QStringLiteral("start"));
}

void FakeCdControl::watchDrives(bool on)
{
    // The flag is logged as a digit: "watchDrives 1" or "watchDrives 0".
    call(QStringLiteral("watchDrives"), QString::number(on));
}

void FakeCdControl::setLevelMeter(int player, bool on)
{
    call(QStringLiteral("setLevelMeter"), QStringLiteral("%1 %2").arg(player).arg(on));
}

int FakeCdControl::driveCount()
{
    call(QStringLiteral("driveCount"));
    return int(drives.size());
}

QString FakeCdControl::driveName(int drive)
{
    call(QStringLiteral("driveName"), QString::number(drive));
    // value() gives a default drive for an unknown number, so the name is then empty.
    return drives.value(drive).name;
}

bool FakeCdControl::isImage(int drive)
{
    // Neither logged nor able to fail, so it leaves no trace in calls.
    return drives.value(drive).image;
}

QString FakeCdControl::driveDescription(int drive)
{
    call(QStringLiteral("driveDescription"), QString::number(drive));
    return drives.value(drive).description;
}

void FakeCdControl::requestServerList()
{
    call(QStringLiteral("requestServerList"));
}

int FakeCdControl::trackCount(int drive)
{
    call(QStringLiteral("trackCount"), QString::number(drive));
    const FakeDisc *d = disc(drive);
    return d ? d->trackCount : cd::kDriveNotReady;
}

// Tracks count from 1; a track outside the list has length 0, as has any track of an unknown
// drive.
int FakeCdControl::trackLength(int drive, int track)
{
    call(QStringLiteral("trackLength"), QStringLiteral("%1 %2").arg(drive).arg(track));
    const FakeDisc *d = disc(drive);
    return d ? d->seconds.value(track - 1) : 0;
}

QString FakeCdControl::trackName(int drive, int track)
{
    call(QStringLiteral("trackName"), QStringLiteral("%1 %2").arg(drive).arg(track));
    const FakeDisc *d = disc(drive);
    return d ? d->names.value(track - 1) : QString();
}

void FakeCdControl::requestAlbumInfo(int drive)
{
    call(QStringLiteral("requestAlbumInfo"), QString::number(drive));
}

QString FakeCdControl::albumText(int drive, cd::AlbumField field)
{
    // The field is logged as its enum number, not its name.
    call(QStringLiteral("albumText"), QStringLiteral("%1 %2").arg(drive).arg(int(field)));
    const FakeDisc *d = disc(drive);
    if (!d)
        return {};
    switch (field) {
    case cd::AlbumField::Title: return d->title;
    case cd::AlbumField::Artist: return d->artist;
    case cd::AlbumField::Year: return d->year;
    case cd::AlbumField::Genre: return d->genre;
    }
    return {};
}

QString FakeCdControl::databaseTrackTitle(int drive, int track)
{
    call(QStringLiteral("databaseTrackTitle"), QStringLiteral("%1 %2").arg(drive).arg(track));
    const FakeDisc *d = disc(drive);
    return d ? d->databaseTitles.value(track - 1) : QString();
}

void FakeCdControl::openDoor(int drive)
{
    call(QStringLiteral("openDoor"), QString::number(drive));
}

void FakeCdControl::closeDoor(int drive)
{
    call(QStringLiteral("closeDoor"), QString::number(drive));
}

int FakeCdControl::playerState(int player)
{
    call(QStringLiteral("playerState"), QString::number(player));
    return state;
}

// Only a load that succeeds moves the player to stopped, the one state from which play() starts
// it; any other result leaves the state alone.
int FakeCdControl::loadTrack(int player, int drive, int track)
{
    call(QStringLiteral("loadTrack"), QStringLiteral("%1 %2 %3").arg(player).arg(drive).arg(track));
    if (loadResult == cd::kLoadDone)
        state = cd::PlayerStopped;
    return loadResult;
}

void FakeCdControl::play(int player)
{
    call(QStringLiteral("play"), QString::number(player));
    if (state == cd::PlayerStopped)
        state = cd::PlayerPlaying;
}

// With stuckWhenUnloading the old state stays, so a caller that waits for the player to become
// idle can be tested.
void FakeCdControl::unloadTrack(int player)
{
    call(QStringLiteral("unloadTrack"), QString::number(player));
    if (!stuckWhenUnloading)
        state = unloadedState;
}

void FakeCdControl::resume(int player)
{
    call(QStringLiteral("resume"), QString::number(player));
    state = cd::PlayerPlaying;
}

// Only logged: the state stays until the test sets another.
void FakeCdControl::stop(int player)
{
    call(QStringLiteral("stop"), QString::number(player));
}

void FakeCdControl::setProxy(const QString &host, int port, const QString &user, const QString &password)
{
    call(QStringLiteral("setProxy"), QStringLiteral("%1 %2 %3 %4").arg(host).arg(port).arg(user, password));
}

void FakeCdControl::manualLookup(const QString &artist, const QString &title, const QString &extra)
{
    // Bars part the fields because artists and titles may contain spaces.
    call(QStringLiteral("manualLookup"), QStringLiteral("%1|%2|%3").arg(artist, title, extra));
}

QString FakeCdControl::lastDatabaseReply()
{
    call(QStringLiteral("lastDatabaseReply"));
    return reply;
}

} // namespace corvane::test
