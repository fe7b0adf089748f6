// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of another database appended inside the engine: the source attached
// to this connection read-only and one INSERT ... SELECT per batch of rows.
//
// Each value goes in as a recordset would store it: read as the source
// field reports it (fromStorage), then checked and converted for the target
// field (toStorage). Most values need neither: a text that fits, a whole
// number in range, a date in its stored form, a double. Those are tested
// by SQL expressions and copied as they stand; anything else, a Null of a
// required field included, goes through a function of this connection
// that runs the recordset's own rule, so the result and the errors are the
// recordset's.
#include "platform/db/DatabaseImpl.h"
#include "platform/db/FieldValues.h"
#include "platform/db/Schema.h"
#include "platform/db/SqliteValues.h"

#include <QUrl>

#include <sqlite3.h>

#include <exception>
#include <limits>
#include <utility>

namespace dao {

namespace {

// The function that stores one value the SQL tests did not pass: its first
// argument is the target field's place in the list, the second the value.
constexpr const char *kStoreFunction = "corvane_copy_value";
// Rows per INSERT ... SELECT: small enough for the window to be served
// between two, large enough that the batches cost nothing.
constexpr int kBatchRows = 8192;

struct CopyField {
    FieldInfo target;
    int sourceType = dbText;
};

struct CopyRun {
    QList<CopyField> fields;
    std::exception_ptr failure; // what the function threw, kept past SQLite
};

void storeValue(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *run = static_cast<CopyRun *>(sqlite3_user_data(ctx));
    try {
        const CopyField &f = run->fields.at(sqlite3_value_int(argv[0]));
        const QVariant stored = detail::toStorage(f.target, detail::fromStorage(f.sourceType, detail::valueOf(argv[1])));
        if (f.target.required && (!stored.isValid() || stored.isNull()))
            throw corvane::Error(jeterr::RequiredField,
                                 QStringLiteral("The field '%1' cannot contain a Null value.").arg(f.target.name),
                                 f.target.name);
        detail::setResult(ctx, stored);
    } catch (const corvane::Error &e) {
        run->failure = std::current_exception();
        const QByteArray text = e.description().toUtf8();
        sqlite3_result_error(ctx, text.constData(), int(text.size()));
    } catch (...) {
        run->failure = std::current_exception();
        sqlite3_result_error(ctx, "The copy's conversion failed.", -1);
    }
}

// An SQL test true only for values that the field stores exactly as read,
// so they can skip the function; empty when every value needs it.
QString unchangedWhen(const CopyField &f, const QString &x)
{
    const FieldInfo &t = f.target;
    const bool sameKind = f.sourceType == t.type
                          || ((f.sourceType == dbText || f.sourceType == dbMemo) && (t.type == dbText || t.type == dbMemo));
    if (!sameKind)
        return {};
    switch (t.type) {
    case dbText:
    case dbMemo: {
        // A text's length counts UTF-16 units: at most its UTF-8 bytes.
        QString fits = QStringLiteral("typeof(%1) = 'text'").arg(x);
        if (t.type == dbText && t.size > 0)
            fits += QStringLiteral(" AND (length(%1) <= %2 OR length(CAST(%1 AS BLOB)) <= %3)")
                        .arg(x)
                        .arg(t.size / 2)
                        .arg(t.size);
        if (!t.allowZeroLength)
            fits += QStringLiteral(" AND %1 <> ''").arg(x);
        return fits;
    }
    case dbByte:
        return QStringLiteral("typeof(%1) = 'integer' AND %1 BETWEEN 0 AND 255").arg(x);
    case dbInteger:
        return QStringLiteral("typeof(%1) = 'integer' AND %1 BETWEEN -32768 AND 32767").arg(x);
    case dbLong:
        return QStringLiteral("typeof(%1) = 'integer' AND %1 BETWEEN -2147483648 AND 2147483647").arg(x);
    case dbBoolean:
        return QStringLiteral("typeof(%1) = 'integer' AND %1 IN (0, -1)").arg(x);
    case dbDouble:
        return QStringLiteral("typeof(%1) = 'real'").arg(x);
    case dbDate:
        // The stored form of a real day and time from the year 1 on: the
        // same text again after a round trip through a day number (which
        // moves 30 February on to March, and 24:00 on to the next day).
        return QStringLiteral("typeof(%1) = 'text' AND length(%1) = 19 AND %1 >= '0001' "
                              "AND %1 = datetime(julianday(%1))")
            .arg(x);
    case dbBinary:
    case dbLongBinary:
        return QStringLiteral("typeof(%1) = 'blob'").arg(x);
    default:
        return {};
    }
}

QString columnValue(const CopyField &f, int place, const QString &x)
{
    const QString function = QStringLiteral("%1(%2, %3)").arg(QLatin1String(kStoreFunction)).arg(place).arg(x);
    QString unchanged = unchangedWhen(f, x);
    if (!f.target.required)
        unchanged = unchanged.isEmpty() ? QStringLiteral("%1 IS NULL").arg(x)
                                        : QStringLiteral("%1 IS NULL OR %2").arg(x, unchanged);
    if (unchanged.isEmpty())
        return function;
    return QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(unchanged, x, function);
}

// Attaches source's file (or, for one held in memory, a copy of it)
// read-only under a name of its own; returns the name.
QString attachReadOnly(detail::Connection &c, detail::Connection &source)
{
    static int serial = 0;
    const QString schema = QStringLiteral("corvane_source%1").arg(++serial);
    if (!source.path().isEmpty()) {
        // The path goes in as a bound URI, each special character escaped.
        const QString uri = QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(source.path(), "/"))
                            + QStringLiteral("?mode=ro");
        detail::Statement s = c.prepareKept(QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(detail::quoteId(schema)),
                                            detail::Context::Open);
        s.bind(1, uri);
        s.run();
        return schema;
    }
    sqlite3_int64 size = 0;
    unsigned char *image = sqlite3_serialize(source.handle(), "main", &size, 0);
    if (!image)
        throw corvane::Error(corvane::err::OutOfMemory, QStringLiteral("Out of memory."), QStringLiteral("main"));
    try {
        detail::Statement s = c.prepareKept(
            QStringLiteral("ATTACH DATABASE ':memory:' AS %1").arg(detail::quoteId(schema)), detail::Context::Open);
        s.run();
    } catch (...) {
        sqlite3_free(image);
        throw;
    }
    const int rc = sqlite3_deserialize(c.handle(), schema.toUtf8().constData(), image, size, size,
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc != SQLITE_OK) {
        c.detachWhenDone(schema);
        c.fail(rc, schema, detail::Context::Open);
    }
    return schema;
}

} // namespace

long long Database::appendFrom(const Database &source, const QString &fromTable, const QString &table,
                               const std::function<void(long long appended)> &progress)
{
    detail::Connection &c = m_impl->c();
    m_impl->checkWritable();
    detail::Connection &from = source.m_impl->c();
    source.m_impl->loadTables(fromTable);
    const TableDefInfo sourceDef = detail::tableDef(from, fromTable);
    const TableDefInfo targetDef = detail::tableDef(c, table);

    CopyRun run;
    for (const FieldInfo &f : targetDef.fields) {
        const int j = sourceDef.indexOf(f.name);
        if (j < 0)
            throw corvane::Error(jeterr::ItemNotFound, QStringLiteral("Item not found in this collection."), f.name);
        run.fields.append({f, sourceDef.fields.at(j).type});
    }

    // Nothing the source's schema holds may run our functions.
    const auto pragma = [&c](const char *sql) { sqlite3_exec(c.handle(), sql, nullptr, nullptr, nullptr); };
    detail::Statement trusted = c.prepareKept(QStringLiteral("PRAGMA trusted_schema"), detail::Context::Open);
    const bool wasTrusted = trusted.step() && trusted.int64(0) != 0;
    trusted.reset();
    pragma("PRAGMA trusted_schema = OFF");

    const QString schema = &from == &c ? QStringLiteral("main") : attachReadOnly(c, from);
    const int rc = sqlite3_create_function_v2(c.handle(), kStoreFunction, 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, &run,
                                              storeValue, nullptr, nullptr, nullptr);
    const auto cleanUp = [&] {
        sqlite3_create_function_v2(c.handle(), kStoreFunction, 2, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
        if (schema != QLatin1String("main"))
            c.detachWhenDone(schema);
        if (wasTrusted)
            pragma("PRAGMA trusted_schema = ON");
    };
    long long appended = 0;
    try {
        if (rc != SQLITE_OK)
            c.fail(rc, QLatin1String(kStoreFunction), detail::Context::Schema);
        const QString source = detail::quoteId(schema) + QLatin1Char('.') + detail::quoteId(sourceDef.name);
        QStringList columns, values;
        for (int i = 0; i < run.fields.size(); ++i) {
            const FieldInfo &t = run.fields.at(i).target;
            columns << detail::quoteId(t.name);
            values << columnValue(run.fields.at(i), i,
                                  QStringLiteral("s.") + detail::quoteId(sourceDef.fields.at(sourceDef.indexOf(t.name)).name));
        }
        detail::Statement bound =
            c.prepareKept(QStringLiteral("SELECT s.rowid FROM %1 AS s WHERE s.rowid > ?1 ORDER BY s.rowid LIMIT 1 OFFSET %2")
                              .arg(source)
                              .arg(kBatchRows - 1),
                          detail::Context::Query);
        detail::Statement insert = c.prepareKept(
            QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM %4 AS s WHERE s.rowid > ?1 AND s.rowid <= ?2 "
                           "ORDER BY s.rowid")
                .arg(detail::quoteId(targetDef.name), columns.join(QStringLiteral(", ")),
                     values.join(QStringLiteral(", ")), source),
            detail::Context::Action);
        qint64 after = std::numeric_limits<qint64>::min();
        for (bool last = false; !last;) {
            bound.reset();
            bound.bind(1, after);
            const qint64 upTo = bound.step() ? bound.int64(0) : std::numeric_limits<qint64>::max();
            last = upTo == std::numeric_limits<qint64>::max();
            bound.reset();
            insert.reset();
            insert.bind(1, after);
            insert.bind(2, upTo);
            try {
                insert.run();
            } catch (const corvane::Error &) {
                if (std::exception_ptr failure = std::exchange(run.failure, nullptr))
                    std::rethrow_exception(failure);
                throw;
            }
            appended += c.changes();
            after = upTo;
            if (progress && c.changes() > 0)
                progress(appended);
        }
        insert.reset();
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
    m_impl->recordsAffected = appended;
    return appended;
}

} // namespace dao
