// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/ListingTableSource.h"

#include "platform/core/ValueText.h"
#include "platform/core/Numbers.h"
#include "platform/core/Trim.h"
#include "platform/db/Dao.h"

#include <utility>

namespace corvane::importers {

namespace {

// Hands an import run the rows of one listing item at a time. Once a database is set, the first
// selectRows opens the table and groups its rows by the key columns; later calls only look up the
// item's rows and start a new walk. nextRow moves along that walk, and value and the store helpers
// read the row it stands on. The derived class supplies the table, the key columns and the item's
// values, while furtherListingRun builds the configuration its run starts from.
constexpr int kRowsRead = 205;

} // namespace

ListingTableSource::ListingTableSource() = default;
ListingTableSource::~ListingTableSource() = default;

bool ListingTableSource::selectRows(ImportRun &run)
{
    // Done before the statement number is set, so an error in here is still reported at the
    // earlier statement.
    const QVariantList values = groupValues(run);
    run.at() = kRowsRead;
    if (!m_db)
        throw Error(dao::jeterr::ObjectInvalid, QStringLiteral("Object invalid or no longer set."));
    // The grouping is kept until close or openListing clears it, so grouping() must give the same
    // answer for the whole run.
    if (!m_grouped.isRead()) {
        const Grouping g = grouping();
        const QString select = QStringLiteral("SELECT * FROM ") + dao::bracket(g.table);
        m_table = m_db->openRecordset(select);
        m_grouped.read(*m_table, g.columns, run);
    }
    QList<int> rows = m_grouped.rowsOf(values);
    // Taken before the move below, after which the list can no longer be relied on.
    const bool any = !rows.isEmpty();
    m_grouped.walk(std::move(rows));
    // The walk has not reached a row yet: value throws until nextRow returns true.
    m_onRow = false;
    return any;
}

bool ListingTableSource::nextRow(ImportRun &run)
{
    (void)run;
    // Past the last row this turns false, so value throws instead of repeating old data.
    m_onRow = m_table && m_grouped.next();
    return m_onRow;
}

void ListingTableSource::openListing(dao::DataControl &data2, const QString &file, const QString &recordSource)
{
    // Otherwise selectRows would find the grouping already read and choose rows from the previous
    // listing.
    m_grouped.clear();
    // Remembered before refresh, so close still closes the control when refresh throws.
    m_listing = &data2;
    data2.setReadOnly(true); // a listing is only read, and read as it is
    data2.setDatabaseName(file);
    data2.setRecordSource(recordSource);
    data2.refresh();
    setDatabase(data2.database());
}

void ListingTableSource::close()
{
    m_onRow = false;
    // Released from user to used: the grouping was read from the table, and the table was opened
    // from the database.
    m_grouped.clear();
    m_table.reset();
    m_db.reset();
    // The pointer is emptied before the call, so a second close does not close the control again.
    if (m_listing)
        std::exchange(m_listing, nullptr)->close();
}

QVariant ListingTableSource::value(const QString &column) const
{
    if (!m_table || !m_onRow)
        throw Error(dao::jeterr::ObjectInvalid, QStringLiteral("Object invalid or no longer set."));
    // The values come from the walk of the item's rows.
    const int i = m_grouped.fieldIndex(column);
    if (i < 0)
        return m_table->value(column); // 3265, as any read of a missing column
    return m_grouped.value(i);
}

QString ListingTableSource::trimmed(const QString &column) const
{
    return trimBlanks(value(column).toString());
}

bool ListingTableSource::storePlain(const QString &key, ImportRun &run, std::span<const PlainKey> keys) const
{
    for (const PlainKey &p : keys) {
        if (key == QLatin1String(p.key)) {
            // Set before the read, so a missing column is reported at the key's own statement,
            // such as 352 for TRACK= in the MMS source.
            run.at() = p.line;
            const QVariant v = value(QLatin1String(p.column));
            if (!isNullValue(v))
                run.store(v);
            // Also true for a Null value: the key was handled although nothing was stored.
            return true;
        }
    }
    return false;
}

void ListingTableSource::storeTrimmed(const QString &column, ImportRun &run) const
{
    // Without this test a Null would turn into an empty text and be stored.
    if (!isNullValue(value(column)))
        run.store(trimmed(column));
}

ImportRunConfig furtherListingRun(const QString &specSuffix, const QString &name, bool withBpm)
{
    ImportRunConfig c;
    c.specSuffix = specSuffix;
    c.keys = QStringList{QStringLiteral("ARTIST="), QStringLiteral("SONGTITLE=")};
    // The order matters, as keys are tested in it: BPM= sits between SONGTITLE= and TYPEOFMUSIC=,
    // making 13 keys instead of 12.
    if (withBpm)
        c.keys << QStringLiteral("BPM=");
    c.keys << QStringList{QStringLiteral("TYPEOFMUSIC="), QStringLiteral("DISCID="), QStringLiteral("TRACK="),
                          QStringLiteral("TIME="),        QStringLiteral("YEAR="),   QStringLiteral("ENDING="),
                          QStringLiteral("NOTES="),       QStringLiteral("INTRO="),  QStringLiteral("LABEL="),
                          QStringLiteral("ALBUMTITLE=")};
    c.duplicateOnIdHash = false;
    c.duplicateOfItem = true;
    c.lookupExactCase = true;
    c.lookupPastEnd = true;
    // A category the catalogue lacks is the engine's "item not found", as
    // the probe past the last field reports it.
    c.notFound = [](const QString &target, int, int) -> QString {
        // Throws rather than returning a text, with the same error number that the failures entry
        // below lists.
        throw Error(dao::jeterr::ItemNotFound, QStringLiteral("Item not found in this collection. ") + target);
    };
    c.itemNotFound = [](const QString &item) {
        return QStringLiteral("ITEM NOT FOUND ") + item + QStringLiteral("  in database   -  BYPASSING IT.");
    };
    c.doneMessage =
        QStringLiteral("done.  Remember to click the button LIST ALL SONGS when you close this import window");
    c.failures = {{dao::jeterr::ItemNotFound, -1, [](const ImportFailure &f) {
                       return QStringList{QStringLiteral("field not found at line = ") + blankLed(f.line),
                                          QStringLiteral("IMPORT TERMINATED")};
                   }}};
    // The name is captured by value because the function outlives the argument.
    c.programError = [name](const ImportFailure &f) {
        return QStringLiteral("program error   ") + name + QStringLiteral(" IMPORT .cmd.import.click  error$=") +
               f.error.description() + QStringLiteral(" code=") + blankLed(f.error.number()) +
               QStringLiteral(" line=") + blankLed(f.line);
    };
    // Starting values that a caller may replace, as ergRun does with 215 for all three.
    c.lines.newRow = 216;
    c.lines.keys = 217;
    c.lines.save = 218;
    return c;
}

} // namespace corvane::importers
