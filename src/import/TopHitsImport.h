// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the Top Hits U.S.A. (RPM) import run does that is its own: the
// listing database it reads, how it picks the rows of one entry, and how
// each key of the import specification turns the fields of a listing row
// into the value stored in the catalogue. The run itself is ImportRun's;
// the entries come from the listing reader (TopHitsListing.h).
//
// The listing database: the comma-separated listing comes with an Access
// database holding the same tracks in its table `music` (fields DISC, TRACK,
// First, Artist, yr, bpm, Format, intro, title, EOM, end_cf, Edit, Warning,
// matched in any letter case). The run uses the database of the same base
// name beside the chosen listing (".mdb", letter case aside); when there is
// none it asks for it once with the open dialog, before the confirmation,
// and keeps the choice for that listing while the window stays open. The
// database is opened read-only through the engine (a genuine Access file
// through the Access reader, a catalogue-format file as it is).
//
// An entry's rows: a series entry (T, C, M, V or X followed by a number
// above 0, or VH or MP followed by one; letter case aside) takes every row
// whose DISC equals it; any other entry is a two-character disc and a track,
// and takes the rows of that disc whose TRACK, trimmed, equals the rest of
// the entry, trimmed, as numbers when both are numbers (RA5 finds track 5
// and 05, never 50). Steps 200 to 210.
//
// Value rules, steps 301 to 390: the artist text is made at every key (301
// to 304: First and Artist in the order chkartist says, a missing one left
// out); ARTIST=, YEAR= (two-digit years widened), BPM= (the number), the new
// identifier for ALBUMTITLE= and DISCID=, the fields as read for
// TYPEOFMUSIC=, INTRO=, SONGTITLE=, TIME=, ENDING= (a value the category
// cannot take is left out), TRACK= (as read for the T and C series, else
// its last two characters), NOTES= (Edit, with " WARNING:" and Warning when
// there is one). An empty text stores no value: the catalogue refuses
// zero-length texts.

#include "import/DataControlSource.h"
#include "import/ListingYear.h"

#include <QString>
#include <QVariant>

#include <optional>

namespace corvane {

// The files of one Top Hits import window: the listing the reader read last
// (the open dialog's file name), and the listing database the user chose for
// a listing that had none beside it.
struct TopHitsListingFiles {
    QString listing;
    QString chosenDatabase;
    QString chosenFor; // the listing chosenDatabase belongs to
};

namespace tophits {

// The listing database beside a listing: the file of the same base name
// with the ending ".mdb" in the listing's folder, letter case aside (an
// exact match first); empty when there is none or no listing is named (the
// open dialog's pattern).
QString databaseBeside(const QString &listing);

// How an entry's rows are chosen.
enum class RowChoice { WholeDisc, DiscAndTrack };
RowChoice rowChoice(const QString &entry);

// The entry's series for DISCID= and TRACK=: "T" or "C" for T or C
// followed by a digit from 1 to 9, else the entry's first two characters
// (letter case aside: upper-cased).
QString seriesOf(const QString &entry);

// The artist text of a row: first name first ("A B") or last name first
// ("B-A"); a Null or empty part is left out with its separator.
QString artistText(const QVariant &first, const QVariant &artist, bool firstNameFirst);

// A year as the listing gives it, widened by the rule of every listing
// import (import/ListingYear.h).
using corvane::widenedYear;

// The value stored for BPM=: the number at the start of the row's bpm;
// nothing for a Null bpm or a number past the 64-bit whole numbers.
std::optional<QVariant> bpmValue(const QVariant &bpm);

// True when a row's TRACK is the track an entry names (the text after the
// entry's disc).
bool sameTrack(const QVariant &track, const QString &entryTrack);

} // namespace tophits

class TopHitsSource : public DataControlSource {
public:
    TopHitsSource(dao::DataControl &data2, TopHitsListingFiles &files, bool firstNameFirst);

    void open(ImportRun &run) override;
    bool selectRows(ImportRun &run) override;
    bool nextRow(ImportRun &run) override;
    void beginRow(ImportRun &run) override;
    void store(const QString &key, ImportRun &run) override;

protected:
    // The rows of an entry are those of its DISC (the whole series or disc,
    // or the disc of a disc-and-track entry, whose track rowMatches() picks).
    QStringList groupColumns() const override;
    QVariantList groupValues(const ImportRun &run) const override;

private:
    QString listingDatabase(ImportRun &run);
    // The row's field as read, Null or empty text stores nothing.
    void storeAsRead(ImportRun &run, int line, const char *field);
    bool rowMatches(const ImportRun &run) const;

    TopHitsListingFiles &m_files;
    bool m_firstNameFirst;
    bool m_onFirstRow = false; // selectRows left the recordset on the entry's first row
    // The entry's choice of rows (a whole disc) and series (T or C).
    bool m_wholeDisc = false;
    bool m_seriesTC = false;
    // The current row's artist text, made at its first key.
    QString m_artist;
    bool m_artistMade = false;
};

} // namespace corvane
