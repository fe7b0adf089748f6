// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/CDWindowController.h"

#include "audio/CDTrackList.h"
#include "platform/core/Numbers.h"
#include "platform/core/Services.h"
#include "platform/core/TextFile.h"

#include <QCoreApplication>
#include <QPointer>

#include <exception>

namespace corvane::audio {

namespace {

// Runs the CD window's logic: load brings the window up step by step, then the user's actions and
// the control's signals refill the track list, start album lookups and play tracks. What the
// window shows is held in ui, and changed() announces alterations to it. A disc is listed under
// its own names first and a lookup is requested; a successful answer refills the list with
// database titles. lastDriveState and albumInfoCurrent decide whether and from where a drive
// signal refills it. Since pause() lets waiting events in, these handlers can run in the middle of
// another method.
QString failureText(const std::exception &e)
{
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->description();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

CDWindowController::CDWindowController(cd::CdControl &control, QObject *parent)
    : QObject(parent), yield([] { QCoreApplication::processEvents(); }), m_control(control)
{
    connect(&control, &cd::CdControl::driveStateChanged, this, &CDWindowController::driveStateChanged);
    connect(&control, &cd::CdControl::albumInfoAnswered, this, &CDWindowController::albumInfoAnswered);
    connect(&control, &cd::CdControl::serverListAnswered, this, &CDWindowController::serverListAnswered);
    // Playback here uses player 0 alone, so the levels of other players are dropped.
    connect(&control, &cd::CdControl::levelChanged, this, [this](int player, double l, double r) {
        if (player == 0)
            emit levelChanged(l, r);
    });
}

// changed() goes out before the yield, so the window can show the new state while events are
// handled. An empty yield is allowed and skips the event handling.
void CDWindowController::pause()
{
    emit changed();
    if (yield)
        yield();
}

CDWindowController::LoadEnd CDWindowController::load(const CDLoadSteps &steps)
{
    // The number of the step under way, set before the step runs so that the error message can
    // tell how far the load came.
    int label = 0;
    const auto run = [](const std::function<void()> &step) {
        if (step)
            step();
    };
    try {
        run(steps.showWindow);
        pause();
        label = 1;
        runPassing(steps.readProxySettings, label, {});
        label = 5;
        try {
            // Only a missing file opens the matching; another read error goes to the outer handler
            // with label 5.
            textfile::checkReadable(steps.importSpecPath);
        } catch (const Error &e) {
            if (e.number() != err::FileNotFound)
                throw;
            // First opening for this catalogue: match the categories.
            run(steps.showMatching);
            pause();
        }
        label = 10;
        if (startUp() == StartUp::NoDrive)
            return LoadEnd::CloseWindow;
        label = 15;
        // Listing the disc in startUp may already have shown the Add button. It is hidden here and
        // comes back only when tracks are listed that were not yet written.
        ui.addVisible = false;
        showAddWhenUnwritten();
        ui.deleteVisible = false;
        emit changed();
        run(steps.closeManualEntry);
        label = 20;
        run(steps.readDelimiters);
        label = 30;
        runPassing(steps.readCounter, label, steps.counterError);
        label = 90;
        run(steps.bindData);
        pause();
    } catch (const Error &e) {
        // The drives are watched even after a stopped load, so a disc put in later is still
        // noticed, provided startUp got as far as listing the drives.
        emit changed();
        say(cdLoadErrorMessage(e, label));
        watchDrives();
        return LoadEnd::Stopped;
    }
    watchDrives();
    return LoadEnd::Done;
}

void CDWindowController::watchDrives()
{
    // Only after the load: the load has listed the disc in the drive and
    // asked for its album, so the watch reports what changes from here on,
    // and a disc is never listed and looked up twice.
    if (ui.drives.isEmpty())
        return;
    // A watch that cannot start is reported but does not change the result of the load.
    try {
        m_control.watchDrives(true);
    } catch (const std::exception &e) {
        say(failureText(e));
    }
}

void CDWindowController::showAddWhenUnwritten()
{
    // The tracks listed can be added under the disc's own names whatever
    // the CD database answers.
    if (!ui.tracks.isEmpty() && !listWritten)
        ui.addVisible = true;
}

// Runs a step whose failure must not end the load. A missing file passes silently; another Error
// is shown, after firstMessage if there is one, and the load goes on with its next step.
void CDWindowController::runPassing(const std::function<void()> &step, int label, const QString &firstMessage)
{
    if (!step)
        return;
    try {
        step();
    } catch (const Error &e) {
        if (e.number() == err::FileNotFound)
            return;
        emit changed();
        if (!firstMessage.isEmpty())
            say(firstMessage);
        say(cdLoadErrorMessage(e, label));
    }
}

CDWindowController::StartUp CDWindowController::startUp()
{
    albumInfoCurrent = false;
    // Without a sound output the window still lists and looks up; only Play
    // says so.
    soundOutput = m_control.outputDeviceCount() > 0;
    m_control.start();
    m_control.setLevelMeter(0, true);
    const int count = m_control.driveCount();
    if (count <= 0) {
        say(kNoCdDrive);
        return StartUp::NoDrive;
    }
    ui.drives.clear();
    for (int i = 0; i < count; ++i) {
        const QString name = m_control.driveName(i);
        // A drive named "D" is listed as "D:\> " followed by its description.
        ui.drives << name + QStringLiteral(":\\> ") + m_control.driveDescription(i);
    }
    // This already lists the first drive's disc and, when the drive is ready, requests its album.
    chooseDrive(0);
    m_control.requestServerList();
    // No state has been seen yet, so the first ready signal is not mistaken for the end of
    // playing.
    lastDriveState = -1;
    emit changed();
    return StartUp::Ready;
}

void CDWindowController::chooseDrive(int drive)
{
    // Set before the listing, which reads ui.drive for the tracks and for the album request.
    ui.drive = drive;
    fillDiscTracks();
    albumInfoCurrent = false;
    emit changed();
}

void CDWindowController::refreshTracks()
{
    fillDiscTracks();
}

void CDWindowController::requestAlbum()
{
    m_control.requestAlbumInfo(ui.drive);
    // Counts the answers still due. It is raised after the request, so a request that throws
    // leaves no answer to wait for.
    ++m_lookups;
    ui.lookupVisible = true;
    emit changed();
}

void CDWindowController::openDoor()
{
    m_control.openDoor(ui.drive);
}

void CDWindowController::closeDoor()
{
    m_control.closeDoor(ui.drive);
}

bool CDWindowController::takeListing(const CDTrackListing &listing)
{
    // Lines made before a failure stay in the list. The false result tells the caller to stop, as
    // the message has been given.
    ui.tracks = listing.lines;
    if (!listing.failed)
        return true;
    emit changed();
    tell(listing.failure);
    return false;
}

void CDWindowController::fillDiscTracks()
{
    ui.tracks.clear();
    ui.track = -1;
    listWritten = false;
    try {
        const CDTrackListing listing = listDiscTracks(m_control, ui.drive);
        if (!takeListing(listing))
            return;
        if (!listing.ready) {
            // Not an error: the wait notice stays up until a later listing finds the drive ready.
            ui.waitVisible = true;
            emit changed();
            return;
        }
        ui.waitVisible = false;
        // Shows the finished list before the lookup begins.
        pause();
        requestAlbum();
        ui.albumButtonEnabled = true;
        // The album answer may arrive during this pause, so the list can already hold database
        // titles when the method goes on.
        pause();
        ui.addVisible = true;
    } catch (const std::exception &e) {
        // Failures of the listing come back through takeListing; this handler is for what the
        // album request and the pauses throw.
        emit changed();
        tell(failureText(e));
        return;
    }
    emit changed();
}

// The count and lengths come from ui.drive, the titles from answerDrive. Both callers first check
// that the two are the same drive, so titles and tracks belong together.
void CDWindowController::fillDatabaseTracks(int answerDrive)
{
    ui.tracks.clear();
    ui.track = -1;
    listWritten = false;
    ui.addVisible = true;
    const CDTrackListing listing = listDatabaseTracks(m_control, ui.drive, answerDrive);
    if (!takeListing(listing))
        return;
    if (!listing.ready) {
        emit changed();
        tell(QStringLiteral("CD drive not ready"));
        return;
    }
    // Selects the first track, whereas a listing under the disc's own names leaves none selected.
    if (!ui.tracks.isEmpty())
        ui.track = 0;
    emit changed();
}

void CDWindowController::play()
{
    if (!soundOutput) {
        say(kNoSoundOutput);
        return;
    }
    try {
        // A track still loaded is ended first; a control that never lets go
        // of it gets three tries, then the selected track is loaded and
        // played all the same: the load's result says why it does not play.
        for (int ended = 0;;) {
            // With a track playing, the first round unloads it, counts 1 and pauses; once the
            // player reports idle, the next round loads the selected track. If it stays held until
            // the count equals kPlayRetries, the load is made regardless.
            const int state = m_control.playerState(0);
            const bool held = state == cd::PlayerPlaying || state == cd::PlayerStopped;
            if (state == cd::PlayerIdle || (held && ended == kPlayRetries)) {
                // The list counts from 0, the tracks of a disc from 1.
                const int track = ui.track + 1;
                const int result = m_control.loadTrack(0, ui.drive, track);
                if (result != cd::kLoadDone)
                    say(result == cd::kLoadDriveBusy ? QStringLiteral("CD drive is busy")
                                                     : QStringLiteral("Error reading CD track"));
                m_control.play(0);
                return;
            }
            if (held) {
                m_control.unloadTrack(0);
                ++ended;
                pause();
                continue;
            }
            // A paused track goes on from where it was and is not loaded again; in a state not
            // handled above nothing happens.
            if (state == cd::PlayerPaused)
                m_control.resume(0);
            return;
        }
    } catch (const std::exception &) {
        say(QStringLiteral("error"));
    }
}

void CDWindowController::stopPlaying()
{
    try {
        m_control.stop(0);
    } catch (const std::exception &) {
        // Stop never complains.
    }
}

void CDWindowController::resetForNewCd()
{
    // An image never reports a new disc: its list is filled again at once.
    ui.startText = services().clock->now().toString(QStringLiteral("MM-dd-yyyy HH:mm:ss"));
    ui.waitCaption = kCdWaitCaption;
    ui.addVisible = false;
    ui.deleteVisible = false;
    ui.orderChecked = false;
    ui.stopVisible = false;
    ui.waitVisible = false;
    ui.tracks.clear();
    // The selection is an index into the list, so it is reset together with it.
    ui.track = -1;
    listWritten = false;
    ui.receivedData.clear();
    pause();
    if (m_control.isImage(ui.drive))
        fillDiscTracks();
}

void CDWindowController::stopStep()
{
    ui.waitCaption = kCdWaitCaption;
    ui.busyPointer = false;
    ui.caption = QStringLiteral("Done");
    emit changed();
}

void CDWindowController::cancelWait()
{
    ui.busyPointer = false;
    ui.waitVisible = false;
    ui.waitCaption = kCdWaitCaption;
    // stopStep also announces the change, so the window has left its waiting state before the
    // message box opens.
    stopStep();
    say(QStringLiteral("cd scan aborted.  stopped by user"));
}

void CDWindowController::driveStateChanged(int drive, int state)
{
    // Another drive's disc never reaches the list of this one.
    if (drive != ui.drive)
        return;
    if (state == cd::DriveEmpty)
        emit levelChanged(0, 0);
    // The previous state is kept because ready after playing means the same disc has merely
    // stopped, and its list stays. Ready after another state refills the list: from the album
    // titles when they are current, otherwise from the disc with a new lookup.
    const int before = lastDriveState;
    lastDriveState = state;
    if (state == cd::DriveReady && before != cd::DrivePlaying) {
        if (albumInfoCurrent)
            fillDatabaseTracks(drive);
        else
            fillDiscTracks();
    }
}

void CDWindowController::albumInfoAnswered(int drive, int success)
{
    // Answers for other drives count too, since their requests were counted. The test for a
    // positive count keeps an unrequested answer from pushing it below zero.
    if (m_lookups > 0 && --m_lookups == 0) {
        ui.lookupVisible = false;
        emit changed();
    }
    if (drive != ui.drive) {
        albumInfoCurrent = false;
        return;
    }
    if (success == 0) {
        // The tracks stay under the disc's own names, and the window is brought up to date before
        // the box opens.
        showAddWhenUnwritten();
        emit changed();
        tell(kCddbNotAvailable);
        return;
    }
    ui.artist = m_control.albumText(drive, cd::AlbumField::Artist);
    ui.album = m_control.albumText(drive, cd::AlbumField::Title);
    ui.genre = m_control.albumText(drive, cd::AlbumField::Genre);
    const QString year = m_control.albumText(drive, cd::AlbumField::Year);
    // A year given as "0" is shown as "0000"; other texts are kept as they come.
    ui.year = year == QLatin1String("0") ? QStringLiteral("0000") : year;
    fillDatabaseTracks(drive);
    // From here on a ready signal refills the list from these titles without another lookup.
    albumInfoCurrent = true;
    emit changed();
}

void CDWindowController::serverListAnswered(bool success)
{
    if (success) {
        ui.albumButtonEnabled = true;
        emit changed();
    } else {
        tell(QStringLiteral("Cannot actually retrieve CDDB servers"));
    }
}

void CDWindowController::tell(const QString &text)
{
    // Signals can arrive while a box is open. Their texts are queued, so boxes do not pile up, and
    // a text equal to the last one waiting is dropped.
    if (m_telling) {
        if (m_toTell.isEmpty() || m_toTell.last() != text)
            m_toTell << text;
        return;
    }
    // The window (and this controller with it) may go while a box is up.
    const QPointer<CDWindowController> alive(this);
    m_telling = true;
    QString last = text;
    say(text);
    // alive is tested after each box, before a member is touched, because the controller may have
    // been destroyed meanwhile.
    while (alive && !m_toTell.isEmpty()) {
        const QString next = m_toTell.takeFirst();
        // Skips a text equal to the one just shown: if "A" is up and "A" then "B" arrive, the user
        // sees "A" and "B" once each.
        if (next != last)
            say(next);
        last = next;
    }
    if (alive)
        m_telling = false;
}

// The figure after "line=" is the step label of load: 20, for example, means that reading the
// delimiters failed.
QString cdLoadErrorMessage(const Error &e, int label)
{
    return QStringLiteral("program error fdiscid.form.load ") + e.description() + QStringLiteral(" err=")
           + blankLed(e.number()) + QStringLiteral(" line=") + blankLed(label);
}

} // namespace corvane::audio
