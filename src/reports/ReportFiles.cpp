// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportFiles.h"

#include "platform/core/Numbers.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"

#include <QDir>

#include <cmath>
#include <limits>

namespace corvane::reports {

namespace {

// Turns a report design and its grid columns into the text lines of a saved layout, and reads such
// files back into plain structures. The writing functions only build lists of lines and leave
// saving to the caller. Reading differs between the two files: the key file is parsed leniently,
// with unknown lines passed over, while the column file stops at the first bad item and reports it
// in the result. The key constants and key builders serve both directions, so changing one also
// changes which existing files can be read.
const QString kDesc = QStringLiteral("desc=");
const QString kTitle = QStringLiteral("title=");
const QString kList2 = QStringLiteral("list2=");
const QString kQry = QStringLiteral("qry=");
const QString kPages = QStringLiteral("pages");
const QString kNoDuplicates = QStringLiteral("no_duplicates");
const QString kWrapText = QStringLiteral("wraptext");

QString comboKey(int box)
{
    // The "=" is part of the key, which keeps "combo1=" from matching a line that starts with
    // "combo12=".
    return QStringLiteral("combo%1=").arg(box);
}

QString txtKey(int filter)
{
    // Filters count from 0 in the code and from 1 in the file, so filter 0 is "txt1=".
    return QStringLiteral("txt%1=").arg(filter + 1);
}


QString valueAfterEquals(const QString &line)
{
    // Callers have already matched a key ending in "=", so the first one in the line is the key's
    // own and later ones stay in the value: "qry=a=b" gives "a=b".
    return line.mid(line.indexOf(QLatin1Char('=')) + 1);
}

bool readBool(const QString &item)
{
    if (item == QLatin1String("#TRUE#"))
        return true;
    if (item == QLatin1String("#FALSE#"))
        return false;
    throw runtimeError(err::TypeMismatch);
}

// A row height, width or font size: a number beyond the range of the
// single-precision value the file keeps (a long &H number, "1E400") reads
// as the default.
double readSize(const QString &item, double defaultValue)
{
    const double v = val(item);
    // The magnitude is tested, so a huge negative number falls back to the default too.
    return std::fabs(v) > double(std::numeric_limits<float>::max()) ? defaultValue : v;
}

int readColour(const QString &item)
{
    // Rounds to the nearest whole number, with halves going to the even one in the default
    // rounding mode: 2.5 gives 2 and 3.5 gives 4. The range is tested after rounding and before
    // the cast, which would be undefined for a number that does not fit.
    const double v = std::nearbyint(val(item));
    if (v < -2147483648.0 || v > 2147483647.0)
        throw runtimeError(err::Overflow);
    return static_cast<int>(v);
}

} // namespace

QString layoutBase(const QString &folder, const QString &dbbase, const QString &name)
{
    const QString file = name.startsWith(dbbase + QLatin1Char('_')) ? name : dbbase + QLatin1Char('_') + name;
    return QDir(folder).filePath(file);
}

QStringList layoutFileLines(const QString &description, const ReportDesign &design, const QString &query)
{
    QStringList lines;
    lines << kDesc + description << kTitle + design.title;
    for (const QString &c : design.categories)
        lines << kList2 + c;
    lines << comboKey(1) + design.sort1 << kQry + query;
    if (design.sort2 != kNone)
        lines << comboKey(2) + design.sort2;
    if (design.sort3 != kNone)
        lines << comboKey(3) + design.sort3;
    for (int f = 0; f < 4; ++f) {
        const ReportFilter &filter = design.filters[f];
        // A filter without a value is left out whole, so its category and operator are not saved
        // either.
        if (filter.value.isEmpty())
            continue;
        lines << txtKey(f) + filter.value << comboKey(kCategoryBox[f]) + filter.category
              << comboKey(kOperatorBox[f]) + filter.op;
    }
    // Only "or" is written; a join that is missing from the file stays unset in LayoutFile.
    for (int j = 0; j < 3; ++j)
        if (design.joins[j] == kOr)
            lines << comboKey(kJoinBox[j]) + kOr;
    if (design.pages)
        lines << kPages;
    if (design.noDuplicates)
        lines << kNoDuplicates;
    if (design.wrapText)
        lines << kWrapText;
    return lines;
}

LayoutFile parseLayoutFile(const QStringList &lines)
{
    LayoutFile f;
    for (const QString &line : lines) {
        if (line == kPages) {
            f.pages = true;
        } else if (line == kNoDuplicates) {
            f.noDuplicates = true;
        } else if (line == kWrapText) {
            f.wrapText = true;
        } else if (line.startsWith(kDesc)) {
            f.description = valueAfterEquals(line);
        } else if (line.startsWith(kTitle)) {
            f.title = valueAfterEquals(line);
        } else if (line.startsWith(kList2)) {
            f.categories << valueAfterEquals(line);
        } else if (line.startsWith(kQry)) {
            f.query = valueAfterEquals(line);
        } else {
            for (int box = 1; box <= 14; ++box) {
                if (!line.startsWith(comboKey(box)))
                    continue;
                // Boxes collect every value in file order, while a repeated join line replaces the
                // earlier one. The join index counts from the first join box, so the box after it
                // lands in joins[1].
                if (box < kJoinBox[0])
                    f.boxes[box] << valueAfterEquals(line);
                else
                    f.joins[box - kJoinBox[0]] = valueAfterEquals(line);
                break;
            }
            for (int t = 0; t < 4; ++t)
                if (line.startsWith(txtKey(t)))
                    f.values[t] = valueAfterEquals(line);
        }
    }
    return f;
}

LayoutFile readLayoutFile(const QString &path)
{
    return parseLayoutFile(textfile::readLines(path));
}

QStringList columnFileLines(double rowHeight, const QList<ColumnFormat> &columns, const AppState &st)
{
    QStringList lines;
    lines << textfile::quoted(blankLedSingle(rowHeight));
    for (const ColumnFormat &c : columns) {
        QString type;
        // The field lists are used from index 1, and the loop is bounded by both the count and the
        // list's real size. It runs on after a match, so the last field of that name decides; with
        // no match the type stays empty.
        for (int i = 1; i <= st.fieldcount && i < int(st.fieldname.size()); ++i)
            if (st.fieldname[i] == c.dataField)
                type = st.fieldtype[i];
        // Sizes keep at most four decimals, as the font dialog gives them.
        const double size = std::round(c.fontSize * 10000.0) / 10000.0;
        // The order of these eight items is the file format: readColumnFile takes them back by
        // position, so the two must change together.
        lines << textfile::writeRecord({blankLedSingle(c.width), c.dataField, type, c.fontName, size, c.bold,
                                        c.backColor, c.foreColor});
    }
    return lines;
}

ColumnFileRead readColumnFile(const QString &path)
{
    ColumnFileRead r;
    // A missing file is not a fault: found stays false and error stays empty.
    if (!textfile::exists(path))
        return r;
    r.found = true;
    // step is moved on before each stage, so the handler below can tell which one threw.
    int step = 2;
    try {
        textfile::ItemReader items = textfile::ItemReader::fromFile(path);
        step = 4;
        // Held in a local until every record has been read. If the third record fails, r.columns
        // keeps the first two but r.rowHeight stays empty.
        const double rowHeight = readSize(items.next(), kDefaultRowHeight);
        step = 5;
        while (!items.atEnd()) {
            // A new ColumnFormat for each record, appended only once all its items have been read,
            // so a half-read column does not reach the result.
            ColumnFormat c;
            c.width = readSize(items.next(), kDefaultColumnWidth);
            c.dataField = items.next();
            c.typeCode = items.next();
            c.fontName = items.next();
            c.fontSize = readSize(items.next(), ColumnFormat().fontSize);
            c.bold = readBool(items.next());
            c.backColor = readColour(items.next());
            c.foreColor = readColour(items.next());
            r.columns << c;
        }
        r.rowHeight = rowHeight;
    } catch (...) {
        // The fault is handed back in the result instead of being thrown on, so callers have to
        // look at error as well as found.
        r.error = currentError();
        r.errorStep = step;
    }
    return r;
}

QString counterPath(const QString &folder, const QString &dbbase)
{
    return QDir(folder).filePath(dbbase + QStringLiteral("_item.cnt"));
}

} // namespace corvane::reports
