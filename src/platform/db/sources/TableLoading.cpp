// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/sources/TableLoading.h"

#include <QHash>
#include <QSet>

namespace dao::sources {

// Copies a RowSource into a new table of an engine database. copyTable passes the field names
// through validFieldName, makes them unique whatever their letter case, creates the table, and
// then lets appendRows pull rows from the source until nextRow returns false. The table is created
// before the transaction begins, so a rollback takes back the rows and not the table.
QString validFieldName(const QString &name, int position)
{
    QString n = name;
    n.replace(QLatin1Char('.'), QLatin1Char('#'));
    n.remove(QLatin1Char('!')).remove(QLatin1Char('`')).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    for (QChar &c : n)
        if (c.unicode() < 32)
            c = QLatin1Char(' ');
    n = n.trimmed().left(64);
    // position counts from 0, so a third field without a usable name becomes F3.
    return n.isEmpty() ? QStringLiteral("F%1").arg(position + 1) : n;
}

qint64 copyTable(Database &db, RowSource &source, const QString &name, bool keepDefaults)
{
    const QString table = name.isEmpty() ? source.tableName() : name;
    QList<FieldInfo> fields = source.fields();
    QSet<QString> taken;
    QHash<QString, int> tried; // the last number tried after each name
    for (int i = 0; i < fields.size(); ++i) {
        FieldInfo &f = fields[i];
        const QString base = validFieldName(f.name, i);
        QString unique = base;
        if (taken.contains(unique.toLower())) {
            // Three fields named "a" become a, a1 and a2. Cutting the base to 60 characters leaves
            // room for four digits within the 64 allowed.
            int &k = tried[base.toLower()];
            do
                unique = base.left(60) + QString::number(++k);
            while (taken.contains(unique.toLower()));
        }
        taken.insert(unique.toLower());
        f.name = unique;
        f.required = false;
        f.allowZeroLength = true;
        if (!keepDefaults)
            f.defaultValue.clear();
    }
    db.createTable(table, fields);
    Transaction transaction(db);
    const qint64 rows = db.appendRows(table, [&source](QVariantList &row) { return source.nextRow(row); });
    transaction.commit();
    return rows;
}

} // namespace dao::sources
