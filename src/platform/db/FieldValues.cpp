// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/FieldValues.h"

#include "platform/core/ValueText.h"
#include "platform/db/JetDate.h"

#include <climits>
#include <cmath>

namespace dao::detail {

namespace {

// Converts field values between what SQLite holds and what a recordset reports, guided by the
// field's type. Reading is lenient: where fromStorage cannot read a text as a number or date, it
// hands the text back unchanged. Writing is strict: for numeric and yes/no fields toStorage gets a
// double from number(), and a value that does not fit ends in conversion() or overflow(), which
// throw with the field's name. Both directions turn null into an empty QVariant before they look
// at the type. fieldValue and storedValue offer the same two conversions outside the detail
// namespace.
[[noreturn]] void conversion(const FieldInfo &f, const QVariant &v)
{
    throw corvane::Error(jeterr::DataTypeConversion,
                         QStringLiteral("Data type conversion error (field '%1', value '%2').")
                             .arg(f.name, v.toString()),
                         f.name);
}

[[noreturn]] void overflow(const FieldInfo &f)
{
    throw corvane::Error(jeterr::NumericOverflow, QStringLiteral("Numeric field overflow (field '%1').").arg(f.name),
                         f.name);
}

// A number from a value as Jet converts one: numbers, booleans (-1/0), texts
// that read as numbers (blanks around allowed).
double number(const FieldInfo &f, const QVariant &v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    if (corvane::isNumberValue(v))
        return v.toDouble();
    // A date counts as days since 30 December 1899, so 1 January 1900 at noon gives 2.5.
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return jetdate::toDayNumber(v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime());
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        conversion(f, v);
    return d;
}

} // namespace

QVariant fromStorage(int type, const QVariant &raw)
{
    if (!raw.isValid() || raw.isNull())
        return QVariant();
    const bool isText = raw.typeId() == QMetaType::QString;
    switch (type) {
    case dbBoolean:
        if (isText) {
            bool ok = false;
            const double d = raw.toString().toDouble(&ok);
            // "-1" and "1" read as true and "0" as false; a text that is no number, such as "yes",
            // stays a text.
            return ok ? QVariant(d != 0) : raw;
        }
        return raw.toDouble() != 0;
    case dbByte:
    case dbInteger:
    case dbLong:
        if (isText)
            return raw;
        // llround takes halves away from zero, so a stored 2.5 reads as 3, whereas toStorage
        // rounds an assigned 2.5 to 2.
        if (raw.typeId() == QMetaType::Double)
            return QVariant(qint64(std::llround(raw.toDouble())));
        {
            // Files written by other tools may hold more than a Long can; keep it whole.
            const qint64 v = raw.toLongLong();
            // The caller gets an int where the value fits and a qint64 otherwise, as for
            // 3000000000. Byte and Integer fields are not cut to their own smaller ranges.
            return v >= INT_MIN && v <= INT_MAX ? QVariant(int(v)) : QVariant(v);
        }
    case dbCurrency:
        if (isText)
            return raw;
        return std::round(raw.toDouble() * 10000.0) / 10000.0;
    case dbSingle:
    case dbDouble:
        return isText ? raw : QVariant(raw.toDouble());
    case dbDate: {
        if (isText) {
            const QDateTime d = jetdate::fromStorage(raw.toString());
            return d.isValid() ? QVariant(d) : raw;
        }
        const QDateTime d = jetdate::fromDayNumber(raw.toDouble());
        // A number outside the date range reads as null, unlike an unreadable text, which is kept.
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case dbText:
    case dbMemo:
    case dbGUID:
        // Fifteen significant digits drop the binary tail: 0.30000000000000004 reads as "0.3", and
        // 12.0 as "12".
        if (raw.typeId() == QMetaType::Double)
            return QString::number(raw.toDouble(), 'g', 15);
        return raw.toString();
    default:
        return raw;
    }
}

QVariant toStorage(const FieldInfo &f, const QVariant &v)
{
    // Null passes without a check, even for a required field; f.required is not looked at here.
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (f.type) {
    case dbText:
    case dbMemo:
    case dbGUID: {
        const QString s = corvane::valueText(v, corvane::ValueFormat::Stored);
        if (s.isEmpty() && !f.allowZeroLength)
            throw corvane::Error(jeterr::ZeroLengthNotAllowed,
                                 QStringLiteral("Field '%1' cannot be a zero-length string.").arg(f.name), f.name);
        // The length is counted in UTF-16 units, as QString counts it. A size of 0 means no limit,
        // and Memo and GUID fields are not measured.
        if (f.type == dbText && f.size > 0 && s.size() > f.size)
            throw corvane::Error(jeterr::FieldTooSmall,
                                 QStringLiteral("The field is too small to accept the amount of data you attempted "
                                                "to add (field '%1', size %2).")
                                     .arg(f.name)
                                     .arg(f.size),
                                 f.name);
        return s;
    }
    case dbBoolean: {
        // The words come first because number() would refuse them. Any other text must be a
        // number, and every number but zero is stored as -1: "2" gives -1, "maybe" throws.
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed().toLower();
            if (s == QLatin1String("true") || s == QLatin1String("yes") || s == QLatin1String("on"))
                return -1;
            if (s == QLatin1String("false") || s == QLatin1String("no") || s == QLatin1String("off"))
                return 0;
        }
        return number(f, v) != 0 ? -1 : 0;
    }
    case dbByte:
    case dbInteger:
    case dbLong: {
        // Jet rounds half to even, as the run time's integer conversion does.
        const double d = std::nearbyint(number(f, v));
        // The range is tested after rounding: for a Byte, 255.4 becomes 255 and fits, while 255.5
        // becomes 256 and overflows.
        const double lo = f.type == dbByte ? 0 : f.type == dbInteger ? -32768 : -2147483648.0;
        const double hi = f.type == dbByte ? 255 : f.type == dbInteger ? 32767 : 2147483647.0;
        if (d < lo || d > hi)
            overflow(f);
        return qint64(d);
    }
    case dbCurrency: {
        const double d = number(f, v);
        if (std::fabs(d) > 922337203685477.0)
            overflow(f);
        return std::round(d * 10000.0) / 10000.0;
    }
    case dbSingle: {
        const double d = number(f, v);
        // Must come before the cast, since a double beyond the range of float has no defined float
        // value.
        if (std::fabs(d) > 3.402823e38)
            overflow(f);
        // The trip through float leaves the precision of a Single: 0.1 is stored as about
        // 0.100000001.
        return double(float(d));
    }
    case dbDouble:
        return number(f, v);
    case dbDate: {
        if (v.typeId() == QMetaType::QDateTime)
            return jetdate::toStorage(v.toDateTime());
        if (v.typeId() == QMetaType::QDate)
            return jetdate::toStorage(v.toDate());
        // A time alone is placed on day zero, so 14:30 is stored as "1899-12-30 14:30:00".
        if (v.typeId() == QMetaType::QTime)
            return jetdate::toStorage(jetdate::fromDayNumber(0).addSecs(QTime(0, 0).secsTo(v.toTime())));
        // A number is taken as a day count: 2.5 is stored as "1900-01-01 12:00:00".
        if (corvane::isNumberValue(v)) {
            const QDateTime d = jetdate::fromDayNumber(v.toDouble());
            if (!d.isValid())
                overflow(f);
            return jetdate::toStorage(d);
        }
        // Whatever is left is read as text. Blank text gives no date, so it throws here and is not
        // stored as null.
        auto d = jetdate::parseUserText(v.toString(), userDateFormat());
        if (!d)
            conversion(f, v);
        return jetdate::toStorage(*d);
    }
    case dbBinary:
    case dbLongBinary:
        return v.toByteArray();
    default:
        return v;
    }
}

} // namespace dao::detail

namespace dao {

QVariant fieldValue(int type, const QVariant &raw) { return detail::fromStorage(type, raw); }

QVariant storedValue(const FieldInfo &field, const QVariant &value) { return detail::toStorage(field, value); }

} // namespace dao
