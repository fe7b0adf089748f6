// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/SimplePrintQuery.h"

#include "platform/db/Dao.h"
#include "platform/db/SelectParts.h"

namespace corvane::reports {

// Builds the quick print's SQL from separate parts and edits its column list. simplePrintQuery
// splits the main query into condition and sort, and the text methods join them again, adding a
// keyword only for a part that is not empty. An empty column list stands for every category, so
// checkAdd and removeColumn fill it with names before they compare. addColumn makes no duplicate
// check itself, so checkAdd has to come first.
QString SimplePrintQuery::selectList() const
{
    if (columns.isEmpty())
        return QStringLiteral("*");
    QStringList bracketed;
    for (const QString &c : columns)
        bracketed << dao::bracket(c);
    return bracketed.join(QLatin1Char(','));
}

QString SimplePrintQuery::text() const
{
    QString q = QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM MUSIC");
    if (!condition.isEmpty())
        q += QStringLiteral(" WHERE ") + condition;
    // The main query's sort goes in as it was written, since it may already hold several names and
    // directions. trackSort is a bare category name and needs the brackets.
    if (!sort.isEmpty())
        q += QStringLiteral(" ORDER BY ") + sort;
    else if (!trackSort.isEmpty())
        q += QStringLiteral(" ORDER BY ") + dao::bracket(trackSort);
    return q;
}

QString SimplePrintQuery::captionQuery() const
{
    QString q = QStringLiteral("Select * from music");
    if (!condition.isEmpty())
        q += QStringLiteral(" WHERE ") + condition;
    return q;
}

QString SimplePrintQuery::orderPart() const
{
    return sort.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + sort;
}

QString trackCategory(const QStringList &categories)
{
    for (const QString &name : categories) {
        // Only the start of the name counts: "Track No" matches, "Soundtrack" does not.
        const QString upper = name.toUpper();
        if (upper.startsWith(QLatin1String("TRACK")) || upper.startsWith(QLatin1String("TRK")))
            return name;
    }
    return {};
}

SimplePrintQuery simplePrintQuery(const QString &mainQuery, const QStringList &columns,
                                  const QStringList &categories)
{
    const dao::SelectParts parts = dao::readSelectParts(mainQuery);
    SimplePrintQuery q;
    q.columns = columns;
    q.condition = parts.where;
    q.sort = parts.orderBy;
    if (q.sort.isEmpty())
        q.trackSort = trackCategory(categories);
    return q;
}

AddCheck checkAdd(SimplePrintQuery &query, const QString &category)
{
    if (category.isEmpty())
        return AddCheck::Nothing;
    if (query.columns.isEmpty())
        query.columns << category;
    // Category names are the engine's names: letter case does not tell them apart.
    return query.columns.contains(category, Qt::CaseInsensitive) ? AddCheck::AlreadyThere : AddCheck::AskSide;
}

void addColumn(SimplePrintQuery &query, const QString &category, bool leftmost)
{
    if (leftmost)
        query.columns.prepend(category);
    else
        query.columns.append(category);
}

RemoveResult removeColumn(SimplePrintQuery &query, const QString &category, const QStringList &categories)
{
    if (category.isEmpty())
        return RemoveResult::Nothing;
    // The written-out list stays in the query even when the category is then found missing. With
    // categories A, B and C, removing B leaves A and C.
    if (query.columns.isEmpty())
        query.columns = categories;
    if (!query.columns.contains(category, Qt::CaseInsensitive))
        return RemoveResult::AlreadyRemoved;
    // Taking out the last column would leave the list empty, which means every category, so the
    // grid would show all of them instead of none.
    if (query.columns.size() == 1)
        return RemoveResult::OnlyColumn;
    query.columns.removeIf([&](const QString &c) { return c.compare(category, Qt::CaseInsensitive) == 0; });
    return RemoveResult::Removed;
}

} // namespace corvane::reports
