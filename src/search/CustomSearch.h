// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The custom search window's logic without the window: the query built from
// its boxes, and the favourite searches kept in favorite.txt (one file for
// all catalogues) and listed from the catalogue's own dbbase +
// "_favorite.txt".
//
// favorite.txt holds one favourite per line: the description, 99 blanks,
// "|" and the query exactly as it was run. Lines of the older form
// (description, a comma, the query) are still listed and deleted.

#include <QString>
#include <QStringList>

namespace corvane::search {

// The texts of the window's boxes as the user left them.
struct CustomSearchInput {
    QString cboField, txt1;   // first text filter: category, value (contains)
    QString Combo1, txt2;     // second text filter
    QString Combo2, Combo3, txt3; // number comparison: category, "=" ">" "<", number
    QString Text3, Text4;     // BPM bounds; Text3 of 0 means no BPM limit
    bool Check1 = false;      // limit to the yes/no category Combo9
    QString Combo9;
    QString Combo4, Combo5, Combo6; // sort keys 1..3
};

struct CustomQuery {
    QString full;     // what runs, with its ORDER BY part
    QString unsorted; // before the sort keys (for the column-header sort)
};

// Builds the query; throws the engine's invalid-name error for a category
// name that cannot be bracketed and error 5 for an operator other than
// "=", ">" or "<".
CustomQuery buildCustomQuery(const CustomSearchInput &in);

// The line favorite.txt keeps for a favourite. A "|" in the description is
// written as "/", so the line still splits where the query starts.
QString favoriteLine(const QString &description, const QString &query);

// How a line of favorite.txt is listed: lines of the older form with their
// comma at positions 1 to 99 as description, 80 blanks, "|", query; others
// unchanged. Empty lines are not listed (an empty result).
QString listedFavorite(const QString &line);

// The query a listed entry runs: the text after its first "|", trimmed.
// Empty when the entry holds no "|".
QString favoriteQuery(const QString &entry);

// True when a stored query may run: a SELECT statement and nothing else.
bool isSelectOnly(const QString &query);

// The description a listed entry or a file line is known by: the text before
// its first "|", else before its first comma, trimmed. Empty when it holds
// neither.
QString favoriteKey(const QString &entryOrLine);

// The lines of favorite.txt left after deleting the favourites whose
// description is exactly key (letter case counts). An empty key removes
// nothing.
QStringList withoutFavorite(const QStringList &lines, const QString &key);

} // namespace corvane::search
