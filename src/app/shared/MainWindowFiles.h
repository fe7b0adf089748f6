// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The small files the main window reads when it loads and activates and
// writes when it unloads: the window size file, the first-load marker, the
// permission, grid-lock, control-lock, ID-width, last-backup and F4 files.
// Plain functions on the program folder; the window decides what to do with
// what they return. A file that exists but holds no item is treated as
// missing, so an emptied file never stops the load half-way.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

// Path of a file in the program folder: the one way the program names the
// files it keeps beside the catalogues.
QString programFile(const QString &name);

} // namespace corvane

namespace corvane::mainfiles {

// The grid-lock file (inside the program folder).
QString gridLockFile();
// The control-lock file.
QString controlLockFile();

// First item of a text file (an item ends at a comma or a line end; quotes
// and surrounding blanks removed); nullopt when the file is missing or holds
// no item or only an empty first item.
std::optional<QString> firstItem(const QString &path);
// Every item of a text file; empty when it is missing.
QStringList items(const QString &path);

// The category names of a category order file, read as the category chooser
// writes it: one name a line, so a comma belongs to the name (a catalogue
// made elsewhere may have a category "Comma, Cat"). Blanks around a line and
// a pair of double quotes around it are removed. Throws as a read does
// (53 when the file is missing).
QStringList categoryOrder(const QString &path);

// Window size, in twips, as the window size file keeps it: the inside of
// the main window (no frame), its width, height and top.
struct WindowSize {
    bool maximized = false;
    int width = 0;
    int height = 0;
    int top = 0;
};

// Applies the numbers of the window size file (read item by item) to the
// current size: "9" first means maximized; zero or negative numbers leave a
// value alone; a width below 100 gives 1500 x 1500 at 500. Reading stops at
// the end of the numbers or at an item that is no number, keeping what was
// applied up to there.
WindowSize applyWinset(const QStringList &items, WindowSize current);

// The three lines the unload writes ("9" three times when maximized; a width
// below 10 is stored as 1500, 1500, 551).
QStringList winsetLines(const WindowSize &size);

// What the once-per-run backup check shows.
enum class BackupReminder { Nothing, Overdue, Suggest };

// lastBackup: the first item of the last-backup file, nullopt when missing,
// read in the user's short date pattern or in the ISO form. Overdue when 31
// or more days lie between that date and today. A text that is no date in
// either form (written under other date settings) counts as no backup.
BackupReminder backupReminder(const std::optional<QString> &lastBackup, const QDate &today,
                              const QString &shortDatePattern);

// Writes the settings file: slots 1 to 100 of the settings array, one per line.
void writeIniFile();

} // namespace corvane::mainfiles
