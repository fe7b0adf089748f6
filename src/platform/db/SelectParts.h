// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A Jet SELECT read into its parts, for windows that keep another window's
// query and rebuild it with a select list of their own (the quick print
// takes the main window's condition and sort this way).
//
// The keywords are found as the engine finds them: in any letter case, never
// inside a quoted value, a bracketed name, a #date# or parentheses, so a
// search for "order by" or "Delete Me" stays a value. Each part is the text
// as written between its keywords, without the keywords and without the
// blanks around it.

#include <QString>
#include <QStringList>

namespace dao {

struct SelectParts {
    QString predicate;   // "DISTINCT", "TOP 10" ...; empty when none
    QString selectList;  // "[Artist],[Song_Title]", "*"
    QStringList items;   // each item of the select list as written
    QString from;        // "MUSIC", "[Music]"
    QString where;       // the condition; empty when none
    QString groupBy;
    QString having;
    QString orderBy;     // the sort list; empty when none
    // Where the FROM and ORDER keywords begin in the text read (character
    // offsets); orderAt is -1 when the query has no sort. A window that
    // keeps a query's table and condition as written but drops its select
    // list and its sort takes the text between the two.
    int fromAt = -1;
    int orderAt = -1;

    // "WHERE " and the condition, "ORDER BY " and the sort list; empty
    // when the query has none.
    QString whereClause() const;
    QString orderClause() const;
};

// Reads one SELECT. Anything else is refused as the engine refuses it:
// 3141 for a statement that is not a SELECT (or joins several with UNION),
// 3142 for a second statement after ';', 3075 for unclosed quotes, names
// or parentheses.
SelectParts readSelectParts(const QString &jetSql);

} // namespace dao
