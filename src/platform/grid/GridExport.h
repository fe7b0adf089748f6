// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The grid's two exports, built as text apart from writing the file: a
// delimited text file (one line per row, the shown columns in display order)
// and an HTML page with the caption, the column headers and the rows. Both
// are files for other programs and are written in Windows-1252, atomically;
// failures are thrown as corvane::Error (75, 76, 61...).

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace corvane::GridExport {

using CellText = std::function<QString(int row, int column)>;

// Each value between before and after, values joined by delimiter, CR LF
// after every row. A line break inside a value becomes a blank, so every row
// stays one line.
QString delimited(int rows, const std::vector<int> &columns, const CellText &text, const QString &delimiter,
                  const QString &before, const QString &after);

// A value as the delimited export writes it: a line break becomes a blank.
QString oneLine(QString value);

// tableWidth goes into the table's width attribute ("40%"); empty: none.
QString html(const QString &caption, const QStringList &headers, int rows, const std::vector<int> &columns,
             const CellText &text, const QString &tableWidth);

// Characters outside Windows-1252 are written as '?' (html() has already
// made them numeric character references). append keeps what the file holds
// and adds the text after it.
void writeFile(const QString &path, const QString &text, bool append);

QString htmlEscape(const QString &text);

} // namespace corvane::GridExport
