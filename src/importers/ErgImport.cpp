// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/ErgImport.h"

#include "import/DataControlSource.h"
#include "import/ImportSpecification.h"
#include "platform/core/ValueText.h"
#include "platform/core/Numbers.h"
#include "platform/core/Trim.h"
#include "platform/db/Dao.h"

#include <cmath>

namespace corvane::importers {

namespace {

constexpr int kInvalidUseOfNull = 94;

Error typeMismatch()
{
    return runtimeError(err::TypeMismatch);
}

Error invalidNull()
{
    return runtimeError(kInvalidUseOfNull);
}

// A value taken as a number: a number as it is, a text when it holds one
// (blanks around it allowed); anything else is a type mismatch.
double numberOf(const QVariant &v)
{
    if (isNumberValue(v))
        return v.toDouble();
    bool ok = false;
    const double d = trimBlanks(v.toString()).toDouble(&ok);
    if (!ok)
        throw typeMismatch();
    return d;
}

// A number written whole, with leading zeros up to digits. One that no whole
// number of the listing's types holds (beyond 2^63 either way, or not a
// number at all) is an overflow, as a bad value of the listing.
QString wholeNumber(double value, int digits)
{
    if (!std::isfinite(value) || std::fabs(value) >= 9223372036854775808.0)
        throw runtimeError(err::Overflow);
    const long long n = std::llround(value);
    const QString text = QString::number(n < 0 ? -n : n).rightJustified(digits, QLatin1Char('0'));
    return n < 0 ? QStringLiteral("-") + text : text;
}

} // namespace

ErgItem ergItemOf(const QVariant &series, const QVariant &cd)
{
    if (isNullValue(series) || isNullValue(cd))
        throw invalidNull();
    if (isNumberValue(series))
        throw typeMismatch();
    return {series.toString(), val(cd.toString())};
}

QString ergItemText(const ErgItem &item)
{
    return item.series + QStringLiteral("-") + wholeNumber(item.cd, 3);
}

ErgItem ergItemFromText(const QString &text)
{
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return {text, 0};
    return {text.left(dash), std::trunc(val(text.mid(dash + 1)))};
}

QString ergTrack(const QVariant &track)
{
    return numText(numberOf(track));
}

QString ergTime(const QVariant &minutes, const QVariant &seconds)
{
    return numText(numberOf(minutes)) + QStringLiteral(":") + wholeNumber(val(seconds.toString()), 2);
}

ErgSource::ErgSource(dao::DataControl &data2, QString file, const QHash<QString, ErgItem> &items)
    : m_data2(data2), m_file(std::move(file)), m_items(items)
{
}

void ErgSource::open(ImportRun &run)
{
    openListing(m_data2, m_file, QStringLiteral("Select * from [tracklist]"));
    refuseListingWithoutOwnRows(run, m_data2, QStringLiteral("tracklist"));
}

ListingTableSource::Grouping ErgSource::grouping() const
{
    return {QStringLiteral("tracklist"), {QStringLiteral("SERIES"), QStringLiteral("CD")}};
}

QVariantList ErgSource::groupValues(const ImportRun &run) const
{
    const auto listed = m_items.constFind(run.item());
    const ErgItem item = listed != m_items.cend() ? *listed : ergItemFromText(run.item());
    // The CD is asked for as the whole number it is (CD = 7), which a CD
    // column of text holds as "7".
    if (std::trunc(item.cd) == item.cd && std::fabs(item.cd) < 9223372036854775808.0)
        return {item.series, qint64(item.cd)};
    return {item.series, item.cd};
}

// Each key reads only its own columns; a Null value stores nothing.
void ErgSource::store(const QString &key, ImportRun &run)
{
    run.at() = 301;
    if (key == QLatin1String("ARTIST=")) {
        storeTrimmed(QStringLiteral("Artist"), run);
        return;
    }
    if (key == QLatin1String("YEAR=")) {
        run.at() = 305;
        const QVariant year = value(QStringLiteral("Year"));
        if (!isNullValue(year))
            run.store(year.toString());
        return;
    }
    if (key == QLatin1String("ALBUMTITLE=") || key == QLatin1String("DISCID=")) {
        run.at() = key == QLatin1String("DISCID=") ? 340 : 315;
        run.store(run.newId());
        return;
    }
    if (key == QLatin1String("TYPEOFMUSIC=") || key == QLatin1String("SONGTITLE=")) {
        run.at() = key == QLatin1String("SONGTITLE=") ? 330 : 320;
        const QVariant v = value(key == QLatin1String("SONGTITLE=") ? QStringLiteral("title") : QStringLiteral("Category"));
        if (!isNullValue(v))
            run.store(v);
        return;
    }
    if (key == QLatin1String("TRACK=")) {
        run.at() = 352;
        const QVariant track = value(QStringLiteral("Track"));
        if (!isNullValue(track))
            run.store(ergTrack(track));
        return;
    }
    if (key == QLatin1String("TIME=")) {
        // Minutes and seconds: "3:05".
        run.at() = 360;
        const QVariant minutes = value(QStringLiteral("RUN_MIN"));
        const QVariant seconds = value(QStringLiteral("RUN_SEC"));
        if (!isNullValue(minutes) && !isNullValue(seconds))
            run.store(ergTime(minutes, seconds));
        return;
    }
    run.at() = 390;
}

ImportRunConfig ergRun()
{
    ImportRunConfig c = furtherListingRun(importspec::kErg, QStringLiteral("ERG"), false);
    c.lines.newRow = c.lines.keys = c.lines.save = 215;
    c.rowsText = [](const QString &item, const QString &newId) {
        return newId == item ? QStringLiteral("IMPORTING ") + item
                             : QStringLiteral("IMPORTING ") + item + QStringLiteral(" and re-naming it ") + newId;
    };
    return c;
}

} // namespace corvane::importers
