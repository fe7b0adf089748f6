// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/sources/TextTableReader.h"
#include "platform/core/TextFile.h"

#include "platform/db/sources/TextDecoding.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <limits>

namespace dao::sources {

namespace {

// Reads delimited text into memory and serves it as typed rows. The constructor decodes the bytes,
// splits them into records, sets the header aside if there is one, and settles names and types in
// describeColumns. ColumnGuess picks the narrowest type that fits a column's values, and convert
// later turns the texts into that type. The types must be settled before the first nextRow,
// because nextRow frees each record as it hands it out.
constexpr int kTextSize = 255;
constexpr int kTooManyFields = 3190;

bool isWholeNumber(const QString &v, qint64 *out = nullptr)
{
    const QString t = v.trimmed();
    int i = (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) ? 1 : 0;
    // Blank text and a lone sign end here.
    if (i >= t.size())
        return false;
    // A leading zero ("007") marks a code, not a number: typing it would
    // lose the zeros.
    if (t.size() - i > 1 && t[i] == QLatin1Char('0'))
        return false;
    // isDigit also accepts the digits of other scripts, which the comparison with '9' keeps out.
    for (int k = i; k < t.size(); ++k)
        if (!t[k].isDigit() || t[k].unicode() > '9')
            return false;
    // Digits beyond 64 bits fail here, and the function returns false although the shape was
    // right.
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (out)
        *out = n;
    return ok;
}

bool isDecimalNumber(const QString &v)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(0|[1-9][0-9]*)?(\\.[0-9]+)?([eE][+-]?[0-9]+)?$"));
    const QString t = v.trimmed();
    if (t.isEmpty() || !re.match(t).hasMatch())
        return false;
    bool ok = false;
    t.toDouble(&ok);
    return ok && t != QLatin1String("+") && t != QLatin1String("-") && t != QLatin1String(".");
}

// yyyy-mm-dd or m/d/yyyy, each with an optional h:mm[:ss] time.
QDateTime parseDate(const QString &v)
{
    // Groups 4 to 6 are the time in both patterns, so the code below can read them from whichever
    // one matched.
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression us(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})(?: (\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QString t = v.trimmed();
    int y = 0, m = 0, d = 0;
    QRegularExpressionMatch match = iso.match(t);
    if (match.hasMatch()) {
        y = match.captured(1).toInt();
        m = match.captured(2).toInt();
        d = match.captured(3).toInt();
    } else {
        match = us.match(t);
        if (!match.hasMatch())
            return {};
        m = match.captured(1).toInt();
        d = match.captured(2).toInt();
        y = match.captured(3).toInt();
    }
    // A day that does not exist, such as 2023-02-30, is refused and not moved into March.
    // 13/1/2020 fails as well, as the month comes first.
    const QDate date(y, m, d);
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    if (!match.captured(4).isEmpty()) {
        // Without seconds group 6 is empty and toInt gives 0. An hour of 24 makes the whole value
        // invalid.
        time = QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
        if (!time.isValid())
            return {};
    }
    return QDateTime(date, time);
}

// The type a column's values allow, learnt one value at a time.
class ColumnGuess {
public:
    // The type flags only ever go from true to false, so the order of the values does not matter.
    // An empty value would clear all three, which is why describeColumns does not pass it in.
    void see(const QString &v)
    {
        any = true;
        longest = std::max(longest, static_cast<int>(v.size()));
        if (!whole && !decimal && !date)
            return; // text already: only the length still counts
        qint64 n = 0;
        const bool isWhole = isWholeNumber(v, &n);
        // dbLong holds 32 bits. 3000000000 clears whole but leaves decimal set, so the column
        // becomes dbDouble.
        if (whole && !(isWhole && n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max()))
            whole = false;
        if (decimal && !isWhole && !isDecimalNumber(v))
            decimal = false;
        if (date && !parseDate(v).isValid())
            date = false;
    }
    // Tested from the narrowest type up, since whole numbers leave decimal set too: 1 and 2 give
    // dbLong, 1 and 2.5 give dbDouble, and a number beside a date gives text. Text of 255
    // characters is still dbText, 256 makes it dbMemo.
    int type() const
    {
        if (!any)
            return dbText;
        if (whole)
            return dbLong;
        if (decimal)
            return dbDouble;
        if (date)
            return dbDate;
        return longest > kTextSize ? dbMemo : dbText;
    }

private:
    bool any = false, whole = true, decimal = true, date = true;
    int longest = 0;
};

// A name not yet taken, in any letter case: the name itself, else the name
// with the lowest number after it that is free. The next number to try is
// kept per name, so many columns of one name cost no more than as many
// different ones.
class UniqueNames {
public:
    // The columns a, a, a1 become a, a1 and a11: the third finds its own name taken and starts
    // counting from there.
    QString take(const QString &name)
    {
        QString unique = name;
        if (m_taken.contains(unique.toLower())) {
            int &k = m_next[name.toLower()];
            do
                unique = name + QString::number(++k);
            while (m_taken.contains(unique.toLower()));
        }
        m_taken.insert(unique.toLower());
        return unique;
    }

private:
    QSet<QString> m_taken;
    QHash<QString, int> m_next;
};

} // namespace

TextTableReader::TextTableReader(const QString &tableName, const QByteArray &bytes, bool firstLineNames)
    : m_name(tableName)
{
    split(decodeTextFile(bytes));
    QStringList header;
    if (firstLineNames && !m_rows.empty()) {
        // The header has to leave m_rows before the types are guessed, or its words would turn
        // numeric columns into text.
        header = m_rows.front();
        m_rows.erase(m_rows.begin());
    }
    describeColumns(header);
}

std::unique_ptr<TextTableReader> TextTableReader::fromFile(const QString &tableName, const QString &path,
                                                          bool firstLineNames)
{
    QFile f(path);
    if (!corvane::textfile::openForReading(f))
        throw corvane::Error(jeterr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path),
                             QStringLiteral("Text source"));
    // The file is read whole and closes when f goes out of scope, so the reader holds no open
    // file.
    return std::make_unique<TextTableReader>(tableName, f.readAll(), firstLineNames);
}

void TextTableReader::split(const QString &text)
{
    const qsizetype firstEnd = text.indexOf(QLatin1Char('\n'));
    const QStringView firstLine = QStringView(text).left(firstEnd < 0 ? text.size() : firstEnd);
    // One tab anywhere in the first line makes the tab the delimiter for the whole text; otherwise
    // it is the comma.
    m_delimiter = firstLine.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(',');

    QStringList record;
    QString value;
    bool quoted = false;     // inside double quotes
    bool anything = false;   // the record has any character
    bool blankSoFar = true;  // the value holds only blanks so far
    const qsizetype n = text.size();
    auto endValue = [&] {
        // Checked before the value is added, so a record never holds more than kMaxColumns values.
        if (record.size() >= kMaxColumns)
            throw corvane::Error(kTooManyFields,
                                 QStringLiteral("Too many fields defined: %1 has a line of more than %2 values.")
                                     .arg(m_name)
                                     .arg(kMaxColumns),
                                 m_name);
        record << value;
        value.clear();
        blankSoFar = true;
    };
    auto endRecord = [&] {
        // The last value of a line has no delimiter after it, so it is closed here. An empty line
        // leaves anything false and is dropped, while a line with just "," is kept as two empty
        // values.
        endValue();
        if (anything)
            m_rows.push_back(record);
        record.clear();
        anything = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Two quotes inside a quoted value stand for one, so "say ""hi""" reads as say
                // "hi". Delimiters and line ends inside quotes are kept as part of the value.
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    value += c;
                    blankSoFar = false;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                value += c;
                if (!c.isSpace())
                    blankSoFar = false;
            }
            continue;
        }
        // A quote opens a quoted value only when nothing but blanks came before it, and those
        // blanks are dropped. In 5" the quote is an ordinary character. Text after the closing
        // quote is appended, so "ab"c gives abc.
        if (c == QLatin1Char('"') && blankSoFar) {
            value.clear();
            quoted = true;
            anything = true;
        } else if (c == m_delimiter) {
            endValue();
            anything = true;
        } else if (c == QLatin1Char('\n')) {
            endRecord();
        } else if (c == QLatin1Char('\r')) {
            // CR LF counts as one line end, and a CR on its own ends the record too.
            if (i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            endRecord();
        } else {
            value += c;
            anything = true;
            if (!c.isSpace())
                blankSoFar = false;
        }
    }
    // Closes a last line that has no line end, and also a quoted value that is never closed. After
    // a final line end nothing is pending, so no extra row appears.
    if (anything || !value.isEmpty())
        endRecord();
}

void TextTableReader::describeColumns(const QStringList &header)
{
    // The widest record sets the number of columns: a row longer than the header adds columns
    // named F and their position.
    qsizetype columns = header.size();
    for (const QStringList &row : m_rows)
        columns = std::max(columns, row.size());

    // One pass over the values, each to its column's guess: rows of any
    // length cost what they hold.
    std::vector<ColumnGuess> guesses(static_cast<size_t>(columns));
    for (const QStringList &row : m_rows)
        for (qsizetype c = 0; c < row.size(); ++c)
            if (!row[c].isEmpty())
                guesses[static_cast<size_t>(c)].see(row[c]);

    UniqueNames names;
    for (qsizetype c = 0; c < columns; ++c) {
        FieldInfo f;
        QString name = c < header.size() ? header[c].trimmed() : QString();
        if (name.isEmpty())
            name = QStringLiteral("F%1").arg(c + 1);
        // Brackets and dots cannot stand in a Jet name; Jet puts '#' for '.'.
        name.replace(QLatin1Char('.'), QLatin1Char('#'));
        name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        // Taken only after the replacements above, since "a.b" and "a#b" become the same name; the
        // second is then a#b1. Made-up names pass through here too, in case the header already
        // holds an F2.
        f.name = names.take(name);
        f.ordinalPosition = static_cast<int>(c);
        f.sourceTable = m_name;
        // A column without a single value stays dbText.
        f.type = guesses[static_cast<size_t>(c)].type();
        switch (f.type) {
        case dbLong: f.size = 4; break;
        case dbDouble:
        case dbDate: f.size = 8; break;
        case dbMemo: f.size = 0; break;
        default: f.size = kTextSize; break;
        }
        m_fields << f;
    }
}

// Applies the same rules as the columns of a file, but sees empty texts as well: one of them makes
// the result text. An empty list gives dbText.
int TextTableReader::typeOfValues(const QStringList &values)
{
    ColumnGuess guess;
    for (const QString &v : values)
        guess.see(v);
    return guess.type();
}

// Empty text is Null for every type, and so is text that does not parse as the number or date
// asked for; no error is raised. Text and Memo values are returned untrimmed.
QVariant TextTableReader::convert(const QString &text, int type)
{
    if (text.isEmpty())
        return {};
    switch (type) {
    case dbLong: {
        bool ok = false;
        const int n = text.trimmed().toInt(&ok);
        return ok ? QVariant(n) : QVariant();
    }
    case dbDouble: {
        bool ok = false;
        const double d = text.trimmed().toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case dbDate: {
        const QDateTime dt = parseDate(text);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    default:
        return text;
    }
}

bool TextTableReader::nextRow(QVariantList &row)
{
    if (m_next >= m_rows.size())
        return false;
    QStringList &values = m_rows[m_next++];
    // The row gets one value per field whatever the record's length, and fields beyond its end are
    // Null.
    row.resize(m_fields.size());
    for (qsizetype c = 0; c < m_fields.size(); ++c)
        row[c] = c < values.size() ? convert(values[c], m_fields[c].type) : QVariant();
    values = QStringList(); // handed out: free it
    return true;
}

} // namespace dao::sources
