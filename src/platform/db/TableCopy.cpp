// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of another database appended inside the engine: the source attached
// to this connection read-only and one INSERT ... SELECT per batch of rows.
//
// Each value goes in as a recordset would store it: read as the source
// field reports it (fromStorage), then checked and converted for the target
// field (toStorage). Most values need neither: a text that fits, a whole
// number in range, a date in its stored form, a double. A function of this
// connection copies those as they stand, tested on SQLite's own value, and
// runs the recordset's own rule on anything else (a Null of a required
// field included), so the result and the errors are the recordset's. A
// field whose kind differs between the two sides goes through that rule
// value by value; the others are only tested, row by row.
#include "platform/db/DatabaseImpl.h"
#include "platform/db/FieldValues.h"
#include "platform/db/Schema.h"
#include "platform/db/SqliteValues.h"


#include <sqlite3.h>

#include <exception>
#include <limits>
#include <optional>
#include <utility>

namespace dao {

namespace {

// The function that gives the value to store: its first argument is the
// target field's place in the list, the second the source's value.
constexpr const char *kStoreFunction = "corvane_copy_value";
// The function that passes a row whose every value of a field of the same
// kind on both sides is stored as it stands (its arguments: the row id,
// then those values in the fields' order); from the first row that needs a
// conversion there on, it passes none.
constexpr const char *kRowFunction = "corvane_copy_row";
// Rows per INSERT ... SELECT: small enough for the window to be served
// between two, large enough that the batches cost nothing.
constexpr int kBatchRows = 8192;

struct CopyField {
    FieldInfo target;
    int sourceType = dbText;
};

struct CopyRun {
    QList<CopyField> fields;
    // The places in fields of those the row function tests, in its order.
    QList<int> tested;
    std::exception_ptr failure; // what the function threw, kept past SQLite
    // The first row of a batch that holds a value to convert: that row and
    // the rest of the batch go through the conversions.
    std::optional<qint64> convertFrom;
};

// True when the field holds the source's values in the same kind (a text
// and a memo are one kind here): most of its values go as they stand.
bool sameKind(const CopyField &f)
{
    const auto text = [](int type) { return type == dbText || type == dbMemo; };
    return f.sourceType == f.target.type || (text(f.sourceType) && text(f.target.type));
}

// True for a text of size bytes that a Text field of the given size holds:
// its length in UTF-16 units (every character one, but those past U+FFFF
// two) at most size.
bool textFits(const unsigned char *text, int bytes, int size)
{
    if (bytes <= size)
        return true; // never more units than bytes
    int units = 0;
    for (int i = 0; i < bytes; ++i) {
        const unsigned char b = text[i];
        if ((b & 0xC0) != 0x80)
            units += b >= 0xF0 ? 2 : 1;
    }
    return units <= size;
}

// True when the bytes are well-formed UTF-8. Another tool may have stored
// anything as text: the conversion reads such bytes as a recordset does,
// each bad sequence as U+FFFD, so they never go in as they stand.
bool validUtf8(const unsigned char *t, int bytes)
{
    for (int i = 0; i < bytes;) {
        const unsigned char b = t[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        unsigned char lo = 0x80, hi = 0xBF; // the range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            if (b == 0xE0)
                lo = 0xA0; // no overlong forms
            else if (b == 0xED)
                hi = 0x9F; // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F; // nothing past U+10FFFF
        } else {
            return false;
        }
        if (bytes - i <= more || t[i + 1] < lo || t[i + 1] > hi)
            return false;
        for (int k = 2; k <= more; ++k)
            if ((t[i + k] & 0xC0) != 0x80)
                return false;
        i += more + 1;
    }
    return true;
}

// True for the stored form of a real day and time, "YYYY-MM-DD HH:MM:SS",
// from the year 1 on: what a Date/Time field stores it as again.
bool storedDate(const unsigned char *t, int bytes)
{
    if (bytes != 19 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return false;
    const auto number = [t](int from, int digits) {
        int v = 0;
        for (int i = from; i < from + digits; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return -1;
            v = v * 10 + (t[i] - '0');
        }
        return v;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (year < 1 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || second < 0 || second > 59)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// True when the field stores v exactly as the source holds it.
bool unchanged(const CopyField &f, sqlite3_value *v)
{
    const FieldInfo &t = f.target;
    const int kind = sqlite3_value_type(v);
    if (kind == SQLITE_NULL)
        return !t.required;
    const bool texts = (f.sourceType == dbText || f.sourceType == dbMemo) && (t.type == dbText || t.type == dbMemo);
    if (f.sourceType != t.type && !texts)
        return false;
    switch (t.type) {
    case dbText:
    case dbMemo: {
        if (kind != SQLITE_TEXT)
            return false;
        const auto *text = sqlite3_value_text(v);
        const int bytes = sqlite3_value_bytes(v);
        if (bytes == 0)
            return t.allowZeroLength;
        if (!validUtf8(text, bytes))
            return false;
        return t.type == dbMemo || t.size <= 0 || textFits(text, bytes, t.size);
    }
    case dbByte:
    case dbInteger:
    case dbLong: {
        if (kind != SQLITE_INTEGER)
            return false;
        const sqlite3_int64 n = sqlite3_value_int64(v);
        const sqlite3_int64 lo = t.type == dbByte ? 0 : t.type == dbInteger ? -32768 : -2147483648LL;
        const sqlite3_int64 hi = t.type == dbByte ? 255 : t.type == dbInteger ? 32767 : 2147483647LL;
        return n >= lo && n <= hi;
    }
    case dbBoolean: return kind == SQLITE_INTEGER && (sqlite3_value_int64(v) == 0 || sqlite3_value_int64(v) == -1);
    case dbDouble: return kind == SQLITE_FLOAT;
    case dbDate: return kind == SQLITE_TEXT && storedDate(sqlite3_value_text(v), sqlite3_value_bytes(v));
    case dbBinary:
    case dbLongBinary: return kind == SQLITE_BLOB;
    default: return false;
    }
}

// The whole number a text of plain digits (one to nine of them) stores as
// in a whole-number field of the text's kind of source, when the field
// holds it: what the conversion gives that text, without its round trip.
// Anything else (a sign, blanks, a fraction, a number out of range) takes
// the conversion and its errors.
std::optional<qint64> digitsAsNumber(const CopyField &f, sqlite3_value *v)
{
    const int t = f.target.type;
    if ((f.sourceType != dbText && f.sourceType != dbMemo) || (t != dbByte && t != dbInteger && t != dbLong)
        || sqlite3_value_type(v) != SQLITE_TEXT)
        return std::nullopt;
    const auto *text = sqlite3_value_text(v);
    const int bytes = sqlite3_value_bytes(v);
    if (bytes < 1 || bytes > 9)
        return std::nullopt;
    qint64 n = 0;
    for (int i = 0; i < bytes; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        n = n * 10 + (text[i] - '0');
    }
    const qint64 hi = t == dbByte ? 255 : t == dbInteger ? 32767 : 2147483647LL;
    if (n > hi)
        return std::nullopt;
    return n;
}

void rowAsItStands(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto *run = static_cast<CopyRun *>(sqlite3_user_data(ctx));
    if (run->convertFrom) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    for (int i = 1; i < argc; ++i) {
        if (!unchanged(run->fields.at(run->tested.at(i - 1)), argv[i])) {
            run->convertFrom = sqlite3_value_int64(argv[0]);
            sqlite3_result_int(ctx, 0);
            return;
        }
    }
    sqlite3_result_int(ctx, 1);
}

void storeValue(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    auto *run = static_cast<CopyRun *>(sqlite3_user_data(ctx));
    try {
        const CopyField &f = run->fields.at(sqlite3_value_int(argv[0]));
        if (unchanged(f, argv[1])) {
            sqlite3_result_value(ctx, argv[1]);
            return;
        }
        if (const std::optional<qint64> n = digitsAsNumber(f, argv[1])) {
            sqlite3_result_int64(ctx, *n);
            return;
        }
        const QVariant stored =
            detail::toStorage(f.target, detail::fromStorage(f.sourceType, detail::valueOf(argv[1])));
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

// Attaches source's file (or, for one held in memory, a copy of it)
// read-only under a name of its own; returns the name.
QString attachReadOnly(detail::Connection &c, detail::Connection &source)
{
    static int serial = 0;
    const QString schema = QStringLiteral("corvane_source%1").arg(++serial);
    if (!source.path().isEmpty()) {
        // The path goes in as a bound URI, each special character escaped.
        const QString uri = QString::fromLatin1(detail::Connection::readingUri(source.path()));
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
        if (sameKind(run.fields.constLast()))
            run.tested.append(int(run.fields.size()) - 1);
    }

    // Nothing the source's schema holds may run our functions.
    const auto pragma = [&c](const char *sql) { sqlite3_exec(c.handle(), sql, nullptr, nullptr, nullptr); };
    detail::Statement trusted = c.prepareKept(QStringLiteral("PRAGMA trusted_schema"), detail::Context::Open);
    const bool wasTrusted = trusted.step() && trusted.int64(0) != 0;
    trusted.reset();
    pragma("PRAGMA trusted_schema = OFF");

    const QString schema = &from == &c ? QStringLiteral("main") : attachReadOnly(c, from);
    const int argCount = int(run.tested.size()) + 1;
    int rc = sqlite3_create_function_v2(c.handle(), kStoreFunction, 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, &run,
                                        storeValue, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(c.handle(), kRowFunction, argCount, SQLITE_UTF8 | SQLITE_DIRECTONLY, &run,
                                        rowAsItStands, nullptr, nullptr, nullptr);
    const auto cleanUp = [&] {
        sqlite3_create_function_v2(c.handle(), kStoreFunction, 2, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
        sqlite3_create_function_v2(c.handle(), kRowFunction, argCount, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr,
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
        // The row id by a name no category of the source takes.
        QString rowid;
        for (const char *name : {"rowid", "_rowid_", "oid"})
            if (rowid.isEmpty() && sourceDef.indexOf(QLatin1String(name)) < 0)
                rowid = QStringLiteral("s.") + QLatin1String(name);
        if (rowid.isEmpty())
            throw corvane::Error(jeterr::ItemNotFound, QStringLiteral("Item not found in this collection."),
                                 QStringLiteral("rowid"));
        // A field of another kind converts every value, in every row; the
        // others go as they stand until a row holds a value to convert.
        QStringList columns, values, converted, tested;
        for (int i = 0; i < run.fields.size(); ++i) {
            const CopyField &f = run.fields.at(i);
            const QString value =
                QStringLiteral("s.") + detail::quoteId(sourceDef.fields.at(sourceDef.indexOf(f.target.name)).name);
            columns << detail::quoteId(f.target.name);
            converted << QStringLiteral("%1(%2, %3)").arg(QLatin1String(kStoreFunction)).arg(i).arg(value);
            values << (sameKind(f) ? value : converted.constLast());
            if (sameKind(f))
                tested << value;
        }
        // The rows there are now: rows the copy adds to the same table, or
        // anything else, are never copied in turn.
        detail::Statement rows = c.prepareKept(
            QStringLiteral("SELECT count(*), max(%2) FROM %1 AS s").arg(source, rowid), detail::Context::Query);
        const bool counted = rows.step();
        const qint64 expected = counted ? rows.int64(0) : 0;
        const qint64 lastId = counted && !rows.isNull(1) ? rows.int64(1) : 0;
        rows.reset();
        detail::Statement bound =
            c.prepareKept(QStringLiteral("SELECT %3 FROM %1 AS s WHERE %3 >= ?1 ORDER BY %3 LIMIT 1 OFFSET %2")
                              .arg(source, QString::number(kBatchRows - 1), rowid),
                          detail::Context::Query);
        const QString insert = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM %4 AS s WHERE %6 >= ?1 "
                                              "AND %6 <= ?2%5 ORDER BY %6")
                                   .replace(QLatin1String("%6"), rowid);
        const QString into = detail::quoteId(targetDef.name);
        const QString names = columns.join(QStringLiteral(", "));
        // Rows whose values of the same kind all go as they stand, the
        // plain copy; from the first row with one to convert on, the
        // conversions.
        detail::Statement plain = c.prepareKept(
            insert.arg(into, names, values.join(QStringLiteral(", ")), source,
                       QStringLiteral(" AND %1(%2)")
                           .arg(QLatin1String(kRowFunction), (QStringList{rowid} + tested).join(QStringLiteral(", ")))),
            detail::Context::Action);
        detail::Statement converting = c.prepareKept(
            insert.arg(into, names, converted.join(QStringLiteral(", ")), source, QString()), detail::Context::Action);
        const auto runInserting = [&](detail::Statement &s, qint64 from, qint64 upTo) {
            s.reset();
            s.bind(1, from);
            s.bind(2, upTo);
            try {
                s.run();
            } catch (const corvane::Error &) {
                if (std::exception_ptr failure = std::exchange(run.failure, nullptr))
                    std::rethrow_exception(failure);
                throw;
            }
            const qint64 changed = c.changes();
            s.reset();
            return changed;
        };
        // Batches of row ids from..upTo, both included.
        qint64 from = std::numeric_limits<qint64>::min();
        for (bool last = expected == 0; !last;) {
            bound.reset();
            bound.bind(1, from);
            const qint64 upTo = bound.step() ? std::min(bound.int64(0), lastId) : lastId;
            last = upTo == lastId;
            bound.reset();
            long long batch = 0;
            run.convertFrom.reset();
            batch += runInserting(plain, from, upTo);
            if (run.convertFrom)
                batch += runInserting(converting, *run.convertFrom, upTo);
            appended += batch;
            if (!last)
                from = upTo + 1;
            if (progress && batch > 0)
                progress(appended);
        }
        // Every row of the source, or none.
        if (appended != expected)
            throw corvane::Error(jeterr::EngineFailure,
                                 QStringLiteral("The rows of '%1' changed while they were copied.").arg(fromTable),
                                 fromTable);
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
    m_impl->recordsAffected = appended;
    return appended;
}

} // namespace dao
