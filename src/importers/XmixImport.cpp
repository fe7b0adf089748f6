// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/XmixImport.h"

#include "import/DataControlSource.h"
#include "import/ImportSpecification.h"
#include "import/ListingYear.h"
#include "platform/core/ValueText.h"
#include "platform/core/Numbers.h"
#include "platform/db/Dao.h"

namespace corvane::importers {

// Feeds an import run with the rows of one disc at a time and turns their columns into stored
// values. open binds the data control and turns down a listing without rows of its own. After
// that, grouping and groupValues together pick the rows of the run's current item, and store
// answers one key per call. Each stage leaves its number in run.at(), and the data control is held
// by reference, so it must outlive the source.
XmixSource::XmixSource(dao::DataControl &data2, QString file) : m_data2(data2), m_file(std::move(file)) {}

void XmixSource::open(ImportRun &run)
{
    run.at() = 61;
    openListing(m_data2, m_file, QStringLiteral("Select * from music"));
    refuseListingWithoutOwnRows(run, m_data2, QStringLiteral("music"));
}

ListingTableSource::Grouping XmixSource::grouping() const
{
    return {QStringLiteral("music"), {QStringLiteral("ID")}};
}

QVariantList XmixSource::groupValues(const ImportRun &run) const
{
    // One value for the one column named in grouping(); the two lists have to keep the same length
    // and order.
    return {run.item()};
}

// Each key reads only its own columns; a Null value stores nothing.
void XmixSource::store(const QString &key, ImportRun &run)
{
    static const PlainKey plain[] = {{"SONGTITLE=", 330, "song title"}, {"TRACK=", 352, "Track"}, {"TIME=", 360, "Time"}};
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
    if (key == QLatin1String("BPM=")) {
        run.at() = 310;
        const QVariant bpm = value(QStringLiteral("bpm"));
        if (!isNullValue(bpm))
            run.store(val(bpm.toString()));
        return;
    }
    if (key == QLatin1String("ALBUMTITLE=")) {
        run.at() = 315;
        // Without a new ID nothing is stored, even if the row has an album title.
        if (run.newId().isEmpty())
            return;
        const QVariant album = value(QStringLiteral("Album Title"));
        // A Null title is replaced by the new ID, so the album still gets a name.
        run.store(isNullValue(album) ? run.newId() : trimmed(QStringLiteral("Album Title")));
        return;
    }
    if (key == QLatin1String("TYPEOFMUSIC=")) {
        // The type of music, else the album title, else nothing.
        run.at() = 320;
        if (!isNullValue(value(QStringLiteral("type of music"))))
            run.store(trimmed(QStringLiteral("type of music")));
        else if (!isNullValue(value(QStringLiteral("Album Title"))))
            run.store(trimmed(QStringLiteral("Album Title")));
        return;
    }
    if (key == QLatin1String("DISCID=")) {
        run.at() = 340;
        // The row's own id is just tested for Null; what gets stored is the run's new ID.
        if (!isNullValue(value(QStringLiteral("id"))))
            run.store(run.newId());
        return;
    }
    storePlain(key, run, plain);
}

ImportRunConfig xmixRun()
{
    return furtherListingRun(importspec::kXmix, QStringLiteral("xmix"), true);
}

} // namespace corvane::importers
