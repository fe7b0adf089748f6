// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The row ids of a sorted result, read whole in another thread on a
// connection of its own while the window already shows the first screen.
// start() takes the file's shared lock before it returns and keeps it until
// every id is read, so the ids are those of the file as it stood at that
// moment: a query the caller runs right after it on its own connection (the
// first screen) sees the same rows, since nobody can commit in between. The
// read itself begins with launch(), before that query or once it is done
// (the caller's choice), and the caller's connection is then told of the
// read, so its next write waits for the read to end instead of failing on a
// lock of our own.
//
// Owned by the recordset that started it; destroying it stops the read and
// waits for the thread.

#include "platform/db/Connection.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace dao::detail {

class KeysetFill : public BackgroundRead, public std::enable_shared_from_this<KeysetFill> {
public:
    // sql selects one column, the row id; parameters are the values of its
    // named parameters (Statement::bindParameters). nullptr when the read cannot go
    // this way (a catalogue held in memory, the caller inside a transaction
    // whose changes another connection would not see, a statement another
    // connection cannot prepare, a lock not to be had): the caller then reads
    // the ids itself.
    static std::shared_ptr<KeysetFill> start(Connection &c, const QString &sql, const QVariantList &parameters = {});
    // Starts the read in its thread. False when no thread is to be had (the
    // caller then reads the ids itself). done(), take() and finishReading()
    // are for a launched read only.
    bool launch(Connection &c);
    ~KeysetFill() override;
    KeysetFill(const KeysetFill &) = delete;
    KeysetFill &operator=(const KeysetFill &) = delete;

    bool done() const;
    // Waits for the end. True with every id; false when the read failed:
    // the caller then reads the ids itself, so the error it reports is the
    // one its own connection gives.
    bool take(std::vector<qint64> &keys);
    // Waits for the end of a read of one value (a count); nothing when the
    // read failed. Leaves it there for the next one who asks.
    std::optional<qint64> single();
    void finishReading() override;

private:
    KeysetFill() = default;
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_finished;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_done = false;
    bool m_ok = false;
    std::vector<qint64> m_keys;
    std::thread m_thread;
};

} // namespace dao::detail
