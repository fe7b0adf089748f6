// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Trimming as the program has always trimmed answers, items and IDs: the
// blanks (spaces) at either end go; tabs and line ends stay.

#include <QString>

namespace corvane {

QString trimBlanks(const QString &text);

// The text with each line end (CR LF, a lone CR or LF) and, unless tabs is
// false, each TAB made one blank, for output where a value must stay on its
// line and in its field.
QString controlsToBlanks(QString text, bool tabs = true);

} // namespace corvane
