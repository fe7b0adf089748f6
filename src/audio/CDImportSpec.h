// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The CD import specification: which catalogue category receives each
// field of a CD's track listing, kept per catalogue in the program folder as
// dbbase + "_cdimport.txt", one line per matched key ("ARTIST=Artist"), in
// the fixed key order, CR LF after each line. The CD category matching
// window (frmcdi) lists, preselects and saves it through this class; the CD
// window tests for the file and the add step reads it.

#include "platform/core/Error.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace corvane::audio {

inline const QString kDoNotImport = QStringLiteral("DO NOT IMPORT");
inline const QString kCdImportSuffix = QStringLiteral("_cdimport.txt");

// The eight rows of the matching window, top to bottom.
struct CDImportRow {
    const char *key;     // "ARTIST="
    const char *label;   // "Artist ="
    const char *tooltip; // of the row's list; empty for none
    const char *search;  // what the preselection looks for in a stored line
    bool required;       // label marked yellow
};
extern const std::array<CDImportRow, 8> kCdImportRows;
inline constexpr int kCdIdRow = 2; // "DISCID=": its list holds "ID" alone

// The stored specification as the window lists it (listmatched).
struct CDStoredSpec {
    bool exists = false;
    bool empty = false; // the file holds nothing at all
    QStringList items;  // non-blank items as read, at most 25
    QStringList upper;  // the same in upper case
};
CDStoredSpec readCdImportSpec(const QString &path);

// The entries of every list but the ID list: "DO NOT IMPORT", then the
// catalogue's categories in table order, leaving out a category named
// exactly "ID".
QStringList cdCategoryChoices(const QStringList &fieldnames);

// The entry each row's list starts on (an index into its entries; the ID
// row is always 0): for each row the first stored line that holds the
// row's key whose category one of the entries equals, letter case ignored,
// among the first 20 stored items.
std::array<int, 8> preselectCdImport(const QStringList &choices, const QStringList &upper);

// The file's lines for what the eight lists show (shown[i] of row i).
QStringList cdImportSpecLines(const std::array<QString, 8> &shown);

// Saves the specification. A category name holding a comma is refused
// (the reader would end an item there): the result is the message to show
// and nothing is written. Write failures throw corvane::Error.
QString saveCdImportSpec(const QString &path, const std::array<QString, 8> &shown);

// The message of a failed save.
QString cdImportSaveError(const Error &e);

} // namespace corvane::audio
