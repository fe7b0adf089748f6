// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/TextImportFile.h"

#include "platform/core/Numbers.h"
#include "platform/core/TextFile.h"
#include "platform/core/Trim.h"

namespace corvane::importers {

namespace {

constexpr QChar kQuote = u'"';
constexpr QChar kBlank = u' ';

// A quoted field starting at pos: blanks, an opening quote, the text with
// "" for one quote, a closing quote, blanks, then the delimiter or the end
// of the line. On success text is the field's text and end the index of
// its delimiter (or the line's size).
bool quotedField(const QString &line, qsizetype pos, QChar delim, QString &text, qsizetype &end)
{
    // On a false return text may hold part of the field and end is untouched, so splitFields
    // ignores both and splits the same stretch again at the plain delimiter.
    const qsizetype n = line.size();
    qsizetype i = pos;
    while (i < n && line.at(i) == kBlank)
        ++i;
    if (i >= n || line.at(i) != kQuote)
        return false;
    text.clear();
    for (++i; i < n; ++i) {
        const QChar c = line.at(i);
        if (c != kQuote) {
            text += c;
            continue;
        }
        // This test must come before the closing-quote case: in "a""b" the quote after a is
        // followed by another, so one quote is added, both are passed, and the text becomes a"b.
        if (i + 1 < n && line.at(i + 1) == kQuote) {
            text += kQuote;
            ++i;
            continue;
        }
        // Blanks after the closing quote are dropped. For "x" ,y the closing quote is at index 2,
        // j moves past the blank at 3, and end becomes 4, the comma.
        qsizetype j = i + 1;
        while (j < n && line.at(j) == kBlank)
            ++j;
        if (j < n && line.at(j) != delim)
            return false; // text after the closing quote: an ordinary field
        end = j;
        return true;
    }
    return false; // never closed
}

} // namespace

QString delimiterOf(const QString &answer)
{
    // Trimming comes before the comparison, so TAB with blanks around it still counts. The
    // comparison heeds letter case: tab gives the single character t.
    const QString trimmed = trimBlanks(answer);
    if (trimmed == QLatin1String("TAB"))
        return QStringLiteral("\t");
    return trimmed.left(1);
}

QList<TextField> splitFields(const QString &line, QChar delim)
{
    QList<TextField> fields;
    const qsizetype n = line.size();
    // When the delimiter is itself a double quote, quoting is switched off, since one character
    // cannot both enclose and separate fields.
    const bool quotes = delim != kQuote;
    qsizetype pos = 0;
    for (;;) {
        QString text;
        qsizetype end = 0;
        if (quotes && quotedField(line, pos, delim, text, end)) {
            fields.append({text, pos, true});
        } else {
            end = line.indexOf(delim, pos);
            if (end < 0)
                end = n;
            fields.append({line.mid(pos, end - pos), pos, false});
        }
        // A delimiter as the last character still yields a final empty field: for "a," the first
        // pass ends at index 1, the next starts at 2, finds nothing and returns two fields.
        if (end >= n)
            return fields;
        pos = end + 1;
    }
}

qsizetype fieldCount(const QString &line, QChar delim)
{
    return splitFields(line, delim).size();
}

QList<TextField> lineFields(const QString &line, QChar delim, int count)
{
    QList<TextField> values;
    // From here on the result has exactly count entries, which lets callers index it by field
    // number without looking at the line's real length.
    if (count < 1)
        return values;
    QList<TextField> fields = splitFields(line, delim);
    values.reserve(count);
    for (int k = 0; k < count; ++k) {
        if (k >= fields.size())
            values.append({QString(), line.size(), false});
        else if (k == count - 1 && fields.size() > count)
            values.append({line.mid(fields.at(k).start), fields.at(k).start, false}); // a long line: its whole rest
        else
            values.append(std::move(fields[k]));
    }
    return values;
}

QStringList lineValues(const QString &line, QChar delim, int count)
{
    QStringList values;
    for (TextField &f : lineFields(line, delim, count))
        values.append(std::move(f.text));
    return values;
}

QString cleanValue(QString value)
{
    // Quotes are looked for before blanks are trimmed, so a blank outside a quote keeps that quote
    // in the value. A value of one lone quote becomes empty.
    if (value.startsWith(kQuote))
        value.remove(0, 1);
    if (value.endsWith(kQuote))
        value.chop(1);
    return trimBlanks(value);
}

QString storedText(const TextField &field)
{
    // Blanks inside the quotes of a quoted field are data and survive, while an ordinary field
    // loses its outer ones.
    return field.quoted ? field.text : cleanValue(field.text);
}

TextFileName kindOfName(const QString &name)
{
    const QString lower = name.toLower();
    // The ending is compared without a dot, so a name such as songstxt is taken as text too.
    for (const char *ending : {"txt", "text", "tsv", "csv"})
        if (lower.endsWith(QLatin1String(ending)))
            return TextFileName::Text;
    if (lower.endsWith(QLatin1String("xls")))
        return TextFileName::Spreadsheet;
    if (lower.endsWith(QLatin1String("mdb")))
        return TextFileName::Database;
    return TextFileName::Other;
}

QStringList readFirstLines(const QString &path, int count)
{
    textfile::LineReader reader = textfile::LineReader::fromFile(path);
    QStringList lines;
    while (lines.size() < count && !reader.atEnd())
        lines.append(reader.next());
    return lines;
}

QStringList fieldList(const QString &sampleLine, QChar delim, int fieldsPerLine)
{
    // The heading takes row 0, so row k is field k. setTextMatch relies on this when it uses the
    // row as its index.
    QStringList list{QStringLiteral("DATA TO IMPORT")};
    const QStringList values = lineValues(sampleLine, delim, fieldsPerLine);
    for (int k = 1; k <= values.size(); ++k) {
        const QString &v = values.at(k - 1);
        if (k == values.size() || !v.isEmpty())
            list.append(blankLed(k) + QLatin1Char('-') + v);
        else
            list.append(blankLed(k) + QStringLiteral("-no data"));
    }
    return list;
}

QStringList sampleValues(const QStringList &lines, QChar delim, int fieldsPerLine, int s)
{
    QStringList samples;
    // This check also covers a fieldsPerLine of 0, and it keeps s - 1 within the values that
    // lineValues returns below.
    if (s < 1 || s > fieldsPerLine)
        return samples;
    for (const QString &line : lines) {
        const QString v = lineValues(line, delim, fieldsPerLine).at(s - 1);
        if (!v.isEmpty())
            samples.append(v);
    }
    return samples;
}

} // namespace corvane::importers
