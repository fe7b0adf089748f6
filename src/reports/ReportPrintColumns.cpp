// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportPrintColumns.h"

#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/core/Trim.h"
#include "platform/core/ValueText.h"

#include <cmath>

namespace corvane::reports {

double roundHalfEven(double v)
{
    // floor goes towards minus infinity, so the difference lies from 0 up to 1 for negative values
    // as well. 2.5 gives 2, 3.5 gives 4, and -0.5 has down = -1, which is odd, and so gives 0.
    const double down = std::floor(v);
    const double diff = v - down;
    if (diff < 0.5)
        return down;
    if (diff > 0.5)
        return down + 1;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

int songLineLimit(int columns)
{
    // Any count other than 3 gets the two-column limit.
    return columns == 3 ? 33 : 55;
}

std::optional<int> marginFromAnswer(const QString &answer)
{
    // val reads the number an answer begins with, so "12 wide" passes both range tests as 12 and
    // fails only at the strict conversion below. "5.9" gives 5, and "15.5" is asked again.
    const double v = val(answer);
    if (v < 6)
        return 5;
    if (v > 15)
        return std::nullopt;
    bool ok = false;
    const double whole = answer.trimmed().toDouble(&ok);
    if (!ok)
        throw runtimeError(err::TypeMismatch);
    return int(std::floor(whole));
}

ColumnsAnswer columnsFromAnswer(const QString &answer)
{
    ColumnsAnswer out;
    const QString typed = answer.trimmed();
    if (typed.isEmpty())
        return out;
    // Rounding comes before the tests, so "0.4" ends the printout like 0, "1.5" counts as 2, and
    // "3.5" becomes 4 and is refused.
    const double n = roundHalfEven(val(typed));
    if (n == 0 || n == 9)
        return out;
    if (n == 2 || n == 3) {
        out.kind = ColumnsAnswer::Kind::Columns;
        out.columns = int(n);
        return out;
    }
    out.kind = ColumnsAnswer::Kind::AskAgain;
    out.message = QStringLiteral("you entered ") + blankLed(n) + QStringLiteral(" and that is not number 2 or 3");
    return out;
}

int charWidth(double twips, double points)
{
    if (points <= 0)
        return 1;
    // At 8.5 points a character takes 105 twips, so a column of 1500 twips holds 14 characters
    // (14.28 cut down).
    const double chars = std::floor(twips / (points * 105.0 / 8.5));
    // The cap is applied before the conversion, since a double too large for an int has no defined
    // result there.
    return chars < 1 ? 1 : int(std::min(chars, 100000.0));
}

int categoryWidth(const QList<PreviewColumn> &columns, const QString &category)
{
    int width = 1;
    for (const PreviewColumn &c : columns)
        if (c.dataField == category)
            width = charWidth(c.width, c.fontSize);
    return width;
}

QString fitValue(const QVariant &value, int width)
{
    // A TAB or line break would push the rest of the row along or split it.
    QString text = value.isNull() || !value.isValid()
        ? QStringLiteral(" ")
        : controlsToBlanks(valueText(value, ValueFormat::Program)).left(width);
    // Leading blanks go after the cut to width, so they use up room: two blanks and "abcdef" at
    // width 5 are cut to two blanks and "abc", and print as "abc" with two blanks behind. A Null,
    // held as one blank, ends up empty here and prints as "_".
    qsizetype lead = 0;
    while (lead < text.size() && text[lead] == u' ')
        ++lead;
    text = text.mid(lead);
    if (text.isEmpty())
        text = QStringLiteral("_");
    return text.left(width).leftJustified(width, u' ');
}

bool blankCategory(const QString &name)
{
    return trimBlanks(name).isEmpty();
}

QString songLine(const QStringList &categories, const QList<int> &widths, const QList<QVariant> &values)
{
    QString line;
    for (qsizetype i = 0; i < categories.size(); ++i) {
        // The index still advances past a blank category, so the three lists must stay parallel.
        if (blankCategory(categories[i]))
            continue;
        line += u' ' + fitValue(values.value(i), widths.value(i, 1));
    }
    return line;
}

int songLineLength(const QStringList &categories, const QList<int> &widths)
{
    int length = 0;
    for (qsizetype i = 0; i < categories.size(); ++i)
        if (!blankCategory(categories[i]))
            length += 1 + widths.value(i, 1);
    return length;
}

bool narrowToFit(QList<PreviewColumn> &columns, const QStringList &categories, int limit)
{
    // Measures afresh from the columns as they now stand, so every pass of the loop sees the
    // widths the pass before it left.
    auto length = [&] {
        QList<int> widths;
        for (const QString &c : categories)
            widths << categoryWidth(columns, c);
        return songLineLength(categories, widths);
    };
    bool changed = false;
    while (length() > limit) {
        bool pass = false;
        for (PreviewColumn &c : columns) {
            // Rounding down makes each step a real reduction: 1500 becomes 1455, then 1411. A
            // column at 103 would become 99 and stays as it is, so the passes run out and the loop
            // ends even when the limit cannot be met.
            const double narrower = std::floor(c.width * 0.97);
            if (c.dataField != QLatin1String("ID") && narrower > 100) {
                c.width = narrower;
                pass = true;
            }
        }
        if (!pass)
            break;
        changed = true;
    }
    return changed;
}

QStringList pageLines(int margin, int page, const QString &title, const QStringList &songLines, int columns)
{
    const QString blanks(margin, u' ');
    QStringList out;
    out << QString() << blanks + QStringLiteral("Page # ") + QString::number(page) + u' ' + title << QString();
    for (int k = 0; k < kLinesPerColumn; ++k) {
        QString row = blanks + songLines.value(k);
        for (int c = 1; c < columns; ++c)
            row += u' ' + songLines.value(k + c * kLinesPerColumn);
        out << row;
    }
    return out;
}

FontColumnAnswer fontColumnFromAnswer(const QString &answer, int columnCount)
{
    FontColumnAnswer out;
    const double number = val(answer);
    if (number > columnCount) {
        out.kind = FontColumnAnswer::Kind::AskAgain;
        out.message = QStringLiteral("there are only ") + blankLed(columnCount)
            + QStringLiteral(" in the search grid.  please choose another column number");
        return out;
    }
    if (number < 0) {
        out.kind = FontColumnAnswer::Kind::AskAgain;
        out.message = QStringLiteral("no negative numbers allowed. Please choose a column number");
        return out;
    }
    // "1" gives index 0 and "2.5" gives 1.5, rounded to index 2. "0.5" gives -0.5, which rounds to
    // 0 and means the first column, while "0" gives -1 and leaves the whole grid chosen. The test
    // against the column count above keeps the index within the grid.
    const double index = roundHalfEven(number - 1);
    if (index >= 0) {
        out.kind = FontColumnAnswer::Kind::Column;
        out.column = int(index);
    }
    return out;
}

} // namespace corvane::reports
