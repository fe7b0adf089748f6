// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The report query, built from the designer's boxes without any window: the
// checks of the first two filters, the Jet SQL text on MUSIC (column list,
// DISTINCT, filters joined by their and/or words, sort keys), and the
// operator lists that follow a filter's category. Every category name
// reaches the SQL through dao::bracket and every typed value through
// dao::quoteText, a number or a date literal.

#include "app/shared/AppState.h"
#include "reports/ReportDesign.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace corvane::reports {

// The operator words of the boxes.
inline const QString kOpEquals = QStringLiteral("=");
inline const QString kOpContains = QStringLiteral("Contains");
inline const QString kOpNotContains = QStringLiteral("does not contain");
inline const QString kOpGreater = QStringLiteral("greater than");
inline const QString kOpLess = QStringLiteral("less than");
inline const QString kOpAfterDate = QStringLiteral("after date");
inline const QString kOpBeforeDate = QStringLiteral("before date");
inline const QString kOpOnDate = QStringLiteral("date=");

// What a word asks of the query; Unknown adds no clause.
enum class QueryOperator { Unknown, Equals, Like, NotLike, Greater, Less, AfterDate, BeforeDate, OnDate };
QueryOperator queryOperator(const QString &word);

// The five words a new report's operator boxes start with.
QStringList startingOperators();

// The operator list of filter 1 (first) or filter 2 for a category's type
// code; nothing when the box keeps its items (Long, Currency, Memo).
std::optional<QStringList> operatorListFor(const QString &typeCode, bool firstFilter);

// The message for an operator box left empty: "section 9923" for filter 1,
// "section 9923b" for filter 2, five blanks and the support contact.
QString emptyOperatorListMessage(bool firstFilter, const QString &contact);

// The type code of the first category named exactly name; empty when none.
QString categoryType(const AppState &st, const QString &name);

// The checks of filters 1 and 2 before a preview.
struct FilterCheck {
    QString refusal;       // the message; empty when the preview may go on
    int focusFilter = -1;  // 0 or 1: the value box to put the focus on
    // txt1 and txt2 after the checks: Yes/No turned into True/False, dates
    // trimmed. Written back even when a check refuses.
    std::array<QString, 2> values;
};
FilterCheck checkFilters(const ReportDesign &design, const AppState &st);

// "[Artist],[Song_Title]": the report's categories in order. Throws the
// engine's invalid-name error for a name that cannot be bracketed.
QString reportColumnList(const QStringList &categories);

struct ReportQuery {
    QString full;         // what runs: with the ORDER BY part
    QString beforeOrder;  // the same before its ORDER BY part
    // "No Duplicates" with a sort key that is not a report category: the
    // engine cannot sort DISTINCT rows by it.
    bool sortOutsideColumns = false;
};

// Builds the query on the checked design (values as checkFilters left them).
// Throws error 13 for a date filter whose value is no date (filters 3 and
// 4 are not checked beforehand) and the engine's invalid-name error.
ReportQuery buildReportQuery(const ReportDesign &design, const QString &columnList, const AppState &st);

} // namespace corvane::reports
