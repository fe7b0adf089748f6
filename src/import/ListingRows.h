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
// the rows were read.
//
// The reading keeps only the keys and the positions, not the rows' values:
// walking an entry's rows reads their values from the listing's recordset
// again, a block of rows in one pass of the engine, so a run's memory grows
// with its largest block, not with the listing. Owned by the listing source
// of one run; the recordset read must stay open until clear().

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

namespace dao {
class Recordset;
enum class Affinity;
}

namespace corvane {

class ImportRun;

class ListingRows {
public:
    // Reads every row of rs once in one pass (leaving it on its first row),
    // keyed by the named columns; a column the table lacks fails as reading
    // it fails (3265). Events and the Stop go through the run at row
    // boundaries. rs is kept for walk().
    void read(dao::Recordset &rs, const QStringList &columns, ImportRun &run);
    bool isRead() const { return m_read; }
    const dao::Recordset *recordset() const { return m_rs; }
    void clear();

    // The positions of the rows whose key columns equal values, in table
    // order.
    QList<int> rowsOf(const QVariantList &values) const;

    // Walks the rows at positions (ascending, as rowsOf gives them): next()
    // moves to the first, then the following one, false past the last;
    // value() is a field of the current row (its index in the recordset),
    // as a reading of the recordset gives it now. Only the fields asked for
    // are read: a field asked for the first time reads the block again with
    // it, so a run reads the few fields its keys use, not the listing's every
    // column.
    void walk(QList<int> positions);
    bool next();
    const QVariant &value(int field);
    // The rows whose values are held now, and at most.
    qsizetype heldRows() const { return m_block.size(); }
    static constexpr qsizetype kBlockRows = 256;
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
    void readBlock(qsizetype from);

    QHash<QString, QList<int>> m_rows;
    dao::Recordset *m_rs = nullptr;
    bool m_read = false;
    // The fields the blocks read, and the place of each field in them (-1:
    // not read).
    QList<int> m_readFields;
    QList<int> m_slot;
    // The walk: its positions, the current one's index, and the values of
    // the block of its rows from m_blockFirst.
    QList<int> m_walk;
    qsizetype m_at = -1;
    qsizetype m_blockFirst = 0;
    QList<QVariantList> m_block;
};

} // namespace corvane
