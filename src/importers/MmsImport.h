// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The MMS import run's source: the listing read last (mmsfolder() and
// mmsfile()), read again when the run starts into the table "music", and the
// MMS store rules of each key.

#include "importers/ListingTableSource.h"

namespace corvane::importers {

class MmsSource final : public ListingTableSource {
public:
    void open(ImportRun &run) override;
    void store(const QString &key, ImportRun &run) override;

protected:
    Grouping grouping() const override;
    QVariantList groupValues(const ImportRun &run) const override;
};

// The MMS run: the further importers' run with the MMS texts.
ImportRunConfig mmsRun();

} // namespace corvane::importers
