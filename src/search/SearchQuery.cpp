// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchQuery.h"

#include "platform/db/Dao.h"

namespace corvane::search {

namespace {
// Turns the contents of the search boxes into query text and a plan of what to do next, without
// running a query or touching a file. planSearch is the entry: it finds the category, chooses by
// field type, and either builds a query, passes the search on to a range search or refuses with a
// message. Text goes through applyApostropheRule first and is changed back by valueOfRuleText just
// before it is quoted. The functions work only from their arguments, so the caller has to carry
// out the plan.
const QChar kApostrophe = QLatin1Char('\'');
const QString kFromMusic = QStringLiteral(" FROM MUSIC");
const QString kOrderBy = QStringLiteral(" ORDER BY ");
} // namespace

// The type arrives as text holding a DAO type number. Text that is not a number, and types without
// a case here, come out as Unsupported, which planSearch turns into a refusal.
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

// Makes each run of apostrophes even in length, so that a pair can stand for one apostrophe:
// "O'Brien" becomes "O''Brien", "a''b" stays as it is, and a run of three becomes four. Text that
// starts with an apostrophe is refused and handed back unchanged.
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

// Halves each run to get the plain value for quoting: "O''Brien" gives "O'Brien". Typing one
// apostrophe or two therefore searches for the same value.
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
    // Slot 0 is not searched, which leaves 0 free to mean "not found". The second limit guards
    // against a fieldcount larger than the list. The match is exact, including letter case.
    for (int i = 1; i <= st.fieldcount && i < int(st.fieldname.size()); ++i)
        if (st.fieldname[i] == name)
            return i;
    return 0;
}

QString trackCategory(const AppState &st)
{
    for (int i = 1; i <= st.fieldcount && i < int(st.fieldname.size()); ++i) {
        const QString lower = st.fieldname[i].toLower();
        // "Track" and "TrackNo" qualify, "Track Number" does not because of its blank. The first
        // match wins, and an empty result makes withTrackKey add nothing.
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
    // The order of these tests matters. A whole-value search compares with =, so an asterisk in it
    // is no wildcard. Otherwise an asterisk the user typed is kept as placed, so "ab*" finds
    // values that begin with ab, and plain "abba" is wrapped to "*abba*" and found anywhere in the
    // field.
    if (in.wholeValue && !in.value.isEmpty())
        q += QStringLiteral(" = ") + dao::quoteText(v);
    else if (in.value.contains(QLatin1Char('*')))
        q += QStringLiteral(" LIKE ") + dao::quoteText(v);
    else if (!in.value.isEmpty())
        q += QStringLiteral(" LIKE ") + dao::quoteText(QLatin1Char('*') + v + QLatin1Char('*'));
    else
        q += QStringLiteral(" = Null "); // matches nothing: the count then retries with "*"

    const QString w = valueOfRuleText(in.secondValue);
    // An operator other than these two adds no condition, even when a second value was typed.
    if (!in.secondValue.isEmpty()) {
        if (in.secondOperator == kContains)
            q += QStringLiteral(" AND ") + dao::bracket(in.secondCategory) + QStringLiteral(" LIKE ")
                 + dao::quoteText(QLatin1Char('*') + w + QLatin1Char('*'));
        else if (in.secondOperator == kEquals)
            q += QStringLiteral(" AND ") + dao::bracket(in.secondCategory) + QStringLiteral(" = ")
                 + dao::quoteText(w);
    }
    // A second value without a chosen category ends the plan here, before queryWithoutOrder, the
    // ordering and the sort lines are filled in. planSearch turns the flag into a refusal.
    if (!in.secondValue.trimmed().isEmpty() && in.secondCategory == kNoSecondCategory) {
        plan.query = q;
        plan.secondFilterRefused = true;
        return plan;
    }
    // Taken before an ORDER BY is added, so it holds the same conditions as the full query.
    plan.queryWithoutOrder = q;

    QString s2 = in.sort2;
    // The same choice in both sort boxes would name one field twice. With "Year" in both, the
    // query is ordered by Year alone and the plan asks for the second box to be reset.
    if (in.sort1 == s2) {
        plan.resetSecondSort = true;
        s2 = kSortOption2;
    }
    // With no first sort chosen, a second one is ignored: the searched category itself gives the
    // order, a memo search gets none, and the saved sort file is to be deleted.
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
        // Holds the placeholder text when there is no second sort, so the file still gets the
        // second item that readSortOptions asks for.
        plan.sortLine2 = s2;
    }
    plan.query = q;
    return plan;
}

YesNoPlan buildYesNoSearch(const QString &selectlist, const QString &category, const QString &value)
{
    YesNoPlan plan;
    // Only a lower-case y or n is accepted; "Y" or "yes" is refused.
    if (value != QLatin1String("y") && value != QLatin1String("n")) {
        plan.refused = true;
        return plan;
    }
    // Jet stores Yes as -1 and No as 0, hence the two comparisons.
    plan.queryWithoutOrder = selectlist + kFromMusic + QStringLiteral(" WHERE ") + dao::bracket(category)
                             + (value == QLatin1String("y") ? QStringLiteral(" = -1") : QStringLiteral(" = 0"));
    plan.query = plan.queryWithoutOrder + kOrderBy + dao::bracket(category);
    return plan;
}

QString withTrackKey(const QString &query, bool ordered, const QString &category, const QString &track)
{
    // The track is added with a bare comma, which is valid only behind an existing ORDER BY list;
    // hence the test of ordered. A query ending in the order by ID then sorts the rows of equal ID
    // by track.
    if (category.toLower() != QLatin1String("id") || track.isEmpty() || !ordered)
        return query;
    return query + QLatin1Char(',') + dao::bracket(track);
}

SearchPlan planSearch(const AppState &st, const SearchBoxes &boxes)
{
    SearchPlan p;
    p.box1 = boxes.box1;
    p.box2 = boxes.box2.trimmed();
    // Only a warning: the search goes on, and the apostrophe rule is applied to this box further
    // down.
    if (p.box2.contains(kApostrophe))
        p.warning = QStringLiteral("sorry...apostrophe's are not allowed in search box #2 at this time. If you still "
                                   "need to search with an apostrophe in this category USE 2 next to each other.");
    const int idx = findCategory(st, boxes.category);
    if (idx == 0) {
        p.refusal = QStringLiteral("cannot locate the field named ") + boxes.category
                    + QStringLiteral(" in the database for some reason.  error frmmusic.searchit subroutine");
        return p;
    }
    p.category = st.fieldname[idx];
    // Box 1 is trimmed only after the category was found, so a refusal for an unknown category
    // returns it as it was typed.
    p.box1 = p.box1.trimmed();
    const QString apostropheFirst = QStringLiteral("can't search with an APOSTROPHY as the starting character");
    const SearchKind kind = searchKindFor(st.fieldtype[idx]);
    // Right for the yes/no search, whose query always ends in an ORDER BY; the text branch
    // replaces it with its own result.
    bool ordered = true;
    switch (kind) {
    case SearchKind::Text:
    case SearchKind::Memo: {
        const QString typed = p.box1;
        const ApostropheResult box1 = applyApostropheRule(typed);
        p.box1 = box1.text;
        if (box1.refused) {
            p.refusal = apostropheFirst;
            return p;
        }
        const ApostropheResult box2 = applyApostropheRule(p.box2);
        if (box2.refused) {
            p.refusal = apostropheFirst;
            return p;
        }
        p.box2 = box2.text;
        TextSearchInput in;
        in.selectlist = st.selectlist;
        in.category = p.category;
        in.memo = kind == SearchKind::Memo;
        in.value = box1.text;
        in.wholeValue = boxes.wholeValue;
        in.secondCategory = boxes.secondCategory;
        in.secondOperator = boxes.secondOperator;
        in.secondValue = box2.text;
        in.sort1 = boxes.sort1;
        in.sort2 = boxes.sort2;
        const TextSearchPlan text = buildTextSearch(in);
        // Filled in before the refusal is tested, so a plan refused for its second category still
        // carries a query. The caller has to look at refusal as well as setQuery.
        p.setQuery = true;
        p.query = text.query;
        if (text.secondFilterRefused) {
            p.refusal = QStringLiteral("To search using the 2nd boxes you need to select a category to search for "
                                       "first.  SELECT a category by clicking the box just to the right of the word "
                                       "AND in the search area of the screen.");
            p.focusSecondCategory = true;
            return p;
        }
        p.setQueryWithoutOrder = true;
        p.queryWithoutOrder = text.queryWithoutOrder;
        p.resetSecondSort = text.resetSecondSort;
        p.deleteSortFile = text.sortFile == SortFileAction::Delete;
        // Text and memo searches are the only ones to set the sort-file fields; the other kinds
        // leave them at their defaults.
        p.writeSortFile = !p.deleteSortFile;
        p.sortLine1 = text.sortLine1;
        p.sortLine2 = text.sortLine2;
        // The box shows what was typed, not the text made ready for the query.
        if (!typed.isEmpty())
            p.box1 = typed;
        ordered = text.ordered;
        break;
    }
    case SearchKind::YesNo: {
        const YesNoPlan yesNo = buildYesNoSearch(st.selectlist, p.category, p.box1);
        if (yesNo.refused) {
            p.refusal = QStringLiteral("you need to enter y  for yes  or  n for no in search box");
            // Puts a valid answer in the box, so that searching again without typing looks for
            // yes.
            p.box1 = QStringLiteral("y");
            return p;
        }
        p.setQuery = p.setQueryWithoutOrder = true;
        p.query = yesNo.query;
        p.queryWithoutOrder = yesNo.queryWithoutOrder;
        break;
    }
    case SearchKind::NumberRange:
        // No query is built for ranges; next alone tells the caller which range search to run.
        p.next = SearchPlan::Next::NumberRange;
        return p;
    case SearchKind::DateRange:
        p.next = SearchPlan::Next::DateRange;
        return p;
    case SearchKind::Currency:
        p.refusal = QStringLiteral("not programmed yet");
        return p;
    case SearchKind::Unsupported:
        p.refusal = QStringLiteral("frmmusic.searchit   error   not supported field type at this time ")
                    + st.fieldtype[idx];
        return p;
    }
    // Only text, memo and yes/no searches that were not refused get this far; the other paths have
    // already returned.
    p.query = withTrackKey(p.query, ordered, p.category, trackCategory(st));
    p.next = SearchPlan::Next::Bind;
    return p;
}

QString listAllQuery()
{
    return QStringLiteral("Select * from [Music]");
}

QString countLine(int rows)
{
    // A negative count is treated like 0. Other counts start with a blank, so 12 gives " 12
    // matched".
    if (rows <= 0)
        return QStringLiteral("ZERO SONGS");
    return QLatin1Char(' ') + QString::number(rows) + QStringLiteral(" matched");
}

QString noResultsCaption(const QString &box1)
{
    return QStringLiteral("NO RESULTS FOUND FOR->") + box1 + QStringLiteral(" on last search.");
}

} // namespace corvane::search
