// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Helpers shared by the walks of the mass corrections (internal to them).

#include "platform/core/Error.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/db/Dao.h"

#include <QElapsedTimer>

#include <memory>

namespace corvane::batch {

inline QString ask(const QString &prompt)
{
    return services().dialogs->inputBox(prompt);
}

inline bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

inline bool isEmptySet(const dao::Recordset *rs)
{
    return !rs || (rs->bof() && rs->eof());
}

// Field of a recordset by name (any letter case); 3265 when absent.
inline int fieldOf(const dao::Recordset &rs, const QString &name)
{
    const int i = rs.fieldIndex(name);
    if (i < 0)
        throw Error(dao::jeterr::ItemNotFound, QStringLiteral("Item not found in this collection."));
    return i;
}

// Stores the edited row; when the engine refuses it the edit is cancelled,
// so the commit that follows holds only complete rows.
inline void store(dao::Recordset &rs)
{
    try {
        rs.update();
    } catch (...) {
        try {
            rs.cancelUpdate();
        } catch (...) {
        }
        throw;
    }
}

// Groups the writes of one walk into transactions of the engine. Rows
// stored so far stay stored whatever ends the walk: finish() commits them,
// and so does the destructor when an error leaves the walk early (the error
// goes on to the report; the rows before it are kept, as the user expects).
class WalkWrites {
public:
    explicit WalkWrites(const dao::DataControl &control) : m_db(control.database()) { begin(); }
    ~WalkWrites()
    {
        try {
            finish();
        } catch (...) {
        }
    }
    WalkWrites(const WalkWrites &) = delete;
    WalkWrites &operator=(const WalkWrites &) = delete;

    void stored()
    {
        if (++m_rows % kBatch == 0) {
            finish();
            begin();
        }
    }
    void finish()
    {
        if (m_open) {
            m_open = false;
            m_db->commitTrans();
        }
    }

private:
    static constexpr int kBatch = 2000;
    void begin()
    {
        if (m_db && !m_db->inTransaction()) {
            m_db->beginTrans();
            m_open = true;
        }
    }
    std::shared_ptr<dao::Database> m_db;
    bool m_open = false;
    long long m_rows = 0;
};

// Writes one value into the current row as a walk does: edit, assign,
// store, count the write.
inline void storeValue(dao::Recordset &rs, int field, const QVariant &value, WalkWrites &writes)
{
    rs.edit();
    rs.setValue(field, value);
    store(rs);
    writes.stored();
}

// Lets window events run during a walk, at most every few milliseconds, so
// the window repaints without slowing a long walk down.
class Breather {
public:
    Breather() { m_timer.start(); }
    void operator()()
    {
        if (m_timer.elapsed() >= 40) {
            doEvents();
            m_timer.restart();
        }
    }

private:
    QElapsedTimer m_timer;
};

} // namespace corvane::batch
