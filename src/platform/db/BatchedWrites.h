// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The writes of one long run over a catalogue (a walk that changes rows one
// by one, an import that adds them) grouped in transactions of the engine,
// so that a run over a million rows does not pay one disk commit per row.
//
// The contract every run keeps:
//   - rows are committed once the open batch has lasted its time (about a
//     second) or holds its number of rows, whichever comes first (see
//     Policy), and at the end: each commit waits for the disk, so a run of
//     many short rows does not spend its time committing, a long run holds
//     the catalogue's write lock for short stretches, and a crash loses at
//     most the batch in hand; between two batches the run leaves the lock
//     free for a moment (a few hundredths of a second), so that another
//     program's statement waiting for it gets its turn;
//   - when the run stops on an error, the rows stored before it are
//     committed before the error is reported, in the trap itself, so nothing
//     the user saw changing is lost and the report is shown on a consistent
//     catalogue;
//   - a row the engine refuses, or one still being edited when the run
//     stops, is dropped (its edit cancelled): a commit never holds half a row;
//   - a commit that fails is an error like any other, reported to the user;
//     it is never swallowed. Nothing commits in a destructor: a run that
//     leaves without commit() or commitAfterError() (a bug) has its open
//     batch rolled back.
//
//     dao::BatchedWrites writes;              // before the try: the trap needs it
//     try {
//         writes.begin(control.database());
//         while (!rs.eof() && !progress.isCancelled()) {
//             rs.edit();
//             rs.setValue(field, value);
//             writes.store(rs);                 // update, counted
//             rs.moveNext();
//         }
//         writes.commit();
//     } catch (...) {
//         const Error e = writes.commitAfterError(rs);
//         reportError(QStringLiteral("frmx.walk"), e, at, QStringLiteral("-"));
//     }
//
// A run inside a transaction somebody else holds writes into that
// transaction and leaves its commit to its owner.

#include "platform/core/Error.h"

#include <QElapsedTimer>

#include <memory>

namespace dao {

class Database;
class Recordset;

class BatchedWrites {
public:
    // When a batch is committed: after it has been open commitMs, or once
    // it holds rows stored rows, looked at as rows are stored. (The figures
    // are a matter of the engine's speed and of how long other programs on
    // the file may wait for it; the contract above does not depend on them.)
    struct Policy {
        qint64 commitMs = 1000;
        long long rows = 200000;
    };

    BatchedWrites() = default;
    explicit BatchedWrites(std::shared_ptr<Database> db) { begin(std::move(db)); }
    ~BatchedWrites();
    BatchedWrites(const BatchedWrites &) = delete;
    BatchedWrites &operator=(const BatchedWrites &) = delete;

    // Starts the run's first transaction on db.
    void begin(std::shared_ptr<Database> db);

    // Stores the row being edited or added (the recordset's update) and
    // counts it. When the engine refuses the row, its edit is cancelled and
    // the error goes on to the caller.
    void store(Recordset &rs);
    // Counts rows written another way (a deleted row, a statement that
    // changed many).
    void stored(long long rows = 1);

    // Commits the rows stored so far and ends the run's transaction; throws
    // the engine's error when the commit fails (the batch is then rolled
    // back: the rows of the last batch are not kept and the report says why).
    void commit();
    // In a trap (inside catch): drops the row still being edited on rs,
    // commits what is done, and returns the error to report, which is the
    // error in flight or, when the commit itself fails, the commit's error.
    // A program that is ending passes through (after the commit).
    corvane::Error commitAfterError(Recordset *rs = nullptr);

    // Rows that must be kept together or not at all (the rows of one entry
    // of a listing import). While a group is open no batch is committed, by
    // time or by size, so no commit ever holds part of a group: a run that
    // is killed loses whole groups only. endGroup() closes the group and
    // commits the batch when it is due; dropGroup() takes back the group's
    // rows (an error or a stop inside it), leaving the rows stored before
    // it to be committed. A group is a savepoint inside the run's batch;
    // commitAfterError() drops a group still open, commit() keeps it.
    void beginGroup();
    void endGroup();
    void dropGroup();
    bool inGroup() const { return m_inGroup; }
    // Rows stored in the open group.
    long long groupRows() const { return m_groupRows; }

    // Rows stored since begin().
    long long rows() const { return m_rows; }

    // The batches of this run (the default suits every walk).
    void setPolicy(Policy policy) { m_policy = policy; }

    // Drops the edit of a row still open on rs (AddNew or Edit without
    // Update), as a stop at a row boundary does.
    static void dropOpenRow(Recordset &rs);

private:
    void open();
    void endGroupOnly();
    std::shared_ptr<Database> m_db;
    bool m_open = false; // this object holds a transaction it must end
    long long m_rows = 0;
    long long m_batchRows = 0; // stored in the open batch
    QElapsedTimer m_batchClock; // since the open batch began
    Policy m_policy;
    bool m_inGroup = false;
    long long m_groupRows = 0;
};

} // namespace dao
