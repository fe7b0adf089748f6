// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The common shape of a listing source read through the import window's data
// control Data2: a listing database (a genuine Access file, a "Text;" folder
// or a "dBASE III;" folder, all opened by the engine), the rows of each entry
// chosen from it, and those rows walked from the first to the last. The
// importer gives how an entry's rows are chosen and its value rules; reading
// fields by name, the Null test and the "no rows" test are here. The run
// parses no database itself.
//
// An importer whose entries are the rows of equal key columns names those
// columns (groupColumns): the record source open() left in Data2 (the whole
// listing table) is then read once and grouped by them (ListingRows.h), and
// each entry walks its own rows of it, so a run does not read the listing
// once per entry. Otherwise each entry's record source is its rowsQuery().

#include "import/ImportRun.h"
#include "import/ListingRows.h"

namespace corvane {

class DataControlSource : public ImportSource {
public:
    explicit DataControlSource(dao::DataControl &data2);

    // Line 200: sets Data2's record source to rowsQuery(); rowsReadLine
    // (205): refreshes it. False when the result has no rows.
    bool selectRows(ImportRun &run) override;
    bool nextRow(ImportRun &run) override;
    void close() override;

    // Points Data2 at a listing database and a record source and reads it
    // (the source's open() at line 60 calls this).
    void openListing(const QString &database, const QString &connect, const QString &recordSource);

    // A field of the current source row by name, letter case ignored; 3265
    // when the listing has no such field. Null is an invalid QVariant.
    QVariant value(const QString &field) const;

protected:
    // The record source that selects the rows of run.item(); texts taken
    // from the entry go through dao::quoteText. Not used when groupColumns()
    // names columns.
    virtual QString rowsQuery(const ImportRun &run) const { (void)run; return {}; }
    // The key columns of the grouped reading, and the values an entry's
    // rows have in them (default: the item).
    virtual QStringList groupColumns() const { return {}; }
    virtual QVariantList groupValues(const ImportRun &run) const { return {run.item()}; }
    dao::DataControl &data2() { return m_data2; }
    int rowsReadLine = 205;

private:
    dao::DataControl &m_data2;
    bool m_first = true;
    mutable ListingRows m_grouped; // reads the fields a value asks for
    bool m_onGrouped = false; // on a row of the grouped reading's walk
};

// Ends the run with a message when the listing database's table keeps no
// rows of its own: a view or a virtual table of a file made elsewhere, whose
// rows would come from statements or a module the file chose. Called by a
// source's open() once the listing is open, before a row is read.
void refuseListingWithoutOwnRows(ImportRun &run, const dao::DataControl &listing, const QString &table);
// The words of that refusal, for the readers that list a listing's items;
// empty when the table is one of stored rows.
QString listingWithoutOwnRows(const dao::Database &listing, const QString &table);
// Binds a reader's data control to the listing file, only to read it (a
// listing another tool left in WAL mode stays as it is), and gives the
// refusal above for its table; empty when the listing can be read.
QString bindListingToRead(dao::DataControl &data, const QString &file, const QString &table);

} // namespace corvane
