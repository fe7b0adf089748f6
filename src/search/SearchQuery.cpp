// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchQuery.h"

#include "platform/db/Dao.h"

namespace corvane::search {

namespace {
const QChar kApostrophe = QLatin1Char('\'');
const QString kFromMusic = QStringLiteral(" FROM MUSIC");
const QString kOrderBy = QStringLiteral(" ORDER BY ");
} // namespace

SearchKind searchKindFor(const QString &typeCode)
{
    bool ok = false;
    const int code = typeCode.trimmed().toInt(&ok);
    if (!ok)
        return SearchKind::Unsupported;
    switch (code) {
    case dao::dbText: return SearchKind::Text;
    case dao::dbMemo: return SearchKind::Memo;
    case dao::dbBoolean: return SearchKind::YesNo;
    case dao::dbInteger:
    case dao::dbLong: return SearchKind::NumberRange;
    case dao::dbDate: return SearchKind::DateRange;
    case dao::dbCurrency: return SearchKind::Currency;
    default: return SearchKind::Unsupported;
    }
}

ApostropheResult applyApostropheRule(const QString &typed)
{
    if (typed.startsWith(kApostrophe))
        return {true, typed};
    QString out;
    out.reserve(typed.size() + 4);
    for (qsizetype i = 0; i < typed.size();) {
        if (typed.at(i) != kApostrophe) {
            out += typed.at(i++);
            continue;
        }
        qsizetype run = 0;
        while (i < typed.size() && typed.at(i) == kApostrophe) {
            ++run;
            ++i;
        }
        out += QString(run % 2 ? run + 1 : run, kApostrophe);
    }
    return {false, out};
}

QString valueOfRuleText(const QString &ruleText)
{
    QString out;
    out.reserve(ruleText.size());
    for (qsizetype i = 0; i < ruleText.size();) {
        if (ruleText.at(i) != kApostrophe) {
            out += ruleText.at(i++);
            continue;
        }
        qsizetype run = 0;
        while (i < ruleText.size() && ruleText.at(i) == kApostrophe) {
            ++run;
            ++i;
        }
        // An odd run cannot come out of the rule; round it up so the literal
        // stays closed whatever the caller hands in.
        out += QString((run + 1) / 2, kApostrophe);
    }
    return out;
}

int findCategory(const AppState &st, const QString &name)
{
    for (int i = 1; i <= st.fieldcount && i < int(st.fieldname.size()); ++i)
        if (st.fieldname[i] == name)
            return i;
    return 0;
}

QString trackCategory(const AppState &st)
{
    for (int i = 1; i <= st.fieldcount && i < int(st.fieldname.size()); ++i) {
        const QString lower = st.fieldname[i].toLower();
        if (lower.contains(QLatin1String("track")) && !lower.contains(QLatin1Char(' ')))
            return st.fieldname[i];
    }
    return {};
}

TextSearchPlan buildTextSearch(const TextSearchInput &in)
{
    TextSearchPlan plan;
    QString q = in.selectlist + kFromMusic + QStringLiteral(" WHERE ") + dao::bracket(in.category);
    const QString v = valueOfRuleText(in.value);
    if (in.value.contains(QLatin1Char('*')))
        q += QStringLiteral(" LIKE ") + dao::quoteText(v);
    else if (!in.value.isEmpty())
        q += QStringLiteral(" LIKE ") + dao::quoteText(QLatin1Char('*') + v + QLatin1Char('*'));
    else
        q += QStringLiteral(" = Null "); // matches nothing: the count then retries with "*"

    const QString w = valueOfRuleText(in.secondValue);
    if (!in.secondValue.isEmpty()) {
        if (in.secondOperator == kContains)
            q += QStringLiteral(" AND ") + dao::bracket(in.secondCategory) + QStringLiteral(" LIKE ")
                 + dao::quoteText(QLatin1Char('*') + w + QLatin1Char('*'));
        else if (in.secondOperator == kEquals)
            q += QStringLiteral(" AND ") + dao::bracket(in.secondCategory) + QStringLiteral(" = ")
                 + dao::quoteText(w);
    }
    if (!in.secondValue.trimmed().isEmpty() && in.secondCategory == kNoSecondCategory) {
        plan.query = q;
        plan.secondFilterRefused = true;
        return plan;
    }
    plan.queryWithoutOrder = q;

    QString s2 = in.sort2;
    if (in.sort1 == s2) {
        plan.resetSecondSort = true;
        s2 = kSortOption2;
    }
    if (in.sort1 == kSortOption1) {
        if (!in.memo) {
            q += kOrderBy + dao::bracket(in.category);
            plan.ordered = true;
        }
        plan.sortFile = SortFileAction::Delete;
    } else {
        if (s2 != kSortOption2)
            q += kOrderBy + dao::bracket(in.sort1) + QLatin1Char(',') + dao::bracket(s2);
        else
            q += kOrderBy + dao::bracket(in.sort1);
        plan.ordered = true;
        plan.sortFile = SortFileAction::Write;
        plan.sortLine1 = in.sort1;
        plan.sortLine2 = s2;
    }
    plan.query = q;
    return plan;
}

YesNoPlan buildYesNoSearch(const QString &selectlist, const QString &category, const QString &value)
{
    YesNoPlan plan;
    if (value != QLatin1String("y") && value != QLatin1String("n")) {
        plan.refused = true;
        return plan;
    }
    plan.queryWithoutOrder = selectlist + kFromMusic + QStringLiteral(" WHERE ") + dao::bracket(category)
                             + (value == QLatin1String("y") ? QStringLiteral(" = -1") : QStringLiteral(" = 0"));
    plan.query = plan.queryWithoutOrder + kOrderBy + dao::bracket(category);
    return plan;
}

QString withTrackKey(const QString &query, bool ordered, const QString &category, const QString &track)
{
    if (category.toLower() != QLatin1String("id") || track.isEmpty() || !ordered)
        return query;
    return query + QLatin1Char(',') + dao::bracket(track);
}

QString listAllQuery()
{
    return QStringLiteral("Select * from [Music]");
}

QString countLine(int rows)
{
    if (rows <= 0)
        return QStringLiteral("ZERO SONGS");
    return QLatin1Char(' ') + QString::number(rows) + QStringLiteral(" matched");
}

QString noResultsCaption(const QString &box1)
{
    return QStringLiteral("NO RESULTS FOUND FOR->") + box1 + QStringLiteral(" on last search.");
}

} // namespace corvane::search
