// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/SelectParts.h"

#include "platform/db/Dao.h"
#include "platform/db/JetSql.h"

#include <vector>

namespace dao {

using detail::Token;
using detail::TokenSpan;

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
        return b >= e ? QString() : jet.mid(spans[b].begin, spans[e - 1].end - spans[b].begin);
    };
    if (n == 0 || !t[0].isWord("select"))
        notSelect(jet, {});

    SelectParts parts;
    size_t i = 1;
    const size_t predicateAt = i;
    if (i < n && (t[i].isWord("distinct") || t[i].isWord("distinctrow") || t[i].isWord("all")))
        ++i;
    if (i + 1 < n && t[i].isWord("top") && t[i + 1].kind == Token::Number) {
        i += 2;
        if (i < n && t[i].isWord("percent"))
            ++i;
    }
    parts.predicate = text(predicateAt, i);

    // Clause keywords at depth 0, each taken once, in the order a SELECT
    // writes them.
    size_t fromAt = n, whereAt = n, groupAt = n, havingAt = n, orderAt = n;
    int depth = 0;
    for (size_t k = i; k < n; ++k) {
        if (t[k].kind == Token::Open)
            ++depth;
        else if (t[k].kind == Token::Close)
            --depth;
        if (depth != 0 || t[k].kind != Token::Word)
            continue;
        const bool by = k + 1 < n && t[k + 1].isWord("by");
        if (t[k].isWord("union"))
            notSelect(jet, QStringLiteral(" (several SELECTs joined)"));
        if (t[k].isWord("from") && fromAt == n)
            fromAt = k;
        else if (fromAt == n)
            continue;
        else if (t[k].isWord("where") && whereAt == n && groupAt == n && orderAt == n)
            whereAt = k;
        else if (t[k].isWord("group") && by && groupAt == n && orderAt == n)
            groupAt = k;
        else if (t[k].isWord("having") && havingAt == n && orderAt == n)
            havingAt = k;
        else if (t[k].isWord("order") && by && orderAt == n)
            orderAt = k;
    }
    if (fromAt == n)
        notSelect(jet, QStringLiteral(" (no FROM)"));
    auto clauseEnd = [&](size_t start) {
        size_t end = n;
        for (size_t c : {whereAt, groupAt, havingAt, orderAt})
            if (c > start && c < end)
                end = c;
        return end;
    };

    parts.selectList = text(i, fromAt);
    depth = 0;
    size_t itemStart = i;
    for (size_t k = i; k <= fromAt; ++k) {
        if (k == fromAt || (t[k].kind == Token::Comma && depth == 0)) {
            parts.items << text(itemStart, k);
            itemStart = k + 1;
            continue;
        }
        depth += t[k].kind == Token::Open ? 1 : t[k].kind == Token::Close ? -1 : 0;
    }
    parts.from = text(fromAt + 1, clauseEnd(fromAt));
    if (whereAt != n)
        parts.where = text(whereAt + 1, clauseEnd(whereAt));
    if (groupAt != n)
        parts.groupBy = text(groupAt + 2, clauseEnd(groupAt));
    if (havingAt != n)
        parts.having = text(havingAt + 1, clauseEnd(havingAt));
    if (orderAt != n)
        parts.orderBy = text(orderAt + 2, n);
    return parts;
}

} // namespace dao
