// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The quick print's settings files, kept per catalogue in the program folder
// and named after it (dbbase followed by the suffix):
//
//   ssf.txt   the categories of the printout, one name per line, in the
//             order the columns are shown
//   ss.lay    "orderby=" and the sort of the main window's query, then the
//             line "wraptext" when every column prints all its text
//   ss.grd    the grid's row height, then one line per column (in shown
//             order): width, category, type code, font name, font size,
//             bold, background and text colour, in the quoted item form:
//             " 1440","Artist","10","MS Sans Serif",8.25,#FALSE#,-2147483643,-2147483640
//
// "Save the layout" writes all three (each replaced in one step), the
// window's opening reads them, "Remove all layout formatting" deletes them.
// The caption template (sstitle.grd) and the page setup are kept apart.

#include "platform/core/Error.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane::reports {

struct SimplePrintFiles {
    QString categoryList;  // "ssf.txt"
    QString columnLayout;  // "ss.grd"
    QString settings;      // "ss.lay"
    QString caption;       // "sstitle.grd"
    QString pageSetup;     // "pagesetupss.dat", one for every catalogue

    // The files of catalogue dbbase in the program folder (an empty dbbase
    // gives the bare suffixes).
    static SimplePrintFiles in(const QString &programFolder, const QString &dbbase);
};

// One column as ss.grd keeps it. Colours are the program's colour values
// (system colours negative).
struct SimplePrintColumn {
    double width = 1440.0;     // twips
    QString dataField;
    QString typeCode;          // the category's type code text ("10", "1"); empty when unknown
    QString fontName = QStringLiteral("MS Sans Serif");
    double fontSize = 8.25;
    bool bold = false;
    int backColor = 0;
    int foreColor = 0;

    // Narrower than this, a column comes back hidden.
    static constexpr double HiddenBelow = 200.0;
    bool hidden() const { return width < HiddenBelow; }
    bool checkBoxes() const { return typeCode.trimmed() == QLatin1String("1"); }
};

struct SimplePrintColumnLayout {
    double rowHeight = 225.0;
    QList<SimplePrintColumn> columns;
    // Reading stopped here, after the columns above: a short or damaged
    // line. The row height is then not to be applied.
    std::optional<Error> error;
};

// A number as the quick print's files hold it: blanks around it ignored, a
// point or a comma before the decimals, an empty text 0. Anything else
// throws 13 (type mismatch); a number outside 32 bits, where colours are
// read, 6 (overflow).
double fileNumber(const QString &text);
int fileColor(const QString &text);

// The type code of the category named exactly dataField (letter case
// included; the last of several such), empty when none.
QString typeCodeOf(const QString &dataField, const QStringList &names, const QStringList &typeCodes);

// The lines of ss.grd.
QStringList columnLayoutLines(double rowHeight, const QList<SimplePrintColumn> &columns);
// Reads ss.grd; throws 53 when it does not exist (and the errors of an
// unreadable file), puts any later failure in error.
SimplePrintColumnLayout readColumnLayout(const QString &path);
SimplePrintColumnLayout parseColumnLayout(const QString &text);

// The lines of ss.lay.
QStringList settingsLines(const QString &orderPart, bool wrapText);
// Reads ss.lay: whether it asks for wrapped text; nullopt when the file
// does not exist. "orderby=", "desc=" and "qry=" lines are passed over.
std::optional<bool> readWrapSetting(const QString &path);

// ssf.txt: the saved categories; empty when the file does not exist.
QStringList readCategoryList(const QString &path);

// "Save the layout": ss.grd, ss.lay and ssf.txt, in this order, each
// replaced in one step; columns in the order they are shown.
void saveSimplePrintLayout(const SimplePrintFiles &files, double rowHeight, const QList<SimplePrintColumn> &columns,
                           const QString &orderPart, bool wrapText);

// "Remove all layout formatting": deletes ss.grd, ss.lay and ssf.txt.
void removeSimplePrintLayout(const SimplePrintFiles &files);

} // namespace corvane::reports
