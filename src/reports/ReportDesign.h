// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the report designer's boxes hold, as plain values: the categories in
// column order, the title, three sort keys, four filters with the and/or
// words between them, and the three options. The designer window reads its
// controls into a ReportDesign before it builds the report query or saves a
// layout, and fills them from a layout file through ReportLayoutFile.

#include <QString>
#include <QStringList>

#include <array>

namespace corvane::reports {

inline const QString kNone = QStringLiteral("NONE");
inline const QString kAnd = QStringLiteral("and");
inline const QString kOr = QStringLiteral("or");

// One filter: its category box, operator box and value box.
struct ReportFilter {
    QString category;
    QString op;
    QString value;
};

// The designer's boxes by number (Combo1 .. Combo14): the category and
// operator box of filters 1 to 4, and the and/or box before filters 2 to 4.
constexpr std::array<int, 4> kCategoryBox{4, 5, 8, 10};
constexpr std::array<int, 4> kOperatorBox{6, 7, 9, 11};
constexpr std::array<int, 3> kJoinBox{12, 13, 14};

struct ReportDesign {
    QString title;                        // txtTitle
    QStringList categories;               // List2, in column order
    QString sort1, sort2, sort3;          // Combo1..Combo3; 2 and 3 may read "NONE"
    // Filters 1..4: (Combo4, Combo6, txt1), (Combo5, Combo7, txt2),
    // (Combo8, Combo9, txt3), (Combo10, Combo11, txt4).
    std::array<ReportFilter, 4> filters;
    // The and/or boxes before filters 2, 3 and 4 (Combo12..Combo14).
    std::array<QString, 3> joins{kAnd, kAnd, kAnd};
    bool pages = false;                   // chkPage "Number Each Page"
    bool noDuplicates = false;            // chkDuplicate
    bool wrapText = false;                // chkwraptext
};

} // namespace corvane::reports
