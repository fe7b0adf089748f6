// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Table definitions as DAO reports them, kept in the file itself: the kind and
// size of a field in its declared column type (chosen so that SQLite's type
// affinity stores values the way Jet did: a Memo is never numeric), and what
// SQLite has no place for (the Jet default text, required, allow zero length)
// in the table corvane_fields. Tables without such rows (made by other tools)
// read their kinds from the declared types alone.

#include "platform/db/Connection.h"
#include "platform/db/Dao.h"

namespace dao::detail {

QString quoteId(const QString &name); // "name" for SQLite

QString declaredType(int type, int size);
void typeFromDeclared(const QString &declared, int &type, int &size);
int fixedSize(int type);

// Jet's field and table name rules; throws 3125.
void checkName(const QString &name);

// The value a Jet default text gives a new row (Date() is today); invalid when none.
QVariant evaluateDefault(const FieldInfo &f);

// The table's real name, any letter case; empty when there is none.
QString findTable(Connection &c, const QString &name);
QStringList userTables(Connection &c);
const TableDefInfo &tableDef(Connection &c, const QString &name); // 3265 when absent
void forgetSchema(Connection &c);

void createTable(Connection &c, const QString &table, const QList<FieldInfo> &fields);
void deleteTable(Connection &c, const QString &table);
void appendField(Connection &c, const QString &table, const FieldInfo &field, int duplicateError);
void deleteField(Connection &c, const QString &table, const QString &field);
void renameField(Connection &c, const QString &table, const QString &from, const QString &to);
void alterField(Connection &c, const QString &table, const QString &field, int type, int size);
void createIndex(Connection &c, const QString &table, const IndexInfo &index);
void deleteIndex(Connection &c, const QString &table, const QString &index);

} // namespace dao::detail
