// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The steps of the text import wizard that need no window: what a chosen
// file name leads to, reading the file (the delimiter question, its first
// lines, the field count and the field list), the sample values of a
// field, recording a match of a field to a category, and the summary of
// the matches in force. The window (frmImportText) keeps one
// TextImportState for the whole run of the program, shows what these give
// and runs the final import (TextImportRun.h) on the same state.
//
// Messages and questions go through the dialog service; each step that can
// end early says why itself and gives nothing.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace corvane::importers {

// The wizard's state, kept while the program runs (closing the wizard does
// not clear it). Nothing of it is written to disk.
struct TextImportState {
    QString importfile;                   // the file to import; empty until one is chosen
    QString txtdelim;                     // the delimiter of the last reading (one character)
    QStringList firstlines;               // the first lines of the last reading, at most 10
    QString sampleline;                   // the last of them: the field count comes from it
    int fieldsperline = 0;                // fields of the sample line
    std::array<QString, 26> fieldmatch{}; // 1..25: the category of field k; 0: the title entry, never used

    int linesread() const { return int(firstlines.size()); }
    bool anyMatch() const;
};

// What choosing a file gave.
enum class FileChoice {
    Nothing, // the dialog was cancelled: nothing more happens
    Read,    // a text file: the wizard reads it now
    Refused, // not a text file: the advice was shown
};

// Takes the name the open dialog returned. A cancelled dialog empties
// importfile; a name that is not a text file is refused with advice and
// does not become the file to import (the file read before stays it).
FileChoice chooseTextFile(TextImportState &state, const QString &chosen);

// Reads importfile: asks for the delimiter, reads the first ten lines and
// counts the fields of the last of them. The matches 1 to 25 are emptied
// first. Gives the new field list, or nothing when the reading ended (its
// message shown; the caller's field list stays as it was).
std::optional<QStringList> readTextFile(TextImportState &state);

// The sample values of field s (0: the title entry), headed by
// "Sample data field#=" and s.
QStringList textSamples(const TextImportState &state, int s);

// Records the chosen category (empty: none, which removes the match) for
// the field at `entry` of the field list (-1: none selected) and gives the
// line for the list of settings; nothing, with a message, when no entry is
// selected or the entry is past the 25th field.
std::optional<QString> setTextMatch(TextImportState &state, int entry, const QString &entryText,
                                    const QString &category);

// One line per match in force: " k=category" and CR LF.
QString textMatchSummary(const TextImportState &state);

// The refusal of a file of more fields than the wizard handles.
QString tooManyFieldsMessage();

} // namespace corvane::importers
