// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small rich-text writer: plain lines in one font, as the multi-column
// printout keeps the copy of its last page. The result is 7-bit ASCII:
// "\", "{" and "}" are escaped, every other character outside ASCII is
// written as its Unicode escape with "?" for readers that know none.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace corvane::reports {

// The text with the rich-text escapes.
QByteArray rtfEscaped(const QString &text);

// A whole document: the lines in the font of that name and size, one
// paragraph each.
QByteArray rtfDocument(const QStringList &lines, const QString &fontName, double points);

} // namespace corvane::reports
