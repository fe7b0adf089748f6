// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Numbers.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace corvane {

namespace {
bool skippable(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// A number beyond the range of a double as the largest one of its sign.
double withinRange(double v)
{
    if (std::isinf(v))
        return std::copysign(std::numeric_limits<double>::max(), v);
    return v;
}
} // namespace

double val(const QString &text)
{
    // The common case, a few plain digits, read at once (the same value the
    // full reading gives: any such number is exact in a double).
    if (!text.isEmpty() && text.size() <= 15) {
        qint64 whole = 0;
        bool plain = true;
        for (const QChar c : text) {
            if (c.unicode() < u'0' || c.unicode() > u'9') {
                plain = false;
                break;
            }
            whole = whole * 10 + (c.unicode() - u'0');
        }
        if (plain)
            return double(whole);
    }
    // Blanks are ignored anywhere, so drop them first.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!skippable(c))
            s.append(c);

    if (s.size() >= 2 && s.at(0) == u'&') {
        const QChar kind = s.at(1).toUpper();
        int base = 0;
        qsizetype i = 2;
        if (kind == u'H')
            base = 16;
        else if (kind == u'O')
            base = 8;
        if (base) {
            // Read in a double, which no length of digits overflows: exact up
            // to 2^53, rounded beyond.
            double v = 0;
            bool any = false;
            for (; i < s.size(); ++i) {
                const int d = s.at(i).isDigit() ? s.at(i).digitValue()
                              : (base == 16 && s.at(i).toUpper() >= u'A' && s.at(i).toUpper() <= u'F')
                                  ? s.at(i).toUpper().unicode() - u'A' + 10
                                  : -1;
                if (d < 0 || d >= base)
                    break;
                v = v * base + d;
                any = true;
            }
            return any ? withinRange(v) : 0.0;
        }
    }

    QString num;
    qsizetype i = 0;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
        num.append(s.at(i++));
    bool digits = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            num.append(c);
            digits = true;
        } else if (c == u'.' && !point) {
            num.append(c);
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0.0;
    // An exponent counts only when digits follow it.
    if (i < s.size() && (s.at(i).toUpper() == u'E' || s.at(i).toUpper() == u'D')) {
        qsizetype j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < s.size() && (s.at(j) == u'+' || s.at(j) == u'-'))
            exp.append(s.at(j++));
        const qsizetype firstDigit = j;
        while (j < s.size() && s.at(j).isDigit() && s.at(j).unicode() < 128)
            exp.append(s.at(j++));
        if (j > firstDigit)
            num += exp;
    }
    // A whole number of up to 15 digits (BPMs, years, track numbers: most of
    // what is read) is exact as a double: no need for the full reader.
    const qsizetype sign = num.at(0).isDigit() ? 0 : 1;
    if (!point && !num.contains(u'e') && num.size() - sign <= 15) {
        long long whole = 0;
        for (qsizetype k = sign; k < num.size(); ++k)
            whole = whole * 10 + (num.at(k).unicode() - u'0');
        return num.at(0) == u'-' ? -double(whole) : double(whole);
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(num, &ok);
    if (!ok)
        return std::isinf(num.toDouble()) ? withinRange(num.toDouble()) : 0.0;
    return withinRange(v);
}

QString numText(long long value)
{
    return QString::number(value);
}

QString numText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (value == 0.0)
        return QStringLiteral("0");
    if (std::fabs(value) < 1e15 && std::floor(value) == value)
        return QString::number(static_cast<long long>(value));
    QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e')) {
        // 1e+20 -> 1E+20, 1.5e-07 -> 1.5E-07
        s.replace(u'e', u'E');
    }
    return s;
}

QString blankLed(long long value)
{
    return value < 0 ? numText(value) : QLatin1Char(' ') + numText(value);
}

QString blankLed(double value)
{
    return value < 0 ? numText(value) : QLatin1Char(' ') + numText(value);
}

QString blankLedSingle(double value)
{
    return blankLed(QString::number(static_cast<float>(value), 'g', 7).toDouble());
}

} // namespace corvane
