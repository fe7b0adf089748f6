// SPDX-License-Identifier: GPL-3.0-or-later
// Scalar functions of the program's own on a catalogue's connection, and the
// long change that runs them: one UPDATE over a range of row ids that serves
// window events from inside the statement.
#include "platform/db/DatabaseImpl.h"
#include "platform/db/JetSql.h"
#include "platform/db/Schema.h"
#include "platform/db/SqlFunctions.h"
#include "platform/db/SqliteValues.h"

#include <QRegularExpression>

#include <sqlite3.h>

#include <exception>

namespace dao {

namespace {

// What a function of the program threw, kept until the statement that
// called it has ended (nothing may unwind through SQLite).
thread_local std::exception_ptr t_functionFailure;

// Lets SQL on a database's connection call C++ functions, and runs an UPDATE over a span of row
// ids that may use them. registerFunction hands SQLite a heap copy of the function, callFunction
// runs it for SQLite, and destroyFunction deletes it when SQLite is done with it. A failure inside
// the function is parked in t_functionFailure and reported to SQLite as an error; executeOnRows
// throws the parked exception once the statement has ended.
void destroyFunction(void *p) { delete static_cast<Database::ScalarFunction *>(p); }

void callFunction(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    const auto &f = *static_cast<const Database::ScalarFunction *>(sqlite3_user_data(ctx));
    try {
        QVariantList args;
        args.reserve(argc);
        for (int i = 0; i < argc; ++i)
            args << detail::valueOf(argv[i]);
        detail::setResult(ctx, f(args));
    } catch (const corvane::Error &e) {
        // SQLite takes only an error text, so the exception itself is kept for executeOnRows. One
        // slot per thread is enough, because SQLite calls the function on the thread that runs the
        // statement.
        t_functionFailure = std::current_exception();
        const QByteArray text = e.description().toUtf8();
        sqlite3_result_error(ctx, text.constData(), int(text.size()));
    } catch (...) {
        t_functionFailure = std::current_exception();
        sqlite3_result_error(ctx, "The program's function failed.", -1);
    }
}

} // namespace

void Database::registerFunction(const QString &name, int argCount, ScalarFunction f)
{
    detail::Connection &c = m_impl->c();
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    const QString lower = name.toLower();
    // SQLite lets a new function replace one it already has under the same name, so names with a
    // meaning of their own are refused. An argCount of -1 accepts any number of arguments.
    if (!plain.match(name).hasMatch() || lower.startsWith(QLatin1String("jet_")) || lower == QLatin1String("like")
        || *detail::sqliteFunctionFor(lower.toLatin1().constData()) || argCount < -1 || argCount > 127 || !f)
        throw corvane::Error(jeterr::InvalidName, QStringLiteral("'%1' isn't a valid name.").arg(name), name);
    auto *kept = new ScalarFunction(std::move(f));
    // DETERMINISTIC promises the same result for the same arguments, so SQLite may call f fewer
    // times than there are rows; a function that reads a clock or counts its calls would break
    // that. DIRECTONLY keeps it out of triggers and views.
    const int rc = sqlite3_create_function_v2(c.handle(), name.toUtf8().constData(), argCount,
                                              SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, kept,
                                              callFunction, nullptr, nullptr, destroyFunction);
    if (rc != SQLITE_OK) // SQLite has already let go of kept
        c.fail(rc, name, detail::Context::Schema);
}

Database::RowIdRange Database::rowIdRange(const QString &table) const
{
    detail::Connection &c = m_impl->c();
    m_impl->loadTables(table);
    const QString real = detail::findTable(c, table);
    if (real.isEmpty())
        throw corvane::Error(jeterr::InputTableNotFound,
                             QStringLiteral("The database engine cannot find the input table or query '%1'.").arg(table),
                             table);
    detail::Statement s =
        c.prepare(QStringLiteral("SELECT min(rowid), max(rowid) FROM %1").arg(detail::quoteId(real)), detail::Context::Query);
    RowIdRange r;
    // min and max give one row even for an empty table, with NULL in both columns; r then stays as
    // constructed. Row ids 3, 7 and 20 give 3 to 20, so the span can have gaps.
    if (s.step() && !s.isNull(0)) {
        r.first = s.int64(0);
        r.last = s.int64(1);
    }
    return r;
}

Database::RangeRun Database::executeOnRows(const QString &jetUpdate, qint64 first, qint64 last,
                                           const std::function<bool()> &progress, int intervalMs)
{
    detail::Connection &c = m_impl->c();
    m_impl->checkWritable();
    detail::Statement s = c.prepare(detail::Translator(c).actionOnRows(jetUpdate), detail::Context::Action);
    s.bind(1, first);
    s.bind(2, last);
    // A failure left by another statement on this thread would otherwise be thrown below for an
    // error it did not cause.
    t_functionFailure = nullptr;
    RangeRun run;
    try {
        if (progress)
            run.stopAsked = !c.runServing(s, progress, intervalMs);
        else
            s.run();
    } catch (const corvane::Error &) {
        // The caller gets the exception the function threw, not the error made from its text;
        // exchange also empties the slot.
        if (std::exception_ptr failure = std::exchange(t_functionFailure, nullptr))
            std::rethrow_exception(failure);
        throw;
    }
    t_functionFailure = nullptr;
    run.changed = c.changes();
    m_impl->recordsAffected = run.changed;
    return run;
}

} // namespace dao
