// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which files the program hands to the system to open. A path from a
// catalogue can come from an imported listing, so the system opens only
// what a user would play, watch or read: the audio, video, picture,
// playlist and document types of the one list here, never a program, a
// script, an installer or a package, and never a file marked executable.
// Every command that opens a song's file asks this first.

#include <QString>
#include <QStringList>

namespace corvane::openable {

// The file types that may be opened, as lower-case suffixes without the dot.
const QStringList &fileTypes();

// True when path is an existing regular file, not executable, whose suffix
// (in any letter case) is one of fileTypes().
bool mayOpen(const QString &path);

// "Sorry, <path> is not a song or document file, ..." for a refused path.
QString refusal(const QString &path, const QString &keyName);

} // namespace corvane::openable
