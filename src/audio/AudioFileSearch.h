// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// STEP 1 of the audio-file import: the folder search (cmdAddimportAll_Click
// with its scan GetAllFiles). It asks for confirmation, empties the queue
// file cvxtemp.txt in the program folder, then walks the chosen folder (and
// with subfolders every folder below it, depth first) and appends one line
// per file of the chosen type:
//
//     path|none|none            no disc ID
//     path|MP001|none           a disc ID, no track numbers
//     path|MP001-0012|0012      a disc ID and track numbers (running number)
//
// Each folder's entries are taken in name order, so a search gives the same
// queue every time. Hidden entries (names starting with a dot) are passed
// over; a file whose name the queue cannot hold (a "|" or a line break, or
// a name that is not valid text) and a folder that cannot be read get a
// line in errors.txt and the scan goes on; a folder reached a second time
// through a symbolic link is not scanned again.
//
// The window keeps one FolderSearch while it is loaded (the type text lives
// from one search to the next) and lends it the few controls the search
// reads and writes through MP3Window. The search runs on the window's
// thread inside the window's long run: it lets window events run at its
// event points and ends after the file or folder it is on once the run's
// Progress is cancelled (STOP SEARCHING FOLDERS).

#include "audio/MP3Window.h"
#include "platform/core/Progress.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

namespace corvane::audio {

// The files of the list beyond which the window lists no more.
inline constexpr int kListedFiles = 5000;

QString queuePath();

// The folder "Save Import Location" keeps in mp3.imp (program folder), one
// line replaced each time.
void saveImportFolder(const QString &folder);
// The folder the window starts in: the saved one, the file's first line
// whole, when it is a folder that exists; else the program folder.
QString startFolder();

// The queue line of one file (see above); the running number is written
// with at least four digits.
QString queueLine(const QString &path, const QString &discIdText, bool trackNumbering, qint32 runningNumber);

// The type text of an entry of the file-type list: ".mp3", ".*", ".wav";
// empty for the custom entry, whose pattern is asked for.
QString typeTextOf(const QString &typeEntry);
bool isCustomType(const QString &typeEntry);

// Whether a file name matches one pattern as the system's file search
// matches it: "*" any text, "?" one character, letter case ignored, and a
// pattern ending in ".*" also matching names without any dot.
bool matchesPattern(const QString &name, const QString &pattern);

// The note the STOP button adds to the list.
QString stopNote(const QTime &now);

class FolderSearch {
public:
    explicit FolderSearch(MP3Window &window);

    // The search of the folder for the chosen type entry (cmdAddimportAll_Click).
    // Cancel at the custom type's question ends it before the queue and the
    // list are emptied.
    void run(const QString &folder, const QString &typeEntry, bool withSubfolders, Progress &progress);

    // The scan of one folder and, with the flag, everything below it
    // (GetAllFiles); patterns joined by ";". Appends to the queue.
    void scan(const QString &folder, const QString &patterns, bool withSubfolders, Progress &progress);

    bool active() const { return m_active; }
    qint32 found() const { return m_found; }
    const QString &typeText() const { return m_typeText; }

private:
    // False when the search was stopped (the scan ends).
    bool scanFolder(const QString &folder, const QStringList &patterns, bool withSubfolders, bool reportFiles);
    bool queueFile(const QString &path, bool reportFile);
    Progress *m_progress = nullptr; // of the search going on
    // The pattern of the custom type, asked until it starts with "*.";
    // nothing when the user cancels.
    std::optional<QString> askCustomType() const;

    MP3Window &m_window;
    QString m_typeText;
    qint32 m_found = 0;
    qint32 m_runningNumber = 0;
    bool m_active = false;
    QSet<QString> m_scanned; // canonical paths of the folders scanned by this search
};

} // namespace corvane::audio
