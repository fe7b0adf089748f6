// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the CD window (FDiscID) does with its drive list, track list, album
// boxes, waiting notice and player buttons, without the window: the
// controller holds the state of those controls in `ui`, runs the handlers
// and the CD control's events on it, and says changed() whenever the window
// should show it again. The window copies the user's choices (drive, track
// line, album boxes) into `ui` before it calls a handler.
//
// Messages go through the dialog service. Where the window always let
// pending events run (the yields of the track-list fill and of Play), the
// controller calls `yield`, so the control's answers may arrive in the
// middle, as they always did.

#include "platform/cd/CdControl.h"
#include "platform/core/Error.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace corvane::audio {

struct CDTrackListing;

inline const QString kCdWaitCaption = QStringLiteral("WAITING for CDROM to be ready to read.  CLICK HERE to cancel");
inline const QString kCdWindowCaption = QStringLiteral("Add Audio CD track information from physical CD");
inline const QString kNoSoundOutput =
    QStringLiteral("No sound output was found: the CD can be listed and looked up, but not played.");
inline const QString kNoCdDrive = QStringLiteral("No CD drive available, cannot continue.");
inline const QString kCddbLookupRunning =
    QStringLiteral("Asking the internet database for this CD... you can go on working meanwhile.");
inline const QString kCddbNotAvailable =
    QStringLiteral("Cannot actually retrieve CDDB info or CDDB info not available for this specific CD");

// The state of the CD window's controls.
struct CDWindowControls {
    QString caption = kCdWindowCaption;
    QStringList drives;       // ComboCDPlayers
    int drive = -1;           // its selected entry: the selected drive
    QStringList tracks;       // listbox1
    int track = -1;           // its selected line
    bool waitVisible = false; // lblwait
    QString waitCaption = kCdWaitCaption + QStringLiteral("  (possible BAD Audio CD also)");
    bool busyPointer = false;
    bool addVisible = true;          // cmdAdd "Add this to my database"
    bool deleteVisible = true;       // cmdDelete
    bool albumButtonEnabled = false; // CommandGetCddbInfo
    bool lookupVisible = false;      // lblLookup: a CD database lookup runs
    bool orderChecked = false;       // chkorder: the artist stands after "=" in the titles
    bool dupChecked = false;         // chkDup "Warn me if I have this ID used already"
    bool artistChecked = false;      // chkArt "Default Artist is the same for ENTIRE CD"
    bool stopVisible = false;        // Command1, never shown
    QString startText;               // txtStart
    QString receivedData;            // txtAllReceivedData
    QString artist;                  // txtartist
    QString album;                   // txtalbumtitle
    QString genre;                   // txtGenre
    QString year;                    // txtYear
};

// The window's own parts of its load, run by CDWindowController::load in
// their order. Each may be left empty; a step that fails throws
// corvane::Error.
struct CDLoadSteps {
    std::function<void()> showWindow;        // shown before the slow steps
    std::function<void()> readProxySettings; // label 1 (a failure is shown and the load goes on)
    QString importSpecPath;                  // label 5: dbbase + "_cdimport.txt"
    std::function<void()> showMatching;      // label 5, no specification: frmcdi
    std::function<void()> closeManualEntry;  // label 15
    std::function<void()> readDelimiters;    // label 20
    std::function<void()> readCounter;       // label 30 (a failure is shown and the load goes on)
    std::function<void()> bindData;          // label 90: Data1 on the catalogue
    QString counterError;                    // shown first when label 30 fails for a file that is there
};

class CDWindowController : public QObject {
    Q_OBJECT
public:
    explicit CDWindowController(cd::CdControl &control, QObject *parent = nullptr);

    CDWindowControls ui;
    bool albumInfoCurrent = false;
    int lastDriveState = -1;
    bool soundOutput = true;
    // Songs were written from the list shown: it is not added again until
    // a new list is filled.
    bool listWritten = false;
    // Lets pending events run (the window's DoEvents); processEvents by default.
    std::function<void()> yield;

    cd::CdControl &control() { return m_control; }

    enum class LoadEnd {
        Done,        // every step ran
        Stopped,     // a step failed: its message was shown, the window stays with what was done
        CloseWindow, // no CD drive: only this window closes
    };
    // The window's load (Form_Load) in its labelled steps, with the error
    // table: no CD import specification shows the matching window and goes
    // on; no proxy file or counter file is passed over; a proxy file or
    // counter file that cannot be read shows its message and the load goes
    // on; any other failure shows the general message with the step's
    // label and ends the load.
    LoadEnd load(const CDLoadSteps &steps);

    enum class StartUp { Ready, NoDrive };
    // The control's start-up and the drive list (the load's label 10):
    // output devices, start, level meter, drives, the first drive chosen
    // (its tracks listed, its album asked for), the server list asked for.
    // NoDrive: the message was shown; the window closes. A failure of the
    // control is thrown to the load. The drive watch starts only at the end
    // of the load.
    StartUp startUp();

    void chooseDrive(int drive); // ComboCDPlayers_Click
    void refreshTracks();        // CommandFillTracksList_Click
    void requestAlbum();         // CommandGetCddbInfo_Click
    void openDoor();             // CommandOpenDoor_Click
    void closeDoor();            // CommandCloseDoor_Click
    void play();                 // CommandPlay_Click
    void stopPlaying();          // CommandStop_Click
    void resetForNewCd();        // btnCalc_Click; an image's list is filled again at once
    void stopStep();             // Command1_Click (Esc, lblwait, Exit)
    void cancelWait();           // lblwait_Click

    void fillDiscTracks();                    // filltracks
    void fillDatabaseTracks(int answerDrive); // fillcddbtracks

    // The control's events.
    void driveStateChanged(int drive, int state);
    void albumInfoAnswered(int drive, int success);
    void serverListAnswered(bool success);

    // Times Play ends a loaded track before it loads and plays the selected
    // one all the same.
    static constexpr int kPlayRetries = 3;

signals:
    void changed();
    // Peak levels for the level meter; 0, 0 empties it.
    void levelChanged(double left, double right);

private:
    void pause();
    // Turns the drive watch on, once the load has listed the first disc.
    void watchDrives();
    // Shows the add button when the list holds tracks not written yet.
    void showAddWhenUnwritten();
    int m_lookups = 0; // album requests not answered yet
    // A step of the load whose failure is shown (firstMessage, then the
    // general message) without ending the load; a missing file is no failure.
    void runPassing(const std::function<void()> &step, int label, const QString &firstMessage);
    // Lists the lines; a failure of the control is shown (false).
    bool takeListing(const CDTrackListing &listing);
    // Says what the track lists and the control's answers have to say.
    // The control's events keep arriving while a message box is up: one
    // message at a time, a later one after the one shown is answered, and
    // the same text not twice in a row.
    void tell(const QString &text);
    cd::CdControl &m_control;
    bool m_telling = false;
    QStringList m_toTell;
};

// The load's general message: "program error fdiscid.form.load ", the
// error's text, " err=", its number and " line=" and the step label.
QString cdLoadErrorMessage(const Error &e, int label);

} // namespace corvane::audio
