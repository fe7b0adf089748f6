// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the report designer's boxes hold after its load, worked out without
// the window: the catalogue's categories, the sort and filter boxes (filled
// as getcombolist fills them, after the values a saved layout put first),
// the operator boxes, the and/or boxes, the value boxes, the title and the
// options. The window fills its controls from it without raising their
// change events: the operator lists that the first category boxes' change
// handling gives a new report are already worked in.

#include "app/shared/AppState.h"
#include "reports/ReportFiles.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace corvane::reports {

// The title box's text until a report gives it one.
inline const QString kTitlePrompt = QStringLiteral("Enter the Title of your report HERE");

struct DesignerContents {
    QStringList categories;                 // List1: every category in table order
    QStringList chosen;                     // List2
    // Combo1 .. Combo14 (index 0 unused): items and the selected item, -1
    // for none.
    std::array<QStringList, 15> boxes;
    std::array<int, 15> selected{};
    QString title = kTitlePrompt;
    std::array<QString, 4> values;          // txt1 .. txt4
    bool pages = false;
    bool noDuplicates = false;
    bool wrapText = false;
};

// layout: the key file of a saved report, nothing for a new one.
DesignerContents designerContents(const std::optional<LayoutFile> &layout, const AppState &st);

} // namespace corvane::reports
