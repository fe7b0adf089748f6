// SPDX-License-Identifier: GPL-3.0-or-later
// The value rules of the listing databases (Top Hits, ERG, X-Mix) and of the
// TM Century disc data, on values as a listing's rows give them, without the
// database: each value made is then checked as each kind of category would
// take it. The first byte of the input chooses the listing; the rest are
// the row's values, one a line, each one's first character its kind ("n" a
// number, "0" Null, anything else a text).
#include "FuzzSupport.h"

#include "import/ListingYear.h"
#include "import/TmCentury.h"
#include "import/TopHitsImport.h"
#include "importers/ErgImport.h"
#include "importers/ListingTableSource.h"
#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/db/Dao.h"
#include "platform/db/FieldValues.h"

#include <QStringList>
#include <QVariant>

#include <optional>

using namespace corvane;

namespace {

QVariant valueOf(const QString &line)
{
    if (line.startsWith(u'0'))
        return QVariant();
    if (line.startsWith(u'n')) {
        bool ok = false;
        const double d = line.mid(1).toDouble(&ok);
        return ok ? QVariant(d) : QVariant(line.mid(1).toLongLong());
    }
    return line.mid(1);
}

// Each kind of category a catalogue may have for the value.
void stored(const QVariant &v)
{
    static const int kinds[] = {dao::dbText, dao::dbMemo,     dao::dbBoolean, dao::dbByte,   dao::dbInteger,
                                dao::dbLong, dao::dbCurrency, dao::dbSingle,  dao::dbDouble, dao::dbDate};
    for (int kind : kinds) {
        dao::FieldInfo f;
        f.type = kind;
        f.size = kind == dao::dbText ? 50 : 0;
        f.allowZeroLength = true;
        try {
            (void)dao::detail::toStorage(f, v);
        } catch (const Error &) {
        }
    }
}

void topHits(const QList<QVariant> &v, const QStringList &texts)
{
    const QString entry = texts.value(0);
    (void)tophits::rowChoice(entry);
    (void)tophits::seriesOf(entry);
    stored(tophits::artistText(v.value(1), v.value(2), true));
    stored(tophits::artistText(v.value(1), v.value(2), false));
    const QString year = tophits::widenedYear(texts.value(3));
    stored(year);
    stored(val(year));
    if (const std::optional<QVariant> bpm = tophits::bpmValue(v.value(4)))
        stored(*bpm);
    (void)tophits::sameTrack(v.value(5), entry.mid(2));
}

void erg(const QList<QVariant> &v, const QStringList &texts)
{
    try {
        const importers::ErgItem item = importers::ergItemOf(v.value(0), v.value(1));
        stored(importers::ergItemText(item));
    } catch (const Error &) {
    }
    try {
        // A number past every whole number is an overflow (6).
        const importers::ErgItem fromText = importers::ergItemFromText(texts.value(2));
        stored(importers::ergItemText(fromText));
    } catch (const Error &) {
    }
    try {
        stored(importers::ergTrack(v.value(3)));
    } catch (const Error &) {
    }
    try {
        stored(importers::ergTime(v.value(4), v.value(5)));
    } catch (const Error &) {
    }
}

void xmix(const QList<QVariant> &v, const QStringList &texts)
{
    stored(widenedYear(texts.value(0)));
    stored(val(texts.value(1)));
    (void)v;
}

void tmCentury(const QList<QVariant> &v, const QStringList &texts)
{
    try {
        const QString id = tmcentury::discIdentifier(v.value(0));
        const QString item = tmcentury::itemOf(id);
        (void)tmcentury::discMatches(tmcentury::discText(v.value(0)), item);
        (void)tmcentury::DiscTexts(item).matches(texts.value(1));
        stored(tmcentury::finalId(item, true));
    } catch (const Error &) {
    }
    const QString year = widenedYear(texts.value(2));
    stored(year);
    stored(val(year));
    stored(val(texts.value(3)));
    (void)tmcentury::seriesAnswer(texts.value(4).trimmed().toUpper());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzzing::startQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    const QStringList lines = QString::fromUtf8(fuzzing::bytes(data + 1, size - 1)).split(u'\n');
    QList<QVariant> values;
    QStringList texts;
    for (const QString &line : lines) {
        values << valueOf(line);
        texts << line.mid(1);
    }
    switch (data[0] % 4) {
    case 0: topHits(values, texts); break;
    case 1: erg(values, texts); break;
    case 2: xmix(values, texts); break;
    default: tmCentury(values, texts); break;
    }
    return 0;
}
