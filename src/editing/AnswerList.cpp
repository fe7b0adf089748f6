// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/AnswerList.h"

#include "platform/core/Error.h"

namespace corvane::entry {

QString AnswerList::lineText(const QString &category, const QString &value)
{
    return category + QStringLiteral(" = ") + value.left(100);
}

int AnswerList::record(const QString &category, const QString &value)
{
    // The line of a category is found by its name, not by the start of the
    // line's text: a category whose name begins like another's ("A" and
    // "A =B") must never take the other's line.
    const int found = static_cast<int>(categories.indexOf(category));
    if (found >= 0) {
        lines[found] = lineText(category, value);
        answerdata[static_cast<size_t>(found) + 1] = value;
        return found;
    }
    if (answercount >= kMaxAnswers)
        throw Error(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    ++answercount;
    answerdata[static_cast<size_t>(answercount)] = value;
    lines.append(lineText(category, value));
    categories.append(category);
    return static_cast<int>(lines.size()) - 1;
}

void AnswerList::clear()
{
    answercount = 0;
    answerdata.fill(QString());
    lines.clear();
    categories.clear();
}

} // namespace corvane::entry
