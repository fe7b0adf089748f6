// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/EntryText.h"

#include "platform/core/Error.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace corvane::entry {

namespace {

bool isBlankForVal(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

double radixReading(const QString &s, int pos, int radix)
{
    qint64 v = 0;
    int digits = 0;
    for (; pos < s.size(); ++pos) {
        const int d = s[pos].unicode() < 128 ? QChar(s[pos]).digitValue() : -1;
        const int hex = s[pos].toLower().unicode() - u'a' + 10;
        const int digit = d >= 0 ? d : (radix == 16 && hex >= 10 && hex < 16 ? hex : -1);
        if (digit < 0 || digit >= radix)
            break;
        v = v * radix + digit;
        ++digits;
        if (v > 0xFFFFFFFFLL)
            throw Error(6, QStringLiteral("Overflow"));
    }
    // &H and &O numbers are 16-bit when they fit in 16 bits, else 32-bit,
    // and are read as signed values.
    if (v <= 0xFFFF && (radix == 16 ? digits <= 4 : v <= 0177777))
        return static_cast<double>(static_cast<qint16>(static_cast<quint16>(v)));
    return static_cast<double>(static_cast<qint32>(static_cast<quint32>(v)));
}

} // namespace

double numericReading(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlankForVal(c))
            s.append(c);

    if (s.size() >= 2 && s[0] == u'&') {
        const QChar r = s[1].toUpper();
        if (r == u'H')
            return radixReading(s, 2, 16);
        if (r == u'O')
            return radixReading(s, 2, 8);
        return 0.0;
    }

    int pos = 0;
    QString number;
    if (pos < s.size() && (s[pos] == u'+' || s[pos] == u'-'))
        number.append(s[pos++]);
    bool digits = false;
    while (pos < s.size() && s[pos].isDigit() && s[pos].unicode() < 128) {
        number.append(s[pos++]);
        digits = true;
    }
    if (pos < s.size() && s[pos] == u'.') {
        number.append(s[pos++]);
        while (pos < s.size() && s[pos].unicode() < 128 && s[pos].isDigit()) {
            number.append(s[pos++]);
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    if (pos < s.size() && (s[pos] == u'e' || s[pos] == u'E' || s[pos] == u'd' || s[pos] == u'D')) {
        int p = pos + 1;
        QString exponent = QStringLiteral("e");
        if (p < s.size() && (s[p] == u'+' || s[p] == u'-'))
            exponent.append(s[p++]);
        bool expDigits = false;
        while (p < s.size() && s[p].unicode() < 128 && s[p].isDigit()) {
            exponent.append(s[p++]);
            expDigits = true;
        }
        if (expDigits)
            number.append(exponent);
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    if (!ok || std::isinf(v))
        throw Error(6, QStringLiteral("Overflow"));
    return v;
}

QString numberText(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    if (std::floor(value) == value && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    QString t = QString::number(value, 'g', 15);
    t.replace(u'e', u'E');
    return t;
}

double roundHalfEven(double value)
{
    const double f = std::floor(value);
    const double diff = value - f;
    if (diff > 0.5)
        return f + 1.0;
    if (diff < 0.5)
        return f;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

QString trimBlanks(const QString &text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b);
}

std::optional<QDate> parseUserDate(const QString &text, const QString &pattern)
{
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{1,4})[/.\\-](\\d{1,4})[/.\\-](\\d{1,4})$"));
    const QRegularExpressionMatch m = shape.match(trimBlanks(text));
    if (!m.hasMatch())
        return std::nullopt;
    const QString a = m.captured(1), b = m.captured(2), c = m.captured(3);

    // Order of day, month and year as the pattern writes them.
    QString order;
    for (QChar ch : pattern.toLower()) {
        if ((ch == u'd' || ch == u'm' || ch == u'y') && !order.contains(ch))
            order.append(ch);
    }
    if (order.size() != 3)
        order = QStringLiteral("dmy");
    // A four-digit first number can only be a year: year, month, day.
    if (a.size() >= 3)
        order = QStringLiteral("ymd");

    const QString parts[3] = {a, b, c};
    QString day, month, year;
    for (int i = 0; i < 3; ++i) {
        if (order[i] == u'd')
            day = parts[i];
        else if (order[i] == u'm')
            month = parts[i];
        else
            year = parts[i];
    }
    if (day.size() > 2 || month.size() > 2 || year.size() == 3)
        return std::nullopt;
    int y = year.toInt();
    if (year.size() <= 2)
        y += y < 30 ? 2000 : 1900;
    else if (y < 100)
        return std::nullopt;
    const QDate d(y, month.toInt(), day.toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

bool isValidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int extra = 0;
        unsigned int cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)
            || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
const char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
} // namespace

QString decodeText(const QByteArray &bytes)
{
    if (isValidUtf8(bytes)) {
        QString s = QString::fromUtf8(bytes);
        if (s.startsWith(QChar(0xFEFF)))
            s.remove(0, 1);
        return s;
    }
    QString s;
    s.reserve(bytes.size());
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        s.append(c >= 0x80 && c < 0xA0 ? QChar(kWindows1252High[c - 0x80]) : QChar(c));
    }
    return s;
}

std::optional<QByteArray> encodeWindows1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        int found = -1;
        for (int i = 0; i < 32; ++i)
            if (kWindows1252High[i] == u)
                found = i;
        if (found < 0)
            return std::nullopt;
        out.append(static_cast<char>(0x80 + found));
    }
    return out;
}

QStringList listItems(const QString &text)
{
    QStringList items;
    const qsizetype n = text.size();
    qsizetype pos = 0;
    auto atLineEnd = [&](qsizetype p) { return text[p] == u'\r' || text[p] == u'\n'; };
    auto consumeDelimiter = [&]() {
        if (pos >= n)
            return;
        if (text[pos] == u',') {
            ++pos;
        } else if (text[pos] == u'\r') {
            ++pos;
            if (pos < n && text[pos] == u'\n')
                ++pos;
        } else if (text[pos] == u'\n') {
            ++pos;
        }
    };
    while (pos < n) {
        while (pos < n && (text[pos] == u' ' || text[pos] == u'\t'))
            ++pos;
        if (pos < n && text[pos] == u'"') {
            const qsizetype close = text.indexOf(u'"', pos + 1);
            const qsizetype end = close < 0 ? n : close;
            items.append(text.mid(pos + 1, end - pos - 1));
            pos = close < 0 ? n : close + 1;
            while (pos < n && text[pos] != u',' && !atLineEnd(pos))
                ++pos;
        } else {
            const qsizetype start = pos;
            while (pos < n && text[pos] != u',' && !atLineEnd(pos))
                ++pos;
            items.append(text.mid(start, pos - start).trimmed());
        }
        consumeDelimiter();
    }
    return items;
}

} // namespace corvane::entry
