// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The few text conventions of manual entry beyond the program's shared
// ones (platform/core Numbers, DateText, TextFile): whole numbers rounded as
// the 16-bit conversion rounds them, the answer box's trimming, a date typed
// in the user's short date pattern, and telling a file's encoding apart.

#include "platform/core/Trim.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::entry {

// Banker's rounding to a whole number (CInt / CLng).
double roundHalfEven(double value);

// Leading and trailing blanks (spaces only) removed.
using corvane::trimBlanks;

// A date typed in the user's short date pattern (state().dateformat when
// set, else the pattern in force), read by the pattern's order only: a day
// and month are never swapped to make a date valid.
std::optional<QDateTime> userDate(const QString &text, const QString &dateformat);

// Whether bytes are valid UTF-8 (files read otherwise as Windows-1252).
bool isValidUtf8(const QByteArray &bytes);

// The items of a list text, as the program's list files are read.
QStringList listItems(const QString &text);

} // namespace corvane::entry
