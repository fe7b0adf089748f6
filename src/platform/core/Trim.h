// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Trimming as the program has always trimmed answers, items and IDs: the
// blanks (spaces) at either end go; tabs and line ends stay.

#include <QString>

namespace corvane {

QString trimBlanks(const QString &text);

} // namespace corvane
