// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The grid's layout file: a collection of named layouts, each the grid's row
// height, the look of its caption bar and the settings of every column.
//
// The format is plain UTF-8 text with CR LF line ends, meant to stay readable
// by every later version:
//
//   CORVANE GRID LAYOUTS 1          first line: magic and format version
//   Layout=<name>                   starts a layout
//   RowHeight=225                   grid keys (twips, colours as signed numbers)
//   CaptionFontName=MS Sans Serif
//   CaptionFontSize=8.25
//   CaptionFontBold=0
//   CaptionAlignment=2
//   CaptionForeColor=-2147483640
//   CaptionBackColor=-2147483633
//   Column=0                        starts column 0; columns come in order
//   DataField=Artist                column keys: DataField Caption Name Width
//   Width=1440                      Visible Order Presentation WrapText
//   ...                             Alignment FontName FontSize FontBold
//                                   ForeColor BackColor FetchStyle
//   End=<name>                      closes the layout
//
// Blank lines and lines starting with ';' are skipped, and keys this version
// does not know are passed over, so a newer file still loads. Values escape
// a backslash as \\, CR as \r and LF as \n. Numbers are written with a point
// as decimal sign whatever the locale. Booleans are 1 or 0.

#include "platform/grid/GridTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

struct GridLayout {
    QString name;
    double rowHeight = 225.0; // twips
    DBGridStyle caption;
    QList<GridColumnSettings> columns;
    bool operator==(const GridLayout &) const = default;
};

class GridLayoutFile {
public:
    // Error numbers: 53 when the file does not exist, 75 when it cannot be
    // read or written, 61 when the disk is full, 5 when its text is not a
    // layout file or does not hold the named layout.
    static GridLayout load(const QString &path, const QString &name);
    // Adds the layout to the file, replacing one of the same name (any letter
    // case) and keeping the others; the file is replaced in one step. A file
    // that is not a layout file is replaced by one holding this layout alone.
    static void save(const QString &path, const GridLayout &layout);
    static QStringList names(const QString &path);

    static QList<GridLayout> parse(const QByteArray &text, const QString &path = {});
    static QByteArray format(const QList<GridLayout> &layouts);
};

} // namespace corvane
