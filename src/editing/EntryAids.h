// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The manual entry window's aids that need no window: the instruction
// lines (`addinstr.txt`), the entry font (`addfsize.txt`), the clipboard
// list (`clip.on`, `clip.txt`) and the frequently used items
// (`frequent.txt`, the catalogue's `_frequent.t`). All files live in the
// program folder; all but `_frequent.t` are shared by every catalogue.

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::entry {

// The instruction lines: the items of addinstr.txt (a comma also ends an
// item), or the built-in lines when the file is missing. Throws
// corvane::Error when the file exists but cannot be read.
QStringList instructionLines(const QString &programFolder);
QStringList builtInInstructions();

// The entry font as addfsize.txt keeps it: size, bold ("True"/"False"),
// face name and colour as red + 256 green + 65536 blue.
struct EntryFont {
    double size = 12;
    bool bold = false;
    QString face;
    QColor color = Qt::black;
};

int colorValue(const QColor &color);
QColor colorFromValue(long long value);

// The font of addfsize.txt; nothing when the file is missing. Throws
// corvane::Error (13 for a size or colour that is no number, 62 for a
// file that ends early).
std::optional<EntryFont> readEntryFont(const QString &programFolder);
void writeEntryFont(const QString &programFolder, const EntryFont &font);

// Clipboard list -------------------------------------------------------

bool clipboardOn(const QString &programFolder);
// Writes clip.on with the date (month-day-year) as its one line.
void turnClipboardOn(const QString &programFolder, const QDate &today);
// Deletes clip.on; a missing file is no error. Throws corvane::Error.
void turnClipboardOff(const QString &programFolder);
// The lines of clip.txt that are not blank, as written (commas belong to
// the text); empty when the file is missing.
QStringList clipboardItems(const QString &programFolder);
// Appends one item to clip.txt, creating it when needed.
void storeClipboardItem(const QString &programFolder, const QString &item);
// Deletes clip.txt; false when there was none. Throws corvane::Error.
bool deleteClipboardItems(const QString &programFolder);

// Where an item goes in a list kept in alphabetical order, letter case
// ignored (after the equal items already there).
int sortedPosition(const QStringList &items, const QString &item);

// The answer box's text after inserting a stored item: the old text, one
// blank and the item, trimmed as a whole; nothing when the text already
// contains the item, letter case ignored.
std::optional<QString> withItemAdded(const QString &answer, const QString &item);

// Frequently used items ------------------------------------------------

// The non-blank lines of frequent.txt; empty when the file is missing.
QStringList frequentItems(const QString &programFolder);
void storeFrequentItem(const QString &programFolder, const QString &item);
// Whether the box was enabled for the catalogue (its `_frequent.t` says
// "YES"), and enabling it.
bool frequentBoxEnabled(const QString &switchPath);
void enableFrequentBox(const QString &switchPath);

} // namespace corvane::entry
