// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ERG import: the listing is an Access database whose table "tracklist"
// holds one row per track of a numbered CD of a series. The reader lists one
// item per CD, the series code, "-" and the CD number of at least three
// digits ("DJ12-007"), and keeps each item's series and CD number as data,
// so a series code holding "-" still names its own CD; the run's source
// chooses the rows of one item and stores them by the ERG rules.

#include "importers/ListingTableSource.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace dao {
class DataControl;
}

namespace corvane::importers {

// The series and CD of every track: the reader drops the repeats itself, as
// the X-Mix reader does its IDs (a Memo series cannot be made distinct).
inline const QString kErgItemsQuery = QStringLiteral("SELECT [CD],[SERIES] from [tracklist]");

struct ErgItem {
    QString series;
    double cd = 0;
};

// The item of a row of the reader's query; a Null series or CD fails (94),
// a numeric series too (13).
ErgItem ergItemOf(const QVariant &series, const QVariant &cd);
// Its text in the lists.
QString ergItemText(const ErgItem &item);
// An item text that the reader did not list: split at its first "-", the CD
// number the leading number of the rest.
ErgItem ergItemFromText(const QString &text);
// The values stored for TRACK= (the number, as text) and TIME= (minutes and
// two-digit seconds: "3:05") from a row's Track, RUN_MIN and RUN_SEC; a
// track or minutes that is no number fails (13).
QString ergTrack(const QVariant &track);
QString ergTime(const QVariant &minutes, const QVariant &seconds);

class ErgSource final : public ListingTableSource {
public:
    // items: what the reader listed, by item text.
    ErgSource(dao::DataControl &data2, QString file, const QHash<QString, ErgItem> &items);
    void open(ImportRun &run) override;
    void store(const QString &key, ImportRun &run) override;

protected:
    Grouping grouping() const override;
    QVariantList groupValues(const ImportRun &run) const override;

private:
    dao::DataControl &m_data2;
    QString m_file;
    const QHash<QString, ErgItem> &m_items;
};

ImportRunConfig ergRun();

} // namespace corvane::importers
