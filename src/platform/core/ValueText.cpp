// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/ValueText.h"

#include "platform/core/DateText.h"
#include "platform/core/Numbers.h"

#include <QDateTime>

#include <cmath>

namespace corvane {

namespace {

// Turns a record's value into text in two steps: null is answered first, then the value's stored
// type picks the conversion, with the requested format passed on only where the forms differ.
// Dates and floating-point numbers go through helpers that switch on the format. A separate test
// classifies a value by its type alone. Nothing here keeps state, so calls may come in any order.
QString dateText(const QDateTime &dt, ValueFormat format)
{
    switch (format) {
    case ValueFormat::Program: return datetext::dateTimeText(dt);
    case ValueFormat::Grid: {
        const QString date = dt.date().toString(QStringLiteral("MM/dd/yyyy"));
        return dt.time() == QTime(0, 0) ? date : date + u' ' + dt.time().toString(QStringLiteral("hh:mm:ss"));
    }
    case ValueFormat::Stored:
        return dt.time() == QTime(0, 0) ? dt.date().toString(QStringLiteral("M/d/yyyy"))
                                        : dt.toString(QStringLiteral("M/d/yyyy h:mm:ss AP"));
    }
    return {};
}

QString doubleText(double d, ValueFormat format)
{
    switch (format) {
    case ValueFormat::Program: return numText(d);
    case ValueFormat::Grid:
        // The finite and size tests come before the cast, keeping it within qint64's range; it
        // also turns -0.0 into "0".
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        // Fifteen digits hide binary rounding: 0.1 + 0.2 gives "0.3", while 1e15 gives "1e+15".
        return QString::number(d, 'g', 15);
    case ValueFormat::Stored: return QString::number(d, 'g', 15);
    }
    return {};
}

} // namespace

QString valueText(const QVariant &v, ValueFormat format)
{
    // Must precede the switch: a null that still carries the type Bool would otherwise read as
    // "False".
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime: return dateText(v.toDateTime(), format);
    // Midnight is added so that dateText leaves the time out.
    case QMetaType::QDate: return dateText(QDateTime(v.toDate(), QTime(0, 0)), format);
    case QMetaType::Double: return doubleText(v.toDouble(), format);
    case QMetaType::Float:
        // The engine's stored text keeps a float as Qt writes it.
        return format == ValueFormat::Stored ? v.toString() : doubleText(v.toDouble(), format);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UChar: return format == ValueFormat::Program ? numText(v.toLongLong()) : v.toString();
    case QMetaType::QByteArray:
        // The bytes 0A FF become "0aff".
        if (format == ValueFormat::Grid)
            return QString::fromLatin1(v.toByteArray().toHex());
        return v.toString();
    default: return v.toString();
    }
}

// Looks at the type, not the content: the text "12" is no number, and a null typed as Int is one.
bool isNumberValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace corvane
