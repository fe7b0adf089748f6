// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/SelectParts.h"

#include "platform/db/Dao.h"
#include "platform/db/JetSql.h"

#include <vector>

namespace dao {

using detail::Token;
using detail::TokenSpan;

// Cuts a Jet SELECT into its clauses by working on tokens rather than on raw text, then copies
// each part out of the original string through the token offsets, so spelling and spacing survive.
// readSelectParts steps over the predicate, asks detail::findClauses for the keyword positions and
// fills one SelectParts. The two clause methods put the keywords back in front of stored text, and
// give an empty string when that part is empty, so their results can be appended without a test.
QString SelectParts::whereClause() const
{
    return where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where;
}

QString SelectParts::orderClause() const
{
    return orderBy.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + orderBy;
}

namespace {

[[noreturn]] void notSelect(const QString &jet, const QString &why)
{
    throw corvane::Error(jeterr::NotValidSelect, QStringLiteral("Not a valid SELECT statement") + why + u'.', jet);
}

} // namespace

SelectParts readSelectParts(const QString &jet)
{
    std::vector<TokenSpan> spans;
    const std::vector<Token> t = detail::scan(jet, &spans);
    const size_t n = t.size();
    // The text of tokens [b, e), as written.
    auto text = [&](size_t b, size_t e) {
        // The end is exclusive, and an empty range must return before spans[e - 1] is read.
        return b >= e ? QString() : jet.mid(spans[b].begin, spans[e - 1].end - spans[b].begin);
    };
    if (n == 0 || !t[0].isWord("select"))
        notSelect(jet, {});

    SelectParts parts;
    size_t i = 1;
    const size_t predicateAt = i;
    if (i < n && (t[i].isWord("distinct") || t[i].isWord("distinctrow") || t[i].isWord("all")))
        ++i;
    // TOP counts as a predicate only with a number after it; otherwise it stays in the select list
    // as a name.
    if (i + 1 < n && t[i].isWord("top") && t[i + 1].kind == Token::Number) {
        i += 2;
        if (i < n && t[i].isWord("percent"))
            ++i;
    }
    parts.predicate = text(predicateAt, i);

    const detail::SelectClauses clauses = detail::findClauses(t, i);
    if (clauses.unionAt != n)
        notSelect(jet, QStringLiteral(" (several SELECTs joined)"));
    if (clauses.from == n)
        notSelect(jet, QStringLiteral(" (no FROM)"));
    const size_t fromAt = clauses.from;

    parts.selectList = text(i, fromAt);
    int depth = 0;
    size_t itemStart = i;
    // The loop runs onto FROM itself so that the last item is stored too. Left(a,2),b gives two
    // items, as the inner comma sits at depth 1.
    for (size_t k = i; k <= fromAt; ++k) {
        if (k == fromAt || (t[k].kind == Token::Comma && depth == 0)) {
            parts.items << text(itemStart, k);
            itemStart = k + 1;
            continue;
        }
        depth += t[k].kind == Token::Open ? 1 : t[k].kind == Token::Close ? -1 : 0;
    }
    parts.fromAt = spans[fromAt].begin;
    parts.from = text(fromAt + 1, clauses.end(fromAt));
    if (clauses.where != n)
        parts.where = text(clauses.where + 1, clauses.end(clauses.where));
    // Two tokens are skipped here, GROUP and BY.
    if (clauses.group != n)
        parts.groupBy = text(clauses.group + 2, clauses.end(clauses.group));
    if (clauses.having != n)
        parts.having = text(clauses.having + 1, clauses.end(clauses.having));
    if (clauses.order != n) {
        parts.orderAt = spans[clauses.order].begin;
        parts.orderBy = text(clauses.order + 2, n);
    }
    return parts;
}

} // namespace dao
