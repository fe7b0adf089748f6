// SPDX-License-Identifier: GPL-3.0-or-later
// What keeps a catalogue whole: full disks, killed processes, other processes
// holding the file, passwords, repair, compact and the backup copy.
#include "CatalogueFixture.h"

#include "platform/db/DatabaseFile.h"
#include "platform/db/DatabaseImpl.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

int rowsIn(const QString &path, const QString &connect = {})
{
    auto db = dao::Database::open(path, connect);
    auto rs = db->openRecordset(QStringLiteral("MUSIC"));
    return rs->fullCount();
}

// Runs child() in a forked process that reports through a pipe when it has
// reached the point the test wants; returns its pid once that is reported.
pid_t forkUntilReported(const std::function<void(int reportFd)> &child)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        try {
            child(fds[1]);
        } catch (...) {
        }
        _exit(0);
    }
    close(fds[1]);
    char byte = 0;
    const ssize_t got = read(fds[0], &byte, 1);
    close(fds[0]);
    return got == 1 ? pid : -1;
}

void report(int fd)
{
    const char byte = 'x';
    [[maybe_unused]] const ssize_t n = write(fd, &byte, 1);
}

TEST_F(CatalogueTest, AFullDiskGives3026AndEveryCommittedRowSurvives)
{
    auto grow = [&](const QString &text) {
        auto rs = db->openRecordset(QStringLiteral("MUSIC"));
        for (int i = 0; i < 100000; ++i) {
            rs->addNew();
            rs->setValue(QStringLiteral("ID"), QStringLiteral("F%1").arg(i));
            rs->setValue(QStringLiteral("Notes"), text);
            rs->update();
        }
    };
    // The page limit stands in for the disk: SQLite meets it exactly as a full disk.
    db->impl()->c().exec(QStringLiteral("PRAGMA max_page_count = 40"));
    const QString big(3000, QLatin1Char('n'));
    EXPECT_EQ(errorOf([&] { grow(big); }), dao::jeterr::DiskFull);
    const int committed = column(QStringLiteral("MUSIC")).size();
    EXPECT_GT(committed, 7);

    // Inside a transaction the whole batch is lost, and the commit says so.
    db->beginTrans();
    EXPECT_EQ(errorOf([&] { grow(big); }), dao::jeterr::DiskFull);
    const int commitError = errorOf([&] { db->commitTrans(); });
    EXPECT_NE(commitError, 0);
    if (db->inTransaction())
        db->rollback();
    db->close();
    db.reset();

    EXPECT_EQ(rowsIn(m_path), committed);
    dao::Database::repairDatabase(m_path);
    EXPECT_FALSE(QFile::exists(m_path + QStringLiteral(".damaged"))); // nothing needed repair
}

// A restore puts a new file in place of the catalogue while the program
// still has it open: what is open goes over to the restored file, so nothing
// is read from or written into the file the restore replaced.
TEST_F(CatalogueTest, WhatIsOpenOnACatalogueFollowsItsRestoredFile)
{
    const QString backup = m_dir.filePath(QStringLiteral("backup.mdb"));
    db->backupTo(backup);
    db->execute(QStringLiteral("DELETE * FROM MUSIC WHERE ID > 'A01'"));
    EXPECT_EQ(db->openRecordset(QStringLiteral("MUSIC"))->fullCount(), 1);

    dao::copyDatabaseFile(backup, m_path);
    EXPECT_EQ(db->openRecordset(QStringLiteral("MUSIC"))->fullCount(), 7);
    db->execute(QStringLiteral("UPDATE MUSIC SET [BPM] = 5"));
    db->close();
    db.reset();
    auto fresh = dao::Database::open(m_path);
    EXPECT_EQ(fresh->openRecordset(QStringLiteral("SELECT * FROM MUSIC WHERE BPM = 5"))->fullCount(), 7);
}

TEST_F(CatalogueTest, BackupAndCompactThatFindTheDiskFullLeaveNothingBehind)
{
    db->impl()->c().exec(QStringLiteral("UPDATE MUSIC SET Notes = hex(randomblob(15000))"));
    db->close();
    db.reset();
    const QString path = m_path;
    const int rooms[] = {0, 8, 16, 32, 64, 128};
    const corvane::test::SmallDiskRun run = corvane::test::onSmallDisk(256 * 1024, [&](const QString &disk) {
        auto source = dao::Database::open(path);
        QStringList seen;
        for (const int room : rooms) {
            corvane::test::fillUp(disk);
            QFile filler(QDir(disk).filePath(QStringLiteral("filler")));
            filler.resize(filler.size() - room * 1024);
            const QString copy = QDir(disk).filePath(QStringLiteral("copy.mdb"));
            const QString compact = QDir(disk).filePath(QStringLiteral("compact.mdb"));
            seen << QStringLiteral("room %1: %2 %3, %4")
                        .arg(room)
                        .arg(errorOf([&] { source->backupTo(copy); }))
                        .arg(errorOf([&] { dao::Database::compactDatabase(path, compact); }))
                        .arg(corvane::test::entriesOf(disk).join(QLatin1Char(' ')));
            for (const QString &name : corvane::test::entriesOf(disk))
                QFile::remove(QDir(disk).filePath(name));
        }
        source->close();
        return seen;
    });
    if (!run.available)
        GTEST_SKIP() << run.why.toStdString();
    QStringList expected;
    for (const int room : rooms)
        expected << QStringLiteral("room %1: 3026 3026, filler").arg(room);
    EXPECT_EQ(run.lines, expected);
}

TEST_F(CatalogueTest, AProcessKilledInTheMiddleOfALongTransactionLeavesTheCatalogueWhole)
{
    db->close();
    db.reset();
    const QString path = m_path;
    const pid_t pid = forkUntilReported([path](int fd) {
        auto child = dao::Database::open(path);
        // A small page cache makes the transaction write into the file itself
        // long before it ends, which is what a crash must not leave behind.
        child->impl()->c().exec(QStringLiteral("PRAGMA cache_size = 8"));
        child->beginTrans();
        auto rs = child->openRecordset(QStringLiteral("MUSIC"));
        for (int i = 0;; ++i) {
            rs->addNew();
            rs->setValue(QStringLiteral("ID"), QStringLiteral("K%1").arg(i % 100000));
            rs->setValue(QStringLiteral("Notes"), QString(500, QLatin1Char('k')));
            rs->update();
            if (i == 2000)
                report(fd); // well into the transaction, with pages already spilled
        }
    });
    ASSERT_GT(pid, 0);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(QFile::exists(path + QStringLiteral("-journal"))); // killed mid-write

    EXPECT_EQ(rowsIn(path), 7);
    dao::Database::repairDatabase(path);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".damaged")));
    auto again = dao::Database::open(path);
    again->execute(QStringLiteral("UPDATE MUSIC SET [BPM] = 1"));
    EXPECT_EQ(again->recordsAffected(), 7);
}

TEST_F(CatalogueTest, AnotherProcessHoldingTheFileMakesAWriteWaitThenFailWithLockedError)
{
    db->close();
    db.reset();
    const QString path = m_path;
    const pid_t pid = forkUntilReported([path](int fd) {
        auto child = dao::Database::open(path);
        child->beginTrans();
        child->execute(QStringLiteral("UPDATE MUSIC SET [BPM] = 2"));
        report(fd);
        pause();
    });
    ASSERT_GT(pid, 0);
    dao::setBusyTimeout(200);
    auto mine = dao::Database::open(path);
    EXPECT_EQ(errorOf([&] { mine->execute(QStringLiteral("UPDATE MUSIC SET [BPM] = 3")); }), dao::jeterr::LockedFile);
    // Reading goes on while the other process holds its write.
    EXPECT_EQ(mine->openRecordset(QStringLiteral("MUSIC"))->fullCount(), 7);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    dao::setBusyTimeout(5000);
    EXPECT_EQ(mine->execute(QStringLiteral("UPDATE MUSIC SET [BPM] = 3")), 7);
}

TEST_F(CatalogueTest, APasswordKeepsOutWhoeverDoesNotGiveItAndIsNeverStoredInClear)
{
    db->setPassword({}, QStringLiteral("s3cret-Ä"));
    EXPECT_TRUE(db->hasPassword());
    db->close();
    db.reset();
    EXPECT_EQ(errorOf([&] { dao::Database::open(m_path); }), dao::jeterr::NotValidPassword);
    EXPECT_EQ(errorOf([&] { dao::Database::open(m_path, QStringLiteral(";pwd=wrong")); }), dao::jeterr::NotValidPassword);
    EXPECT_EQ(rowsIn(m_path, QStringLiteral(";pwd=s3cret-Ä")), 7);
    EXPECT_EQ(rowsIn(m_path, QStringLiteral("Access;PWD=s3cret-Ä")), 7);

    QFile f(m_path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains(QByteArray("s3cret")));

    auto open = dao::Database::open(m_path, QStringLiteral(";pwd=s3cret-Ä"));
    EXPECT_EQ(errorOf([&] { open->setPassword(QStringLiteral("bad"), QStringLiteral("x")); }),
              dao::jeterr::NotValidPassword);
    open->setPassword(QStringLiteral("s3cret-Ä"), QString());
    open->close();
    EXPECT_EQ(rowsIn(m_path), 7);
}

TEST_F(CatalogueTest, OpeningRefusesWhatIsNotACatalogueAndNeverCreatesAFile)
{
    const QString missing = m_dir.filePath(QStringLiteral("none.mdb"));
    EXPECT_EQ(errorOf([&] { dao::Database::open(missing); }), dao::jeterr::FileNotFound);
    EXPECT_FALSE(QFile::exists(missing));
    const QString text = m_dir.filePath(QStringLiteral("text.mdb"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'z'));
    }
    EXPECT_EQ(errorOf([&] { dao::Database::open(text); }), dao::jeterr::UnrecognizedFormat);
    EXPECT_EQ(errorOf([&] { dao::Database::create(m_path); }), dao::jeterr::DatabaseAlreadyExists);
    auto ro = dao::Database::open(m_path, {}, true);
    EXPECT_EQ(errorOf([&] { ro->execute(QStringLiteral("DELETE * FROM MUSIC")); }), dao::jeterr::ReadOnly);
    EXPECT_EQ(errorOf([&] { ro->openRecordset(QStringLiteral("MUSIC"))->addNew(); }), dao::jeterr::ReadOnly);
    EXPECT_EQ(errorOf([&] { ro->execute(QStringLiteral("SELECT * FROM MUSIC")); }), 3065);
}

TEST_F(CatalogueTest, CompactAndBackupCopyEveryRowAndRepairSalvagesADamagedFile)
{
    {
        dao::Transaction t(*db);
        auto rs = db->openRecordset(QStringLiteral("MUSIC"));
        for (int i = 0; i < 4000; ++i) {
            rs->addNew();
            rs->setValue(QStringLiteral("ID"), QStringLiteral("R%1").arg(i));
            rs->setValue(QStringLiteral("Notes"), QString(200, QLatin1Char('r')));
            rs->update();
        }
        t.commit();
    }
    const QString copy = m_dir.filePath(QStringLiteral("copy.mdb"));
    db->backupTo(copy);
    EXPECT_EQ(rowsIn(copy), 4007);
    const QString compact = m_dir.filePath(QStringLiteral("musicC.mdb"));
    dao::Database::compactDatabase(m_path, compact);
    EXPECT_EQ(rowsIn(compact), 4007);
    EXPECT_EQ(errorOf([&] { dao::Database::compactDatabase(m_path, compact); }), dao::jeterr::DatabaseAlreadyExists);
    db->close();
    db.reset();

    // Damage a stretch of pages in the middle of the copy.
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        f.write(QByteArray(8192, char(0xA5)));
    }
    const QByteArray damaged = [&] {
        QFile f(copy);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    dao::Database::repairDatabase(copy);
    const QString kept = copy + QStringLiteral(".damaged");
    ASSERT_TRUE(QFile::exists(kept));
    QFile k(kept);
    ASSERT_TRUE(k.open(QIODevice::ReadOnly));
    EXPECT_EQ(k.readAll(), damaged);
    const int salvaged = rowsIn(copy);
    EXPECT_GT(salvaged, 3000);
    EXPECT_LT(salvaged, 4007);
    auto repaired = dao::Database::open(copy);
    EXPECT_EQ(repaired->tableDef(QStringLiteral("MUSIC")).field(QStringLiteral("ID")).size, 15);
}

} // namespace
