// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Top Hits U.S.A. RPM listing: a comma-separated text file with one
// track per line after a header line that is never interpreted. Each track
// line holds quoted fields; field 12 is the disc or series code (DISC),
// field 13 the track (TRACK). The reader derives from each track the
// identifier of the disc or series item it belongs to and lists every
// identifier once: that identifier is the entry the import run receives.
//
// The reading splits a line exactly as the program always did, faults and
// all, because the entries a user has seen must not change: two commas in a
// row become a quoted blank field, a comma is put in front, and a field
// ends only where a quote, a comma and a quote meet. A field written without
// quotes is therefore no boundary: the quoted field before it runs on to the
// end of the next quoted field and the fields after move down by two.
//
// No window and no database here: TopHitsListingReader walks the text of a
// listing (or a file) and reports each new identifier and the lines read;
// the window lists them and shows the count. Steps, as the error message
// shows them: 61 reading a line, splitting it and storing its last field,
// 69 storing a field another follows, 70 to 73 deriving the identifier, 78
// listing it, 80 the closing steps. A 31st field fails with error 9, a line
// longer than 32,767 characters with error 6.

#include "platform/core/Step.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace corvane {

class Progress;

namespace tophits {

// The fields a line may hold, and the longest line the reader takes.
constexpr int kMaxFields = 30;
constexpr int kMaxLineLength = 32767;
// The fields that make an identifier (counted from 1).
constexpr int kDiscField = 12;
constexpr int kTrackField = 13;

// Steps of the reading.
namespace steps {
constexpr int read = 61, storeField = 69, series = 70, seriesId = 71, discTest = 72, discTrackId = 73, list = 78,
              close = 80;
}

// A listing line made ready for splitting: every pair of commas becomes a
// comma, a quoted blank and a comma (pass after pass, so a run of commas
// gives a quoted blank between each two), and a comma goes in front.
// eachPass runs after every pass of the replacement (the window's events).
QString preparedLine(const QString &line, const std::function<void()> &eachPass = {});

// The fields of a prepared line, field 1 first. at follows the steps of the
// split; a 31st field throws error 9.
QStringList splitFields(const QString &prepared, Step &at);

// The identifier of a track: the series code (field 12 trimmed, when it
// begins with T, C, M, V or X in either case), or a two-character disc
// followed by a track that reads as a number of at least 1, both trimmed;
// empty when the track gives none. at follows steps 70 to 73.
QString identifier(const QString &disc, const QString &track, Step &at);

// The identifiers listed in one reading. An identifier is new when "-", it
// and "-" occur nowhere in the listed ones joined in that form, letter case
// ignored as the run ignores it when it picks an entry's rows (T100 and t100
// are one entry, listed as first spelled). For an identifier without a dash that is: it is none of the
// dash-separated pieces of the listed ones, a set look-up; one holding a
// dash is searched in the joined text.
class ListedIdentifiers {
public:
    // True, and the identifier kept, when it is new.
    bool add(const QString &id);
    void clear();

private:
    QSet<QString> m_pieces;
    QString m_joined;
};

// Walks a listing line by line. The progress's count is the number of lines
// read so far (the header is line 1); from the second line on, every
// identifier of at least three characters not listed before goes to listed.
// Events run through the progress after each line and each pass of the
// comma replacement; a cancelled progress ends the walk after the line it is
// on (returns false). Failures are thrown as corvane::Error with at on the
// step that failed; what was listed before stays listed.
class TopHitsListingReader {
public:
    std::function<void(const QString &id)> listed;

    bool readText(const QString &text, Step &at, Progress &progress);
    // The file decoded as UTF-8 when valid, else Windows-1252; error 53 when
    // it does not exist.
    bool readFile(const QString &path, Step &at, Progress &progress);

private:
    void readLine(const QString &line, long long number, Step &at, Progress &progress);
    ListedIdentifiers m_listed;
};

} // namespace tophits
} // namespace corvane
