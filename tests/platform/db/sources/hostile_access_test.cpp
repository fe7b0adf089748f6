// SPDX-License-Identifier: GPL-3.0-or-later
// Damaged and hostile Access files: read only through the reader program,
// each gives the one message and changes nothing, and what the reader
// writes back is checked before the program uses it.
#include "platform/db/Dao.h"
#include "platform/db/sources/AccessReader.h"
#include "platform/db/sources/AccessSource.h"

#include "sources_test_util.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace sourcestest;
using namespace dao::sources;

namespace {

QString hostileFixture(const char *name)
{
    return qEnvironmentVariable("CORVANE_FIXTURES_DIR", QStringLiteral(CORVANE_FIXTURES_DIR))
           + QStringLiteral("/hostile/") + QLatin1String(name);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList everythingIn(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Short limits, so a reader that loops is stopped within seconds; the
// reader and its limits are put back afterwards.
class ReaderTest : public ::testing::Test {
protected:
    ReaderTest() : m_program(accessReaderProgram()), m_limits(accessReaderLimits())
    {
        AccessReaderLimits quick;
        quick.baseSeconds = 2;
        quick.memoryBytes = qint64(512) << 20;
        setAccessReaderLimits(quick);
        clearAccessCache();
    }
    ~ReaderTest() override
    {
        setAccessReaderProgram(m_program);
        setAccessReaderLimits(m_limits);
        clearAccessCache();
    }
    QString copyIn(const QString &from, const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile::copy(from, path);
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    }
    QTemporaryDir dir;

private:
    QString m_program;
    AccessReaderLimits m_limits;
};

class HostileAccessFile : public ReaderTest, public ::testing::WithParamInterface<const char *> {};

} // namespace

// Each of these made libmdb crash, overrun its buffers, loop without end or
// grow past gigabytes inside the program.
TEST_P(HostileAccessFile, GivesTheOneMessageAndChangesNothing)
{
    const QString path = copyIn(hostileFixture(GetParam()), QStringLiteral("listing.mdb"));
    const QByteArray before = bytesOf(path);
    try {
        dao::Database::open(path);
        ADD_FAILURE() << "opened";
    } catch (const corvane::Error &e) {
        EXPECT_EQ(e.number(), dao::jeterr::UnrecognizedFormat);
        EXPECT_EQ(e.description(),
                  QDir::toNativeSeparators(path)
                      + QStringLiteral(" could not be read: the file is damaged or not an Access database"));
    }
    // A data control on it fails the same way (at once: the file is known).
    dao::DataControl dc;
    dc.setDatabaseName(path);
    dc.setRecordSource(QStringLiteral("Table1"));
    EXPECT_EQ(errorNumberOf([&] { dc.refresh(); }), dao::jeterr::UnrecognizedFormat);
    // Converting it in place leaves the file as it was, with nothing beside it.
    EXPECT_EQ(errorNumberOf([&] { convertAccessToCatalog(path, path); }), dao::jeterr::UnrecognizedFormat);
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_EQ(everythingIn(dir), QStringList{QStringLiteral("listing.mdb")});
}

INSTANTIATE_TEST_SUITE_P(Fixtures, HostileAccessFile,
                         ::testing::Values("segv_map_find_next.mdb", "hbo_unicode2ascii.min.mdb", "kkd_loop.mdb",
                                           "ubsan_jetDateTime.min.mdb"));

namespace {

// An SQLite file as a reader would write it: the engine's table with two
// rows, and whatever extra statement the case adds.
QString preparedCopy(const QString &path, const char *extra)
{
    {
        auto db = dao::Database::create(path);
        dao::FieldInfo a;
        a.name = QStringLiteral("A");
        db->createTable(QStringLiteral("Table1"), {a});
        db->execute(QStringLiteral("INSERT INTO Table1 (A) VALUES ('x')"));
        db->execute(QStringLiteral("INSERT INTO Table1 (A) VALUES ('y')"));
        db->close();
    }
    if (*extra) {
        sqlite3 *raw = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &raw);
        sqlite3_exec(raw, extra, nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    return path;
}

// A stand-in reader program: a shell script run with the reader's
// arguments (kind, Access file, copy).
QString fakeReader(const QString &folder, const QByteArray &body)
{
    const QString path = QDir(folder).filePath(QStringLiteral("fake-reader"));
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("#!/bin/sh\n" + body + "\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

} // namespace

TEST_F(ReaderTest, WhatTheReaderWritesBackIsCheckedBeforeUse)
{
    QTemporaryDir readers;
    const QString good = preparedCopy(readers.filePath(QStringLiteral("good.db")), "");
    const QString view = preparedCopy(readers.filePath(QStringLiteral("view.db")), "CREATE VIEW V AS SELECT * FROM Table1");
    const QString trigger = preparedCopy(readers.filePath(QStringLiteral("trigger.db")),
                                         "CREATE TRIGGER T AFTER INSERT ON Table1 BEGIN DELETE FROM Table1; END");
    const auto copies = [](const QString &file, const char *report) {
        return "cp '" + QFile::encodeName(file) + "' \"$3\"\necho '" + report + "'";
    };
    struct Case {
        const char *what;
        QByteArray script;
    };
    const Case cases[] = {
        {"a crash", "kill -SEGV $$"},
        {"a reader that never ends", "sleep 60"},
        {"a copy that grows without end", "cat /dev/zero > \"$3\""},
        {"rows it did not write", copies(good, "ok 99")},
        {"a view in the copy", copies(view, "ok 2")},
        {"a trigger in the copy", copies(trigger, "ok 2")},
        {"no SQLite file", "echo junk > \"$3\"\necho 'ok 0'"},
        {"an error the program does not pass on", "echo 'error 3265 Item not found'\nexit 1"},
        {"success without a report", copies(good, "")},
    };
    AccessReaderLimits quick = accessReaderLimits();
    quick.baseSeconds = 1;
    quick.minCopyBytes = 1 << 20;
    setAccessReaderLimits(quick);
    const QString source = copyIn(jetFixture("testV1997.mdb"), QStringLiteral("listing.mdb"));
    const QString target = dir.filePath(QStringLiteral("music.mdb"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setAccessReaderProgram(fakeReader(readers.path(), c.script));
        clearAccessCache();
        EXPECT_EQ(errorNumberOf([&] { dao::Database::open(source); }), dao::jeterr::UnrecognizedFormat);
        EXPECT_EQ(errorNumberOf([&] { convertAccessToCatalog(source, target); }), dao::jeterr::UnrecognizedFormat);
        EXPECT_EQ(everythingIn(dir), QStringList{QStringLiteral("listing.mdb")});
    }
    // The same copy with its true count is taken.
    setAccessReaderProgram(fakeReader(readers.path(), copies(good, "ok 2")));
    clearAccessCache();
    EXPECT_EQ(convertAccessToCatalog(source, target), 2);
    EXPECT_EQ(dao::Database::open(target)->openRecordset(QStringLiteral("Table1"))->fullCount(), 2);
}

TEST_F(ReaderTest, AMissingReaderIsAnInstallationErrorNotADamagedFile)
{
    const QString source = copyIn(jetFixture("testV1997.mdb"), QStringLiteral("listing.mdb"));
    setAccessReaderProgram(dir.filePath(QStringLiteral("no-such-reader")));
    EXPECT_EQ(errorNumberOf([&] { dao::Database::open(source); }), 3170);
    // Found again, the same file reads.
    setAccessReaderProgram(QStringLiteral(CORVANE_ACCESS_READER_PROGRAM));
    EXPECT_EQ(dao::Database::open(source)->tableNames().size(), 4);
}
