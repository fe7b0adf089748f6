// SPDX-License-Identifier: GPL-3.0-or-later
// Jet's data definition statements, carried out through the table definition
// operations so that metadata, name rules and errors are the same both ways.
#include "platform/db/DatabaseImpl.h"
#include "platform/db/JetSql.h"
#include "platform/db/Schema.h"

namespace dao::detail {

namespace {

// Reads one Jet data definition statement token by token and hands the result to the schema
// operations. runDdl cuts the text into tokens, a Cursor walks over them, and fieldSpec reads a
// field's name, type, size and NOT NULL. A test such as word() or kind() moves on only when it
// matches, so runDdl can try one keyword after another at the same place. Each branch parses its
// statement to the last token before it calls a schema operation, so a syntax error (3290) changes
// nothing in the database. The Cursor only refers to the tokens and the text, and both must
// outlive it.
struct Cursor {
    const std::vector<Token> &t;
    const QString &jet;
    size_t i = 0;

    [[noreturn]] void fail() const
    {
        throw corvane::Error(3290, QStringLiteral("Syntax error in CREATE TABLE, ALTER TABLE or index statement."), jet);
    }
    bool word(const char *w)
    {
        if (i < t.size() && t[i].isWord(w)) {
            ++i;
            return true;
        }
        return false;
    }
    void expectWord(const char *w)
    {
        if (!word(w))
            fail();
    }
    // Takes a plain word as well as a Name token, so a table or field may be called by a word that
    // is a keyword elsewhere in the statement. Type names and index options are read through it
    // for the same reason. Throws when no token is left.
    QString name()
    {
        if (i < t.size() && (t[i].kind == Token::Name || t[i].kind == Token::Word))
            return t[i++].text;
        fail();
    }
    bool kind(Token::Kind k)
    {
        if (i < t.size() && t[i].kind == k) {
            ++i;
            return true;
        }
        return false;
    }
    bool atEnd() const { return i >= t.size(); }
};

// A Jet SQL type name with its optional size.
FieldInfo fieldSpec(Cursor &c)
{
    FieldInfo f;
    f.name = c.name();
    const QString type = c.name().toUpper();
    int size = 0;
    if (c.kind(Token::Open)) {
        if (c.i >= c.t.size() || c.t[c.i].kind != Token::Number)
            c.fail();
        size = c.t[c.i++].text.toInt();
        // Only one number fits between the brackets, so NUMERIC(10,2) is refused.
        if (!c.kind(Token::Close))
            c.fail();
    }
    // The names must stay in upper case, because the type word is upper-cased before it is
    // compared with them.
    static const struct {
        const char *name;
        int type;
    } kTypes[] = {
        {"TEXT", dbText},          {"VARCHAR", dbText},      {"CHAR", dbText},         {"ALPHANUMERIC", dbText},
        {"STRING", dbText},        {"MEMO", dbMemo},         {"LONGTEXT", dbMemo},     {"LONGCHAR", dbMemo},
        {"NOTE", dbMemo},          {"BYTE", dbByte},         {"INTEGER1", dbByte},     {"TINYINT", dbByte},
        {"SHORT", dbInteger},      {"SMALLINT", dbInteger},  {"INTEGER2", dbInteger},  {"LONG", dbLong},
        {"INT", dbLong},           {"INTEGER", dbLong},      {"INTEGER4", dbLong},     {"COUNTER", dbLong},
        {"AUTOINCREMENT", dbLong}, {"SINGLE", dbSingle},     {"REAL", dbSingle},       {"FLOAT4", dbSingle},
        {"IEEESINGLE", dbSingle},  {"DOUBLE", dbDouble},     {"FLOAT", dbDouble},      {"FLOAT8", dbDouble},
        {"NUMBER", dbDouble},      {"NUMERIC", dbDouble},    {"IEEEDOUBLE", dbDouble}, {"CURRENCY", dbCurrency},
        {"MONEY", dbCurrency},     {"DATETIME", dbDate},     {"DATE", dbDate},         {"TIME", dbDate},
        {"TIMESTAMP", dbDate},     {"YESNO", dbBoolean},     {"BIT", dbBoolean},       {"LOGICAL", dbBoolean},
        {"LOGICAL1", dbBoolean},   {"BOOLEAN", dbBoolean},   {"BINARY", dbBinary},     {"VARBINARY", dbBinary},
        {"LONGBINARY", dbLongBinary}, {"OLEOBJECT", dbLongBinary}, {"GENERAL", dbLongBinary}, {"IMAGE", dbLongBinary},
        {"GUID", dbGUID},
    };
    bool known = false;
    for (const auto &k : kTypes)
        if (type == QLatin1String(k.name)) {
            f.type = k.type;
            known = true;
        }
    if (!known)
        c.fail();
    // TEXT(50) keeps 50, TEXT and TEXT(0) both get 255, and TEXT(256) is a syntax error. For the
    // other types a size in brackets is parsed, but fixedSize decides.
    if (f.type == dbText || f.type == dbBinary) {
        if (size < 0 || size > 255)
            c.fail();
        f.size = size == 0 ? 255 : size;
    } else {
        f.size = fixedSize(f.type);
    }
    if (c.word("not")) {
        c.expectWord("null");
        f.required = true;
    }
    return f;
}

} // namespace

// Gives false only when the first word is not ALTER, CREATE or DROP. Once one of these is read,
// the call either returns true or throws, so CREATE VIEW ends in error 3290 and not in false.
bool runDdl(Connection &conn, const QString &jet)
{
    const std::vector<Token> t = tokenize(jet);
    Cursor c{t, jet};
    if (c.word("alter")) {
        c.expectWord("table");
        const QString table = c.name();
        if (c.word("add")) {
            // COLUMN may be left out: ADD COLUMN Title TEXT(50) and ADD Title TEXT(50) read alike.
            c.word("column");
            const FieldInfo f = fieldSpec(c);
            if (!c.atEnd())
                c.fail();
            appendField(conn, table, f, jeterr::FieldAlreadyExists);
        } else if (c.word("drop")) {
            c.word("column");
            const QString field = c.name();
            if (!c.atEnd())
                c.fail();
            deleteField(conn, table, field);
        } else if (c.word("alter")) {
            c.word("column");
            const FieldInfo f = fieldSpec(c);
            if (!c.atEnd())
                c.fail();
            alterField(conn, table, f.name, f.type, f.size);
        } else {
            c.fail();
        }
        return true;
    }
    if (c.word("create")) {
        if (c.word("table")) {
            const QString table = c.name();
            if (!c.kind(Token::Open))
                c.fail();
            QList<FieldInfo> fields;
            // At least one field is needed: with nothing between the brackets, fieldSpec throws
            // because it wants a name first.
            do {
                fields << fieldSpec(c);
            } while (c.kind(Token::Comma));
            if (!c.kind(Token::Close) || !c.atEnd())
                c.fail();
            createTable(conn, table, fields);
            return true;
        }
        IndexInfo ix;
        ix.unique = c.word("unique");
        c.expectWord("index");
        ix.name = c.name();
        c.expectWord("on");
        const QString table = c.name();
        if (!c.kind(Token::Open))
            c.fail();
        do {
            ix.fields << c.name();
            // A sort direction may follow each field, but it goes no further: the index definition
            // receives the field names alone.
            if (!c.word("asc"))
                c.word("desc");
        } while (c.kind(Token::Comma));
        if (!c.kind(Token::Close))
            c.fail();
        if (c.word("with")) {
            // Each turn consumes a token or throws, so the loop ends. Only PRIMARY has an effect;
            // other words are read past.
            while (!c.atEnd()) {
                const QString opt = c.name().toLower();
                if (opt == QLatin1String("primary"))
                    ix.primary = true;
            }
        }
        // Matters when there was no WITH: whatever still follows the closing bracket is an error.
        if (!c.atEnd())
            c.fail();
        createIndex(conn, table, ix);
        return true;
    }
    if (c.word("drop")) {
        if (c.word("table")) {
            const QString table = c.name();
            if (!c.atEnd())
                c.fail();
            deleteTable(conn, table);
            return true;
        }
        c.expectWord("index");
        const QString index = c.name();
        c.expectWord("on");
        const QString table = c.name();
        if (!c.atEnd())
            c.fail();
        deleteIndex(conn, table, index);
        return true;
    }
    return false;
}

} // namespace dao::detail
