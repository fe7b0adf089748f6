// SPDX-License-Identifier: GPL-3.0-or-later
// The writes of a long run, committed in batches by time or by rows, as
// another program on the file sees them while the run goes on.
#include "CatalogueFixture.h"
#include "PlainSqlite.h"

#include "platform/db/BatchedWrites.h"

#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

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

// Another run of the program writing the same catalogue during a long run
// gets its turn between two batches, well within its wait: batches of rows
// one by one, and batches committed between groups of rows (the entries of
// a listing import). Returns the other program's writes that succeeded.
int otherProgramsWritesDuringALongRun(std::shared_ptr<dao::Database> &db, const QString &file, int groupRows)
{
    db->close();
    db.reset();
    int go[2], result[2];
    EXPECT_EQ(::pipe(go), 0);
    EXPECT_EQ(::pipe(result), 0);
    const QString path = file;
    const pid_t pid = ::fork();
    if (pid == 0) {
        char byte = 0;
        [[maybe_unused]] ssize_t n = ::read(go[0], &byte, 1);
        dao::setBusyTimeout(1500);
        char written = 0;
        for (int i = 0; i < 3; ++i) {
            QThread::msleep(300);
            try {
                auto other = dao::Database::open(path);
                other->execute(QStringLiteral("UPDATE MUSIC SET [Notes] = 'theirs %1' WHERE [ID] = 'A01'").arg(i));
                other->close();
                ++written;
            } catch (const corvane::Error &) {
            }
        }
        n = ::write(result[1], &written, 1);
        ::_exit(0);
    }
    db = dao::Database::open(file);
    auto rs = db->openRecordset(QStringLiteral("SELECT [BPM] FROM MUSIC"));
    dao::BatchedWrites writes;
    writes.begin(db);
    const char start = 'x';
    EXPECT_EQ(::write(go[1], &start, 1), 1);
    QElapsedTimer clock;
    clock.start();
    for (int value = 0; clock.elapsed() < 3500; ++value) {
        if (groupRows > 0 && value % groupRows == 0)
            writes.beginGroup();
        if (rs->eof())
            rs->moveFirst();
        rs->edit();
        rs->setValue(0, value % 300);
        writes.store(*rs);
        rs->moveNext();
        if (groupRows > 0 && value % groupRows == groupRows - 1)
            writes.endGroup();
    }
    writes.commit();
    char written = 0;
    EXPECT_EQ(::read(result[0], &written, 1), 1);
    ::waitpid(pid, nullptr, 0);
    for (int fd : {go[0], go[1], result[0], result[1]})
        ::close(fd);
    return int(written);
}

TEST_F(CatalogueTest, AnotherProgramsWriteGetsItsTurnBetweenTwoBatches)
{
    for (const int groupRows : {0, 20}) {
        SCOPED_TRACE(groupRows);
        EXPECT_EQ(otherProgramsWritesDuringALongRun(db, m_path, groupRows), 3);
        EXPECT_EQ(plain::rows(m_path, QStringLiteral("SELECT Notes FROM MUSIC WHERE ID = 'A01'")),
                  QStringList{QStringLiteral("theirs 2")});
        plain::exec(m_path, QStringLiteral("UPDATE MUSIC SET Notes = NULL WHERE ID = 'A01'"));
    }
}

} // namespace
