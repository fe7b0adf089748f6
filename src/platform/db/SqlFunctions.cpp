// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/SqlFunctions.h"

#include "platform/db/JetDate.h"
#include "platform/db/JetText.h"

#include "platform/db/Dao.h"

#include <QRegularExpression>
#include <QString>

#include <atomic>
#include <cmath>
#include <cstring>
#include <sqlite3.h>

namespace dao::detail {

namespace {

// Gives SQLite the functions and the text comparison that Jet queries expect. A query translator
// looks up a Jet name with sqliteFunctionFor, while registerFunctions installs the matching
// handlers on a connection, both reading the same table so that names and handlers agree. Handlers
// take their arguments as SQLite values, mostly pass Null through, and return dates as text in the
// jetdate storage form. The remaining functions set up a connection: its sort threads and how far
// it relies on the schema stored in the file.
QString argText(sqlite3_value *v)
{
    // The text is fetched before its length, because fetching it may convert the value and so
    // change the byte count. A Null value gives a null pointer, hence an empty string.
    auto p = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

void resultText(sqlite3_context *ctx, const QString &s)
{
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because the byte array dies
    // when this function returns.
    sqlite3_result_text64(ctx, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

int collate(void *, int la, const void *a, int lb, const void *b)
{
    // Lengths are passed along because SQLite does not end collation operands with a zero byte.
    return jettext::compareFolded(static_cast<const char *>(a), la, static_cast<const char *>(b), lb);
}

void destroyPattern(void *p) { delete static_cast<jettext::LikePattern *>(p); }

// like(pattern, value): Jet's pattern characters, any letter case.
void like(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A Null on either side gives Null rather than false, so the row is selected neither by the
    // test nor by its NOT.
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // The compiled pattern is cached on argument 0. SQLite keeps it between rows while that
    // argument is constant, so a search over a table normally compiles its pattern once.
    auto *pat = static_cast<jettext::LikePattern *>(sqlite3_get_auxdata(ctx, 0));
    if (!pat) {
        auto p = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
        pat = new jettext::LikePattern(p, sqlite3_value_bytes(argv[0]));
        // From here SQLite owns the pattern and may destroy it even during this call. The pointer
        // must therefore be fetched again and not reused.
        sqlite3_set_auxdata(ctx, 0, pat, destroyPattern);
        pat = static_cast<jettext::LikePattern *>(sqlite3_get_auxdata(ctx, 0));
        if (!pat) { // SQLite could not keep it: compile once more for this row
            auto p2 = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
            jettext::LikePattern once(p2, sqlite3_value_bytes(argv[0]));
            auto v = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
            sqlite3_result_int(ctx, once.matches(v, sqlite3_value_bytes(argv[1])) ? 1 : 0);
            return;
        }
    }
    auto v = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
    sqlite3_result_int(ctx, pat->matches(v, sqlite3_value_bytes(argv[1])) ? 1 : 0);
}

// Val(): the number at the start of a text, blanks ignored, 0 when none.
void val(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Numbers go back unchanged; a trip through text or double could cost a large integer its last
    // digits.
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
        return;
    }
    if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
        sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
        return;
    }
    QString s = argText(argv[0]);
    // Blanks go everywhere, not just in front, so "1 2 3" reads as 123.
    s.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    // Hexadecimal text ends at the first character that is not a hex digit: "&H1F" gives 31, and
    // "&H" alone gives 0.
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        int n = 2;
        while (n < s.size() && std::isxdigit(s.at(n).toLatin1()))
            ++n;
        sqlite3_result_int64(ctx, s.mid(2, n - 2).toLongLong(nullptr, 16));
        return;
    }
    int i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+')))
        ++i;
    // Records that at least one digit was seen on either side of the point, so ".5" is a number
    // while "-" or "." alone gives 0.
    bool digits = false;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128)
        ++i, digits = true;
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128)
            ++i, digits = true;
    }
    // An exponent is taken only when a digit follows it. "1e3" gives 1000, but "2em" stops before
    // the e and gives 2.
    if (digits && i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('-') || s[j] == QLatin1Char('+')))
            ++j;
        if (j < s.size() && s[j].isDigit()) {
            while (j < s.size() && s[j].isDigit())
                ++j;
            i = j;
        }
    }
    const double d = digits ? s.left(i).toDouble() : 0.0;
    // Whole results are returned as integers, so "12" gives 12 and not 12.0. Below 9e15 a double
    // holds each whole number exactly, which keeps the cast exact.
    if (d == std::floor(d) && std::fabs(d) < 9e15)
        sqlite3_result_int64(ctx, sqlite3_int64(d));
    else
        sqlite3_result_double(ctx, d);
}

// The conversion is a template argument so that each instance is a plain function pointer that
// fits the table below.
template <QString (*F)(const QString &)>
void textFn(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, F(argText(argv[0])));
}

// QString changes the case of letters beyond ASCII too, which SQLite's built-in upper and lower do
// not do by default.
QString upper(const QString &s) { return s.toUpper(); }
QString lower(const QString &s) { return s.toLower(); }

void left(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // The clamp matters: QString::left returns the whole string for a negative count, where this
    // gives empty text.
    resultText(ctx, argText(argv[0]).left(qMax(0, sqlite3_value_int(argv[1]))));
}

void right(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    // Clamped for the same reason as in left.
    resultText(ctx, argText(argv[0]).right(qMax(0, sqlite3_value_int(argv[1]))));
}

void mid(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = argText(argv[0]);
    // Jet counts characters from 1, and a start below that is raised to 1. Mid("abcdef", 2, 3)
    // gives "bcd".
    const int start = qMax(1, sqlite3_value_int(argv[1]));
    // A missing or Null length becomes -1, which QString::mid takes as "up to the end".
    const int len = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL ? qMax(0, sqlite3_value_int(argv[2]))
                                                                           : -1;
    resultText(ctx, s.mid(start - 1, len));
}

void instr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    int start = 1, a = 0;
    // With three arguments the start position comes first and moves the two texts along by one.
    if (argc == 3) {
        start = qMax(1, sqlite3_value_int(argv[0]));
        a = 1;
    }
    const QString hay = argText(argv[a]), needle = argText(argv[a + 1]);
    // indexOf gives -1 for no match, so adding 1 yields both the 1-based position and 0 for not
    // found. InStr(3, "banana", "an") searches from index 2, finds index 3 and returns 4.
    sqlite3_result_int(ctx, int(hay.indexOf(needle, start - 1, Qt::CaseInsensitive)) + 1);
}

void nz(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    // A value that is not Null keeps its type. The substitute is also returned as it is, and
    // without one the result is empty text.
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void now(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, jetdate::toStorage(QDateTime::currentDateTime()));
}

void today(sqlite3_context *ctx, int, sqlite3_value **)
{
    resultText(ctx, jetdate::toStorage(QDate::currentDate()));
}

void timeNow(sqlite3_context *ctx, int, sqlite3_value **)
{
    // A time alone is stored as a moment on day number 0, so 14:30 is that day plus 52200 seconds.
    // Fractions of a second are dropped.
    resultText(ctx, jetdate::toStorage(jetdate::fromDayNumber(0).addSecs(
                        QTime(0, 0).secsTo(QTime::currentTime()))));
}

// Numbers are read as day numbers and the rest as storage text. Callers must check isValid()
// before using the result.
QDateTime argDate(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_INTEGER || sqlite3_value_type(v) == SQLITE_FLOAT)
        return jetdate::fromDayNumber(sqlite3_value_double(v));
    return jetdate::fromStorage(argText(v));
}

// Part picks the date component at compile time, from 0 for the year to 5 for the second; the
// table binds each number to its Jet name.
template <int Part>
void datePart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QDateTime d = argDate(argv[0]);
    if (!d.isValid()) {
        // Unreadable input fails the whole statement instead of giving Null for the row.
        sqlite3_result_error(ctx, "data type mismatch in criteria expression", -1);
        return;
    }
    int v = 0;
    switch (Part) {
    case 0: v = d.date().year(); break;
    case 1: v = d.date().month(); break;
    case 2: v = d.date().day(); break;
    case 3: v = d.time().hour(); break;
    case 4: v = d.time().minute(); break;
    case 5: v = d.time().second(); break;
    }
    sqlite3_result_int(ctx, v);
}

void cdate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QDateTime d = argDate(argv[0]);
    // The storage form is tried first; only when it fails is the text read as a date literal.
    if (!d.isValid())
        if (auto lit = jetdate::parseLiteral(argText(argv[0])))
            d = *lit;
    if (!d.isValid()) {
        sqlite3_result_error(ctx, "data type mismatch in criteria expression", -1);
        return;
    }
    resultText(ctx, jetdate::toStorage(d));
}

// '&': Null counts as empty text; Null only when every part is Null.
void concat(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    QByteArray out;
    // Separates "all parts Null" from "all parts empty", since both leave out empty: Null & Null
    // is Null, but Null & "" is "".
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            continue;
        any = true;
        out.append(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
    }
    if (!any)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text64(ctx, out.constData(), sqlite3_uint64(out.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// A value about to be stored in a Date/Time column.
void toDate(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        // A number is a day number here as well, and is stored as text like the other dates.
        const QDateTime d = jetdate::fromDayNumber(sqlite3_value_double(argv[0]));
        if (!d.isValid()) {
            sqlite3_result_error(ctx, "Data type conversion error.", -1);
            return;
        }
        resultText(ctx, jetdate::toStorage(d));
        return;
    }
    default:
        break;
    }
    const QString text = argText(argv[0]);
    // Text already in storage form is passed on untouched, so it is never reread under the user's
    // date format, which could order day and month differently. Being static, the expression is
    // built once.
    static const QRegularExpression stored(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    if (stored.match(text).hasMatch()) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    // The outcome depends on the user's date format as well as on the argument, so this function
    // is not registered as deterministic.
    auto d = jetdate::parseUserText(text, dao::userDateFormat());
    if (!d) {
        sqlite3_result_error(ctx, "Data type conversion error.", -1);
        return;
    }
    resultText(ctx, jetdate::toStorage(*d));
}

void cstr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, argText(argv[0]));
}

void str(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const double d = sqlite3_value_double(argv[0]);
    // Whole numbers below 1e15 are written without a point or exponent; others get up to 15
    // significant digits.
    QString s = (d == std::floor(d) && std::fabs(d) < 1e15) ? QString::number(qint64(d))
                                                           : QString::number(d, 'g', 15);
    // The blank holds the place of the sign: 5 gives " 5" and -5 gives "-5".
    if (d >= 0)
        s.prepend(QLatin1Char(' '));
    resultText(ctx, s);
}

void cint(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5
    // gives 4.
    sqlite3_result_int64(ctx, sqlite3_int64(std::nearbyint(sqlite3_value_double(argv[0]))));
}

template <bool Floor>
void intPart(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const double d = sqlite3_value_double(argv[0]);
    // The two differ only below zero: for -2.5 floor gives -3 and trunc gives -2.
    sqlite3_result_int64(ctx, sqlite3_int64(Floor ? std::floor(d) : std::trunc(d)));
}

// One row ties the lower-case Jet name used for lookup to the SQLite name and handler used for
// registration.
struct Fn {
    const char *jet;
    const char *sqlite;
    int args; // -1: any
    void (*fn)(sqlite3_context *, int, sqlite3_value **);
    // Lets SQLite reuse a result for equal arguments, so it must stay false for whatever reads the
    // clock or a setting.
    bool deterministic;
};

// Two Jet names may share one SQLite name, as cdate and datevalue do. It is then registered twice,
// so such rows must agree in handler, argument count and flag.
const Fn kFunctions[] = {
    {"val", "jet_val", 1, val, true},
    {"ucase", "jet_ucase", 1, textFn<upper>, true},
    {"lcase", "jet_lcase", 1, textFn<lower>, true},
    {"left", "jet_left", 2, left, true},
    {"right", "jet_right", 2, right, true},
    {"mid", "jet_mid", -1, mid, true},
    {"instr", "jet_instr", -1, instr, true},
    {"nz", "jet_nz", -1, nz, true},
    {"now", "jet_now", 0, now, false},
    {"date", "jet_date", 0, today, false},
    {"time", "jet_time", 0, timeNow, false},
    {"year", "jet_year", 1, datePart<0>, true},
    {"month", "jet_month", 1, datePart<1>, true},
    {"day", "jet_day", 1, datePart<2>, true},
    {"hour", "jet_hour", 1, datePart<3>, true},
    {"minute", "jet_minute", 1, datePart<4>, true},
    {"second", "jet_second", 1, datePart<5>, true},
    {"cdate", "jet_cdate", 1, cdate, true},
    {"datevalue", "jet_cdate", 1, cdate, true},
    {"cstr", "jet_cstr", 1, cstr, true},
    {"jet_concat", "jet_concat", -1, concat, true},
    {"jet_todate", "jet_todate", 1, toDate, false},
    {"str", "jet_str", 1, str, true},
    {"cint", "jet_cint", 1, cint, true},
    {"clng", "jet_cint", 1, cint, true},
    {"int", "jet_int", 1, intPart<true>, true},
    {"fix", "jet_fix", 1, intPart<false>, true},
};

// These names need no handler of their own: they lead to SQLite's own functions, or for cdbl and
// csng to jet_val from the table above.
const struct {
    const char *jet;
    const char *sqlite;
} kBuiltins[] = {
    {"len", "length"}, {"trim", "trim"}, {"ltrim", "ltrim"}, {"rtrim", "rtrim"},
    {"iif", "iif"},    {"abs", "abs"},   {"count", "count"}, {"sum", "sum"},
    {"avg", "avg"},    {"min", "min"},   {"max", "max"},     {"cdbl", "jet_val"},
    {"csng", "jet_val"}, {"sgn", "sign"}, {"round", "round"},
};

} // namespace

// The comparison is exact, so the caller must pass the name in lower case. An unknown name gives
// an empty string, not a null pointer; the results are literals and must not be freed.
const char *sqliteFunctionFor(const char *jetNameLower)
{
    for (const auto &f : kFunctions)
        if (std::strcmp(f.jet, jetNameLower) == 0)
            return f.sqlite;
    for (const auto &b : kBuiltins)
        if (std::strcmp(b.jet, jetNameLower) == 0)
            return b.sqlite;
    return "";
}

namespace {
// Atomic, so it can be set on one thread while another prepares a connection. A change reaches an
// open connection only once applySortThreads runs on it.
std::atomic<int> g_sortThreads{2};
} // namespace

void applySortThreads(sqlite3 *db)
{
    const QByteArray pragma = "PRAGMA threads=" + QByteArray::number(g_sortThreads.load());
    sqlite3_exec(db, pragma.constData(), nullptr, nullptr, nullptr);
}

void distrustFile(sqlite3 *db)
{
    // Defensive mode refuses SQL that could damage the database file, such as direct edits of the
    // schema table.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Views, defaults, checks and the like in the file can then no longer call application
    // functions, the ones registered below included, as none is marked innocuous.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    // The program makes no trigger and a catalogue needs none: one another
    // tool stored would run on the user's edits and imports.
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
}

// Registration belongs to one connection, so each connection needs this call before it runs SQL
// that uses these names or the collation.
void registerFunctions(sqlite3 *db)
{
    sqlite3_create_collation_v2(db, kCollation, SQLITE_UTF8, nullptr, collate, nullptr);
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Replaces SQLite's own LIKE. The operator "value LIKE pattern" calls like(pattern, value),
    // which is why the handler finds the pattern in argument 0; the form with three arguments
    // serves ESCAPE.
    sqlite3_create_function_v2(db, "like", 2, det, nullptr, like, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, det, nullptr, like, nullptr, nullptr, nullptr);
    for (const auto &f : kFunctions) {
        sqlite3_create_function_v2(db, f.sqlite, f.args, f.deterministic ? det : SQLITE_UTF8, nullptr,
                                   f.fn, nullptr, nullptr, nullptr);
    }
}

} // namespace dao::detail

// Negative counts become 0, which tells SQLite to use no helper threads.
void dao::setSortThreads(int threads) { detail::g_sortThreads = qMax(0, threads); }
