// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Promo Only import run: the shared listing import run (ImportRun.h)
// over a Promo Only listing file (PromoOnlyListing.h). What it does its own
// way: a Yes/No question before anything is read, no duplicate check, the
// new-ID prompt showing the item, the songs of a release entry being the
// lines of its series and date (the listing is read once per run, at the
// first entry, and its lines grouped by series and date: an entry costs its
// own lines, not a read of the whole listing), an entry without lines named
// and passed over, each song's columns made afresh from its line, the keys
// applied in a fixed order with the last specification line of a key
// winning, the catalogue's fields found by their exact names, the ID always
// stored in the category ID (or the short ID, "CR0802", when chosen), and
// its own texts and failure messages. "STOP importing" is the window's
// cancel of the run's progress, read before each song.

#include "import/ImportRun.h"
#include "import/PromoOnlyListing.h"

#include <QHash>
#include <QList>

namespace corvane {

// The run's texts, keys, lines and failure table.
ImportRunConfig promoOnlyRunConfig();

struct PromoOnlyChoices {
    bool shortIds = false;  // chkShortID (only while chkAsk is unticked)
    bool firstLast = false; // chkartist
};

class PromoOnlySource final : public ImportSource {
public:
    // listing: the file the window's reader chose; decides the layout.
    PromoOnlySource(QString listing, PromoOnlyChoices choices);

    QString itemOf(const QString &entry) const override;
    bool selectRows(ImportRun &run) override;
    bool nextRow(ImportRun &run) override;
    void beginRow(ImportRun &run) override;
    void store(const QString &key, ImportRun &run) override;
    void close() override;

    bool isDvd() const { return m_dvd; }

private:
    void readListing(ImportRun &run);

    QString m_listing;
    PromoOnlyChoices m_choices;
    bool m_dvd = false;
    bool m_read = false;
    QStringList m_lines;                  // the song lines of the listing
    QHash<QString, QList<int>> m_lineOf;  // line key -> its lines, in order
    QList<int> m_rows;                    // the current entry's lines
    qsizetype m_next = 0;
    QStringList m_columns;
    QString m_artist;
};

} // namespace corvane
