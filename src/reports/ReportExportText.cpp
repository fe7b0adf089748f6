// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportExportText.h"

#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/core/TextFile.h"
#include "platform/core/Trim.h"

#include <QDir>

#include <cmath>

namespace corvane::reports {

QString delimiterPrompt()
{
    return QStringLiteral("Enter the character you wish to use to separate the data from each other.\r\n"
                          "MOST POPULAR delimiters or separators are | , ; _ \r\n"
                          " If you want TAB then TYPE the word TAB\r\n"
                          "(don't press the tab key)\r\n"
                          "Do not use a character that would be easily found in your data normally");
}

std::optional<QString> delimiterFromAnswer(const QString &answer)
{
    const QString typed = trimBlanks(answer);
    if (typed.isEmpty())
        return std::nullopt;
    if (typed.toUpper() == QLatin1String("TAB"))
        return QStringLiteral("\t");
    return typed.left(1);
}

QString htmlPageName(const QString &answer)
{
    const QString name = trimBlanks(answer);
    if (name.isEmpty() || name.contains(u'.'))
        return name;
    return name + QStringLiteral(".html");
}

QString maximumFile(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("maxc.txt"));
}

int readStoredMaximum(const QString &path)
{
    if (!textfile::exists(path))
        return 0;
    textfile::ItemReader items = textfile::ItemReader::fromFile(path);
    if (items.atEnd())
        return 0;
    const double v = std::floor(val(items.next()));
    return v < -32768 || v > 32767 ? 0 : int(v);
}

void storeMaximum(const QString &path, int maximum)
{
    textfile::writeLines(path, {blankLed(maximum) + u' '});
}

int maximumFromAnswer(const QString &answer)
{
    const double v = std::floor(val(answer));
    if (v < -32768 || v > 32767)
        throw runtimeError(err::Overflow);
    return int(v);
}

FixedWidthLayout::FixedWidthLayout(int columns, int maximum)
    : m_maximum(maximum), m_widths(size_t(std::max(columns, 0)), 0)
{
}

void FixedWidthLayout::measure(const QStringList &values)
{
    for (size_t c = 0; c + 1 < m_widths.size(); ++c)
        m_widths[c] = std::max(m_widths[c], int(values.value(qsizetype(c)).size()));
}

int FixedWidthLayout::width(int column) const
{
    const int w = m_widths.at(size_t(column));
    return m_maximum > 0 && w > m_maximum ? m_maximum : w;
}

QString FixedWidthLayout::line(const QStringList &values) const
{
    QString out;
    const int columns = int(m_widths.size());
    for (int c = 0; c + 1 < columns; ++c)
        out += u' ' + values.value(c).left(width(c)).leftJustified(width(c), u' ');
    if (columns > 0)
        out += u' ' + values.value(columns - 1);
    return trimBlanks(out);
}

QString FixedWidthLayout::header(const QStringList &names)
{
    QString out;
    for (const QString &n : names)
        if (!n.isEmpty())
            out += n + QStringLiteral("   ");
    return trimBlanks(out);
}

QString FixedWidthLayout::note()
{
    return QStringLiteral(
        "The column names above have not been programmed to distribute across the columns below yet)");
}

std::optional<QByteArray> FixedWidthLayout::file(const QStringList &names, int rows,
                                                 const std::function<QStringList(int)> &rowValues, int maximum,
                                                 const std::function<bool(int, int)> &progress)
{
    FixedWidthLayout layout(int(names.size()), maximum);
    for (int r = 0; r < rows; ++r) {
        layout.measure(rowValues(r));
        if (progress && !progress(1, r))
            return std::nullopt;
    }
    QByteArray out = textfile::toWindows1252(header(names) + QStringLiteral("\r\n") + note()
                                             + QStringLiteral("\r\n\r\n"));
    for (int r = 0; r < rows; ++r) {
        out += textfile::toWindows1252(layout.line(rowValues(r)));
        out += "\r\n";
        if (progress && !progress(2, r))
            return std::nullopt;
    }
    return out;
}

} // namespace corvane::reports
