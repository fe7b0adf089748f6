// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/SqliteValues.h"

#include <sqlite3.h>

namespace dao::detail {

namespace {

// Hands v to one of SQLite's families of calls (bind or result).
template <class Sink>
auto store(const QVariant &v, Sink &&sink)
{
    // Asked first, because the conversions below would turn a null of a known type into 0, -0 or
    // an empty text instead of SQL NULL.
    if (!v.isValid() || v.isNull())
        return sink.null();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return sink.int64(v.toBool() ? -1 : 0);
    // An unsigned 64-bit number is not among these cases: it may exceed SQLite's signed range, so
    // it takes the default branch and goes in as text.
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        return sink.int64(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sink.real(v.toDouble());
    case QMetaType::QByteArray:
        return sink.blob(v.toByteArray());
    case QMetaType::QString: {
        // A short text of ASCII letters is its own UTF-8: handed over as it
        // is, without a converted copy.
        const QString &text = *static_cast<const QString *>(v.constData());
        const qsizetype n = text.size();
        if (n <= 256) {
            char ascii[256];
            const QChar *p = text.constData();
            qsizetype i = 0;
            // Stops at the first character past ASCII: "Zoé" leaves i at 2 with n at 3, so the
            // text goes through toUtf8 and becomes 4 bytes. An empty text passes with i and n both
            // 0 and goes in as a text of length zero, not as NULL.
            while (i < n && p[i].unicode() < 0x80) {
                ascii[i] = char(p[i].unicode());
                ++i;
            }
            if (i == n)
                return sink.ascii(ascii, n);
        }
        return sink.text(text.toUtf8());
    }
    default:
        return sink.text(v.toString().toUtf8());
    }
}

// Binds one parameter, counted from 1. Its calls all return int because store deduces a single
// return type from them, and so SQLite's code reaches the caller of bindValue.
struct BindSink {
    sqlite3_stmt *s;
    int i;
    int null() { return sqlite3_bind_null(s, i); }
    int int64(qint64 n) { return sqlite3_bind_int64(s, i, n); }
    int real(double d) { return sqlite3_bind_double(s, i, d); }
    int blob(const QByteArray &b)
    {
        // SQLITE_TRANSIENT has SQLite copy the bytes before the call returns; store passes
        // temporaries and a local buffer that are gone soon after.
        return sqlite3_bind_blob64(s, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    int text(const QByteArray &u) { return ascii(u.constData(), u.size()); }
    int ascii(const char *p, qsizetype n)
    {
        // The length is passed because the buffer store fills has no terminating zero.
        return sqlite3_bind_text64(s, i, p, sqlite3_uint64(n), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
};

struct ResultSink {
    sqlite3_context *c;
    void null() { sqlite3_result_null(c); }
    void int64(qint64 n) { sqlite3_result_int64(c, n); }
    void real(double d) { sqlite3_result_double(c, d); }
    void blob(const QByteArray &b) { sqlite3_result_blob64(c, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT); }
    void text(const QByteArray &u) { ascii(u.constData(), u.size()); }
    void ascii(const char *p, qsizetype n)
    {
        sqlite3_result_text64(c, p, sqlite3_uint64(n), SQLITE_TRANSIENT, SQLITE_UTF8);
    }
};

// Reads one value from one of SQLite's families of calls (column or value).
template <class Source>
QVariant read(const Source &src)
{
    // The type is read before the value, since SQLite leaves it undefined once a conversion has
    // taken place. Each branch then asks for the value in its own type, so none is converted.
    switch (src.type()) {
    case SQLITE_INTEGER:
        return QVariant(qint64(src.int64()));
    case SQLITE_FLOAT:
        return QVariant(src.real());
    case SQLITE_TEXT: { // the pointer first, then its length (as SQLite asks)
        auto p = reinterpret_cast<const char *>(src.text());
        return QVariant(QString::fromUtf8(p, src.bytes()));
    }
    case SQLITE_BLOB: {
        auto p = static_cast<const char *>(src.blob());
        // SQLite gives a null pointer for a blob of length zero; the result is an empty QByteArray
        // in a valid QVariant, still distinct from NULL.
        return QVariant(QByteArray(p, src.bytes()));
    }
    default:
        return QVariant();
    }
}

// Columns count from 0, unlike the parameters of BindSink, and hold values only while the
// statement stands on a row.
struct ColumnSource {
    sqlite3_stmt *s;
    int i;
    int type() const { return sqlite3_column_type(s, i); }
    sqlite3_int64 int64() const { return sqlite3_column_int64(s, i); }
    double real() const { return sqlite3_column_double(s, i); }
    const unsigned char *text() const { return sqlite3_column_text(s, i); }
    const void *blob() const { return sqlite3_column_blob(s, i); }
    int bytes() const { return sqlite3_column_bytes(s, i); }
};

struct ValueSource {
    sqlite3_value *v;
    int type() const { return sqlite3_value_type(v); }
    sqlite3_int64 int64() const { return sqlite3_value_int64(v); }
    double real() const { return sqlite3_value_double(v); }
    const unsigned char *text() const { return sqlite3_value_text(v); }
    const void *blob() const { return sqlite3_value_blob(v); }
    int bytes() const { return sqlite3_value_bytes(v); }
};

} // namespace

int bindValue(sqlite3_stmt *s, int index, const QVariant &v) { return store(v, BindSink{s, index}); }

void setResult(sqlite3_context *ctx, const QVariant &v) { store(v, ResultSink{ctx}); }

QVariant valueOf(sqlite3_value *v) { return read(ValueSource{v}); }

// The result owns its data, so it outlives the statement's next step or reset.
QVariant columnValue(sqlite3_stmt *s, int i) { return read(ColumnSource{s, i}); }

} // namespace dao::detail
