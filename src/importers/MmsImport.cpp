// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/MmsImport.h"

#include "import/ImportSpecification.h"
#include "import/ListingYear.h"
#include "importers/MmsListing.h"
#include "platform/core/ValueText.h"
#include "platform/core/TextFile.h"

namespace corvane::importers {

// Feeds the MMS listing to an import run. open reads the listing file again into an in-memory
// database, the base class picks the rows whose id equals the run's item, and store applies the
// rule of one key at a time to the current row.
void MmsSource::open(ImportRun &run)
{
    (void)run;
    // Joined without a separator, so mmsfolder() has to end with one.
    const QString path = mmsfolder() + mmsfile();
    setDatabase(mmsSourceDatabase(readMmsListing(textfile::readBytes(path)), path));
}

ListingTableSource::Grouping MmsSource::grouping() const
{
    return {QStringLiteral("music"), {QStringLiteral("id")}};
}

QVariantList MmsSource::groupValues(const ImportRun &run) const
{
    return {run.item()};
}

// Each key reads only its own column; a Null value stores nothing.
void MmsSource::store(const QString &key, ImportRun &run)
{
    static const PlainKey plain[] = {{"TYPEOFMUSIC=", 320, "Category"},
                                  {"SONGTITLE=", 330, "title"},
                                  {"TRACK=", 352, "Track"},
                                  {"TIME=", 360, "Time"}};
    // Stays in force for ARTIST= and for a key without a rule here, such as ENDING=.
    run.at() = 301;
    if (key == QLatin1String("ARTIST=")) {
        storeTrimmed(QStringLiteral("Artist"), run);
        return;
    }
    if (key == QLatin1String("YEAR=")) {
        run.at() = 305;
        const QVariant year = value(QStringLiteral("Year"));
        if (!isNullValue(year))
            run.store(widenedYear(year.toString()));
        return;
    }
    if (key == QLatin1String("ALBUMTITLE=")) {
        run.at() = 315;
        // The value is the run's new ID, not a column, and an empty one stores nothing.
        if (!run.newId().isEmpty())
            run.store(run.newId());
        return;
    }
    if (key == QLatin1String("DISCID=")) {
        run.at() = 340;
        // The column only decides whether to store; what is stored is the new ID, so a renamed
        // disc gets its new name.
        if (!isNullValue(value(QStringLiteral("id"))))
            run.store(run.newId());
        return;
    }
    // The result can be ignored: false means that the key has no rule and nothing was stored.
    storePlain(key, run, plain);
}

ImportRunConfig mmsRun()
{
    return furtherListingRun(importspec::kMms, QStringLiteral("MMS"), true);
}

} // namespace corvane::importers
