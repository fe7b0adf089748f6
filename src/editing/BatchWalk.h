// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small helpers shared by the walks over the catalogue's songs (the mass
// corrections and the grid's commands). The walks' writes, progress and
// Stop are the long-run kit's: dao::BatchedWrites and corvane::Progress.

#include "app/shared/ErrorReport.h"
#include "platform/core/ValueText.h"
#include "platform/core/Error.h"
#include "platform/core/Progress.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/db/BatchedWrites.h"
#include "platform/db/Dao.h"

#include <optional>

namespace corvane::batch {

inline QString ask(const QString &prompt)
{
    return services().dialogs->inputBox(prompt);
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

// Writes one value into the current row as a walk does: edit, assign,
// store and count the write.
inline void storeValue(dao::Recordset &rs, int field, const QVariant &value, dao::BatchedWrites &writes)
{
    rs.edit();
    rs.setValue(field, value);
    writes.store(rs);
}

// One walk of an operation over the rows of a data control: its writes in
// batches, the hourglass while it walks (not during its questions), its
// event points and Stop, and its two endings.
//
//     Walk walk(progress, control);
//     try {
//         ...questions...
//         walk.begin();
//         while (walk.next(*rs))
//             batch::storeValue(*rs, field, value, walk.writes);
//         walk.end(QStringLiteral("DONE"));
//     } catch (...) {
//         walk.fail(QStringLiteral("frmcorrect.cmdgo1.click"), at, QStringLiteral("-"));
//     }
class Walk {
public:
    Walk(Progress &progress, dao::DataControl &control) : m_progress(progress), m_control(control) {}

    // The hourglass shows (the walk's questions are over).
    void wait()
    {
        if (!m_hourglass)
            m_hourglass.emplace();
    }
    // The walk begins: the hourglass shows and the writes start.
    void begin()
    {
        wait();
        writes.begin(m_control.database());
    }
    // The pointer comes back, before a message the walk ends with early.
    void release() { m_hourglass.reset(); }

    // Before each row of rs: true while there is one to do. From the second
    // call on it counts the row just done on the progress, moves to the next
    // row and lets window events run (at most every 40 ms); it gives false
    // at the end of the rows or once the user asked the walk to stop.
    bool next(dao::Recordset &rs)
    {
        if (m_started) {
            m_progress.setCount(++m_done, m_progress.total());
            rs.moveNext();
            m_progress.breathe();
        }
        m_started = true;
        return !rs.eof() && !m_progress.isCancelled();
    }

    // The normal end: what is done is committed and the hourglass goes. A
    // walk the user stopped says how many rows it changed and gives false;
    // otherwise done is said (when not empty) and it gives true.
    bool end(const QString &done = {})
    {
        writes.commit();
        release();
        if (m_progress.isCancelled()) {
            say(stoppedMessage(writes.rows()));
            return false;
        }
        if (!done.isEmpty())
            say(done);
        return true;
    }
    // In the trap: the row being edited is dropped, what is done is
    // committed, the hourglass goes and the error (or the commit's own
    // failure) goes to the common error report.
    void fail(const QString &location, int line, const QString &detail)
    {
        const Error e = writes.commitAfterError(m_control.recordset());
        release();
        setHourglass(false);
        reportError(location, e, line, detail);
    }

    dao::BatchedWrites writes;

private:
    Progress &m_progress;
    dao::DataControl &m_control;
    std::optional<Hourglass> m_hourglass;
    bool m_started = false;
    long long m_done = 0;
};

} // namespace corvane::batch
