// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The MMS DJ listing: a comma-separated text file, one record a line, whose
// third field is the disc ID that groups the tracks of one disc. A record
// whose first field holds "ARTIST_NAME" is the title row.
//
// Reading: records end at LF or CR LF (the last one may have no line end);
// empty lines are passed over. Fields follow the ordinary quoted-field rules:
// a field that begins with a double quote runs to the closing quote and may
// hold commas, a doubled double quote inside it stands for one; an unquoted
// field ends at the next comma and keeps any quote in it. Blanks in a field,
// also around its text, stay. The first eight fields are used; a record of
// fewer than seven is skipped (and counted), field 8 of a seven-field record
// is "0".
//
// The reader writes the work file corvanemms.txt beside the listing: one line
// per record but the title row, the eight fields each followed by blanks up
// to its width (99, 99 and six of 14; a longer value is written whole), no
// separator, CR LF after each line. The import run reads the listing as the
// table "music" of the columns mmsColumns() gives.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace dao {
class Database;
}

namespace corvane::importers {

struct MmsRecord {
    QStringList fields; // always eight
    int line = 0;       // line of the listing, from 1
};

struct MmsListing {
    QList<MmsRecord> records;  // in listing order, the title row left out
    QStringList ids;           // distinct disc IDs (field 3 trimmed, letter case ignored), as first spelled
    int skipped = 0;           // records of fewer than seven fields
    int firstSkippedLine = 0;  // line of the first of them, 0 for none
};

// The fields of one line of the listing (every field, not only eight).
QStringList mmsFields(const QString &line);

// Reads a listing (UTF-8 when valid, else Windows-1252); recordRead, when
// given, runs after each record kept (the window shows it and lets events
// run).
MmsListing readMmsListing(const QByteArray &bytes, const std::function<void(const MmsRecord &)> &recordRead = {});

// The reader's help line while it reads a record: "Importing ... " and the
// record's disc ID as the work file pads it.
QString mmsReadingHelp(const MmsRecord &record);

// The work file's line of a record, and the whole work file (UTF-8, each
// line ended by CR LF).
QString mmsWorkLine(const MmsRecord &record);
QByteArray mmsWorkFile(const MmsListing &listing);
inline const QString kMmsWorkFile = QStringLiteral("corvanemms.txt");
constexpr int kMmsWidths[8] = {99, 99, 14, 14, 14, 14, 14, 14};

// The source table's columns and the listing field (1 to 8) each holds; the
// ID column holds field 3 without its surrounding blanks. An empty field is
// Null in every column but the ID.
struct MmsColumn {
    const char *name;
    int field;
};
const QList<MmsColumn> &mmsColumns();

// The listing as a read-only in-memory database with the table "music".
std::shared_ptr<dao::Database> mmsSourceDatabase(const MmsListing &listing, const QString &name);

// The folder (ending with the separator) and the file name of the listing
// read last; kept for the rest of the program's run. Both empty at start.
QString &mmsfolder();
QString &mmsfile();

// The message after a read: completion, and the records skipped.
QString mmsReadCompleted(const MmsListing &listing);

} // namespace corvane::importers
