// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The answer last accepted for each category during this run, which an
// answer of "*" brings back. Kept by category name and tied to the catalogue
// it was typed for: when entry starts on another catalogue the table starts
// empty, so a remembered answer can never land in a category of another
// catalogue that merely sits at the same position. It outlives the entry
// window (closing and reopening it keeps the answers) and lives until the
// program ends.

#include <QHash>
#include <QString>

namespace corvane::entry {

class LastEntries {
public:
    // Forget everything when `catalogue` (the catalogue's full path) is not
    // the one the remembered answers belong to.
    void useCatalogue(const QString &catalogue);
    QString catalogue() const { return m_catalogue; }

    QString get(const QString &category) const { return m_answers.value(category); }
    void set(const QString &category, const QString &value) { m_answers.insert(category, value); }
    void clear() { m_answers.clear(); }

private:
    QString m_catalogue;
    QHash<QString, QString> m_answers;
};

} // namespace corvane::entry
