// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The files of a saved report layout, in the program folder:
//
//   dbbase_N.lay  the key file: "desc=", "title=", "list2=" per category,
//                 "combo1=", "qry=", "combo2="/"combo3=" unless NONE, the
//                 value, category and operator lines of each filter with a
//                 value, then the flag words "pages", "no_duplicates",
//                 "wraptext". Read line by line; a key matches the start of
//                 a line with exact case, its value is everything after the
//                 line's first "=", a flag matches a whole line, anything
//                 else is passed over. "desc=" is always the first line: the
//                 layout list shows it.
//   dbbase_N.grd  the column file: record 1 the preview grid's row height,
//                 then one record per grid column (width, bound category,
//                 its type code, font name, size and bold, back and text
//                 colour), in the quoted write form that ItemReader reads.
//   dbbase_item.cnt  the next layout number to try.
//
// Both layout files are replaced whole in one step, so a failed save leaves
// the previous version. An and/or box that reads "or" is kept as a
// "combo12=" to "combo14=" line; a file without them means "and", as every
// older layout does.

#include "app/shared/AppState.h"
#include "platform/core/Error.h"
#include "reports/ReportDesign.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace corvane::reports {

// The path of a layout's files without extension. A name that begins with
// dbbase and "_" (music_3, as the layout list gives it) is the file name
// itself; any other name (a bare number after Save as NEW) is made into
// dbbase, "_" and the name.
QString layoutBase(const QString &folder, const QString &dbbase, const QString &name);

// --- the key file ---

// The key file's lines for a design, its description and the query stored
// beside it (the query is kept for older readers; the designer always
// builds the query anew from the boxes).
QStringList layoutFileLines(const QString &description, const ReportDesign &design, const QString &query);

// A key file as read, before it reaches the designer's boxes.
struct LayoutFile {
    std::optional<QString> description;     // last "desc=" line
    std::optional<QString> title;           // last "title=" line
    std::optional<QString> query;           // last "qry=" line
    QStringList categories;                 // every "list2=" line in order
    // Index 1..11: the values of "combo1=" .. "combo11=" in file order; a
    // box shows the first of them.
    std::array<QStringList, 12> boxes;
    std::array<std::optional<QString>, 4> values; // last "txt1=" .. "txt4="
    std::array<std::optional<QString>, 3> joins;  // "combo12=" .. "combo14="
    bool pages = false;
    bool noDuplicates = false;
    bool wrapText = false;
};
LayoutFile parseLayoutFile(const QStringList &lines);
// Throws 53 when the file is missing.
LayoutFile readLayoutFile(const QString &path);

// --- the column file ---

struct ColumnFormat {
    double width = 0;        // twips; below 200 the column is hidden
    QString dataField;
    QString typeCode;        // "1" shows check boxes; empty when no category has the name
    QString fontName;
    double fontSize = 8.25;
    bool bold = false;
    int backColor = 0;       // signed VB colours; system colours are negative
    int foreColor = 0;
};

constexpr double kHiddenBelow = 200.0;
// What a column file's row height and column width beyond range read as: a
// new grid's row height and column width (twips).
constexpr double kDefaultRowHeight = 225.0;
constexpr double kDefaultColumnWidth = 1440.0;

// The column file's lines. Each column's type code is taken from the
// category list (the last category of that exact name), not from format.
QStringList columnFileLines(double rowHeight, const QList<ColumnFormat> &columns, const AppState &st);

// A column file as read. Reading stops at the first fault: what was read
// before it is kept, and error tells the fault and the step it arose at
// (2 opening, 4 the row height, 5 a column record).
struct ColumnFileRead {
    bool found = false;
    std::optional<double> rowHeight;
    QList<ColumnFormat> columns;
    std::optional<Error> error;
    int errorStep = 0;
};
ColumnFileRead readColumnFile(const QString &path);

// --- the layout counter ---

// dbbase + "_item.cnt" in the folder.
QString counterPath(const QString &folder, const QString &dbbase);

} // namespace corvane::reports
