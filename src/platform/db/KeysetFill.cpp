// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/KeysetFill.h"

#include "platform/db/SqlFunctions.h"
#include "platform/db/SqliteValues.h"

#include <sqlite3.h>

#include <system_error>

namespace dao::detail {

// Runs a query on a private read-only connection and passes its first column to other threads as
// integers. start() opens the connection and prepares the statement on the calling thread,
// launch() hands both to run(), and run() publishes the result under m_mutex and wakes the
// waiters. The waiting calls block until m_done is set, so they need a successful launch() first.
std::shared_ptr<KeysetFill> KeysetFill::start(Connection &c, const QString &sql, const QVariantList &parameters)
{
    if (c.path().isEmpty() || c.transactionDepth() > 0 || !sqlite3_get_autocommit(c.handle()))
        return {};
    std::shared_ptr<KeysetFill> fill(new KeysetFill);
    // A failed open can still leave a handle in m_db; returning drops the only reference, and the
    // destructor closes it.
    if (sqlite3_open_v2(Connection::readingUri(c.path()).constData(), &fill->m_db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI, nullptr)
        != SQLITE_OK)
        return {};
    distrustFile(fill->m_db);
    sqlite3_busy_timeout(fill->m_db, Connection::busyTimeout());
    registerFunctions(fill->m_db);
    applySortThreads(fill->m_db);
    // Any read inside BEGIN takes the shared lock and keeps it to COMMIT.
    if (sqlite3_exec(fill->m_db, "BEGIN; SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr) != SQLITE_OK)
        return {};
    const QByteArray u = sql.toUtf8();
    // SQL that is empty or only a comment prepares with SQLITE_OK but yields no statement.
    if (sqlite3_prepare_v2(fill->m_db, u.constData(), int(u.size()), &fill->m_stmt, nullptr) != SQLITE_OK
        || !fill->m_stmt)
        return {};
    for (int i = 0; i < parameters.size(); ++i)
        if (bindValue(fill->m_stmt, kFirstParameter + i, parameters[i]) != SQLITE_OK)
            return {};
    return fill;
}

bool KeysetFill::launch(Connection &c)
{
    try {
        m_thread = std::thread([this] { run(); });
    } catch (const std::system_error &) { // no thread to be had
        return false;
    }
    c.addBackgroundRead(shared_from_this());
    return true;
}

KeysetFill::~KeysetFill()
{
    {
        // The lock keeps run() from closing m_db between the test and the interrupt. It must be
        // released before join(), because run() needs it to finish.
        std::lock_guard lock(m_mutex);
        if (m_db && !m_done)
            sqlite3_interrupt(m_db);
    }
    if (m_thread.joinable())
        m_thread.join();
    // Set up but never started: the statement and connection are still here.
    sqlite3_finalize(m_stmt);
    if (m_db)
        sqlite3_close_v2(m_db);
}

void KeysetFill::run()
{
    // Collected locally, so done() never waits on the mutex for the whole read.
    std::vector<qint64> keys;
    int rc;
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW)
        keys.push_back(sqlite3_column_int64(m_stmt, 0));
    sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
    // The shared lock goes before m_done is set, so a writer woken by finishReading() does not
    // meet it.
    sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    std::lock_guard lock(m_mutex);
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_keys = std::move(keys);
    // An interrupt or error ends the loop with another code, so a partial list is never handed
    // out.
    m_ok = rc == SQLITE_DONE;
    m_done = true;
    m_finished.notify_all();
}

bool KeysetFill::done() const
{
    std::lock_guard lock(m_mutex);
    return m_done;
}

void KeysetFill::finishReading()
{
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [this] { return m_done; });
}

std::optional<qint64> KeysetFill::single()
{
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [this] { return m_done; });
    // A count of zero is still one row, so it returns 0, not nullopt.
    if (!m_ok || m_keys.size() != 1)
        return std::nullopt;
    return m_keys.front();
}

bool KeysetFill::take(std::vector<qint64> &keys)
{
    std::unique_lock lock(m_mutex);
    m_finished.wait(lock, [this] { return m_done; });
    if (!m_ok)
        return false;
    keys = std::move(m_keys);
    m_ok = false; // taken
    return true;
}

} // namespace dao::detail
