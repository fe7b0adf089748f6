// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two- and three-column text printout of a report, apart from the
// window: the answers to its two questions, the width of each category in
// characters from the preview's columns, the song line of one row, the
// narrowing of the preview's columns until a song line fits beside the
// others, and the text of one page. The designer walks the rows and prints
// (reports/ReportPrintCommands.cpp).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace corvane::reports {

// Song lines printed under one another in each column of a page.
constexpr int kLinesPerColumn = 78;

// The longest song line that fits n columns across the page.
int songLineLimit(int columns);

// The margin question's answer: the margin in characters (5 to 15), or
// nothing when the answer is above 15 and the question is asked again. An
// answer below 6 (empty, cancelled, letters) gives 5; otherwise the whole
// part of the answer (7.5 gives 7). An answer that begins with a number of
// 6 or more but is no number as a whole raises error 13.
std::optional<int> marginFromAnswer(const QString &answer);

// The column question's answer.
struct ColumnsAnswer {
    enum class Kind { End, AskAgain, Columns } kind = Kind::End;
    int columns = 0;   // 2 or 3 with Columns
    QString message;   // with AskAgain: what the user is told first
};
// Empty, 0, 9 and answers that are no number end the printout; 2 and 3 go
// on (a half goes to the even neighbour: 2.5 is 2, 2.6 is 3); any other
// number is refused and asked again.
ColumnsAnswer columnsFromAnswer(const QString &answer);

// A column of the preview as the printout sees it.
struct PreviewColumn {
    QString dataField;
    double width = 0;   // twips
    double fontSize = 0; // points
};

// Characters a column of that width holds in that type: the whole part of
// W / (S * 105 / 8.5), at least 1.
int charWidth(double twips, double points);
// The width of a category: from the last preview column showing it, 1 when
// no column shows it.
int categoryWidth(const QList<PreviewColumn> &columns, const QString &category);

// A row's value fitted to a width: Null is a blank; a TAB or line end is one
// blank; leading blanks go; an empty value prints as "_"; cut and padded to
// exactly the width.
QString fitValue(const QVariant &value, int width);

// True for a category name that takes no place in the song line.
bool blankCategory(const QString &name);

// The song line of one row: for each category a blank and its fitted value
// (values in category order; blank categories contribute nothing).
QString songLine(const QStringList &categories, const QList<int> &widths, const QList<QVariant> &values);
// Its length, which depends only on the widths.
int songLineLength(const QStringList &categories, const QList<int> &widths);

// Narrows the preview's columns until a song line of the categories is at
// most limit characters long: each pass takes every column but "ID" whose
// 97 % is still above 100 twips to that width. Stops when the line fits or
// no column can be narrowed further. Returns true when a width changed.
bool narrowToFit(QList<PreviewColumn> &columns, const QStringList &categories, int limit);

// The lines of one page: an empty line, the margin and "Page # " with the
// page number and the title, an empty line, then 78 rows of the song lines
// k, k + 78 (and k + 156) side by side, each after the margin. Places past
// the last song line are empty.
QStringList pageLines(int margin, int page, const QString &title, const QStringList &songLines, int columns);

// The answer to the font question of the preview's columns ("Font Sizes"):
// the leading number of the answer (0 when none) names a column from 1; a
// number above the column count or below 0 is refused with its message and
// asked again; column = number - 1, a half going to the even neighbour, and
// below 0 (empty, 0, letters) means the whole grid.
struct FontColumnAnswer {
    enum class Kind { AskAgain, Column, WholeGrid } kind = Kind::WholeGrid;
    int column = -1; // from 0, with Column
    QString message; // with AskAgain
};
FontColumnAnswer fontColumnFromAnswer(const QString &answer, int columnCount);

// The nearest whole number, a half going to the even neighbour.
double roundHalfEven(double value);

} // namespace corvane::reports
