// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Translation of the program's Jet SQL into the SQL SQLite runs. The meaning
// is Jet's: bracketed names, '*' '?' '#' patterns in LIKE (done by our LIKE),
// #date# literals, True/False/Yes/No as -1/0, TOP n, DELETE * FROM, '&' joining
// texts, Jet's functions, and text compared and sorted without regard to
// letter case (our collation attached to text columns where they are compared
// or sorted). Names come out double-quoted; every literal stays a literal.

#include "platform/db/Connection.h"
#include "platform/db/Dao.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace dao::detail {

struct Token {
    enum Kind { Word, Name, Text, Number, Date, Op, Comma, Open, Close, Semicolon, Dot, Star };
    Kind kind;
    QString text;  // Word: as written; Name: without brackets; Text: the value; Date: storage text
    bool isWord(const char *w) const { return kind == Word && text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; }
};

// Splits Jet SQL into tokens; a second statement after ';' is refused (3142),
// an unterminated literal or name gives 3075.
std::vector<Token> tokenize(const QString &jet);

// Where a token stands in the text: [begin, end).
struct TokenSpan {
    int begin;
    int end;
};
// The tokens as written, before tokenize() rewrites '&' chains, with the
// same refusals; spans (when given) gets one entry per token.
std::vector<Token> scan(const QString &jet, std::vector<TokenSpan> *spans);

// Where the clauses of a SELECT begin, looking from the token after its
// predicate (DISTINCT, TOP n): each keyword's index at parenthesis depth 0,
// the token count when the clause is absent. ORDER BY is the last one (it
// orders a whole UNION); the others the first.
struct SelectClauses {
    size_t from, where, group, having, order, unionAt;
    size_t count; // the tokens
    // Where the clause beginning at start ends: the next clause, or the end.
    size_t end(size_t start) const;
};
SelectClauses findClauses(const std::vector<Token> &t, size_t begin);

// The kind of a column a name refers to, or -1 when it names no column.
using ColumnTypeLookup = std::function<int(const QString &qualifier, const QString &name)>;

struct SelectInfo {
    QString sql;                 // the whole statement for SQLite
    bool distinct = false;
    bool aggregate = false;      // GROUP BY, HAVING, aggregate functions, UNION, joins
    QString table;               // the one table of FROM, real name; empty when several
    QStringList items;           // SQLite text of each select item (with alias when any)
    QStringList itemNames;       // result column names
    QStringList itemColumns;     // the table column an item is, or empty
    bool star = false;           // SELECT *
    QString where;               // SQLite condition without WHERE; empty when none
    QString orderBy;             // SQLite ORDER BY list; empty when none
    qint64 limit = -1;           // TOP n
    QVariantList parameters;     // values bound at ?101, ?102... (Statement::bindParameters)
};

class Translator {
public:
    explicit Translator(Connection &c) : m_conn(c) {}

    // Named parameters of the statements this translator reads: a name (bare
    // or bracketed) that names no column and is a key of parameters, in any
    // letter case, becomes a bound parameter, numbered ?101, ?102... in the
    // order the statement first uses them; select() hands their values over
    // in that order. The values never become part of the SQL text.
    void setParameters(const QVariantMap &parameters);
    // Off: select() passes a Memo field among DISTINCT columns or in the
    // ORDER BY instead of refusing it as Jet does (3114, 3117).
    void setMemoLimits(bool on) { m_memoLimits = on; }

    SelectInfo select(const QString &jet);
    // An INSERT, UPDATE or DELETE; SELECT also passes.
    QString action(const QString &jet);
    // A Jet UPDATE limited to the rows whose row ids lie between the
    // statement's parameters ?1 and ?2 (bound by the caller).
    QString actionOnRows(const QString &jet);
    // A criteria (FindFirst) against known columns.
    QString criteria(const QString &jet, const ColumnTypeLookup &lookup);

private:
    QString action(std::vector<Token> t, const QString &jet);
    QString expression(const std::vector<Token> &t, size_t b, size_t e, bool compareContext,
                       const ColumnTypeLookup &lookup);
    ColumnTypeLookup lookupFor(const std::vector<Token> &t, size_t fromBegin, size_t fromEnd, QStringList *tables);
    // The placeholder of a parameter named name, or empty when it is none.
    QString parameter(const QString &name, const ColumnTypeLookup &lookup);
    Connection &m_conn;
    QHash<QString, QVariant> m_parameters; // by lower-case name
    QStringList m_usedNames;               // lower-case, in order of first use
    QVariantList m_usedValues;
    bool m_memoLimits = true;
};

bool isStatementKeyword(const Token &t);

} // namespace dao::detail
