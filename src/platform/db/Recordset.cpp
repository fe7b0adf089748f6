// SPDX-License-Identifier: GPL-3.0-or-later
// Which kind of recordset a source gets: a keyset over one table when the
// result has row ids, a snapshot otherwise.
#include "platform/db/DatabaseImpl.h"
#include "platform/db/JetSql.h"
#include "platform/db/KeysetRecordset.h"
#include "platform/db/MaterialRecordset.h"
#include "platform/db/Schema.h"

namespace dao::detail {

// Turns a record source, a table name or a SELECT, into an open recordset, and hands a recordset's
// rows to a callback. makeRecordset first looks for a table named by the whole source, then tries
// a SELECT, then a single name token, and throws for the rest. A keyset gets a KeysetSpec whose
// items, fields and columns run in step, one entry for each result column. The read functions stop
// when the callback returns false; readRows moves the cursor, while readRowsAt and readFieldsAt go
// by row number.
std::unique_ptr<Recordset> makeRecordset(const std::shared_ptr<DatabaseImpl> &db, const QString &source,
                                         const QVariantMap &parameters, bool memoLimits)
{
    Connection &c = db->c();
    // A whole source naming a table is that table, even where the tokens
    // would read more (a text file's "music#csv").
    const QString whole = findTable(c, source.trimmed());
    const std::vector<Token> t = whole.isEmpty() ? tokenize(source) : std::vector<Token>{};
    if (!t.empty() && t[0].isWord("select")) {
        Translator translator(c);
        translator.setParameters(parameters);
        translator.setMemoLimits(memoLimits);
        const SelectInfo info = translator.select(source);
        if (info.aggregate || info.distinct || info.table.isEmpty())
            return std::make_unique<MaterialRecordset>(db, source, info);
        const TableDefInfo def = tableDef(c, info.table);
        KeysetSpec spec;
        spec.source = source;
        spec.table = def.name;
        spec.where = info.where;
        spec.orderBy = info.orderBy;
        spec.limit = info.limit;
        spec.parameters = info.parameters;
        spec.items = info.items;
        for (int k = 0; k < info.items.size(); ++k) {
            // An item with no column of its own gets -1 and is typed as text of 255. For SELECT
            // Title, Len(Title) AS n on a table whose second field is Title, columns becomes 1, -1
            // and the second field is named n.
            const int at = info.itemColumns[k].isEmpty() ? -1 : def.indexOf(info.itemColumns[k]);
            FieldInfo f;
            if (at >= 0) {
                f = def.fields[at];
            } else {
                f.type = dbText;
                f.size = 255;
            }
            // The copied definition still has the field's name and position in the table; the
            // result needs the item's name and its place in the SELECT list.
            f.name = info.itemNames[k];
            f.ordinalPosition = k;
            spec.fields << f;
            spec.columns << at;
        }
        return std::make_unique<KeysetRecordset>(db, std::move(spec));
    }
    // A table name, bare or bracketed; anything else (an action statement
    // stored as a search) is refused before it can run.
    if (!whole.isEmpty()
        || (t.size() == 1 && (t[0].kind == Token::Name || (t[0].kind == Token::Word && !isStatementKeyword(t[0]))))) {
        const QString real = whole.isEmpty() ? findTable(c, t[0].text) : whole;
        if (real.isEmpty())
            throw corvane::Error(jeterr::InputTableNotFound,
                                 QStringLiteral("The database engine cannot find the input table or "
                                                "query '%1'.")
                                     .arg(t[0].text),
                                 source);
        const TableDefInfo def = tableDef(c, real);
        KeysetSpec spec;
        spec.source = source;
        spec.table = def.name;
        for (int k = 0; k < def.fields.size(); ++k) {
            spec.fields << def.fields[k];
            spec.items << quoteId(def.fields[k].name);
            spec.columns << k;
        }
        return std::make_unique<KeysetRecordset>(db, std::move(spec));
    }
    // An empty source ends here too, as it names no table and gives no tokens.
    throw corvane::Error(jeterr::NotValidSelect,
                         QStringLiteral("The record source must be a table name or a SELECT statement."), source);
}

} // namespace dao::detail

namespace dao {

void Recordset::readRows(const std::function<bool(const QVariantList &values)> &f)
{
    // Reading starts at the current row, so a recordset before its first row or past its last
    // yields nothing.
    if (bof() || eof())
        return;
    // One list serves all rows, so f must copy what it wants to keep.
    QVariantList values(fieldCount());
    while (!eof()) {
        for (int k = 0; k < values.size(); ++k)
            values[k] = value(k);
        // Stopping here leaves the cursor on the row just handed over, not after it.
        if (!f(values))
            return;
        moveNext();
    }
}

void Recordset::readRowsAt(int first, const std::function<bool(const QVariantList &values)> &f) const
{
    if (first < 0)
        return;
    // The count is taken once, before the loop; a first at or past it makes no call to f.
    const int rows = fullCount();
    QVariantList values(fieldCount());
    for (int r = first; r < rows; ++r) {
        for (int k = 0; k < values.size(); ++k)
            values[k] = valueAt(r, k);
        if (!f(values))
            return;
    }
}

void Recordset::readFieldsAt(int first, const QList<int> &fields, ValuesAs as,
                             const std::function<bool(const QVariantList &values)> &f) const
{
    if (first < 0)
        return;
    // Checked before the loop so that a wrong field fails even when there are no rows to read.
    for (const int k : fields)
        (void)field(k); // 3265 past the end
    const int rows = fullCount();
    QVariantList values(fields.size());
    for (int r = first; r < rows; ++r) {
        // Values come in the order of the fields list, not of the recordset: fields 2, 0 puts
        // column 2 first.
        for (qsizetype k = 0; k < fields.size(); ++k)
            values[k] = as == ValuesAs::File ? fileValueAt(r, fields[k]) : valueAt(r, fields[k]);
        if (!f(values))
            return;
    }
}

} // namespace dao
