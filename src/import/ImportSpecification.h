// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The import specification: one small text file per catalogue and listing
// source, in the program folder, named after the catalogue ("music" +
// "_rpimport.txt"). Each line is an import key ("ARTIST=", "DISCID=") followed
// directly by the name of the catalogue category that receives the source's
// value; lines in the source's fixed key order, each ended by CR LF; a key
// left at "DO NOT IMPORT" has no line; no header, no quotes. Each save
// replaces the whole file (atomically: a failed save keeps the old one).
//
// The import runs read it back item by item with the program's item reader:
// an item ends at a comma or a line end, so a category name holding a comma
// would come back as two items (the mapping windows refuse such names).

#include <QString>
#include <QStringList>

namespace corvane::importspec {

// File name suffixes of the sources.
inline const QString kTopHits = QStringLiteral("_rpimport.txt");
inline const QString kPromoOnly = QStringLiteral("_pmimport.txt");
inline const QString kTmCentury = QStringLiteral("_tmimport.txt");
inline const QString kMms = QStringLiteral("_mmsimport.txt");
inline const QString kErg = QStringLiteral("_ERGimport.txt");
inline const QString kXmix = QStringLiteral("_xmiximport.txt");

// The text of a box left unmapped.
inline const QString kDoNotImport = QStringLiteral("DO NOT IMPORT");

// Most items a run reads; one more fails with error 9.
constexpr int kMaxItems = 100;

// The current catalogue's specification of a source: program folder,
// dbbase, suffix.
QString path(const QString &suffix);

// Reads the items of a specification file. Throws error 53 when the file
// does not exist, 9 at the 101st item, and the file errors of TextFile.h.
QStringList read(const QString &path);

// One line per key whose box text is not exactly "DO NOT IMPORT": the key
// followed by the text, in the order given.
struct KeyChoice {
    QString key;
    QString text;
};
QStringList lines(const QList<KeyChoice> &choices);

// Replaces the file with the lines, each ended by CR LF (UTF-8). Throws the
// file errors of TextFile.h; the old file stays when the write fails.
void write(const QString &path, const QStringList &lines);

// The message that refuses a save when one of the texts (other than "DO NOT
// IMPORT") holds a comma, which the runs would read back cut in two; empty
// when every text may be saved.
QString commaRefusal(const QStringList &texts);

// The category an item names: its text after the first "=" (the whole item
// when it has none).
QString categoryOf(const QString &item);

} // namespace corvane::importspec
