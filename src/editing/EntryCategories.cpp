// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/EntryCategories.h"

#include "app/shared/AppState.h"
#include "editing/EntryText.h"
#include "platform/core/Error.h"

#include <cmath>

namespace corvane::entry {

namespace {

// CInt of a text: the text must read as a number; the rounded value must fit
// 16 bits.
int toInteger16(const QString &text)
{
    bool ok = false;
    const double v = trimBlanks(text).toDouble(&ok);
    if (!ok)
        throw Error(err::TypeMismatch, QStringLiteral("Type mismatch"));
    // Rounding precedes the range check, so 32767.4 becomes 32767 and passes, while 32767.5 rounds
    // to 32768 and overflows.
    const double r = roundHalfEven(v);
    if (r < -32768.0 || r > 32767.0)
        throw Error(6, QStringLiteral("Overflow"));
    return static_cast<int>(r);
}

} // namespace

int EntryCategory::sizeValue() const
{
    return toInteger16(size);
}

int EntryCategory::kindValue() const
{
    return toInteger16(type);
}

CategoryList CategoryList::fromState()
{
    const AppState &s = state();
    QList<EntryCategory> list;
    // The state's arrays are read from index 1, and no more than 100 categories are taken even if
    // fieldcount is larger. List position 0 therefore holds fieldname[1].
    const int count = std::min(s.fieldcount, 100);
    for (int i = 1; i <= count; ++i)
        list.append({s.fieldname[i], s.fieldsize[i], s.fieldtype[i]});
    return CategoryList(std::move(list));
}

int CategoryList::indexOf(const QString &name) const
{
    for (int i = 0; i < m_categories.size(); ++i)
        if (m_categories[i].name == name)
            return i;
    return -1;
}

const EntryCategory *CategoryList::find(const QString &name) const
{
    // The pointer refers into this list's own storage, so it must not be used after the list is
    // gone or replaced.
    const int i = indexOf(name);
    return i < 0 ? nullptr : &m_categories[i];
}

int maxLengthFor(const CategoryList &categories, const QString &question, int otherwise)
{
    const EntryCategory *c = categories.find(question);
    if (!c)
        return otherwise;
    // May throw when the stored size is no number. A matching category with a size of 0 or below
    // yields 0; the caller's fallback serves only unmatched questions.
    const int size = c->sizeValue();
    return size > 0 ? size : 0;
}

} // namespace corvane::entry
