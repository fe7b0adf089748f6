// SPDX-License-Identifier: GPL-3.0-or-later
// SQLite files other tools made or left behind: one in WAL mode opens (and
// is read as it is when it is only read), anything but a file holding a
// table is no catalogue and never makes the program wait, nothing stored in
// a file calls the program's functions or writes its schema, a view or a
// virtual table tells itself from a table, and a journal left beside a work
// file is never rolled into the next copy made under that name.
#include "CatalogueFixture.h"
#include "PlainSqlite.h"

#include "platform/db/DatabaseFile.h"
#include "platform/db/DatabaseImpl.h"
#include "support/Deadline.h"

#include <QFile>

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using corvane::test::returnsWithin;

namespace {

int songsIn(const std::shared_ptr<dao::Database> &db)
{
    return int(db->openRecordset(QStringLiteral("MUSIC"))->fullCount());
}

} // namespace

TEST_F(CatalogueTest, ACatalogueLeftInWalModeOpensAndGoesBackToItsJournalOnlyWhenWritten)
{
    db->close();
    db.reset();
    struct Case {
        bool forReading;
        const char *modeAfter;
        bool logAfter;
    } cases[] = {{false, "rollback", false}, {true, "wal", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.forReading);
        QFile::remove(m_path);
        dao::removeJournalFiles(m_path);
        plain::exec(m_path, QStringLiteral("CREATE TABLE MUSIC (ID TEXT(15), Artist TEXT(50), BPM INTEGER);"
                                           "INSERT INTO MUSIC VALUES ('A01', 'Abba', 120)"));
        // The other tool's last songs are still in the log only.
        plain::leaveInWalMode(m_path, QStringLiteral("INSERT INTO MUSIC VALUES ('W01', 'Wham', 110);"
                                                     "UPDATE MUSIC SET BPM = 99 WHERE ID = 'A01'"));
        std::shared_ptr<dao::Database> opened;
        ASSERT_EQ(errorOf([&] { opened = dao::Database::open(m_path, {}, c.forReading); }), 0);
        EXPECT_EQ(songsIn(opened), 2);
        QStringList bpm;
        for (auto rs = opened->openRecordset(QStringLiteral("SELECT BPM FROM MUSIC ORDER BY BPM")); !rs->eof();
             rs->moveNext())
            bpm << rs->value(0).toString();
        EXPECT_EQ(bpm, (QStringList{"99", "110"}));
        if (!c.forReading) {
            // The log was written back before the file went back to its
            // journal: a write now lands in the file itself.
            EXPECT_FALSE(QFile::exists(m_path + QStringLiteral("-wal")));
            EXPECT_EQ(opened->execute(QStringLiteral("UPDATE MUSIC SET [BPM] = 1")), 2);
        }
        opened->close();
        opened.reset();
        EXPECT_EQ(plain::headerJournalMode(m_path), QLatin1String(c.modeAfter));
        EXPECT_EQ(plain::rows(m_path, QStringLiteral("SELECT ID, BPM FROM MUSIC ORDER BY ID")),
                  c.forReading ? QStringList({"A01|99", "W01|110"}) : QStringList({"A01|1", "W01|1"}));
    }
}

TEST_F(CatalogueTest, AFileWithoutATableOrNoFileAtAllIsNoCatalogueAndNeverWaits)
{
    const QString empty = m_dir.filePath(QStringLiteral("empty.mdb"));
    const QString tableless = m_dir.filePath(QStringLiteral("tableless.mdb"));
    const QString onlyView = m_dir.filePath(QStringLiteral("onlyview.mdb"));
    const QString pipe = m_dir.filePath(QStringLiteral("pipe.mdb"));
    const QString folder = m_dir.filePath(QStringLiteral("folder.mdb"));
    QFile(empty).open(QIODevice::WriteOnly);
    plain::exec(tableless, QStringLiteral("PRAGMA user_version = 7"));
    plain::exec(onlyView, QStringLiteral("CREATE VIEW MUSIC AS SELECT 1 AS ID"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(folder));
    for (const QString &path : {empty, tableless, onlyView, pipe, folder}) {
        for (const bool forReading : {false, true}) {
            SCOPED_TRACE(path.toStdString() + (forReading ? " for reading" : ""));
            EXPECT_TRUE(returnsWithin(3000, [&] { (void)dao::Database::open(path, {}, forReading); }));
            if (path == pipe && HasFailure())
                continue; // it would wait here too
            EXPECT_EQ(errorOf([&] { dao::Database::open(path, {}, forReading); }), dao::jeterr::UnrecognizedFormat);
        }
    }
    // Nothing was written into them.
    EXPECT_EQ(QFileInfo(empty).size(), 0);
    EXPECT_FALSE(QFile::exists(empty + QStringLiteral("-journal")));
}

TEST_F(CatalogueTest, NothingStoredInAFileCallsTheProgramsFunctionsOrWritesItsSchema)
{
    db->close();
    db.reset();
    // Another tool's additions: a view and a trigger calling functions the
    // program registers on its connections.
    plain::exec(m_path, QStringLiteral("CREATE VIEW loud AS SELECT jet_ucase(Artist) AS Artist FROM MUSIC;"
                                       "CREATE TABLE seen (at TEXT);"
                                       "CREATE TRIGGER stamp AFTER UPDATE ON MUSIC BEGIN "
                                       "INSERT INTO seen VALUES (jet_now()); END"));
    db = dao::Database::open(m_path);
    EXPECT_NE(errorOf([&] { db->openRecordset(QStringLiteral("SELECT * FROM loud"))->fullCount(); }), 0);
    // The trigger never fires at all.
    EXPECT_EQ(errorOf([&] { db->execute(QStringLiteral("UPDATE MUSIC SET [BPM] = 1 WHERE [ID] = 'A01'")); }), 0);
    EXPECT_EQ(plain::rows(m_path, QStringLiteral("SELECT count(*) FROM seen")), QStringList{"0"});
    // The schema is written only through the engine's own statements.
    dao::detail::Connection &c = db->impl()->c();
    c.exec(QStringLiteral("PRAGMA writable_schema = ON"));
    EXPECT_NE(errorOf([&] { c.exec(QStringLiteral("UPDATE sqlite_master SET sql = 'x' WHERE name = 'seen'")); }), 0);
    c.exec(QStringLiteral("PRAGMA writable_schema = OFF"));
    EXPECT_EQ(errorOf([&] { db->tableDef(QStringLiteral("seen")); }), 0);
}

TEST_F(CatalogueTest, ATableTellsItselfFromAViewOrAVirtualTable)
{
    db->close();
    db.reset();
    plain::exec(m_path, QStringLiteral("CREATE VIEW five AS SELECT * FROM MUSIC LIMIT 5;"
                                       "CREATE VIRTUAL TABLE words USING fts5(w);"));
    db = dao::Database::open(m_path, {}, true);
    using Kind = dao::Database::TableKind;
    EXPECT_EQ(db->tableKind(QStringLiteral("music")), Kind::Stored);
    EXPECT_EQ(db->tableKind(QStringLiteral("FIVE")), Kind::View);
    EXPECT_EQ(db->tableKind(QStringLiteral("words")), Kind::Virtual);
    EXPECT_EQ(db->tableKind(QStringLiteral("words_data")), Kind::Stored); // the module's own rows
    EXPECT_EQ(db->tableKind(QStringLiteral("nothing")), Kind::None);
}

// A program that died while making a copy left its journal beside the work
// file; the next copy under that name must not have it rolled in.
TEST_F(CatalogueTest, AJournalLeftBesideAWorkFileIsNeverRolledIntoTheNextCopy)
{
    // A hot journal of another file: a writer killed half way.
    const QString other = m_dir.filePath(QStringLiteral("other.mdb"));
    plain::exec(other, QStringLiteral("CREATE TABLE MUSIC (ID TEXT, Notes TEXT)"));
    const pid_t child = fork();
    if (child == 0) {
        sqlite3 *raw = nullptr;
        sqlite3_open(QFile::encodeName(other).constData(), &raw);
        sqlite3_exec(raw, "PRAGMA cache_size=1; BEGIN;", nullptr, nullptr, nullptr);
        for (int i = 0; i < 300; ++i)
            sqlite3_exec(raw, "INSERT INTO MUSIC VALUES (hex(randomblob(500)), 'x')", nullptr, nullptr, nullptr);
        _exit(0); // no commit, no cleanup
    }
    waitpid(child, nullptr, 0);
    const QString hot = other + QStringLiteral("-journal");
    ASSERT_TRUE(QFile::exists(hot));

    const QString target = m_dir.filePath(QStringLiteral("copy.mdb"));
    for (const QString &left : {target + QStringLiteral(".copy-tmp-journal"), target + QStringLiteral("-journal")}) {
        SCOPED_TRACE(left.toStdString());
        QFile::remove(target);
        QFile::remove(left);
        ASSERT_TRUE(QFile::copy(hot, left));
        db->backupTo(target);
        EXPECT_FALSE(QFile::exists(left));
        EXPECT_EQ(plain::rows(target, QStringLiteral("PRAGMA integrity_check")), QStringList{"ok"});
        EXPECT_EQ(plain::rows(target, QStringLiteral("SELECT count(*) FROM MUSIC")), QStringList{"7"});
    }
    // A compact's work file and target likewise.
    const QString compacted = m_dir.filePath(QStringLiteral("compact.mdb"));
    for (const QString &left :
         {compacted + QStringLiteral(".compact-tmp-journal"), compacted + QStringLiteral("-journal")}) {
        SCOPED_TRACE(left.toStdString());
        QFile::remove(compacted);
        ASSERT_TRUE(QFile::copy(hot, left));
        dao::Database::compactDatabase(m_path, compacted);
        EXPECT_FALSE(QFile::exists(left));
        EXPECT_EQ(plain::rows(compacted, QStringLiteral("SELECT count(*) FROM MUSIC")), QStringList{"7"});
    }
}

// Triggers another tool stored in a catalogue: one that empties the table at
// the first edit, others that log every change. None of them runs, whatever
// writes the rows.
TEST_F(CatalogueTest, StoredTriggersNeverRunOnEditsImportsOrCopies)
{
    db->close();
    db.reset();
    const QString triggers = QStringLiteral(
        "CREATE TABLE seen (what TEXT);"
        "CREATE TRIGGER wipe AFTER UPDATE ON MUSIC BEGIN DELETE FROM MUSIC WHERE rowid <> new.rowid; END;"
        "CREATE TRIGGER added AFTER INSERT ON MUSIC BEGIN INSERT INTO seen VALUES ('insert'); END;"
        "CREATE TRIGGER gone BEFORE DELETE ON MUSIC BEGIN INSERT INTO seen VALUES ('delete'); END;");
    plain::exec(m_path, triggers);
    const QString source = m_dir.filePath(QStringLiteral("source.mdb"));
    ASSERT_TRUE(QFile::copy(m_path, source));

    struct Case {
        const char *what;
        int songsAfter;
        std::function<void(dao::Database &)> change;
    } cases[] = {
        {"a cell edited in a recordset", 7,
         [](dao::Database &d) {
             auto rs = d.openRecordset(QStringLiteral("SELECT * FROM MUSIC WHERE ID = 'B01'"));
             rs->edit();
             rs->setValue(QStringLiteral("BPM"), 131);
             rs->update();
         }},
        {"a song added in a recordset", 8,
         [](dao::Database &d) {
             auto rs = d.openRecordset(QStringLiteral("MUSIC"));
             rs->addNew();
             rs->setValue(QStringLiteral("ID"), QStringLiteral("Z01"));
             rs->update();
         }},
        {"a song deleted in a recordset", 6,
         [](dao::Database &d) {
             auto rs = d.openRecordset(QStringLiteral("SELECT * FROM MUSIC WHERE ID = 'A02'"));
             rs->remove();
         }},
        {"an update statement", 7,
         [](dao::Database &d) { d.execute(QStringLiteral("UPDATE MUSIC SET [BPM] = 1 WHERE [ID] = 'C01'")); }},
        {"rows appended one by one", 9,
         [](dao::Database &d) {
             int n = 0;
             d.appendRows(QStringLiteral("MUSIC"), [&n](QVariantList &row) {
                 row = {QStringLiteral("T%1").arg(n)};
                 return n++ < 2;
             });
         }},
        {"a catalogue's songs copied in", 14,
         [&source](dao::Database &d) {
             auto from = dao::Database::open(source, {}, true);
             dao::Transaction t(d);
             d.appendFrom(*from, QStringLiteral("MUSIC"), QStringLiteral("MUSIC"));
             t.commit();
         }},
    };
    const QString kept = m_dir.filePath(QStringLiteral("kept.mdb"));
    ASSERT_TRUE(QFile::copy(m_path, kept));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(m_path);
        ASSERT_TRUE(QFile::copy(kept, m_path));
        auto opened = dao::Database::open(m_path);
        EXPECT_EQ(errorOf([&] { c.change(*opened); }), 0);
        opened->close();
        opened.reset();
        EXPECT_EQ(plain::rows(m_path, QStringLiteral("SELECT count(*) FROM MUSIC")),
                  QStringList{QString::number(c.songsAfter)});
        EXPECT_EQ(plain::rows(m_path, QStringLiteral("SELECT count(*) FROM seen")), QStringList{"0"});
    }

    // A compact keeps the songs, and the triggers with them, which still
    // never run; a copy likewise.
    const QString compacted = m_dir.filePath(QStringLiteral("compacted.mdb"));
    const QString copied = m_dir.filePath(QStringLiteral("copied.mdb"));
    dao::Database::compactDatabase(kept, compacted);
    dao::copyDatabaseFile(kept, copied);
    for (const QString &file : {compacted, copied}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(plain::rows(file, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger'")),
                  QStringList{"3"});
        auto opened = dao::Database::open(file);
        opened->execute(QStringLiteral("UPDATE MUSIC SET [BPM] = 2 WHERE [ID] = 'D01'"));
        opened->close();
        EXPECT_EQ(plain::rows(file, QStringLiteral("SELECT count(*) FROM MUSIC")), QStringList{"7"});
    }
}

// A pipe (or a folder) named like the journal, the log or the shared memory
// of a catalogue: SQLite would open it and wait for good. The catalogue is
// refused as no file before anything opens it.
TEST_F(CatalogueTest, AFileBesideACatalogueThatIsNoFileIsRefusedAndNeverWaits)
{
    db->close();
    db.reset();
    const char *notADatabase = "Unrecognized database format '%1': it is not a file.";
    struct Operation {
        const char *what;
        int error;
        const char *message; // %1: the file beside it
        std::function<void(const QString &)> run;
    } operations[] = {
        {"open for writing", dao::jeterr::UnrecognizedFormat, notADatabase,
         [](const QString &p) { dao::Database::open(p); }},
        {"open for reading", dao::jeterr::UnrecognizedFormat, notADatabase,
         [](const QString &p) { dao::Database::open(p, {}, true); }},
        {"compact", dao::jeterr::UnrecognizedFormat, notADatabase,
         [](const QString &p) { dao::Database::compactDatabase(p, p + QStringLiteral(".compacted")); }},
        {"repair", dao::jeterr::UnrecognizedFormat, notADatabase,
         [](const QString &p) { dao::Database::repairDatabase(p); }},
        {"copy", corvane::err::PathFileAccessError, "%1 is not a file",
         [](const QString &p) { dao::copyDatabaseFile(p, p + QStringLiteral(".copy")); }},
        {"look for songs", 0, "", [](const QString &p) { EXPECT_FALSE(dao::holdsMusicTable(p)); }},
    };
    int n = 0;
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        for (const bool pipe : {true, false}) {
            const QString file = m_dir.filePath(QStringLiteral("music%1.mdb").arg(++n));
            ASSERT_TRUE(QFile::copy(m_path, file));
            const QString beside = file + QLatin1String(suffix);
            if (pipe)
                ASSERT_EQ(::mkfifo(QFile::encodeName(beside).constData(), 0600), 0);
            else
                ASSERT_TRUE(QDir().mkdir(beside));
            for (const Operation &o : operations) {
                SCOPED_TRACE(std::string(o.what) + " beside " + suffix + (pipe ? " (a pipe)" : " (a folder)"));
                const bool returned = returnsWithin(3000, [&] { o.run(file); });
                EXPECT_TRUE(returned);
                if (!returned)
                    continue; // it would wait here too
                QString message;
                const int error = errorOf([&] {
                    try {
                        o.run(file);
                    } catch (const corvane::Error &e) {
                        message = e.description();
                        throw;
                    }
                });
                EXPECT_EQ(error, o.error);
                if (o.error != 0) {
                    EXPECT_EQ(message, QString::fromLatin1(o.message).arg(beside));
                }
            }
        }
    }
}

// A file the program only reads (a listing, the source of an import) that
// another tool left in WAL mode, its last songs still in the log: every read
// sees them, and the file, its log and the log's index keep their bytes.
TEST_F(CatalogueTest, AFileOnlyReadKeepsEveryByteOfItsLogToo)
{
    db->close();
    db.reset();
    const QString kept = m_dir.filePath(QStringLiteral("kept.mdb"));
    ASSERT_TRUE(QFile::copy(m_path, kept));
    const QString source = m_dir.filePath(QStringLiteral("source.mdb"));
    struct Case {
        const char *what;
        std::function<QStringList(const QString &)> read; // the IDs read
    } cases[] = {
        {"a recordset",
         [](const QString &p) {
             auto opened = dao::Database::open(p, {}, true);
             QStringList ids;
             for (auto rs = opened->openRecordset(QStringLiteral("SELECT ID FROM MUSIC ORDER BY Artist DESC, ID"));
                  !rs->eof(); rs->moveNext())
                 ids << rs->value(0).toString();
             ids.sort();
             return ids;
         }},
        {"a data control",
         [](const QString &p) {
             dao::DataControl data;
             data.setReadOnly(true);
             data.setDatabaseName(p);
             data.setRecordSource(QStringLiteral("SELECT ID FROM MUSIC ORDER BY ID"));
             data.refresh();
             QStringList ids;
             for (dao::Recordset *rs = data.recordset(); !rs->eof(); rs->moveNext())
                 ids << rs->value(0).toString();
             data.close();
             return ids;
         }},
        {"its songs copied into a catalogue",
         [&kept, this](const QString &p) {
             const QString into = m_dir.filePath(QStringLiteral("into.mdb"));
             QFile::remove(into);
             EXPECT_TRUE(QFile::copy(kept, into));
             plain::exec(into, QStringLiteral("DELETE FROM MUSIC"));
             {
                 auto from = dao::Database::open(p, {}, true);
                 auto to = dao::Database::open(into);
                 dao::Transaction t(*to);
                 to->appendFrom(*from, QStringLiteral("MUSIC"), QStringLiteral("MUSIC"));
                 t.commit();
             }
             return plain::rows(into, QStringLiteral("SELECT ID FROM MUSIC ORDER BY ID"));
         }},
    };
    const QStringList expected = {"A01", "A02", "B01", "B02", "C01", "C02", "D01", "W01"};
    for (const Case &c : cases) {
        for (const bool withIndex : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (withIndex ? "" : ", the log's index gone"));
            QFile::remove(source);
            dao::removeJournalFiles(source);
            ASSERT_TRUE(QFile::copy(kept, source));
            plain::leaveInWalMode(source, QStringLiteral("INSERT INTO MUSIC (ID, Artist) VALUES ('W01', 'Wham');"));
            if (!withIndex) // a log written back and let go: nothing beside the file
                plain::exec(source, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            const QStringList before = plain::bytesOf(source);
            EXPECT_EQ(c.read(source), expected);
            EXPECT_EQ(plain::bytesOf(source), before);
        }
    }
}
