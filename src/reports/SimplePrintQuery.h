// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The quick print's query: its own list of categories over the condition and
// sort of the main window's current query. The main query is read into its
// parts once, when the quick print opens; from then on the columns change
// (add, remove) and the condition and sort are never touched. The query text
// is rebuilt from the parts whenever it is needed:
//
//     SELECT [Song_Title],[Artist] FROM MUSIC WHERE <condition> ORDER BY <sort>
//
// and, when the main query had no sort, ORDER BY the catalogue's first track
// category (a name beginning "TRACK" or "TRK").

#include <QString>
#include <QStringList>

namespace corvane::reports {

struct SimplePrintQuery {
    QStringList columns;  // category names in order; empty: every category ("*")
    QString condition;    // the main query's condition, without WHERE
    QString sort;         // the main query's sort list, without ORDER BY
    QString trackSort;    // category sorted on when the main query has no sort

    // "[Song_Title],[Artist]", or "*" with no columns.
    QString selectList() const;
    // The whole query the grid runs.
    QString text() const;
    // Every category of the songs the quick print lists, in stored order
    // (what the caption template reads its first song from).
    QString captionQuery() const;
    // "ORDER BY " and the main query's sort; empty when it had none.
    QString orderPart() const;
};

// The quick print's query from the main window's query, with the saved
// categories (empty: every category) and the catalogue's categories in table
// order. The main query must be one SELECT: anything else is refused with
// the engine's error (3141 not a SELECT, 3142 a second statement, 3075).
SimplePrintQuery simplePrintQuery(const QString &mainQuery, const QStringList &columns,
                                  const QStringList &categories);

// The first category whose name begins "TRACK" or "TRK" (any case), in
// table order; empty when there is none.
QString trackCategory(const QStringList &categories);

// --- column editing: each changes the columns only ---

enum class AddCheck {
    Nothing,       // no category chosen
    AlreadyThere,  // a column already; with every category listed, the list becomes this one category
    AskSide,       // ask whether it goes leftmost (Yes) or rightmost (No)
};
// The checks before an add. A query listing every category ("*") is given
// this category as its only column first, as the quick print always did:
// that is then reported as already there, and the next add or removal shows it.
AddCheck checkAdd(SimplePrintQuery &query, const QString &category);
// Adds the category as the first or the last column.
void addColumn(SimplePrintQuery &query, const QString &category, bool leftmost);

enum class RemoveResult {
    Nothing,         // no category chosen
    AlreadyRemoved,  // not a column
    OnlyColumn,      // the last column left: the query keeps it
    Removed,
};
// Removes a column. A query listing every category ("*") first lists them
// one by one (categories in table order), so all but this one stay.
RemoveResult removeColumn(SimplePrintQuery &query, const QString &category, const QStringList &categories);

} // namespace corvane::reports
