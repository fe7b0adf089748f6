// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/Schema.h"

#include "platform/db/JetDate.h"

#include <QRegularExpression>

namespace dao::detail {

namespace {

// Reads and changes the structure of tables in a SQLite database and translates field types and
// defaults between Jet and SQLite. What SQLite's catalogue can't hold, the Jet default text and
// the required and zero-length flags, lies in corvane_fields, one row per table and field.
// tableDef joins both into a definition cached on the connection. The functions that change an
// existing table start from a copy of it and end in changed, which drops the cache. rebuildTable
// serves appendField and alterField where SQLite can't change a table in place.
const QString kMetaTable = QStringLiteral("corvane_fields");

// Names with either prefix are kept from users: tableDef reports them as not found and userTables
// leaves them out. The working table of rebuildTable has such a name too.
bool isInternal(const QString &name)
{
    return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("corvane_"), Qt::CaseInsensitive);
}

enum class DefaultKind { None, Today, Now, Number, Text };

// Sorts a Jet default by its text and puts the value, if it has one, in literal. =Date() gives
// Today and leaves literal untouched, Yes gives Number with -1, and whatever matches no other
// test, quoted or not, gives Text. sqlDefault and evaluateDefault both build on this, so a new
// kind has to be handled in both.
DefaultKind parseDefault(const QString &jet, QString &literal)
{
    QString t = jet.trimmed();
    if (t.startsWith(QLatin1Char('=')))
        t = t.mid(1).trimmed();
    if (t.isEmpty())
        return DefaultKind::None;
    const QString lower = t.toLower();
    if (lower == QLatin1String("date()"))
        return DefaultKind::Today;
    if (lower == QLatin1String("now()"))
        return DefaultKind::Now;
    bool ok = false;
    t.toDouble(&ok);
    if (ok) {
        // The text is kept rather than the parsed number, so no digits are lost on the way into
        // SQL.
        literal = t;
        return DefaultKind::Number;
    }
    if (lower == QLatin1String("true") || lower == QLatin1String("yes")) {
        // Jet stores True as -1, not 1.
        literal = QStringLiteral("-1");
        return DefaultKind::Number;
    }
    if (lower == QLatin1String("false") || lower == QLatin1String("no")) {
        literal = QStringLiteral("0");
        return DefaultKind::Number;
    }
    if (t.size() >= 2 && (t.front() == QLatin1Char('"') || t.front() == QLatin1Char('\''))
        && t.back() == t.front()) {
        // A doubled quote inside the quotes stands for one: "say ""hi""" becomes say "hi".
        const QString q = QString(t.front());
        literal = t.mid(1, t.size() - 2).replace(q + q, q);
    } else {
        literal = t;
    }
    return DefaultKind::Text;
}

// Builds the DEFAULT clause with a leading space, or an empty string for no default, so that
// columnDef can simply append it. constant turns false for Date() and Now(), whose clause is an
// expression evaluated at each insert; appendField picks its way by it.
QString sqlDefault(const FieldInfo &f, bool &constant)
{
    constant = true;
    QString lit;
    switch (parseDefault(f.defaultValue, lit)) {
    case DefaultKind::None:
        return {};
    case DefaultKind::Today:
        constant = false;
        return QStringLiteral(" DEFAULT (strftime('%Y-%m-%d 00:00:00','now','localtime'))");
    case DefaultKind::Now:
        constant = false;
        return QStringLiteral(" DEFAULT (strftime('%Y-%m-%d %H:%M:%S','now','localtime'))");
    case DefaultKind::Number:
        // Quoted for a text column so that the characters survive: a bare 007 would be stored as
        // 7.
        if (f.type == dbText || f.type == dbMemo)
            return QStringLiteral(" DEFAULT '%1'").arg(lit);
        return QStringLiteral(" DEFAULT %1").arg(lit);
    case DefaultKind::Text:
        // A date between # signs is put into the storage form here; text that can't be parsed as a
        // date stays as written.
        if (f.type == dbDate)
            if (auto d = jetdate::parseLiteral(QString(lit).remove(QLatin1Char('#'))))
                lit = jetdate::toStorage(*d);
        // A DEFAULT clause takes no bound parameter, so the text goes in as a literal: O'Brien
        // becomes 'O''Brien'.
        return QStringLiteral(" DEFAULT '%1'").arg(QString(lit).replace(QLatin1Char('\''), QStringLiteral("''")));
    }
    return {};
}

QString columnDef(const FieldInfo &f, bool &constantDefault)
{
    return quoteId(f.name) + QLatin1Char(' ') + declaredType(f.type, f.size) + sqlDefault(f, constantDefault);
}

void ensureMetaTable(Connection &c)
{
    c.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS corvane_fields (tbl TEXT NOT NULL COLLATE NOCASE, "
                          "fld TEXT NOT NULL COLLATE NOCASE, dflt TEXT, required INTEGER NOT NULL DEFAULT 0, "
                          "allowzero INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (tbl, fld))"),
           Context::Schema);
}

// The table is made on the first write. Its key (tbl, fld) ignores ASCII case, so writing a field
// again replaces its row. An empty default is stored as NULL.
void writeMeta(Connection &c, const QString &table, const FieldInfo &f)
{
    ensureMetaTable(c);
    Statement s = c.prepare(QStringLiteral("INSERT OR REPLACE INTO corvane_fields (tbl, fld, dflt, required, "
                                           "allowzero) VALUES (?,?,?,?,?)"),
                            Context::Schema);
    s.bindAll({table, f.name, f.defaultValue.isEmpty() ? QVariant() : QVariant(f.defaultValue),
               f.required ? 1 : 0, f.allowZeroLength ? 1 : 0});
    s.run();
}

// A database made by other tools may lack this table, and a statement on it would then fail to
// prepare, so the code that reads, deletes or renames rows asks here first.
bool hasMetaTable(Connection &c)
{
    Statement s = c.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name='corvane_fields'"),
                            Context::Schema);
    return s.step();
}

// The functions with a WriteScope call this after the commit, so that definitions read from here
// on come from the new schema.
void changed(Connection &c)
{
    forgetSchema(c);
    c.touched();
}

const FieldInfo &requireField(const TableDefInfo &def, const QString &name)
{
    return def.field(name);
}

// Builds the table anew with the given fields (each taking its values from
// the column named in from, or none), keeping row ids and the indexes whose
// fields all remain. Used where SQLite cannot change a column in place.
void rebuildTable(Connection &c, const TableDefInfo &def, const QList<FieldInfo> &fields,
                  const QStringList &from)
{
    // Callers hold a WriteScope around this, since between the DROP and the RENAME no table exists
    // under the old name.
    const QString tmp = QStringLiteral("corvane_rebuild");
    // A leftover of that name would make the CREATE TABLE below fail.
    c.exec(QStringLiteral("DROP TABLE IF EXISTS ") + tmp, Context::Schema);
    QStringList cols, target, source;
    for (int i = 0; i < fields.size(); ++i) {
        bool constant = true;
        cols << columnDef(fields[i], constant);
        // A field with no source is left out of both lists, so the INSERT fills it with its
        // default in each copied row: a new Date() field gets today's date in rows that already
        // existed.
        if (!from[i].isEmpty()) {
            target << quoteId(fields[i].name);
            source << quoteId(from[i]);
        }
    }
    c.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(tmp, cols.join(QStringLiteral(", "))), Context::Schema);
    // target and source pair up by position. With ID and Title kept, this reads INSERT INTO
    // corvane_rebuild (rowid, "ID", "Title") SELECT rowid, "ID", "Title" from the old table.
    c.exec(QStringLiteral("INSERT INTO %1 (rowid%2) SELECT rowid%3 FROM %4")
               .arg(tmp, target.isEmpty() ? QString() : QStringLiteral(", ") + target.join(QStringLiteral(", ")),
                    source.isEmpty() ? QString() : QStringLiteral(", ") + source.join(QStringLiteral(", ")),
                    quoteId(def.name)),
           Context::Schema);
    // Dropping the old table frees its name for the RENAME and, as its indexes go with it, their
    // names for the CREATE INDEX below.
    c.exec(QStringLiteral("DROP TABLE ") + quoteId(def.name), Context::Schema);
    c.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(tmp, quoteId(def.name)), Context::Schema);
    for (const IndexInfo &ix : def.indexes) {
        QStringList ixCols;
        bool keep = true;
        for (const QString &f : ix.fields) {
            // from is in step with fields, so the place of a column's old name leads to its new
            // one. One column not found there drops the whole index, not just that column.
            const int at = from.indexOf(f);
            if (at < 0) {
                keep = false;
                break;
            }
            ixCols << quoteId(fields[at].name);
        }
        if (keep)
            c.exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                       .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), quoteId(ix.name),
                            quoteId(def.name), ixCols.join(QStringLiteral(", "))),
                   Context::Schema);
    }
}

} // namespace

// Identifiers can't be bound as parameters; this makes one fit for SQL text, also with spaces or
// when it is a keyword. a"b becomes "a""b".
QString quoteId(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Sizes are in bytes; 0 means that the type has no fixed size.
int fixedSize(int type)
{
    switch (type) {
    case dbBoolean: return 1;
    case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong: return 4;
    case dbCurrency: return 8;
    case dbSingle: return 4;
    case dbDouble: return 8;
    case dbDate: return 8;
    case dbGUID: return 16;
    case dbMemo:
    case dbLongBinary: return 0;
    default: return 0;
    }
}

// Declared types: each maps back to one kind, and its SQLite affinity stores
// values as Jet did (TEXT for Text and Memo, INTEGER for the whole numbers,
// NUMERIC for Yes/No, Currency and dates, REAL for floating numbers).
QString declaredType(int type, int size)
{
    // Text and binary fields carry their size in the declaration for typeFromDeclared to read
    // back: a text size of 50 gives VARCHAR(50), while 0 or 300 gives VARCHAR(255). SQLite itself
    // does not enforce these lengths.
    switch (type) {
    case dbBoolean: return QStringLiteral("BIT");
    case dbByte: return QStringLiteral("TINYINT");
    case dbInteger: return QStringLiteral("SMALLINT");
    case dbLong: return QStringLiteral("INTEGER");
    case dbCurrency: return QStringLiteral("CURRENCY");
    case dbSingle: return QStringLiteral("FLOAT");
    case dbDouble: return QStringLiteral("DOUBLE");
    case dbDate: return QStringLiteral("DATETIME");
    case dbBinary: return QStringLiteral("VARBINARY(%1)").arg(size > 0 ? size : 255);
    case dbText: return QStringLiteral("VARCHAR(%1)").arg(size > 0 ? qMin(size, 255) : 255);
    case dbLongBinary: return QStringLiteral("LONGBLOB");
    case dbMemo: return QStringLiteral("LONGTEXT");
    case dbGUID: return QStringLiteral("GUIDTEXT");
    default: return QStringLiteral("JETTYPE%1").arg(type);
    }
}

// Reads a declared type back into a kind and a size, including names that other tools write. Exact
// names are tried first; the CHAR and INT tests match parts of names and must stay behind them, or
// SMALLINT would be taken for dbLong. BIGINT gives dbLong, and NVARCHAR(300) gives dbText with
// size 255.
void typeFromDeclared(const QString &declared, int &type, int &size)
{
    // Captures the leading words and the first number in brackets: DOUBLE PRECISION stays one
    // name, and DECIMAL(10,2) gives DECIMAL and 10.
    static const QRegularExpression re(QStringLiteral("^\\s*([A-Za-z_ ]*[A-Za-z_])\\s*(?:\\(\\s*(\\d+)[^)]*\\))?"));
    const auto m = re.match(declared);
    const QString base = m.captured(1).toUpper().simplified();
    const int n = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
    if (base == QLatin1String("BIT") || base == QLatin1String("BOOLEAN") || base == QLatin1String("YESNO")
        || base == QLatin1String("LOGICAL")) {
        type = dbBoolean;
    } else if (base == QLatin1String("TINYINT") || base == QLatin1String("BYTE")) {
        type = dbByte;
    } else if (base == QLatin1String("SMALLINT") || base == QLatin1String("SHORT")) {
        type = dbInteger;
    } else if (base == QLatin1String("CURRENCY") || base == QLatin1String("MONEY")) {
        type = dbCurrency;
    } else if (base == QLatin1String("FLOAT") || base == QLatin1String("SINGLE")) {
        type = dbSingle;
    } else if (base == QLatin1String("DOUBLE") || base == QLatin1String("REAL")
               || base == QLatin1String("DOUBLE PRECISION") || base == QLatin1String("NUMERIC")
               || base == QLatin1String("DECIMAL")) {
        type = dbDouble;
    } else if (base == QLatin1String("DATETIME") || base == QLatin1String("DATE")
               || base == QLatin1String("TIMESTAMP") || base == QLatin1String("TIME")) {
        type = dbDate;
    } else if (base == QLatin1String("VARBINARY") || base == QLatin1String("BINARY")) {
        type = dbBinary;
    } else if (base == QLatin1String("LONGBLOB") || base == QLatin1String("BLOB") || base.isEmpty()) {
        type = base.isEmpty() ? dbMemo : dbLongBinary;
    } else if (base == QLatin1String("LONGTEXT") || base == QLatin1String("TEXT") || base == QLatin1String("CLOB")
               || base == QLatin1String("MEMO")) {
        type = dbMemo;
    } else if (base == QLatin1String("GUIDTEXT")) {
        type = dbGUID;
    } else if (base.startsWith(QLatin1String("JETTYPE"))) {
        type = base.mid(7).toInt();
    } else if (base.contains(QLatin1String("CHAR"))) {
        type = dbText;
    } else if (base.contains(QLatin1String("INT"))) {
        type = dbLong;
    } else {
        type = dbMemo;
    }
    // The number in brackets counts only for text and binary, where a missing one means 255.
    if (type == dbText || type == dbBinary)
        size = n > 0 ? qMin(n, 255) : 255;
    else
        size = fixedSize(type);
}

// Serves table, field and index names alike. A double quote passes, as quoteId can write it; a
// name of 64 characters is still accepted, one of 65 is not.
void checkName(const QString &name)
{
    static const QString bad = QStringLiteral(".![]`");
    bool ok = !name.isEmpty() && name.size() <= 64 && !name.front().isSpace();
    for (QChar ch : name)
        if (bad.contains(ch) || ch.unicode() < 32)
            ok = false;
    if (!ok)
        throw corvane::Error(jeterr::InvalidName,
                             QStringLiteral("'%1' is not a valid name. Make sure that it does not include "
                                            "invalid characters or punctuation and that it is not too long.")
                                 .arg(name));
}

// Gives in C++ the default that sqlDefault writes as SQL, so the two need to stay in step. An
// empty QVariant means that the field has no default.
QVariant evaluateDefault(const FieldInfo &f)
{
    QString lit;
    switch (parseDefault(f.defaultValue, lit)) {
    case DefaultKind::None:
        return {};
    case DefaultKind::Today:
        // The local date is labelled UTC so that no time zone conversion can move it to another
        // day; sqlDefault likewise writes local time without a zone.
        return QDateTime(QDate::currentDate(), QTime(0, 0), Qt::UTC);
    case DefaultKind::Now: {
        const QDateTime now = QDateTime::currentDateTime();
        // Milliseconds are dropped, as the form sqlDefault writes ends at whole seconds.
        return QDateTime(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()),
                         Qt::UTC);
    }
    case DefaultKind::Number:
        if (f.type == dbBoolean)
            return lit.toDouble() != 0;
        if (f.type == dbText || f.type == dbMemo)
            return lit;
        if (f.type == dbCurrency || f.type == dbSingle || f.type == dbDouble)
            return lit.toDouble();
        return lit.toLongLong();
    case DefaultKind::Text:
        if (f.type == dbDate)
            if (auto d = jetdate::parseLiteral(QString(lit).remove(QLatin1Char('#'))))
                return *d;
        return lit;
    }
    return {};
}

// The version -1 is there to match no real schema version, so that the next tableDef reads afresh.
// References that tableDef returned earlier must not be used after this.
void forgetSchema(Connection &c)
{
    c.tableDefs.clear();
    c.tableDefsVersion = -1;
    ++c.schemaEpoch;
}

// Returns the name as stored, whatever case was asked for, or an empty string. Views and internal
// tables are found as well; it is tableDef that turns internal ones away.
QString findTable(Connection &c, const QString &name)
{
    Statement s = c.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                                           "AND name = ? COLLATE NOCASE"),
                            Context::Schema);
    s.bind(1, name);
    if (s.step())
        return s.value(0).toString();
    // NOCASE folds ASCII only: look again with full case folding.
    Statement all = c.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view')"),
                              Context::Schema);
    // Reached only after a miss, this lets été find ÉTÉ at the cost of a walk through the
    // catalogue.
    while (all.step()) {
        const QString n = all.value(0).toString();
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    }
    return {};
}

// Views are left out, unlike in findTable; the order is that of SQLite's catalogue rows.
QStringList userTables(Connection &c)
{
    QStringList out;
    Statement s = c.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid"),
                            Context::Schema);
    while (s.step()) {
        const QString n = s.value(0).toString();
        if (!isInternal(n))
            out << n;
    }
    return out;
}

// Serves a definition from the cache while the schema version stands still and empties the whole
// cache when it has moved. The reference points into that cache, so the functions here that change
// the schema take a copy first and go on using it after the change.
const TableDefInfo &tableDef(Connection &c, const QString &name)
{
    const int version = c.schemaVersion();
    if (version != c.tableDefsVersion) {
        c.tableDefs.clear();
        c.tableDefsVersion = version;
        ++c.schemaEpoch;
    }
    const QString key = name.toLower();
    auto it = c.tableDefs.find(key);
    if (it != c.tableDefs.end())
        return *it;
    const QString real = findTable(c, name);
    if (real.isEmpty() || isInternal(real))
        throw corvane::Error(jeterr::ItemNotFound, QStringLiteral("Item not found in this collection."), name);
    TableDefInfo def;
    def.name = real;
    {
        Statement s = c.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), Context::Schema);
        s.bind(1, real);
        int pos = 0;
        while (s.step()) {
            FieldInfo f;
            f.name = s.value(0).toString();
            typeFromDeclared(s.value(1).toString(), f.type, f.size);
            f.declared = s.value(1).toString();
            f.ordinalPosition = pos++;
            f.sourceTable = real;
            f.allowZeroLength = true; // fields made by other tools
            def.fields << f;
        }
    }
    if (hasMetaTable(c)) {
        Statement s = c.prepare(QStringLiteral("SELECT fld, dflt, required, allowzero FROM corvane_fields WHERE tbl = ?"),
                                Context::Schema);
        s.bind(1, real);
        while (s.step()) {
            // A row for a field that the table no longer has is skipped, and a field without a row
            // keeps the values set above.
            const int i = def.indexOf(s.value(0).toString());
            if (i < 0)
                continue;
            def.fields[i].defaultValue = s.value(1).toString();
            def.fields[i].required = s.int64(2) != 0;
            def.fields[i].allowZeroLength = s.int64(3) != 0;
        }
    }
    {
        Statement s = c.prepare(QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(?)"),
                                Context::Schema);
        s.bind(1, real);
        while (s.step()) {
            IndexInfo ix;
            ix.name = s.value(0).toString();
            ix.unique = s.int64(1) != 0;
            // SQLite gives the origin pk to an index made by a PRIMARY KEY clause. createIndex
            // makes a primary index as an ordinary unique one, so there it is the name PrimaryKey
            // that marks it. An INTEGER PRIMARY KEY is the row id itself and has no index to list.
            ix.primary = s.value(2).toString() == QLatin1String("pk")
                || ix.name.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0;
            def.indexes << ix;
        }
        for (IndexInfo &ix : def.indexes) {
            // seqno is the column's place within the index. rebuildTable relies on this order, as
            // an index on (a, b) is not the same as one on (b, a).
            Statement cols = c.prepare(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                                       Context::Schema);
            cols.bind(1, ix.name);
            while (cols.step())
                ix.fields << cols.value(0).toString();
        }
    }
    return *c.tableDefs.insert(key, def);
}

void createTable(Connection &c, const QString &table, const QList<FieldInfo> &fields)
{
    checkName(table);
    if (!findTable(c, table).isEmpty())
        throw corvane::Error(jeterr::TableAlreadyExists, QStringLiteral("Table '%1' already exists.").arg(table));
    QStringList cols;
    for (int i = 0; i < fields.size(); ++i) {
        checkName(fields[i].name);
        // Names that differ only in case count as the same, so Title and TITLE can't both be
        // fields of one table.
        for (int j = 0; j < i; ++j)
            if (fields[j].name.compare(fields[i].name, Qt::CaseInsensitive) == 0)
                throw corvane::Error(jeterr::FieldAlreadyDefined,
                                     QStringLiteral("Cannot define field more than once."), fields[i].name);
        bool constant = true;
        cols << columnDef(fields[i], constant);
    }
    if (cols.isEmpty())
        throw corvane::Error(3283, QStringLiteral("A table must have at least one field."), table);
    // The checks come before the write starts. The table and its corvane_fields rows are then
    // committed together, so that neither is stored without the other.
    WriteScope w(c);
    c.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteId(table), cols.join(QStringLiteral(", "))), Context::Schema);
    for (const FieldInfo &f : fields)
        writeMeta(c, table, f);
    w.commit();
    changed(c);
}

void deleteTable(Connection &c, const QString &table)
{
    const TableDefInfo def = tableDef(c, table);
    WriteScope w(c);
    c.exec(QStringLiteral("DROP TABLE ") + quoteId(def.name), Context::Schema);
    // Rows left behind would lend their defaults and flags to a later table of the same name made
    // by another tool.
    if (hasMetaTable(c)) {
        Statement s = c.prepare(QStringLiteral("DELETE FROM corvane_fields WHERE tbl = ?"), Context::Schema);
        s.bind(1, def.name);
        s.run();
    }
    w.commit();
    changed(c);
}

// duplicateError chooses how a name already in use is reported: FieldAlreadyExists names the field
// and the table, and any other value ends as FieldAlreadyDefined.
void appendField(Connection &c, const QString &table, const FieldInfo &field, int duplicateError)
{
    const TableDefInfo def = tableDef(c, table);
    checkName(field.name);
    if (def.indexOf(field.name) >= 0) {
        if (duplicateError == jeterr::FieldAlreadyExists)
            throw corvane::Error(duplicateError,
                                 QStringLiteral("Field '%1' already exists in table '%2'.").arg(field.name, def.name));
        throw corvane::Error(jeterr::FieldAlreadyDefined, QStringLiteral("Cannot define field more than once."),
                             field.name);
    }
    bool constant = true;
    const QString col = columnDef(field, constant);
    WriteScope w(c);
    if (constant) {
        c.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteId(def.name), col), Context::Schema);
    } else {
        // SQLite adds no column whose default is computed (Date()): build anew.
        QList<FieldInfo> fields = def.fields;
        QStringList from;
        for (const FieldInfo &f : fields)
            from << f.name;
        fields << field;
        // The empty entry tells rebuildTable that the new field has no old column to copy from.
        from << QString();
        rebuildTable(c, def, fields, from);
    }
    writeMeta(c, def.name, field);
    w.commit();
    changed(c);
}

void deleteField(Connection &c, const QString &table, const QString &field)
{
    const TableDefInfo def = tableDef(c, table);
    const FieldInfo &f = requireField(def, field);
    // SQLite's DROP COLUMN refuses an indexed column too; looking first gives Jet's error, with
    // the name of the index.
    for (const IndexInfo &ix : def.indexes)
        for (const QString &col : ix.fields)
            if (col.compare(f.name, Qt::CaseInsensitive) == 0)
                throw corvane::Error(jeterr::FieldInIndex,
                                     QStringLiteral("Cannot delete a field that is part of an index or is needed "
                                                    "by the system."),
                                     ix.name);
    if (def.fields.size() == 1)
        throw corvane::Error(3283, QStringLiteral("A table must have at least one field."), def.name);
    WriteScope w(c);
    c.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(quoteId(def.name), quoteId(f.name)), Context::Schema);
    if (hasMetaTable(c)) {
        Statement s = c.prepare(QStringLiteral("DELETE FROM corvane_fields WHERE tbl = ? AND fld = ?"), Context::Schema);
        s.bindAll({def.name, f.name});
        s.run();
    }
    w.commit();
    changed(c);
}

void renameField(Connection &c, const QString &table, const QString &from, const QString &to)
{
    const TableDefInfo def = tableDef(c, table);
    const FieldInfo &f = requireField(def, from);
    checkName(to);
    const int other = def.indexOf(to);
    // Changing only the letter case, from title to Title, concerns the field itself and goes on;
    // only a different field of that name is a clash.
    if (other >= 0 && def.fields[other].name != f.name)
        throw corvane::Error(jeterr::FieldAlreadyDefined, QStringLiteral("Cannot define field more than once."), to);
    WriteScope w(c);
    c.exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3").arg(quoteId(def.name), quoteId(f.name), quoteId(to)),
           Context::Schema);
    // The row has to follow the new name, or tableDef would skip it and the field would lose its
    // default and flags. SQLite itself carries the new name into the indexes.
    if (hasMetaTable(c)) {
        Statement s = c.prepare(QStringLiteral("UPDATE corvane_fields SET fld = ? WHERE tbl = ? AND fld = ?"),
                                Context::Schema);
        s.bindAll({to, def.name, f.name});
        s.run();
    }
    w.commit();
    changed(c);
}

void alterField(Connection &c, const QString &table, const QString &field, int type, int size)
{
    const TableDefInfo def = tableDef(c, table);
    const FieldInfo &f = requireField(def, field);
    // SQLite would keep longer text without complaint, so the data is measured first: with a new
    // size of 50, one value of 51 characters stops the change, while NULLs don't count. For other
    // types the size argument is ignored.
    if (type == dbText) {
        if (size < 1 || size > 255)
            throw corvane::Error(jeterr::InvalidName, QStringLiteral("Size of field '%1' is too long.").arg(f.name));
        Statement s = c.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE length(%2) > ?")
                                    .arg(quoteId(def.name), quoteId(f.name)),
                                Context::Schema);
        s.bind(1, size);
        if (s.step() && s.int64(0) > 0)
            throw corvane::Error(jeterr::FieldTooSmall,
                                 QStringLiteral("Field too small to accept the amount of data you attempted to add."),
                                 f.name);
    }
    QList<FieldInfo> fields = def.fields;
    QStringList from;
    for (FieldInfo &g : fields) {
        from << g.name;
        // g.declared still has the old declaration, but columnDef works from type and size alone,
        // and the next tableDef reads the new one.
        if (g.name == f.name) {
            g.type = type;
            g.size = type == dbText ? size : fixedSize(type);
        }
    }
    WriteScope w(c);
    // The copy passes values through the new column's affinity: the text 12 becomes a number in a
    // Long field, while abc stays text. Field names don't change, so the corvane_fields rows still
    // fit.
    rebuildTable(c, def, fields, from);
    w.commit();
    changed(c);
}

void createIndex(Connection &c, const QString &table, const IndexInfo &index)
{
    const TableDefInfo def = tableDef(c, table);
    checkName(index.name);
    QStringList cols;
    // The SQL gets the field's name as the definition spells it, not as the caller did.
    for (const QString &name : index.fields)
        cols << quoteId(requireField(def, name).name);
    if (cols.isEmpty())
        throw corvane::Error(3282, QStringLiteral("An index must have at least one field."), index.name);
    // Index names are unique across a SQLite database, not within one table, so the search isn't
    // limited to this table.
    Statement s = c.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name = ? COLLATE NOCASE"),
                            Context::Schema);
    s.bind(1, index.name);
    if (s.step())
        throw corvane::Error(jeterr::IndexAlreadyExists, QStringLiteral("Index '%1' already exists.").arg(index.name));
    // One statement succeeds or fails as a whole, so no WriteScope is taken. With UNIQUE it fails
    // if the rows already hold duplicates.
    c.exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
               .arg(index.unique || index.primary ? QStringLiteral("UNIQUE ") : QString(), quoteId(index.name),
                    quoteId(def.name), cols.join(QStringLiteral(", "))),
           Context::Schema);
    changed(c);
}

void deleteIndex(Connection &c, const QString &table, const QString &index)
{
    const TableDefInfo def = tableDef(c, table);
    // Only this table's own indexes are searched, so the name of another table's index ends as not
    // found.
    for (const IndexInfo &ix : def.indexes) {
        if (ix.name.compare(index, Qt::CaseInsensitive) == 0) {
            c.exec(QStringLiteral("DROP INDEX ") + quoteId(ix.name), Context::Schema);
            changed(c);
            return;
        }
    }
    throw corvane::Error(jeterr::ItemNotFound, QStringLiteral("Item not found in this collection."), index);
}

} // namespace dao::detail

namespace dao {

// The declared text, when known, goes before the type, as the two can disagree: a column declared
// STRING is read as dbMemo, whose LONGTEXT would mean Text, yet SQLite treats it as numeric.
// Without it, the declaration made from type and size is used.
Affinity affinityOf(const FieldInfo &field)
{
    // SQLite's rules, in their order, on the declared type's name.
    const QString declared =
        (field.declared ? *field.declared : detail::declaredType(field.type, field.size)).toUpper();
    // INT wins over the tests below, and what matches none of them, such as DATETIME or BIT, ends
    // as Numeric. SQLite's REAL affinity is not told apart, so DOUBLE is Numeric here too.
    if (declared.contains(QLatin1String("INT")))
        return Affinity::Numeric;
    if (declared.contains(QLatin1String("CHAR")) || declared.contains(QLatin1String("CLOB"))
        || declared.contains(QLatin1String("TEXT")))
        return Affinity::Text;
    if (declared.contains(QLatin1String("BLOB")) || declared.trimmed().isEmpty())
        return Affinity::None;
    return Affinity::Numeric;
}

} // namespace dao
