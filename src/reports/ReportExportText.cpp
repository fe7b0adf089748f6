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
    std::vector<QString> all(m_widths.size());
    for (size_t c = 0; c < all.size(); ++c)
        all[c] = values.value(qsizetype(c));
    QString out;
    appendLine(out, all.data());
    return out;
}

void FixedWidthLayout::appendLine(QString &out, const QString *values) const
{
    const qsizetype start = out.size();
    const int columns = int(m_widths.size());
    for (int c = 0; c + 1 < columns; ++c) {
        const QString &v = values[c];
        const int w = width(c);
        out += u' ';
        if (v.size() >= w) {
            out.append(v.constData(), w);
        } else {
            out += v;
            out.resize(out.size() + (w - v.size()), u' ');
        }
    }
    if (columns > 0) {
        out += u' ';
        out += values[columns - 1];
    }
    qsizetype end = out.size();
    while (end > start && out[end - 1] == u' ')
        --end;
    out.truncate(end);
    qsizetype first = start;
    while (first < end && out[first] == u' ')
        ++first;
    if (first > start)
        out.remove(start, first - start);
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

bool FixedWidthLayout::build(const QStringList &names, int rows, const std::function<const QString *(int)> &rowValues,
                             int maximum, const std::function<bool(int, int)> &progress,
                             const std::function<void(const QString &)> &put)
{
    FixedWidthLayout layout(int(names.size()), maximum);
    const size_t measured = layout.m_widths.size() > 0 ? layout.m_widths.size() - 1 : 0;
    for (int r = 0; r < rows; ++r) {
        const QString *values = rowValues(r);
        for (size_t c = 0; c < measured; ++c)
            layout.m_widths[c] = std::max(layout.m_widths[c], int(values[c].size()));
        if (progress && !progress(1, r))
            return false;
    }
    put(header(names));
    put(note());
    put(QString());
    QString line;
    line.reserve(512);
    for (int r = 0; r < rows; ++r) {
        line.truncate(0);
        layout.appendLine(line, rowValues(r));
        put(line);
        if (progress && !progress(2, r))
            return false;
    }
    return true;
}

std::optional<QByteArray> FixedWidthLayout::file(const QStringList &names, int rows,
                                                 const std::function<QStringList(int)> &rowValues, int maximum,
                                                 const std::function<bool(int, int)> &progress)
{
    const size_t columns = size_t(names.size());
    std::vector<QString> values(columns);
    auto row = [&](int r) {
        const QStringList v = rowValues(r);
        for (size_t c = 0; c < columns; ++c)
            values[c] = v.value(qsizetype(c));
        return values.data();
    };
    QByteArray out;
    if (!build(names, rows, row, maximum, progress, [&out](const QString &line) {
            out += textfile::toWindows1252(line);
            out += "\r\n";
        }))
        return std::nullopt;
    return out;
}

bool FixedWidthLayout::write(const QString &path, const QStringList &names, const std::vector<QString> &texts,
                             int maximum, const std::function<bool(int, int)> &progress)
{
    const size_t columns = size_t(names.size());
    const int rows = columns > 0 ? int(texts.size() / columns) : 0;
    textfile::StreamWriter out(path, textfile::Encoding::Windows1252);
    if (!build(names, rows, [&](int r) { return texts.data() + size_t(r) * columns; }, maximum, progress,
               [&out](const QString &line) { out.writeLine(line); }))
        return false;
    out.commit();
    return true;
}

} // namespace corvane::reports
