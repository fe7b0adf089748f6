// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file copies of catalogue files. The fixtures are written with SQLite
// directly, so the copies are checked against the file format itself.
#include "platform/db/DatabaseFile.h"

#include "platform/core/Error.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QFileInfo>
#include <sys/stat.h>
#include <csignal>
#include <sys/wait.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace dao;

namespace {

// Checks whole-file copying from the outside: fixtures are made with raw SQLite or raw bytes, a
// copy is run, and the result is read back as a song count or as bytes. Thrown errors are turned
// into numbers so that they compare as plain integers. The helpers close what they open, so no
// lock of theirs is left when a copy starts; openDb is the exception and leaves its connection to
// the caller. The harder tests kill a child process or fill a small disk, then check that the
// target is still whole.
sqlite3 *openDb(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    return db;
}

// A failed ASSERT returns from this helper alone; the calling test carries on. The connection is
// closed first, so that early return does not leave it open.
void exec(const QString &path, const char *sql)
{
    sqlite3 *db = openDb(path);
    char *msg = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &msg);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << (msg ? msg : "");
}

// Songs in MUSIC, or -1 when the file is no readable catalogue.
int songs(const QString &path)
{
    sqlite3 *db = nullptr;
    // Read-only, so that counting the songs of a missing file does not create it.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and that handle has to be
        // closed too.
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt *st = nullptr;
    // Stays -1 unless both prepare and step succeed. SQLite reads the file lazily, so junk is
    // often noticed at prepare and not at open.
    int n = -1;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM MUSIC", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

// The path must not hold a MUSIC table yet, or CREATE TABLE fails. Each row is a connection and a
// transaction of its own, which is fine for a handful but slow for thousands; the big fixtures use
// one recursive INSERT instead.
void makeCatalogue(const QString &path, int rows)
{
    exec(path, "CREATE TABLE MUSIC (ID TEXT, Artist TEXT)");
    for (int i = 0; i < rows; ++i)
        exec(path, "INSERT INTO MUSIC VALUES ('A01', 'Someone')");
}

// WriteOnly truncates what was there, and the QFile destructor flushes and closes on return.
void writeBytes(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The marker text keeps a missing file apart from an empty one.
QByteArray bytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Returns 0 when nothing was thrown. Exceptions other than corvane::Error pass through to the
// test.
int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const corvane::Error &e) {
        return e.number();
    }
    return 0;
}

class DatabaseFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
};

} // namespace

TEST_F(DatabaseFileTest, TellsFileKindsByTheirFirstBytes)
{
    makeCatalogue(path("cat.mdb"), 1);
    // The length 4 is needed because the literal starts with a zero byte, where a plain C string
    // would end. The text therefore starts at offset 4.
    writeBytes(path("jet.mdb"), QByteArray("\x00\x01\x00\x00", 4) + "Standard Jet DB" + QByteArray(40, '\0'));
    writeBytes(path("text.mdb"), "ID,Artist\r\n");
    writeBytes(path("empty.mdb"), "");
    QDir(dir.path()).mkdir("folder.mdb");
    struct Case {
        const char *name;
        FileKind kind;
    } cases[] = {
        {"cat.mdb", FileKind::SQLite}, {"jet.mdb", FileKind::Access},     {"text.mdb", FileKind::Other},
        {"empty.mdb", FileKind::Other}, {"folder.mdb", FileKind::Folder}, {"none.mdb", FileKind::Missing},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fileKind(path(c.name)), c.kind) << c.name;
}

TEST_F(DatabaseFileTest, OnlyAnSQLiteFileWithAMusicTableIsACatalogue)
{
    makeCatalogue(path("cat.mdb"), 0);
    exec(path("lower.mdb"), "CREATE TABLE music (ID TEXT)");
    exec(path("other.mdb"), "CREATE TABLE SONGS (ID TEXT)");
    // The right 16-byte signature, its closing zero included, followed by junk: the signature
    // alone must not make a catalogue.
    writeBytes(path("junk.mdb"), QByteArray("SQLite format 3\0", 16) + QByteArray(100, 'x'));
    EXPECT_TRUE(holdsMusicTable(path("cat.mdb")));
    EXPECT_TRUE(holdsMusicTable(path("lower.mdb")));
    EXPECT_FALSE(holdsMusicTable(path("other.mdb")));
    EXPECT_FALSE(holdsMusicTable(path("junk.mdb")));
    EXPECT_FALSE(holdsMusicTable(path("none.mdb")));
}

TEST_F(DatabaseFileTest, CopiesACatalogueToANewOrAnExistingTarget)
{
    makeCatalogue(path("cat.mdb"), 3);
    copyDatabaseFile(path("cat.mdb"), path("new.mdb"));
    EXPECT_EQ(songs(path("new.mdb")), 3);

    // Seven songs before and three after: the old content is replaced. A merge would give ten.
    makeCatalogue(path("old.mdb"), 7);
    copyDatabaseFile(path("cat.mdb"), path("old.mdb"));
    EXPECT_EQ(songs(path("old.mdb")), 3);

    writeBytes(path("text.mdb"), "not a database");
    copyDatabaseFile(path("cat.mdb"), path("text.mdb"));
    EXPECT_EQ(songs(path("text.mdb")), 3);
    EXPECT_EQ(songs(path("cat.mdb")), 3);
    // Only the finished copies are left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

TEST_F(DatabaseFileTest, OtherFilesAreCopiedByteForByte)
{
    // 4 + 15 + 3000 = 3019 bytes, starting with a zero, so a copy that handled the data as text
    // would lose it.
    const QByteArray jet = QByteArray("\x00\x01\x00\x00", 4) + "Standard Jet DB" + QByteArray(3000, '\x7f');
    writeBytes(path("jet.mdb"), jet);
    writeBytes(path("target.mdb"), "previous");
    copyDatabaseFile(path("jet.mdb"), path("target.mdb"));
    EXPECT_EQ(bytes(path("target.mdb")), jet);
}

TEST_F(DatabaseFileTest, RefusesToCopyAFileOntoItselfHoweverItIsSpelled)
{
    makeCatalogue(path("cat.mdb"), 2);
    QDir(dir.path()).mkdir("sub");
    // On Unix this is a symbolic link. Its folder and name both differ from the target's, so
    // comparing cleaned-up paths would not find the match.
    QFile::link(path("cat.mdb"), path("sub/link.mdb"));
    for (const QString &spelling : {path("cat.mdb"), path("sub/../cat.mdb"), path("./cat.mdb"), path("sub/link.mdb")}) {
        EXPECT_TRUE(sameFile(spelling, path("cat.mdb"))) << spelling.toStdString();
        EXPECT_EQ(errorOf([&] { copyDatabaseFile(path("cat.mdb"), spelling); }), 75) << spelling.toStdString();
    }
    // Opening the target for writing before the check would have emptied the source as well.
    EXPECT_EQ(songs(path("cat.mdb")), 2);
    EXPECT_FALSE(sameFile(path("cat.mdb"), path("other.mdb")));
}

TEST_F(DatabaseFileTest, FailuresCarryTheRunTimeNumbers)
{
    makeCatalogue(path("cat.mdb"), 1);
    // Passes for SQLite by its first 16 bytes but cannot be read as a database, so the failure
    // comes from the content. The target must still be untouched at that point.
    writeBytes(path("broken.mdb"), QByteArray("SQLite format 3\0", 16) + QByteArray(4096, 'x'));
    writeBytes(path("keep.mdb"), "keep me");
    EXPECT_EQ(errorOf([&] { copyDatabaseFile(path("none.mdb"), path("x.mdb")); }), 53);
    EXPECT_EQ(errorOf([&] { copyDatabaseFile(path("cat.mdb"), path("nofolder/x.mdb")); }), 76);
    EXPECT_EQ(errorOf([&] { copyDatabaseFile(path("broken.mdb"), path("keep.mdb")); }), 3343);
    EXPECT_EQ(bytes(path("keep.mdb")), "keep me");
}

TEST_F(DatabaseFileTest, AJournalLeftBesideTheTargetNeverRollsIntoTheCopy)
{
    // The target was being written when its program died: its journal is hot.
    const QString target = path("cat.mdb");
    makeCatalogue(target, 5);
    const pid_t child = fork();
    if (child == 0) {
        // The child opens its own connection, as an SQLite connection must not be carried across a
        // fork.
        sqlite3 *db = openDb(target);
        // With a cache of one page, changed pages spill into the file before any commit. The 300
        // rows of 1000 hex characters make about 300 KB, so the file really needs its journal to
        // get back to five songs.
        sqlite3_exec(db, "PRAGMA cache_size=1; BEGIN;", nullptr, nullptr, nullptr);
        for (int i = 0; i < 300; ++i)
            sqlite3_exec(db, "INSERT INTO MUSIC VALUES (hex(randomblob(500)), 'x')", nullptr, nullptr, nullptr);
        _exit(0); // no commit, no cleanup
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Without a journal here the rest of the test would prove nothing.
    ASSERT_TRUE(QFile::exists(target + "-journal"));

    makeCatalogue(path("backup.mdb"), 9);
    copyDatabaseFile(path("backup.mdb"), target);
    EXPECT_FALSE(QFile::exists(target + "-journal"));
    EXPECT_EQ(songs(target), 9);
    exec(target, "PRAGMA integrity_check");
}

TEST_F(DatabaseFileTest, RemovesJournalFiles)
{
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        writeBytes(path("cat.mdb") + suffix, "x");
    writeBytes(path("cat.mdb"), "db");
    removeJournalFiles(path("cat.mdb"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"cat.mdb"});
}

TEST_F(DatabaseFileTest, ATargetSomeoneIsWritingIsLeftToThem)
{
    makeCatalogue(path("cat.mdb"), 2);
    makeCatalogue(path("backup.mdb"), 9);
    sqlite3 *writer = openDb(path("cat.mdb"));
    // BEGIN IMMEDIATE takes the write lock at once and the open transaction keeps it while the
    // copy is tried.
    sqlite3_exec(writer, "BEGIN IMMEDIATE; INSERT INTO MUSIC VALUES ('A99', 'pending');", nullptr, nullptr, nullptr);
    EXPECT_EQ(errorOf([&] { copyDatabaseFile(path("backup.mdb"), path("cat.mdb")); }), 70);
    sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    // Two songs plus the pending one: the writer's commit went through after the refused copy.
    EXPECT_EQ(songs(path("cat.mdb")), 3);
}

TEST_F(DatabaseFileTest, CopiesAreNotMadePrivateToTheirOwner)
{
    makeCatalogue(path("cat.mdb"), 1);
    // The mask is fixed so the result does not depend on who runs the test; 022 lets others read a
    // new file.
    const mode_t mask = ::umask(022);
    copyDatabaseFile(path("cat.mdb"), path("new.mdb"));
    ::umask(mask);
    EXPECT_TRUE(QFileInfo(path("new.mdb")).permissions().testFlag(QFileDevice::ReadOther));

    makeCatalogue(path("shared.mdb"), 1);
    // Qt reports the owner's rights and the current user's rights as separate flags. Both are
    // listed because the whole set is compared below.
    const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                        | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup;
    QFile::setPermissions(path("shared.mdb"), shared);
    // Ten bytes are fewer than the 16-byte signature, so the target no longer looks like SQLite,
    // yet its permissions must carry over to the replacement.
    QFile(path("shared.mdb")).resize(10); // damaged: replaced whole
    copyDatabaseFile(path("cat.mdb"), path("shared.mdb"));
    EXPECT_EQ(QFileInfo(path("shared.mdb")).permissions(), shared);
    EXPECT_EQ(songs(path("shared.mdb")), 1);
}

// A copy stopped half way (the program killed, the machine off) leaves the
// target whole by itself, without the journal a removable drive would not
// carry along.
TEST_F(DatabaseFileTest, ACopyStoppedHalfWayLeavesTheTargetWholeWithoutItsJournal)
{
    makeCatalogue(path("big.mdb"), 0);
    // About 36 MB (60000 rows of 600 hex characters), so that the copy takes long enough to be
    // caught in the middle.
    exec(path("big.mdb"), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
                          "INSERT INTO MUSIC SELECT printf('B%05d', i), hex(randomblob(300)) FROM n");
    const QString target = path("music.mdb");
    makeCatalogue(target, 5);
    const pid_t child = fork();
    if (child == 0) {
        try {
            copyDatabaseFile(path("big.mdb"), target);
        } catch (...) {
        }
        // Leaves without returning into the test runner, which would otherwise go on running tests
        // in the child.
        _exit(0);
    }
    // Stopped once the copy is well under way.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    // Waits for the folder's listing to change, which shows the copy has begun. It gives up after
    // 2000 rounds of at least 1 ms and goes on regardless.
    for (int i = 0; i < 2000 && QDir(dir.path()).entryList(QDir::Files | QDir::Hidden) == before; ++i)
        usleep(1000);
    usleep(60000);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    QDir(dir.path()).mkdir("carried");
    // Copied alone into another folder, so SQLite finds no journal there to repair it with.
    ASSERT_TRUE(QFile::copy(target, path("carried/music.mdb")));
    const int found = songs(path("carried/music.mdb"));
    // Old or new, but nothing between. 60000 is allowed because the copy may finish before the
    // kill arrives; -1 would mean an unreadable file.
    EXPECT_TRUE(found == 5 || found == 60000) << found;
    sqlite3 *db = openDb(path("carried/music.mdb"));
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// A copy that finds no room is never half made over what was there, however
// much room there was: enough for the old catalogue's journal or not.
TEST_F(DatabaseFileTest, ACopyThatFindsTheDiskFullLeavesTheTargetAsItWas)
{
    makeCatalogue(path("big.mdb"), 0);
    // 3000 rows of 200 hex characters are about 600 KB, more than the whole 512 KB disk. The plain
    // file's 300000 bytes exceed even the largest room, 128 KB.
    exec(path("big.mdb"), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                          "INSERT INTO MUSIC SELECT printf('B%04d', i), hex(randomblob(100)) FROM n");
    writeBytes(path("plain.bin"), QByteArray(300000, 'p'));
    const QString big = path("big.mdb"), plain = path("plain.bin");
    const corvane::test::SmallDiskRun run = corvane::test::onSmallDisk(512 * 1024, [&](const QString &disk) {
        const QString catalogue = QDir(disk).filePath("music.mdb");
        const QString listing = QDir(disk).filePath("listing.mdb");
        QStringList seen;
        for (const int room : {0, 8, 16, 32, 64, 128}) {
            makeCatalogue(catalogue, 5);
            writeBytes(listing, "previous");
            corvane::test::fillUp(disk);
            QFile filler(QDir(disk).filePath("filler"));
            // Shrinking the filler gives back the wanted room: for 8, that is 8192 bytes.
            filler.resize(filler.size() - room * 1024);
            // Chained calls run from left to right, so both copies have been tried before the
            // songs, the bytes and the folder are looked at.
            seen << QStringLiteral("room %1: %2 %3, %4 songs, %5, %6")
                        .arg(room)
                        .arg(errorOf([&] { copyDatabaseFile(big, catalogue); }))
                        .arg(errorOf([&] { copyDatabaseFile(plain, listing); }))
                        .arg(songs(catalogue))
                        .arg(QString::fromLatin1(bytes(listing)), corvane::test::entriesOf(disk).join(' '));
            // The filler goes too, so the next round starts on an empty disk.
            for (const QString &name : corvane::test::entriesOf(disk))
                QFile::remove(QDir(disk).filePath(name));
        }
        return seen;
    });
    if (!run.available)
        GTEST_SKIP() << run.why.toStdString();
    QStringList expected;
    // Both copies fail with 61 at each size, and the three names show that no half-made file or
    // journal stayed behind.
    for (const int room : {0, 8, 16, 32, 64, 128})
        expected << QStringLiteral("room %1: 61 61, 5 songs, previous, filler listing.mdb music.mdb").arg(room);
    EXPECT_EQ(run.lines, expected);
}

// A copy killed half-way leaves its new file, under the name of a copy in
// the making, and its journal in the target's folder. The next copy into
// that folder removes them, whatever catalogue they were to become, and
// nothing else: no other name, and no file a running copy holds.
TEST_F(DatabaseFileTest, ACopyRemovesWhatKilledCopiesIntoItsFolderLeft)
{
    makeCatalogue(path("music.mdb"), 3);
    QTemporaryFile made(path(".backup.mdb.XXXXXX")); // named as a copy names it
    ASSERT_TRUE(made.open());
    // With auto-removal off, the copy under test is what has to remove this file.
    made.setAutoRemove(false);
    const QString madeName = QFileInfo(made.fileName()).fileName();
    made.close();
    makeCatalogue(made.fileName(), 2);
    // The names that go have a leading dot, a name ending in .mdb in either case, another dot and
    // exactly six letters or digits, with or without a journal suffix. The kept ones break one
    // part each: abc is too short, abcdefg too long, and abc-de has six characters but one is a
    // hyphen.
    const struct {
        QString name;
        bool removed;
    } cases[] = {
        {madeName, true},
        {madeName + "-journal", true},
        {".music.mdb.Q7x2Lm", true},
        {".music.mdb.Q7x2Lm-wal", true},
        {".music_backupB4Repair_2026Mar04_101010.mdb.a1B2c3", true},
        {".music_backupB4Repair_2026Mar04_101010.mdb.a1B2c3-journal", true},
        {".old.MDB.zzzzzz", true},
        {".gone.mdb.k9k9k9-journal", true}, // a journal whose copy is gone
        {".held.mdb.r4R4r4", false},        // a copy running beside this one
        {".music.mdb.abc", false},
        {".music.mdb.abcdefg", false},
        {"music.mdb.abcdef", false},
        {".notes.txt.abcdef", false},
        {".music.mdb", false},
        {".music.mdb.abc-de", false},
        {"backup.mdb", false},
    };
    // Existing files are skipped so the real catalogue made above is not overwritten. backup.mdb
    // gets plain text here, so the copy replaces an existing target.
    for (const auto &c : cases)
        if (!QFileInfo::exists(path(c.name)))
            writeBytes(path(c.name), "left");
    const int held = ::open(QFile::encodeName(path(".held.mdb.r4R4r4")).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    // A flock belongs to the open file and not to the process, so it also conflicts with a lock
    // tried through another open in this same process. It must be held until the copy has
    // returned.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    copyDatabaseFile(path("music.mdb"), path("backup.mdb"));
    ::close(held);

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(QFileInfo::exists(path(c.name)), !c.removed);
    }
    EXPECT_EQ(songs(path("backup.mdb")), 3);
    // The copy itself left nothing of its own beside its target.
    const QStringList hidden = QDir(dir.path()).entryList({".backup.mdb.*"}, QDir::Files | QDir::Hidden);
    // The leftover made at the start has this prefix as well, so an empty list covers both it and
    // the new copy's own working file.
    EXPECT_EQ(hidden, QStringList{}) << hidden.join(' ').toStdString();
}
