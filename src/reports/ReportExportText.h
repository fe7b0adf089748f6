// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The report exports apart from the window: the typed delimiter, the name
// of the HTML page, the stored column maximum of the fixed-width export
// (maxc.txt) and the fixed-width layout itself. The designer runs the
// exports (reports/ReportExportCommands.cpp) through the preview grid's own
// delimited and HTML exports.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace corvane::reports {

// The five-line question for the delimiter.
QString delimiterPrompt();
// The delimiter of an answer: blanks at either end go; nothing left gives
// nothing; "TAB" in any letter case is the tab character; otherwise the
// first character.
std::optional<QString> delimiterFromAnswer(const QString &answer);

// The HTML page name of an answer: blanks at either end go (empty: no
// page); a name without a "." gets ".html".
QString htmlPageName(const QString &answer);

// The fixed-width export's maximum column width.
constexpr int kMaximumColumnWidth = 100;
// maxc.txt in the program folder.
QString maximumFile(const QString &programFolder);
// The stored maximum: the whole part of the file's first item, 0 when the
// file is missing.
int readStoredMaximum(const QString &path);
// Writes a maximum above 0 (as the file always held it, with blanks
// around); the program's own file, written in one step.
void storeMaximum(const QString &path, int maximum);
// The maximum of an answer: the whole part of its number (empty: 0); error
// 6 outside -32768..32767.
int maximumFromAnswer(const QString &answer);

// The fixed-width layout of rows of values. Every column but the last is
// as wide as its longest value over all rows, at most maximum when maximum
// is above 0; the last column is written as it stands.
class FixedWidthLayout {
public:
    explicit FixedWidthLayout(int columns, int maximum);
    // Measures one row (values in column order).
    void measure(const QStringList &values);
    int width(int column) const;
    // One row: for each column but the last a blank and the value cut or
    // padded to its width, then a blank and the last value; trimmed.
    QString line(const QStringList &values) const;

    // The header: each name that is not empty followed by three blanks,
    // trimmed.
    static QString header(const QStringList &names);
    static QString note();

    // The whole file in Windows-1252 with CR LF: the header, the note, an
    // empty line and one line per row; rowValues(r) gives row r's values.
    // progress(pass, row) runs after each row of the measuring pass (1) and
    // of the writing pass (2); when it returns false the file is given up
    // (nothing is returned).
    static std::optional<QByteArray> file(const QStringList &names, int rows,
                                          const std::function<QStringList(int)> &rowValues, int maximum,
                                          const std::function<bool(int pass, int row)> &progress = {});
    // Reads every row once, in order, handing each row's values (in column
    // order) to row until it returns false.
    using RowWalk = std::function<void(const std::function<bool(const QString *values)> &row)>;
    // The same file written to path as it is built (replacing the file only
    // once whole). The rows are walked once: each is measured and put aside
    // in a temporary file, then read back from there and written, so no row
    // is kept in memory. False when given up (the file is left as it was).
    static bool write(const QString &path, const QStringList &names, const RowWalk &rows, int maximum,
                      const std::function<bool(int pass, int row)> &progress = {});

private:
    // line() appended to out.
    void appendLine(QString &out, const QString *values) const;
    static bool build(const QStringList &names, const RowWalk &rows, int maximum,
                      const std::function<bool(int, int)> &progress, const std::function<void(const QString &)> &put);

    int m_maximum;
    std::vector<int> m_widths;
};

} // namespace corvane::reports
