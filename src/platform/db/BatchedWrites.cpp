// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/BatchedWrites.h"

#include "platform/core/Step.h"
#include "platform/db/Dao.h"

#include <QThread>

namespace dao {

namespace {

// How long a run leaves the catalogue's lock free between two batches.
// Another run of the program waiting for the lock looks for it every few
// milliseconds (Connection's busy handler), so this is long enough for its
// statement to begin; the run waits for that statement's end when it takes
// the lock again.
constexpr unsigned long kLockGapMs = 20;

} // namespace

BatchedWrites::~BatchedWrites()
{
    // Only a run that forgot its commit gets here with a transaction open:
    // what was not committed is not kept, rather than kept unchecked.
    if (m_inGroup && m_db && m_db->isOpen() && m_db->inTransaction()) {
        try {
            dropGroup();
        } catch (...) {
        }
    }
    if (m_open && m_db && m_db->isOpen() && m_db->inTransaction()) {
        try {
            m_db->rollback();
        } catch (...) {
            // The connection is gone; SQLite has rolled back already.
        }
    }
}

void BatchedWrites::begin(std::shared_ptr<Database> db)
{
    m_db = std::move(db);
    m_rows = 0;
    open();
}

void BatchedWrites::open()
{
    if (m_db && !m_db->inTransaction()) {
        m_db->beginTrans();
        m_open = true;
        m_batchRows = 0;
        m_batchClock.start();
    }
}

void BatchedWrites::store(Recordset &rs)
{
    try {
        rs.update();
    } catch (...) {
        dropOpenRow(rs);
        throw;
    }
    stored();
}

void BatchedWrites::stored(long long rows)
{
    m_rows += rows;
    m_batchRows += rows;
    if (m_inGroup) {
        m_groupRows += rows;
        return; // the batch is committed when the group ends
    }
    if (m_open && (m_batchRows >= m_policy.rows || m_batchClock.elapsed() >= m_policy.commitMs)) {
        commit();
        QThread::msleep(kLockGapMs);
        open();
    }
}

void BatchedWrites::commit()
{
    // A group still open joins the batch: what was stored is what commits.
    endGroupOnly();
    if (!m_open)
        return;
    m_open = false;
    try {
        m_db->commitTrans();
    } catch (...) {
        // A commit the engine refused leaves nothing half-kept behind.
        try {
            if (m_db->inTransaction())
                m_db->rollback();
        } catch (...) {
        }
        throw;
    }
}

void BatchedWrites::beginGroup()
{
    if (m_inGroup || !m_db)
        return;
    open();
    m_db->beginTrans(); // a savepoint inside the batch
    m_inGroup = true;
    m_groupRows = 0;
}

void BatchedWrites::endGroupOnly()
{
    if (!m_inGroup)
        return;
    m_inGroup = false;
    m_groupRows = 0;
    m_db->commitTrans(); // releases the savepoint: the rows join the batch
}

void BatchedWrites::endGroup()
{
    if (!m_inGroup)
        return;
    endGroupOnly();
    if (m_open && (m_batchRows >= m_policy.rows || m_batchClock.elapsed() >= m_policy.commitMs)) {
        commit();
        QThread::msleep(kLockGapMs);
        open();
    }
}

void BatchedWrites::dropGroup()
{
    if (!m_inGroup)
        return;
    m_inGroup = false;
    m_rows -= m_groupRows;
    m_batchRows -= m_groupRows;
    m_groupRows = 0;
    m_db->rollback(); // back to the savepoint, which is then released
}

corvane::Error BatchedWrites::commitAfterError(Recordset *rs)
{
    if (rs)
        dropOpenRow(*rs);
    try {
        dropGroup();
    } catch (...) {
        // The engine rolled the whole batch back on its own (a full disk):
        // the commit below reports that.
    }
    try {
        commit();
    } catch (...) {
        return corvane::currentError();
    }
    return corvane::currentError();
}

void BatchedWrites::dropOpenRow(Recordset &rs)
{
    try {
        if (rs.editMode() != Recordset::dbEditNone)
            rs.cancelUpdate();
    } catch (...) {
        // A recordset that cannot even cancel has no row to keep.
    }
}

} // namespace dao
