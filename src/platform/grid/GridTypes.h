// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Plain values that describe how the grid looks: fonts, styles and the
// settings of one column. The grid widget, its layout file, its printing and
// its exports all share these, so none of them needs the widget itself.

#include "platform/grid/VbColor.h"

#include <QFont>
#include <QString>

#include <cmath>

namespace corvane {

struct DBGridFont {
    QString name = QStringLiteral("MS Sans Serif");
    double size = 8.25; // points
    bool bold = false;

    QFont toQFont() const;
    bool operator==(const DBGridFont &) const = default;
};

// Text alignment codes of the grid: 0 left, 1 right, 2 centre (3: general,
// numbers right and text left).
enum DBGridAlignment : int { AlignLeft = 0, AlignRight = 1, AlignCenter = 2, AlignGeneral = 3 };

// The look of a part of the grid, such as its caption bar.
struct DBGridStyle {
    DBGridFont font;
    int alignment = AlignCenter;
    int foreColor = vbcolor::WindowText;
    int backColor = vbcolor::ButtonFace;
    bool operator==(const DBGridStyle &) const = default;
};

// How a column presents its values. CheckBox shows Yes/No values as ticks.
enum DBGridPresentation : int { PresentNormal = 0, PresentRadioButton = 1, PresentComboBox = 2,
                                PresentSortedComboBox = 3, PresentCheckBox = 4 };

// Everything a column keeps; widths are in twips (1440 to the inch).
struct GridColumnSettings {
    QString dataField;      // the field (category) the column shows
    QString caption;        // header text
    QString name;           // the column's own name; the data field unless set
    double width = 1440.0;
    bool visible = true;
    int order = 0;          // display position from the left, from 0
    int presentation = PresentNormal;
    bool wrapText = false;
    int alignment = AlignGeneral;
    DBGridFont font;
    int foreColor = vbcolor::WindowText;
    int backColor = vbcolor::WindowBackground;
    bool fetchStyle = false; // raise the cell-style request while painting
    bool operator==(const GridColumnSettings &) const = default;
};

// Twips and screen pixels: the grid works at 15 twips to the pixel (96 dpi),
// whatever the screen, so stored widths mean the same on every machine.
constexpr double TwipsPerPixel = 15.0;
inline int twipsToPixels(double twips) { return int(std::lround(twips / TwipsPerPixel)); }
inline double pixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

} // namespace corvane
