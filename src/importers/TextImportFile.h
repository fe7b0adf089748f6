// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the text import reads a delimited file: one song per line, a line
// ending at CR, LF or CR LF, its fields separated by one delimiter
// character. A field may be enclosed in double quotes (blanks around the
// quotes allowed): a delimiter inside does not split it and two double
// quotes inside stand for one. A field that only starts with a quote, or
// whose closing quote is followed by more text, is an ordinary field.
//
// Fields are numbered from 1 by their place in the line. The import takes a
// fixed number of fields per line (that of the file's sample line): a line
// with fewer fields leaves the missing ones empty; a line with more puts its
// whole rest, delimiters included, into the last field.
//
// Nothing here touches a window or the catalogue; the wizard and the final
// import call it, and so does the fuzz target of the reader.

#include <QChar>
#include <QString>
#include <QStringList>

namespace corvane::importers {

// The wizard matches at most this many fields of a line to categories.
constexpr int kMaxTextImportFields = 25;

// The delimiter given by an answer to the delimiter question: blanks
// trimmed; "TAB" (in capitals) is the tab character; a longer answer gives
// its first character. Empty when the answer holds nothing but blanks.
QString delimiterOf(const QString &answer);

// One field of a line: its text (quotes of a quoted field removed), where
// it starts in the line (the rest of the line from there is what a long
// line's last field receives) and whether it was enclosed in quotes.
struct TextField {
    QString text;
    qsizetype start = 0;
    bool quoted = false;
};

// Every field of a line, split at delim. An empty line is one empty field.
QList<TextField> splitFields(const QString &line, QChar delim);

// The number of fields of a line.
qsizetype fieldCount(const QString &line, QChar delim);

// Fields 1..count of a line (index 0 is field 1), as the import takes them:
// missing fields of a short line are empty, the last field of a long line
// is the line's whole rest (not a quoted field).
QList<TextField> lineFields(const QString &line, QChar delim, int count);
// Their texts.
QStringList lineValues(const QString &line, QChar delim, int count);

// The clean-up of a value before it is stored: one double quote removed at
// its start if there is one, then one at its end, then blanks at both ends.
QString cleanValue(QString value);
// The text a field stores: a quoted field's text as it stands, any other
// field cleaned up.
QString storedText(const TextField &field);

// How a chosen file name is taken by its ending (letter case ignored).
enum class TextFileName {
    Text,        // ends in "txt", "text", "tsv" or "csv": read it
    Spreadsheet, // "xls"
    Database,    // "mdb"
    Other,
};
TextFileName kindOfName(const QString &name);

// The first `count` lines of a file (fewer when it is shorter), read as the
// program reads text files (UTF-8 when valid, else Windows-1252). Throws
// the file errors of TextFile.h.
QStringList readFirstLines(const QString &path, int count);

// The field list of the wizard for a sample line: "DATA TO IMPORT", then
// for each field but the last " k-text", or " k-no data" when it is empty,
// and last " n-" with the last field's text.
QStringList fieldList(const QString &sampleLine, QChar delim, int fieldsPerLine);

// The sample values of field s in the given lines: the non-empty values of
// that field, in line order. Nothing for s 0 (the title entry).
QStringList sampleValues(const QStringList &lines, QChar delim, int fieldsPerLine, int s);

} // namespace corvane::importers
