// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ReportQuery.h"

#include "platform/core/DateText.h"
#include "platform/core/Error.h"
#include "platform/core/Numbers.h"
#include "platform/core/Trim.h"
#include "platform/db/Dao.h"

namespace corvane::reports {

namespace {

const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");
// checkFilter turns Yes and No into these two words, and filterClause leaves exactly these
// unquoted, so both must keep the same spelling.
const QString kTrue = QStringLiteral("True");
const QString kFalse = QStringLiteral("False");
const QString kTypeYesNo = QStringLiteral("1");
const QString kTypeDate = QStringLiteral("8");

// Decides whether an equals filter compares numbers or text. An empty or unreadable code converts
// to 0, which is none of these types, so an unknown category is compared as text.
bool isNumberType(const QString &typeCode)
{
    switch (typeCode.trimmed().toInt()) {
    case dao::dbByte:
    case dao::dbInteger:
    case dao::dbLong:
    case dao::dbCurrency:
    case dao::dbSingle:
    case dao::dbDouble:
        return true;
    default:
        return false;
    }
}

// Drops any time of day. Text that cannot be read as a date raises a type mismatch, which passes
// through buildReportQuery to its caller.
QDate dateOf(const QString &value)
{
    const auto d = datetext::parseDateTime(trimBlanks(value));
    if (!d)
        throw runtimeError(err::TypeMismatch);
    return d->date();
}

// The number a value stands for, in the form the query has always shown it
// (a blank before a number that is not negative).
QString numberOf(const QString &value)
{
    return blankLed(val(value));
}

// One filter's condition, or nothing when it adds none.
std::optional<QString> filterClause(const ReportFilter &f, const AppState &st)
{
    const QueryOperator op = queryOperator(f.op);
    // A filter left blank or with an unknown operator drops out of the query together with its
    // joining word. Only this test trims; the clauses below use the value as typed.
    if (op == QueryOperator::Unknown || trimBlanks(f.value).isEmpty())
        return std::nullopt;
    const QString &v = f.value;
    const QString name = dao::bracket(f.category);
    switch (op) {
    case QueryOperator::Equals:
        // A number category compares numbers, never a quoted text.
        if (isNumberType(categoryType(st, f.category)))
            return QStringLiteral("val(") + name + QStringLiteral(") = ") + numberOf(v);
        // Jet needs True and False bare to compare them with a yes/no column; in quotes they would
        // be text. "Yes" typed in filter 1 arrives here as "True" and gives a condition ending in
        // = True.
        if (v == kTrue || v == kFalse)
            return name + QStringLiteral(" = ") + v;
        return name + QStringLiteral(" = ") + dao::quoteText(v);
    case QueryOperator::Like:
        // The asterisk is Jet's wildcard for any run of characters, so "love" matches at the
        // start, in the middle or at the end. The stars are added before quoting so that they
        // stand inside the literal.
        return name + QStringLiteral(" LIKE ") + dao::quoteText(QLatin1Char('*') + v + QLatin1Char('*'));
    case QueryOperator::NotLike:
        return name + QStringLiteral(" NOT LIKE ") + dao::quoteText(QLatin1Char('*') + v + QLatin1Char('*'));
    case QueryOperator::Greater:
        // The column goes through val() so that the comparison is numeric even on a text column:
        // 10 is greater than 9, while as text "10" sorts before "9".
        return QStringLiteral("val(") + name + QStringLiteral(") > ") + numberOf(v);
    case QueryOperator::Less:
        return QStringLiteral("val(") + name + QStringLiteral(") < ") + numberOf(v);
    case QueryOperator::AfterDate:
        // The given day and later.
        return name + QStringLiteral(" >#") + datetext::mmddyyyy(dateOf(v).addDays(-1)) + QLatin1Char('#');
    case QueryOperator::BeforeDate:
        // The mirror case: for March 10 the literal is March 11, so the given day is included here
        // too.
        return name + QStringLiteral(" <#") + datetext::mmddyyyy(dateOf(v).addDays(1)) + QLatin1Char('#');
    case QueryOperator::OnDate:
        return name + QStringLiteral(" = #") + datetext::mmddyyyy(dateOf(v)) + QLatin1Char('#');
    case QueryOperator::Unknown:
        break;
    }
    return std::nullopt;
}

// The checks of one of the first two filters; strict refuses a yes/no value
// other than True and False (filter 1 only).
void checkFilter(const ReportFilter &f, const AppState &st, bool strict, int index, FilterCheck &out)
{
    // A reference into the result, so each rewrite below reaches the caller even when a later
    // check refuses. An empty value needs no check, as its filter adds no clause.
    QString &value = out.values[index];
    if (value.isEmpty())
        return;
    // Categories count from 1, and the second bound keeps the index inside the list should
    // fieldcount run past it.
    for (int i = 1; i <= st.fieldcount && i < int(st.fieldname.size()); ++i) {
        if (st.fieldname[i] != f.category)
            continue;
        const QString &type = st.fieldtype[i];
        if (type == kTypeYesNo) {
            // The operator is tested before the value, so Contains is refused even with a plain
            // Yes. focusFilter stays -1, since the value box is not at fault.
            if (f.op == kOpContains) {
                out.refusal = QStringLiteral("You can only have = sign as a limiter for category named ") + f.category
                    + QStringLiteral("   Please change it ");
                return;
            }
            if (value == kYes) {
                value = kTrue;
                return;
            }
            if (value == kNo) {
                value = kFalse;
                return;
            }
            // For filter 2 another value passes this point unchanged, and filterClause later
            // treats it like any other text or number.
            if (strict && value != kTrue && value != kFalse) {
                out.refusal = QStringLiteral("You have chosen to select a category ") + f.category
                    + QStringLiteral(" that requires ONLY a True or False in the selection box.  Please change it "
                                     "before searching the data or printing");
                return;
            }
        }
        if (type == kTypeDate) {
            // A value of blanks only becomes empty and is accepted, because filterClause then
            // skips the filter. Other text must parse here, or dateOf would throw while the query
            // is built.
            value = trimBlanks(value);
            if (!value.isEmpty() && !datetext::parseDateTime(value)) {
                out.refusal = QStringLiteral("The date you selected for ") + f.category
                    + QStringLiteral(" needs to be in MM-DD-YYYY or MM/DD/YYYY format");
                out.focusFilter = index;
                return;
            }
        }
    }
}

} // namespace

QueryOperator queryOperator(const QString &word)
{
    // The table points at the header's words instead of repeating them, so a changed word stays in
    // step. The match is exact, including case.
    static const std::pair<const QString *, QueryOperator> words[] = {
        {&kOpEquals, QueryOperator::Equals},         {&kOpContains, QueryOperator::Like},
        {&kOpNotContains, QueryOperator::NotLike},   {&kOpGreater, QueryOperator::Greater},
        {&kOpLess, QueryOperator::Less},             {&kOpAfterDate, QueryOperator::AfterDate},
        {&kOpBeforeDate, QueryOperator::BeforeDate}, {&kOpOnDate, QueryOperator::OnDate},
    };
    for (const auto &[w, op] : words)
        if (*w == word)
            return op;
    return QueryOperator::Unknown;
}

QStringList startingOperators()
{
    return {kOpContains, kOpEquals, kOpGreater, kOpLess, kOpNotContains};
}

std::optional<QStringList> operatorListFor(const QString &typeCode, bool firstFilter)
{
    // An empty or non-numeric code becomes 0 and ends in the default, which leaves the box's items
    // alone.
    switch (typeCode.trimmed().toInt()) {
    case dao::dbDate:
        if (firstFilter)
            return QStringList{kOpAfterDate, kOpBeforeDate, kOpOnDate};
        // Filter 2 is not offered the exact-date operator.
        return QStringList{kOpAfterDate, kOpBeforeDate};
    case dao::dbText:
        return QStringList{kOpEquals, kOpContains, kOpGreater, kOpLess, kOpNotContains};
    case dao::dbInteger:
        return QStringList{kOpEquals, kOpGreater, kOpLess};
    case dao::dbBoolean:
        return QStringList{kOpEquals};
    default:
        return std::nullopt;
    }
}

QString emptyOperatorListMessage(bool firstFilter, const QString &contact)
{
    return QStringLiteral("ERROR in fieldtype not registered please alert programmer section 9923")
        + (firstFilter ? QString() : QStringLiteral("b")) + QStringLiteral("     ") + contact;
}

QString categoryType(const AppState &st, const QString &name)
{
    // The match is exact and the first one wins. The empty result for an unknown name makes
    // isNumberType answer false.
    for (int i = 1; i <= st.fieldcount && i < int(st.fieldname.size()); ++i)
        if (st.fieldname[i] == name)
            return st.fieldtype[i];
    return {};
}

FilterCheck checkFilters(const ReportDesign &design, const AppState &st)
{
    FilterCheck out;
    // Both values are copied first, so filter 2's text comes back untouched when filter 1 is
    // refused and filter 2 is never looked at.
    out.values = {design.filters[0].value, design.filters[1].value};
    checkFilter(design.filters[0], st, true, 0, out);
    if (out.refusal.isEmpty())
        checkFilter(design.filters[1], st, false, 1, out);
    return out;
}

QString reportColumnList(const QStringList &categories)
{
    QStringList names;
    names.reserve(categories.size());
    for (const QString &c : categories)
        names << dao::bracket(c);
    return names.join(QLatin1Char(','));
}

ReportQuery buildReportQuery(const ReportDesign &design, const QString &columnList, const AppState &st)
{
    ReportQuery q;
    q.full = (design.noDuplicates ? QStringLiteral("select DISTINCT ") : QStringLiteral("select ")) + columnList
        + QStringLiteral(" from MUSIC ");

    // The WHERE opens at the first filter that adds a clause; each later one
    // joins with the word of the box before it, grouping what stands before
    // it whenever the word changes, so "a or b and c" means (a or b) and c.
    QString condition;
    // The word that joined the last two clauses; empty until a second clause has been added.
    QString lastWord;
    int clauses = 0;
    for (int i = 0; i < int(design.filters.size()); ++i) {
        const std::optional<QString> clause = filterClause(design.filters[i], st);
        // A skipped filter leaves clauses as it is, so the next one with a clause can still open
        // the WHERE.
        if (!clause)
            continue;
        if (clauses == 0) {
            condition = *clause;
        } else {
            // The index is at least 1 here, since an earlier filter has added a clause. With only
            // filters 1 and 3 filled, the word between 2 and 3 is used and the one between 1 and 2
            // is ignored.
            const QString word = design.joins[i - 1] == kOr ? QStringLiteral("OR") : QStringLiteral("AND");
            // Two clauses are the least that can need grouping. For a and b and c or d, the word
            // changes at d, giving (a AND b AND c) OR d.
            if (clauses >= 2 && word != lastWord)
                condition = QLatin1Char('(') + condition + QLatin1Char(')');
            condition += QLatin1Char(' ') + word + QLatin1Char(' ') + *clause;
            lastWord = word;
        }
        ++clauses;
    }
    if (clauses > 0)
        q.full += QStringLiteral("WHERE ") + condition;
    // Copied before the sort keys are appended, so it holds the same columns and filters without
    // any order.
    q.beforeOrder = q.full;

    // The first key goes in untested, so the ORDER BY always has a key; the other two are left out
    // when set to kNone.
    QStringList keys{design.sort1};
    for (const QString *k : {&design.sort2, &design.sort3})
        if (*k != kNone)
            keys << *k;
    QStringList bracketed;
    for (const QString &k : keys) {
        bracketed << dao::bracket(k);
        // With categories Artist and Title, No Duplicates and a sort on Year, the flag is set. The
        // query is still built in full; the caller must look at the flag before running it. Case
        // is ignored, as Jet ignores it in column names.
        if (design.noDuplicates && !design.categories.contains(k, Qt::CaseInsensitive))
            q.sortOutsideColumns = true;
    }
    q.full += QStringLiteral(" ORDER BY ") + bracketed.join(QLatin1Char(','));
    return q;
}

} // namespace corvane::reports
