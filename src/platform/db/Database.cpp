// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/DatabaseImpl.h"
#include "platform/db/JetSql.h"
#include "platform/db/Schema.h"
#include "platform/db/FieldValues.h"
#include "platform/db/sources/OutsideSources.h"

#include <sqlite3.h>

#include <QCryptographicHash>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <map>

namespace dao {

namespace {

// Opens a database and passes work on an open handle down to an SQLite connection that several
// handles may share. Opening first looks for a registered source, by the prefix of the connect
// text or by probing the file, and only then acquires a connection of its own and checks the
// password. SQL text is translated before it runs, and changes to tables or rows pass a
// writability check first. Transactions belong to the connection, whereas the read-only flag and
// the affected-row count belong to the handle. The functions at the end turn names and values into
// pieces of SQL text.
struct Source {
    QString prefix;
    SourceOpener opener;
    SourceProbe probe;
};

QMutex g_sourcesMutex;
// Hold g_sourcesMutex while using the returned reference, since an append can move the elements.
// The list is built on first use, so a registration made during static initialization finds it
// ready.
std::vector<Source> &sources()
{
    static std::vector<Source> s;
    return s;
}

QString g_userDateFormat; // empty: the short date setting in force

// "Access;pwd=x" -> prefix "Access", options {pwd: x}.
QString connectPrefix(const QString &connect)
{
    // Text without a semicolon is all prefix, while ";pwd=x" gives an empty one, so a password can
    // be passed without naming a source.
    return connect.section(QLatin1Char(';'), 0, 0).trimmed();
}

QString connectOption(const QString &connect, const QString &key)
{
    const QStringList parts = connect.split(QLatin1Char(';'));
    // Part 0 is the prefix, so options start at 1.
    for (int i = 1; i < parts.size(); ++i) {
        const int eq = int(parts[i].indexOf(QLatin1Char('=')));
        // Requiring eq > 0 skips parts with no "=" or no key. Only the first "=" splits, so
        // "pwd=a=b" yields "a=b". The key is trimmed and the value is not, because spaces may
        // belong to a password.
        if (eq > 0 && parts[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return parts[i].mid(eq + 1);
    }
    return {};
}

[[noreturn]] void wrongPassword(const QString &path)
{
    throw corvane::Error(jeterr::NotValidPassword, QStringLiteral("Not a valid password."), path);
}

void checkPassword(detail::Connection &c, const QString &path, const QString &given)
{
    const QString digest = detail::storedPasswordDigest(c);
    // An empty digest means no password is set, and whatever was given is accepted.
    if (digest.isEmpty())
        return;
    if (given.isEmpty())
        wrongPassword(path);
    // Remember, in memory only, a password already checked on this connection
    // so that each data control's refresh does not pay the slow digest again.
    const QByteArray note = QCryptographicHash::hash((digest + QLatin1Char('\n') + given).toUtf8(),
                                                     QCryptographicHash::Sha256);
    // The note covers the stored digest as well as the password, so one made before a password
    // change no longer matches.
    if (c.checkedPasswords.contains(note))
        return;
    if (!detail::passwordMatches(digest, given))
        wrongPassword(path);
    c.checkedPasswords.insert(note, true);
}

} // namespace

void registerSource(const QString &prefix, SourceOpener opener, SourceProbe probe)
{
    QMutexLocker lock(&g_sourcesMutex);
    // Duplicates are not refused. Open takes the first match in registration order, so the earlier
    // entry wins.
    sources().push_back({prefix, std::move(opener), std::move(probe)});
}

void setUserDateFormat(const QString &pattern) { g_userDateFormat = pattern; }
QString userDateFormat() { return g_userDateFormat; }
void setBusyTimeout(int milliseconds) { detail::Connection::setBusyTimeout(milliseconds); }

// The reference points into the fields list and lasts only until that list changes.
const FieldInfo &TableDefInfo::field(const QString &name) const
{
    const int i = indexOf(name);
    if (i < 0)
        throw corvane::Error(jeterr::ItemNotFound, QStringLiteral("Item not found in this collection."), name);
    return fields[i];
}

int TableDefInfo::indexOf(const QString &name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::shared_ptr<Database> DatabaseImpl::wrap(std::shared_ptr<DatabaseImpl> impl)
{
    return std::shared_ptr<Database>(new Database(std::move(impl)));
}

Database::Database(std::shared_ptr<DatabaseImpl> impl) : m_impl(std::move(impl)) {}
Database::~Database() = default;

std::shared_ptr<Database> Database::open(const QString &path, const QString &connect, bool readOnly)
{
    // Must come before the list is copied, or this open would miss the sources it registers.
    registerOutsideSources();
    const QString prefix = connectPrefix(connect);
    // Openers and probes run on this copy with the mutex released. QMutex is not recursive, so one
    // that opened or registered something itself would otherwise deadlock.
    std::vector<Source> known;
    {
        QMutexLocker lock(&g_sourcesMutex);
        known = sources();
    }
    // A prefix other than "Access" has to match a registered source; there is no fallback to
    // probing or to SQLite.
    if (!prefix.isEmpty() && prefix.compare(QLatin1String("Access"), Qt::CaseInsensitive) != 0) {
        for (const Source &s : known)
            if (s.prefix.compare(prefix, Qt::CaseInsensitive) == 0)
                return s.opener(path, connect, readOnly);
        throw corvane::Error(3170, QStringLiteral("Couldn't find installable ISAM."), connect);
    }
    // Before anything reads it, the Access probe included.
    detail::Connection::refuseAllButFiles(path);
    // Sources registered with an empty prefix are recognized by their probe, and the first to
    // accept the path takes over the open.
    for (const Source &s : known)
        if (s.prefix.isEmpty() && s.probe && s.probe(path))
            return s.opener(path, connect, readOnly);

    auto impl = std::make_shared<DatabaseImpl>();
    impl->conn = detail::Connection::acquire(path, false, readOnly);
    impl->name = path;
    impl->readOnly = readOnly;
    // The digest is read through the connection, so this check can only follow acquire. If it
    // throws, impl is destroyed and its hold on the connection goes with it.
    checkPassword(*impl->conn, path, connectOption(connect, QStringLiteral("pwd")));
    return DatabaseImpl::wrap(impl);
}

std::shared_ptr<Database> Database::create(const QString &path)
{
    auto impl = std::make_shared<DatabaseImpl>();
    impl->conn = detail::Connection::acquire(path, true);
    impl->name = path;
    // In this mode SQLite deletes its rollback journal when a transaction ends and keeps no -wal
    // or -shm file beside the database.
    impl->conn->exec(QStringLiteral("PRAGMA journal_mode=DELETE"), detail::Context::Schema);
    return DatabaseImpl::wrap(impl);
}

std::shared_ptr<Database> Database::createInMemory(const QString &name)
{
    auto impl = std::make_shared<DatabaseImpl>();
    impl->conn = detail::Connection::createMemory();
    impl->name = name;
    return DatabaseImpl::wrap(impl);
}

// Passing false cannot lift a restriction of the file itself: isReadOnly still reports true when
// the connection says the file is read-only.
void Database::setReadOnly(bool readOnly) { m_impl->readOnly = readOnly; }

std::shared_ptr<Database> Database::clone() const
{
    m_impl->c();
    // The copy shares the connection, and so its transactions and checked passwords. Its name,
    // read-only flag and table loader can then change without touching the original.
    auto impl = std::make_shared<DatabaseImpl>(*m_impl);
    impl->recordsAffected = 0;
    return DatabaseImpl::wrap(impl);
}

void Database::setTableLoader(TableLoader loader) { m_impl->tableLoader = std::move(loader); }

// The callback fills row in field order and returns false to stop. No transaction is opened here,
// so a caller who wants all rows or none must begin one first.
long long Database::appendRows(const QString &table, const std::function<bool(QVariantList &row)> &next)
{
    m_impl->checkWritable();
    detail::Connection &c = m_impl->c();
    const TableDefInfo def = detail::tableDef(c, table);
    QStringList columns, marks;
    for (const FieldInfo &f : def.fields) {
        columns << detail::quoteId(f.name);
        marks << QStringLiteral("?");
    }
    detail::Statement s = c.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(detail::quoteId(def.name), columns.join(QLatin1Char(',')),
                                             marks.join(QLatin1Char(','))),
                                    detail::Context::Action);
    long long count = 0;
    QVariantList row;
    while (next(row)) {
        // SQLite numbers parameters from 1, hence i + 1. With three fields and a row of two
        // values, the third gets a null QVariant; values beyond the last field are ignored.
        for (int i = 0; i < def.fields.size(); ++i)
            s.bind(i + 1, detail::toStorage(def.fields[i], i < row.size() ? row[i] : QVariant()));
        s.run();
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        sqlite3_reset(s.handle());
        ++count;
    }
    return count;
}

void Database::close()
{
    // Only the last holder rolls back. While a clone shares the connection use_count is at least
    // 2, and the open transaction is left for it.
    if (m_impl->conn && m_impl->conn.use_count() == 1 && m_impl->conn->transactionDepth() > 0)
        m_impl->conn->rollback();
    m_impl->conn.reset();
}

bool Database::isOpen() const { return m_impl->conn != nullptr; }
QString Database::name() const { return m_impl->name; }
bool Database::isReadOnly() const { return m_impl->readOnly || (m_impl->conn && m_impl->conn->fileReadOnly()); }

QStringList Database::tableNames() const
{
    m_impl->loadTables(QString());
    return detail::userTables(m_impl->c());
}

TableDefInfo Database::tableDef(const QString &table) const
{
    m_impl->loadTables(table);
    return detail::tableDef(m_impl->c(), table);
}

Database::TableKind Database::tableKind(const QString &table) const
{
    m_impl->loadTables(table);
    detail::Connection &c = m_impl->c();
    // The comparison with sqlite_master below is case-sensitive, so the name is first resolved to
    // its stored spelling.
    const QString real = detail::findTable(c, table);
    if (real.isEmpty())
        return TableKind::None;
    detail::Statement s = c.prepare(QStringLiteral("SELECT type, sql FROM sqlite_master WHERE name = ?"),
                                    detail::Context::Schema);
    s.bind(1, real);
    if (!s.step())
        return TableKind::None;
    if (s.value(0).toString() != QLatin1String("table"))
        return TableKind::View;
    // SQLite lists virtual tables with type "table" too, so only the stored CREATE text tells them
    // apart.
    static const QRegularExpression virtualTable(QStringLiteral("^\\s*CREATE\\s+VIRTUAL\\s"),
                                                 QRegularExpression::CaseInsensitiveOption);
    return virtualTable.match(s.value(1).toString()).hasMatch() ? TableKind::Virtual : TableKind::Stored;
}

void Database::createTable(const QString &table, const QList<FieldInfo> &fields)
{
    m_impl->checkWritable();
    detail::createTable(m_impl->c(), table, fields);
}

void Database::deleteTable(const QString &table)
{
    m_impl->checkWritable();
    detail::deleteTable(m_impl->c(), table);
}

void Database::appendField(const QString &table, const FieldInfo &field)
{
    m_impl->checkWritable();
    detail::appendField(m_impl->c(), table, field, jeterr::FieldAlreadyDefined);
}

void Database::deleteField(const QString &table, const QString &field)
{
    m_impl->checkWritable();
    detail::deleteField(m_impl->c(), table, field);
}

void Database::renameField(const QString &table, const QString &from, const QString &to)
{
    m_impl->checkWritable();
    detail::renameField(m_impl->c(), table, from, to);
}

void Database::alterField(const QString &table, const QString &field, int type, int size)
{
    m_impl->checkWritable();
    detail::alterField(m_impl->c(), table, field, type, size);
}

void Database::createIndex(const QString &table, const IndexInfo &index)
{
    m_impl->checkWritable();
    detail::createIndex(m_impl->c(), table, index);
}

void Database::deleteIndex(const QString &table, const QString &index)
{
    m_impl->checkWritable();
    detail::deleteIndex(m_impl->c(), table, index);
}

long long Database::execute(const QString &jetSql)
{
    detail::Connection &c = m_impl->c();
    const auto tokens = detail::tokenize(jetSql);
    // Tested on the first token, so leading blanks do not matter, and ahead of the writability
    // check, so a select on a read-only handle still gets 3065.
    if (!tokens.empty() && tokens[0].isWord("select"))
        throw corvane::Error(3065, QStringLiteral("Cannot execute a select query."), jetSql);
    m_impl->checkWritable();
    // A true result means the statement was carried out there as a structure change, which counts
    // no rows; anything else goes on to the translator.
    if (detail::runDdl(c, jetSql)) {
        m_impl->recordsAffected = 0;
        return 0;
    }
    const QString sql = detail::Translator(c).action(jetSql);
    detail::Statement s = c.prepare(sql, detail::Context::Action);
    s.run();
    // Read straight after the run, before another statement on the shared connection can replace
    // the count.
    m_impl->recordsAffected = c.changes();
    return m_impl->recordsAffected;
}

long long Database::recordsAffected() const { return m_impl->recordsAffected; }

std::unique_ptr<Recordset> Database::openRecordset(const QString &source)
{
    m_impl->c();
    m_impl->loadTables(source);
    return detail::makeRecordset(m_impl, source);
}

std::unique_ptr<Recordset> Database::openRecordsetWithoutMemoLimits(const QString &source)
{
    m_impl->c();
    m_impl->loadTables(source);
    // Takes the same path as openRecordset; the empty braces stand for no parameters, so that the
    // last argument can be given.
    return detail::makeRecordset(m_impl, source, {}, false);
}

std::unique_ptr<Recordset> Database::openRecordset(const QString &select, const QVariantMap &parameters)
{
    m_impl->c();
    m_impl->loadTables(select);
    return detail::makeRecordset(m_impl, select, parameters);
}

// Begin, commit and rollback act on the shared connection, so a transaction begun on one handle
// also covers work done through its clones.
void Database::beginTrans() { m_impl->c().begin(); }
void Database::commitTrans() { m_impl->c().commit(); }
void Database::rollback() { m_impl->c().rollback(); }
bool Database::inTransaction() const { return m_impl->conn && m_impl->conn->transactionDepth() > 0; }

void Database::setPassword(const QString &oldPassword, const QString &newPassword)
{
    m_impl->checkWritable();
    detail::Connection &c = m_impl->c();
    const QString digest = detail::storedPasswordDigest(c);
    // The old password is asked for even though the handle is already open. With none set,
    // oldPassword is ignored.
    if (!digest.isEmpty() && !detail::passwordMatches(digest, oldPassword))
        wrongPassword(m_impl->name);
    // An empty new password stores an empty digest, which checkPassword and hasPassword both read
    // as no password.
    detail::storePasswordDigest(c, newPassword.isEmpty() ? QString() : detail::passwordDigest(newPassword));
    c.checkedPasswords.clear();
}

bool Database::hasPassword() const { return !detail::storedPasswordDigest(m_impl->c()).isEmpty(); }

QString Database::translate(const QString &jetSql) const
{
    return detail::Translator(m_impl->c()).action(jetSql);
}

// If beginTrans throws, the object is never constructed and its destructor does not run, so no
// rollback happens without a begin. The Database must outlive this object, which keeps only a
// reference.
Transaction::Transaction(Database &db) : m_db(db) { m_db.beginTrans(); }

Transaction::~Transaction()
{
    if (!m_done) {
        // Destructors are noexcept, so an exception leaving this one would end the program.
        try {
            m_db.rollback();
        } catch (...) {
            // The engine may have rolled back already (a full disk); nothing is left to undo.
        }
    }
}

void Transaction::commit()
{
    m_db.commitTrans();
    // Set only after the commit returns; if it throws, the destructor still tries to roll back.
    m_done = true;
}

QString bracket(const QString &name)
{
    // Jet names cannot hold ']'; refuse to build a text that would end the name early.
    if (name.contains(QLatin1Char(']')))
        throw corvane::Error(jeterr::InvalidName, QStringLiteral("'%1' is not a valid name.").arg(name), name);
    return QLatin1Char('[') + name + QLatin1Char(']');
}

QString quoteText(const QString &value)
{
    // Doubling keeps a quote from ending the literal early: O'Brien becomes 'O''Brien'.
    return QLatin1Char('\'') + QString(value).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Makes typed wildcards match themselves by putting each in brackets: 50#[a] becomes 50[#][[]a]. A
// lone "]" needs no escape. Apostrophes are left alone, so the result still has to go through
// quoteText.
QString likeLiteral(const QString &typed)
{
    QString out;
    out.reserve(typed.size() + 8);
    for (const QChar c : typed) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('[')) {
            out += QLatin1Char('[');
            out += c;
            out += QLatin1Char(']');
        } else {
            out += c;
        }
    }
    return out;
}

// Month comes first whatever setUserDateFormat holds: 5 March 2024 gives #03/05/2024#. An invalid
// date gives ##, since its text is empty.
QString dateLiteral(const QDate &date) { return QLatin1Char('#') + date.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('#'); }

QString dateTimeLiteral(const QDateTime &dt)
{
    // Hours run from 00 to 23 and milliseconds are dropped, so two times within the same second
    // give the same literal.
    return QLatin1Char('#') + dt.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")) + QLatin1Char('#');
}

} // namespace dao
