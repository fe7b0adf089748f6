// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The audio-file import's error log, errors.txt in the program folder: one
// line for each file or folder that the folder search or the import run
// passed over, so the user can see afterwards what was not imported. Lines
// are appended; the program never reads the file.

#include <QString>

namespace corvane::audio {

QString importLogPath();

// Appends one line (line breaks inside it shown as blanks, so each entry
// stays one line). Throws corvane::Error when the file cannot be written.
void logImportError(const QString &line);

// The lines the import writes.
QString invalidAudioLine(const QString &path); // "invalid audio file " + path
QString unqueuedNameLine(const QString &path); // a name the queue cannot hold
QString unreadableFolderLine(const QString &path);
QString shortNameLine(const QString &path); // too short to give a title
QString refusedValueLine(const QString &path, const QString &category, const QString &value, const QString &why);

} // namespace corvane::audio
