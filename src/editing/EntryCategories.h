// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The categories manual entry asks about, as the run-wide category list
// holds them when the entry window needs them: name, size and kind as text,
// read as numbers where they are used. Names are matched exactly, letter
// case included. A snapshot: the list is taken once per check or save.

#include <QList>
#include <QString>

namespace corvane::entry {

struct EntryCategory {
    QString name;
    QString size;   // "25" for Integer, the maximum length of a Text field, ...
    QString type;   // DAO type code as text: "1" Yes/No, "3" Integer, "8" Date/Time, ...

    // Size and kind read as 16-bit whole numbers; a text that is no number
    // is error 13 and one beyond 16 bits error 6, as the conversion would be.
    int sizeValue() const;
    int kindValue() const;
};

class CategoryList {
public:
    CategoryList() = default;
    explicit CategoryList(QList<EntryCategory> categories) : m_categories(std::move(categories)) {}

    // fieldname/fieldsize/fieldtype 1..fieldcount of the open catalogue.
    static CategoryList fromState();

    // Position (0-based, in table order) of the category named exactly
    // name, or -1.
    int indexOf(const QString &name) const;
    const EntryCategory *find(const QString &name) const;
    const QList<EntryCategory> &all() const { return m_categories; }

private:
    QList<EntryCategory> m_categories;
};

// The answer box's maximum length for a question: the category's size when
// the question is a category and its size is above 0; otherwise
// `otherwise` (0 means no limit).
int maxLengthFor(const CategoryList &categories, const QString &question, int otherwise);

} // namespace corvane::entry
