// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rows of a listing table grouped by their key columns in one pass, so
// that an import run finds the rows of each entry without reading the
// listing again: an entry costs its own rows, and a run costs the listing's
// rows once, not entries times rows.
//
// The rows an entry gets are those the engine's "=" would give for the
// entry's values, by the type each key column declares: a number matches a
// number of the same value; a text matches a text, letter case aside in a
// column of the text kinds (as the catalogue compares texts); a number looked
// for in a text column matches its text there ("7" for 7), and a text that
// reads as a number looked for in a numeric column matches the number; in a
// column declared without a type neither is turned. Null matches nothing.
// They come in table order, each once, as positions (from 0) in the order
// the rows were read. The reading keeps every row's values, so walking an
// entry's rows reads nothing again. Owned by the listing source of one run.

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace dao {
class Database;
class Recordset;
enum class Affinity;
}

namespace corvane {

class ImportRun;

class ListingRows {
public:
    // Reads every row of rs once (leaving it on its first row), keyed by the
    // named columns; a column the table lacks fails as reading it fails
    // (3265). Events and the Stop go through the run at row boundaries.
    void read(dao::Recordset &rs, const QStringList &columns, ImportRun &run);
    // The same for the rows of a SELECT of db (a whole listing table): read
    // in one pass of the engine as a snapshot, the rows in the order the
    // SELECT gives them.
    void read(dao::Database &db, const QString &select, const QStringList &columns, ImportRun &run);
    bool isRead() const { return m_read; }
    void clear();

    // The positions of the rows whose key columns equal values, in table
    // order.
    QList<int> rowsOf(const QVariantList &values) const;

    // The values of the row at a position, in the recordset's field order,
    // as the one reading took them (an entry's rows are not read again).
    const QVariantList &valuesAt(int position) const { return m_values[position]; }
    // The position of a field in those values, any letter case; -1 when the
    // listing has no such field. Asked for every value of every row, so a
    // name is folded once and then found as it was spelt.
    int fieldIndex(const QString &name) const;

private:
    // How a key column's values compare: the type it declares, and whether
    // texts compare letter case aside.
    struct KeyRule {
        dao::Affinity affinity;
        bool foldsCase;
    };
    static QString storedKey(const QVariant &v, const KeyRule &rule);
    static QString wantedKey(const QVariant &v, const KeyRule &rule);

    QList<KeyRule> m_rules;
    QHash<QString, int> m_fieldOf;
    // Names as asked, and their positions: a run asks for a handful of
    // names, found quicker by comparing than by hashing.
    mutable QList<std::pair<QString, int>> m_spelt;
    QHash<QString, QList<int>> m_rows;
    QList<QVariantList> m_values;
    bool m_read = false;
};

} // namespace corvane
