// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The list of catalogues in the program folder that the open-catalogue
// window shows, with the one-line comment the user keeps for each.
//
// A catalogue's comment file is its file name without the last four
// characters followed by ".des", in the program folder: one line, read back
// as its first item (up to the first comma; quotes removed). A list line is
// the catalogue's file name padded with blanks to 25 characters (longer names
// get none), one blank and the comment. The listing services' databases
// (rpmfull.mdb, erg.mdb, mms.mdb) are never listed.
//
// Plain functions; the window frmOpenDB calls them.

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::cataloguelist {

// The line that tells the user what to do; it always stands first.
QString hintLine();

// "No MDB database files found in " (the folder path follows on its own line).
QString noneFoundLine();

// The catalogue files of the folder (normal files matching *.mdb in any
// letter case, without the listing services' databases), by name.
QStringList catalogueFiles(const QString &folder);

// The comment file of a catalogue file name.
QString commentFile(const QString &folder, const QString &catalogueName);

// The comment kept for a catalogue; empty when it has none.
QString readComment(const QString &folder, const QString &catalogueName);

// Writes the comment as the comment file's one line. Throws Error.
void writeComment(const QString &folder, const QString &catalogueName, const QString &comment);

// One list line.
QString catalogueLine(const QString &catalogueName, const QString &comment);

// Every line of the list for the folder, in the list's order: the hint line
// first, then the other lines sorted without regard to letter case,
// punctuation before digits before letters.
QStringList listLines(const QString &folder);

// Sorts lines as the list keeps them (the hint line first).
void sortLines(QStringList &lines);

// The catalogue a line names: the text up to and including the first ".mdb"
// (any letter case), then completed to a file of the folder whose name the
// line starts with, so that "a.mdb.mdb" opens a.mdb.mdb and not a.mdb.
// Nothing for the hint line, empty lines and lines without ".mdb".
std::optional<QString> catalogueOfLine(const QString &folder, const QString &line);

} // namespace corvane::cataloguelist
