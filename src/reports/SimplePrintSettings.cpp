// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SimplePrintSettings.h"

#include "platform/core/Numbers.h"
#include "platform/core/TextFile.h"

#include <QDir>

#include <cmath>

namespace corvane::reports {

namespace {

// Reads and writes the quick print's saved layout files and converts their text items to numbers,
// colours and truth values. A conversion that fails throws with the offending text attached;
// parseColumnLayout catches this and returns what it has read so far together with the error.
// Saving takes the category list from the same columns as the layout, so that the next query
// matches it. Items in the column layout carry no names, so writer and parser must keep the same
// order.
Error typeMismatch(const QString &item)
{
    return Error(err::TypeMismatch, runtimeErrorText(err::TypeMismatch), item);
}

bool truthItem(const QString &item)
{
    const QString t = item.trimmed();
    if (t.compare(QLatin1String("#TRUE#"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0)
        return false;
    throw typeMismatch(item);
}

} // namespace

double fileNumber(const QString &text)
{
    QString t = text.trimmed();
    // Blank text counts as 0 here; a caller that must refuse it has to check beforehand.
    if (t.isEmpty())
        return 0.0;
    // Both "8,25" and "8.25" give 8.25. A thousands separator is not understood: "1,234.5" becomes
    // "1.234.5" and is a type mismatch.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        throw typeMismatch(text);
    return d;
}

int fileColor(const QString &text)
{
    // Rounding comes before the range check, so 2147483647.4 still fits. The check has to precede
    // the cast, because converting a double outside the range of int is undefined.
    const double d = std::round(fileNumber(text));
    if (d < -2147483648.0 || d > 2147483647.0)
        throw Error(err::Overflow, runtimeErrorText(err::Overflow), text);
    return int(d);
}

SimplePrintFiles SimplePrintFiles::in(const QString &programFolder, const QString &dbbase)
{
    const QDir dir(programFolder);
    SimplePrintFiles f;
    f.categoryList = dir.filePath(dbbase + QStringLiteral("ssf.txt"));
    f.columnLayout = dir.filePath(dbbase + QStringLiteral("ss.grd"));
    f.settings = dir.filePath(dbbase + QStringLiteral("ss.lay"));
    f.caption = dir.filePath(dbbase + QStringLiteral("sstitle.grd"));
    // The one name without dbbase, so every catalogue shares this file.
    f.pageSetup = dir.filePath(QStringLiteral("pagesetupss.dat"));
    return f;
}

QString typeCodeOf(const QString &dataField, const QStringList &names, const QStringList &typeCodes)
{
    // The loop does not stop at a match, so the last of several equal names wins. It ends with the
    // shorter list, and the code stays empty when the name is not found.
    QString code;
    for (qsizetype i = 0; i < names.size() && i < typeCodes.size(); ++i)
        if (names[i] == dataField)
            code = typeCodes[i];
    return code;
}

QStringList columnLayoutLines(double rowHeight, const QList<SimplePrintColumn> &columns)
{
    QStringList lines;
    lines << textfile::quoted(blankLedSingle(rowHeight));
    for (const SimplePrintColumn &c : columns) {
        // The font size keeps four decimals, as a currency value does.
        const double size = std::round(c.fontSize * 10000.0) / 10000.0;
        lines << textfile::writeRecord({blankLedSingle(c.width), c.dataField, c.typeCode, c.fontName, size, c.bold,
                                        c.backColor, c.foreColor});
    }
    return lines;
}

SimplePrintColumnLayout parseColumnLayout(const QString &text)
{
    SimplePrintColumnLayout layout;
    // Blank lines after the last column are no column.
    QString body = text;
    while (!body.isEmpty() && body.back().isSpace())
        body.chop(1);
    textfile::ItemReader in(body);
    try {
        layout.rowHeight = fileNumber(in.next());
        while (!in.atEnd()) {
            SimplePrintColumn c;
            c.width = fileNumber(in.next());
            c.dataField = in.next();
            c.typeCode = in.next();
            c.fontName = in.next();
            c.fontSize = fileNumber(in.next());
            c.bold = truthItem(in.next());
            c.backColor = fileColor(in.next());
            c.foreColor = fileColor(in.next());
            // A column is added only after all eight of its items were read, so an error halfway
            // drops that column and keeps the ones before it.
            layout.columns << c;
        }
    } catch (const Error &e) {
        layout.error = e;
    }
    return layout;
}

SimplePrintColumnLayout readColumnLayout(const QString &path)
{
    // Reading the file happens outside the parser's try block, so an error raised there reaches
    // the caller as an exception and not in layout.error.
    return parseColumnLayout(textfile::readText(path));
}

QStringList settingsLines(const QString &orderPart, bool wrapText)
{
    // This line is written even when there is no sort, so the file then begins with a bare
    // "orderby=".
    QStringList lines{QStringLiteral("orderby=") + orderPart};
    if (wrapText)
        lines << QStringLiteral("wraptext");
    return lines;
}

std::optional<bool> readWrapSetting(const QString &path)
{
    if (!textfile::exists(path))
        return std::nullopt;
    // The result has three states: nothing without a file, false for a file that lacks the line,
    // true when it is found. The match is exact, in case and blanks too, and the line may stand
    // anywhere.
    bool wrap = false;
    for (const QString &line : textfile::readLines(path))
        if (line == QLatin1String("wraptext"))
            wrap = true;
    return wrap;
}

QStringList readCategoryList(const QString &path)
{
    QStringList names;
    if (!textfile::exists(path))
        return names;
    // Blank lines are skipped but names are kept untrimmed. A missing file and one with only blank
    // lines both give an empty list, which the query takes as every category.
    for (const QString &line : textfile::readLines(path))
        if (!line.trimmed().isEmpty())
            names << line;
    return names;
}

void saveSimplePrintLayout(const SimplePrintFiles &files, double rowHeight, const QList<SimplePrintColumn> &columns,
                           const QString &orderPart, bool wrapText)
{
    textfile::writeLines(files.columnLayout, columnLayoutLines(rowHeight, columns));
    textfile::writeLines(files.settings, settingsLines(orderPart, wrapText));
    QStringList names;
    for (const SimplePrintColumn &c : columns)
        names << c.dataField;
    textfile::writeLines(files.categoryList, names);
}

void removeSimplePrintLayout(const SimplePrintFiles &files)
{
    // The caption and page setup files are not part of the layout and stay. Without the category
    // list, the next opening lists every category.
    for (const QString &path : {files.columnLayout, files.settings, files.categoryList})
        textfile::removeIfExists(path);
}

} // namespace corvane::reports
