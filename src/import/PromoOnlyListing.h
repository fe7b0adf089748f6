// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Promo Only listings: tab-separated text files that the service
// publishes, one song per line, the songs of many releases in one file.
//
//   ordinary listing   track, date, series, title, artist, BPM, -, time, ending
//   DVD listing        track (in two fields), date, series, -, title, artist,
//                      BPM, -, time, ending
//
// A listing is a DVD listing when its file's name (not its folders) holds
// "dvd" in any letter case. Dates are written month/day/year without
// leading zeros, the year in four or two digits (2/5/2008, 2/5/08); a
// two-digit year means 1930 to 2029 whatever the system's settings. A field
// may stand between double quotes; one quote at each end is removed.
//
// A release entry stands for one release in the import window's lists: the
// series without blanks around it, cut to its first 10 characters, "-" and
// the release date as
// "YYYY-MM-DD" ("C-RADIO-2008-02-15"); a date that is no date stays as
// written. The import run takes as the songs of an entry the lines whose
// series field (trimmed and cut the same way) equals the entry's series and
// whose date field is the release date in one of its two written forms.
//
// A title line (its date field no date, the words "Mix", "Series" and "BPM"
// in it) is passed over by the reader and by the run.
//
// Nothing here needs a window or the catalogue: the window's reader and the
// import run's source (PromoOnlySource.h) call these.

#include "platform/core/Step.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace corvane {
class Progress;
}

namespace corvane::promoonly {

// Most distinct entries one reading takes; one more fails with error 9.
constexpr int kMaxEntries = 9000;
// Most columns the run makes of a line; one more fails with error 9.
constexpr int kMaxColumns = 30;

bool isDvdListing(const QString &path);

// A date written month/day/year ("2/5/2008", "02/05/08"); nothing for any
// other text.
std::optional<QDate> monthDayYear(const QString &text);
// The two forms in which listings write a date: "2/5/2008" and "2/5/08".
QString longForm(const QDate &date);
QString shortForm(const QDate &date);

// A field without one tab, then one double quote, at each end.
QString cleaned(const QString &field);

// The series of a listing's series field: cleaned, without blanks around
// it, cut to its first 10 characters (and without the blanks the cut may
// leave at its end).
QString seriesOf(const QString &field);

// "YYYY-MM-DD" of a listing's date field; the field unchanged when it is no
// date.
QString releaseDate(const QString &field);

// The listing reader: the distinct release entries of a listing's lines, in
// the order found. take() keeps `at` at the step it works on (60 the line
// read, 62 the track passed, 63 the date, 64 the series, 65 the entry, 70 the
// repeat test, 80 the entry kept) and throws a corvane::Error: 5 for a line
// with too few fields (at 63 or 64), 9 for the 9001st distinct entry (at 70).
class ListingReader {
public:
    explicit ListingReader(bool dvd) : m_dvd(dvd) {}
    // The entry of one line when it is a new one.
    std::optional<QString> take(const QString &line, Step &at);
    const QStringList &entries() const { return m_entries; }

private:
    bool m_dvd;
    QStringList m_entries;
    QSet<QString> m_seen;
};

// Reads a whole listing text through a reader; found runs for every new
// entry (the window lists it).
void readListing(const QString &text, ListingReader &reader, Step &at,
                 const std::function<void(const QString &)> &found);
// The same as a long run: events run through the progress between lines
// (by time), and a cancelled progress ends the reading after the line it is
// on (returns false; what was found stays found).
bool readListing(const QString &text, ListingReader &reader, Step &at, Progress &progress,
                 const std::function<void(const QString &)> &found);

bool isTitleLine(const QString &line, bool dvd);

// What the run matches the lines of one release entry by.
struct Release {
    QString series;       // the entry without its last 11 characters
    QString longDate;     // "2/5/2008"; empty when the entry's date is no date
    QString shortDate;    // "2/5/08"
    // The line keys (lineKey) of its lines; none when its date is no date.
    QStringList keys() const;
};
// Throws error 5 for an entry shorter than 11 characters.
Release releaseOf(const QString &item);
// What a line is matched by: its series (seriesOf), a tab and its date field
// as written, without blanks around it; empty for a line without both.
QString lineKey(const QString &line, bool dvd);
bool belongsTo(const QString &line, bool dvd, const Release &release);

// The columns of one line, 1 to 30 (index 0 unused, every column empty
// before the line fills it). False when the line has no tab where its first
// column ends; throws error 9 for a 31st column.
bool splitColumns(const QString &line, bool dvd, QStringList &columns);

// The song values the run makes of the columns.
QString trackOf(const QString &column1);                 // "5" -> "05", "CD1-07" -> "07"
QString artistOf(const QString &column5, bool firstLast); // "Last, First" -> "First Last"
QString shortIdOf(const QString &item);                  // "CR0802"; empty: no series code
QString yearOf(const QString &column2);                  // "2008"; "0000" for no date

// The listing service's own web address, named in the window's help: the
// setting "PromoOnlyWebSite".
QString serviceSite();

} // namespace corvane::promoonly
