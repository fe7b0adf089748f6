// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the WeDJ and DJ Intelligence exports share: the services' names and
// addresses, the export specification files (one per catalogue, "_wedjx.txt"
// and "_djix.txt", which keep the category chosen for each column of the
// service's format) and the text a song's value takes in the exported files.

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>

namespace corvane::reports {

// The first entry of every column list: the column takes no category.
inline const QString kDoNotExport = QStringLiteral("DO NOT EXPORT");

// The services' names and web addresses and the maker's help pages are
// settings kept in the per-user settings store (section "Settings"), as the
// maker's own addresses are; a value never set reads as the default.
namespace djsites {
QString wedjName();      // "WedjSiteName"
QString wedjAddress();   // "WedjSite", https, no trailing slash
QString djiAddress();    // "DjiSite", as the user reads it ("www.djintelligence.com")
QString djiName();       // "DjiSiteName"
// The address the DJ Intelligence link opens (https added when the
// setting has no scheme).
QString djiLink();
// A page of the maker's web site ("/wedj.htm").
QString helpPage(const QString &path);
} // namespace djsites

// The ten column keys of both services, in the order the specification
// files are written.
const QStringList &columnKeys();

// An export specification as read: for each key asked for, the value of the
// last line that holds the key (anywhere in the line, exact case), the value
// being everything after the line's first "="; a key without a line reads
// empty. found is false when there is no file.
struct ExportSpec {
    bool found = false;
    std::map<QString, QString> values;
    QString value(const QString &key) const;
};

// Reads the file (the program's own text file: UTF-8, or Windows-1252 as
// older versions wrote it). Failures other than a missing file are thrown.
ExportSpec readExportSpec(const QString &path, const QStringList &keys);
// Writes one line per pair, the key followed directly by its value, each
// ended by CR LF, replacing the file.
void writeExportSpec(const QString &path, const QList<QPair<QString, QString>> &lines);

// The text a song's value takes in an exported file: text and memo as
// stored, numbers in plain decimal with the user's decimal symbol, dates in
// the user's short date (and long time when not midnight), yes/no as
// "True"/"False"; Null gives the empty text. A TAB or a line end (CR LF,
// CR, LF) becomes one blank so a line keeps its fields, then blanks at both
// ends go.
QString exportValue(const QVariant &value);

// exportValue's text appended to a line, for a run that writes many songs:
// texts and whole numbers go straight into the line, and a date is written
// once and then taken from what it gave before (the user's date and time
// formats stay as they are for the length of a run).
class ExportValueWriter {
public:
    void append(QString &line, const QVariant &value);

private:
    QHash<qint64, QString> m_dates;
};

// The question that ends an export: the file just written, and whether to
// open it; on Yes the file is opened with the system's handler.
void offerToOpen(const QString &file);

} // namespace corvane::reports
