// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the folder search and the import run of the audio-file import use
// of their window (frmMP3): the few controls they read and write. Their
// progress, their STOP and the points where window events run come from
// the long run the window holds (Progress). The window implements it;
// tests script it.

#include <QString>

namespace corvane::audio {

// The file-name options, read afresh for every file.
enum class NameOrder { ArtistFirst, TitleFirst, Neither }; // opt1, opt2, neither selected

struct SongOptions {
    bool trackNumbering = false;  // chkTrack
    bool namesOnly = false;       // chkForceNoTag
    bool removeFirstPart = false; // chkremID
    QString delimiterBox;         // txtDelim as it reads now
    NameOrder order = NameOrder::ArtistFirst;
};

class MP3Window {
public:
    virtual ~MP3Window() = default;

    // Shared by the search and the run.
    virtual QString discIdText() const = 0; // txtID

    // The folder search.
    virtual bool trackNumbering() const = 0; // chkTrack
    virtual void clearList() = 0;            // List1
    virtual void listFile(const QString &path) = 0;
    virtual void showStatus(const QString &text) = 0; // txtdata
    virtual void showSteps(bool visible) = 0;         // the steps frame fr1
    // While a search runs: STOP SEARCHING FOLDERS shown, the Start button
    // unavailable, the hourglass; all undone when it ends.
    virtual void setSearching(bool searching) = 0;

    // The import run.
    virtual void setDiscIdText(const QString &text) = 0;
    virtual QString firstDelimiter() const = 0;  // txtDelim
    virtual QString secondDelimiter() const = 0; // txtDelim2
    virtual SongOptions songOptions() const = 0;
    virtual bool noDuplicates() const = 0; // chknodup
    // The progress line lblhelp shows the run's step texts (Progress).
    // While a run goes on: "STOP importing" shown and "START importing NOW"
    // unavailable; importing(false) hides the one and frees the other.
    virtual void setImporting(bool importing) = 0;
    // No import specification yet: show the matching window, hide this one.
    virtual void openMatching() = 0;
    // The run has ended normally: the window unloads (showing the main window).
    virtual void closeAfterRun() = 0;
};

} // namespace corvane::audio
