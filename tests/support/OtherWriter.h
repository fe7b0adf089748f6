// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Another program in the middle of a write on a catalogue, as a sqlite3
// shell holding "BEGIN IMMEDIATE": a connection of its own holds the file's
// write lock from construction until release() or destruction. The engine
// waits only briefly meanwhile (restored afterwards), so a write of the
// program meets the lock at once instead of after the usual wait.

#include "platform/db/Dao.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace corvane::test {

class OtherWriter {
public:
    explicit OtherWriter(const QString &catalogue)
    {
        sqlite3_open_v2(QFile::encodeName(catalogue).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        const int rc = sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(m_db);
        dao::setBusyTimeout(100);
    }
    ~OtherWriter() { release(); }
    OtherWriter(const OtherWriter &) = delete;
    OtherWriter &operator=(const OtherWriter &) = delete;

    // The other program's write is over (rolled back): the lock is free.
    void release()
    {
        if (!m_db)
            return;
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
        m_db = nullptr;
        dao::setBusyTimeout(5000);
    }

private:
    sqlite3 *m_db = nullptr;
};

} // namespace corvane::test
