// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The X-Mix import: the listing is an Access database whose table "music"
// holds one row per track, the rows of one disc sharing a value of "ID".
// The reader lists the distinct IDs; the run's source chooses the rows of
// one ID and stores them by the X-Mix rules.

#include "importers/ListingTableSource.h"

#include <QStringList>

namespace dao {
class DataControl;
}

namespace corvane::importers {

// The reader's record source: the distinct IDs of the X-Mix table, Null left out.
// The IDs of the listing, repeats and all: the reader drops the repeats
// itself, since the engine makes no Memo column distinct and a listing made
// by another tool may keep its IDs in one.
inline const QString kXmixIdsQuery = QStringLiteral("SELECT [ID] FROM [music] WHERE [ID] Is Not Null");

class XmixSource final : public ListingTableSource {
public:
    // data2 points at the chosen file when the run opens the source.
    XmixSource(dao::DataControl &data2, QString file);
    void open(ImportRun &run) override;
    void store(const QString &key, ImportRun &run) override;

protected:
    Grouping grouping() const override;
    QVariantList groupValues(const ImportRun &run) const override;

private:
    dao::DataControl &m_data2;
    QString m_file;
};

ImportRunConfig xmixRun();

} // namespace corvane::importers
