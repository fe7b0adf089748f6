// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The grid's two exports, their text built apart from writing the file: a
// delimited text file (one line per row, the shown columns in display order)
// and an HTML page with the caption, the column headers and the rows. Both
// are files for other programs and are written in Windows-1252, atomically;
// failures are thrown as corvane::Error (75, 76, 61...). The files are
// written row by row from a one-pass read of the rows, each line built in
// one reused buffer and put straight into the file's block.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace corvane::GridExport {

using CellText = std::function<QString(int row, int column)>;
// A reader of the rows: calls row(texts) for each row in order, texts[i]
// being the text of the export's i-th column; row returns false to stop.
using RowTexts = std::function<void(const std::function<bool(const QString *texts)> &row)>;

// Each value between before and after, values joined by delimiter, CR LF
// after every row. A line break inside a value becomes a blank, so every row
// stays one line; where nothing stands around the values, a tab becomes a
// blank as well, so no value spills into the next column.
QString delimited(int rows, const std::vector<int> &columns, const CellText &text, const QString &delimiter,
                  const QString &before, const QString &after);
// One row of the same, without its line end, appended to line.
void appendDelimited(QString &line, const QString *texts, size_t count, const QString &delimiter,
                     const QString &before, const QString &after);

// A value as the delimited export writes it between texts: a line break
// becomes a blank.
QString oneLine(QString value);
// A value as an export writes it with nothing around it: a tab, a carriage
// return or a line feed becomes a blank (CR LF one blank).
QString unquoted(QString value);

// tableWidth goes into the table's width attribute ("40%"); empty: none.
QString html(const QString &caption, const QStringList &headers, int rows, const std::vector<int> &columns,
             const CellText &text, const QString &tableWidth);
// The page's parts: all before the first row, one row (with its line end),
// all after the last row.
QString htmlHead(const QString &caption, const QStringList &headers, const QString &tableWidth);
void appendHtmlRow(QString &out, const QString *texts, size_t count);
QString htmlTail();

// Writes the delimited file or the HTML page of the rows read by rows
// (count texts each).
void writeDelimited(const QString &path, size_t count, const RowTexts &rows, const QString &delimiter,
                    const QString &before, const QString &after);
void writeHtml(const QString &path, bool append, const QString &caption, const QStringList &headers,
               const RowTexts &rows, const QString &tableWidth);

// Characters outside Windows-1252 are written as '?' (html() has already
// made them numeric character references). append keeps what the file holds
// and adds the text after it.
void writeFile(const QString &path, const QString &text, bool append);

QString htmlEscape(const QString &text);
void appendHtmlEscaped(QString &out, const QString &text);

} // namespace corvane::GridExport
