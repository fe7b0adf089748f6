// SPDX-License-Identifier: GPL-3.0-or-later
// The writes of a long run, committed in batches by time or by rows, as
// another program on the file sees them while the run goes on.
#include "CatalogueFixture.h"
#include "PlainSqlite.h"

#include "platform/db/BatchedWrites.h"

#include <QThread>

namespace {

TEST_F(CatalogueTest, ABatchIsCommittedOnceItsTimeIsUpOrItHoldsItsRows)
{
    constexpr qint64 kNever = qint64(1) << 40;
    struct Case {
        const char *what;
        dao::BatchedWrites::Policy policy;
        int pauseBefore;       // the row before which the run pauses (-1: none)
        QList<int> seen;       // changed rows another connection sees after each row (-1: not looked at)
    };
    const Case cases[] = {
        {"by rows", {kNever, 2}, -1, {0, 2, 2, 4, 4}},
        {"every row", {0, kNever}, -1, {1, 2, 3, 4, 5}},
        {"neither yet", {kNever, kNever}, -1, {0, 0, 0, 0, 0}},
        {"by time", {300, kNever}, 2, {-1, -1, 3, 3, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db->execute(QStringLiteral("UPDATE MUSIC SET [BPM] = 0"));
        auto rs = db->openRecordset(QStringLiteral("SELECT [BPM] FROM MUSIC"));
        dao::BatchedWrites writes;
        writes.setPolicy(c.policy);
        writes.begin(db);
        for (int row = 0; row < c.seen.size(); ++row) {
            if (row == c.pauseBefore)
                QThread::msleep(350);
            rs->edit();
            rs->setValue(0, 1);
            writes.store(*rs);
            rs->moveNext();
            if (c.seen[row] < 0)
                continue;
            EXPECT_EQ(plain::rows(m_path, QStringLiteral("SELECT count(*) FROM MUSIC WHERE BPM = 1")),
                      QStringList{QString::number(c.seen[row])})
                << "after row " << row;
        }
        writes.commit();
        EXPECT_FALSE(db->inTransaction());
        EXPECT_EQ(writes.rows(), c.seen.size());
        EXPECT_EQ(plain::rows(m_path, QStringLiteral("SELECT count(*) FROM MUSIC WHERE BPM = 1")),
                  QStringList{QString::number(c.seen.size())});
    }
}

} // namespace
