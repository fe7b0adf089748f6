// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The quick print's caption template: fixed text between tokens that name
// categories ("[[Artist]] - [[Album Title]]"), each token replaced by that
// category's value in the first song of the printout. The template and the
// caption's look are kept per catalogue in dbbase followed by "sstitle.grd",
// always seven lines:
//
//   1  the template, as typed (commas included)
//   2  alignment: 0 left, 1 right, 2 centre
//   3  font name
//   4  font size in points
//   5  bold: "True" or "False"
//   6  background colour
//   7  text colour (system colours negative)
//
// Numbers are written with a point, a blank before them when not negative
// and one after them (" 2 ", " 8.25 ", "-2147483633 "); they are read with
// a point or a comma, blanks around them ignored.

#include "platform/core/Error.h"

#include <QString>
#include <QStringList>

namespace dao {
class Recordset;
}

namespace corvane::reports {

// How the grid's caption bar looks; colours are the program's colour values.
struct CaptionLook {
    int alignment = 2;
    QString fontName = QStringLiteral("MS Sans Serif");
    double fontSize = 8.25;
    bool bold = false;
    int backColor = 0;
    int foreColor = 0;
};

QString captionToken(const QString &category); // "[[" category "]]"

// The question asked for the text between the template and a new token.
QString separatorPrompt(const QString &captionTemplate, const QString &category);
// The template with the token added: alone on an empty template, else after
// the separator typed (two blanks when the answer was empty or Cancel).
QString appendToken(const QString &captionTemplate, const QString &category, const QString &separator);

// The caption: every token of a field of the record's current row, written
// exactly as the field is named, replaced by its value; other tokens stay as
// written. A field's value is read only when its token is there, so a
// template without tokens needs no row. Throws 3021 when a token needs a row
// and there is none, 94 when its value is empty (Null).
QString fillCaption(const QString &captionTemplate, const dao::Recordset &record);

// The question asked by "Align", and the answer read: an empty answer
// changes nothing, "l", "c" or "r" (any case) chooses left, centre or right;
// anything else is refused.
QString alignPrompt();
struct AlignAnswer {
    enum Kind { NoChange, Refused, Align } kind = NoChange;
    int alignment = 0;
};
AlignAnswer readAlignAnswer(const QString &answer);

// The seven lines of the caption file.
QStringList captionFileLines(const QString &captionTemplate, const CaptionLook &look);

// Applies lines 2 to 7 of the caption file to look, one by one; a line that
// cannot be used (too few lines: 62; not a number or truth value: 13; a value
// the grid refuses: 380) throws with the lines before it applied.
void applyCaptionLines(const QStringList &lines, CaptionLook &look);

} // namespace corvane::reports
