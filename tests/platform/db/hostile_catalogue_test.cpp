// SPDX-License-Identifier: GPL-3.0-or-later
// Catalogues handed over by other people, damaged or made to harm: repair
// runs none of their stored statements, impossible dates read as Null, a
// folder is no catalogue, a password digest cannot stall the program, and a
// catalogue another program is writing still opens.
#include "CatalogueFixture.h"

#include "platform/core/Pbkdf2.h"
#include "platform/db/JetDate.h"
#include "platform/db/sources/JetValues.h"

#include <QFile>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>

namespace {

void rawExec(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

} // namespace

TEST_F(CatalogueTest, RepairRunsNoStatementStoredInTheFile)
{
    db->execute(QStringLiteral("CREATE TABLE Extra (a TEXT(10))"));
    db->execute(QStringLiteral("INSERT INTO Extra (a) VALUES ('kept aside')"));
    db->execute(QStringLiteral("CREATE INDEX ixArtist ON MUSIC (Artist)"));
    db->close();
    db.reset();
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere.db"));
    // The file's own definitions, edited as a crafted catalogue has them:
    // statements after a table's CREATE, a trigger that would empty MUSIC at
    // the next song added, and an index that no longer matches its rows, so
    // the file fails its check and repair rebuilds it.
    rawExec(m_path,
            QStringLiteral("PRAGMA writable_schema = ON;"
                           "UPDATE sqlite_master SET sql = 'CREATE TABLE Extra (a TEXT); "
                           "ATTACH DATABASE ''%1'' AS e; CREATE TABLE e.stolen (x)' WHERE name = 'Extra';"
                           "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) VALUES ('trigger', "
                           "'wipe', 'MUSIC', 0, 'CREATE TRIGGER wipe AFTER INSERT ON MUSIC BEGIN DELETE FROM MUSIC; END');"
                           "UPDATE sqlite_master SET sql = 'CREATE INDEX ixArtist ON MUSIC (Song_Title)' "
                           "WHERE name = 'ixArtist';")
                .arg(elsewhere));

    const QStringList refused = dao::Database::repairDatabase(m_path);
    EXPECT_EQ(refused, (QStringList{QStringLiteral("table Extra"), QStringLiteral("trigger wipe")}));
    EXPECT_FALSE(QFile::exists(elsewhere));
    EXPECT_TRUE(QFile::exists(m_path + QStringLiteral(".damaged"))); // Extra's row is still there

    auto repaired = dao::Database::open(m_path);
    EXPECT_FALSE(repaired->tableNames().contains(QStringLiteral("Extra"), Qt::CaseInsensitive));
    auto rs = repaired->openRecordset(QStringLiteral("MUSIC"));
    EXPECT_EQ(rs->fullCount(), 7);
    rs->addNew();
    rs->setValue(QStringLiteral("ID"), QStringLiteral("Z99"));
    rs->update();
    EXPECT_EQ(repaired->openRecordset(QStringLiteral("MUSIC"))->fullCount(), 8);
}

TEST_F(CatalogueTest, StoredDayNumbersNoDateCanHoldReadAsNull)
{
    // Other tools write day numbers into date columns; damaged files hold
    // anything. 1e999 is stored as infinity.
    rawExec(m_path, QStringLiteral("UPDATE MUSIC SET dateadded = CASE ID WHEN 'A01' THEN 1e141 WHEN 'A02' THEN -1e141 "
                                   "WHEN 'B01' THEN 1e999 WHEN 'B02' THEN 3000000.5 WHEN 'C01' THEN 37681.5 END"));
    auto rs = db->openRecordset(QStringLiteral("SELECT ID, dateadded FROM MUSIC ORDER BY ID"));
    QStringList seen;
    for (; !rs->eof(); rs->moveNext()) {
        const QVariant v = rs->value(QStringLiteral("dateadded"));
        seen << rs->value(QStringLiteral("ID")).toString() + QLatin1Char('=')
                    + (v.isValid() ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QStringLiteral("Null"));
    }
    EXPECT_EQ(seen, (QStringList{"A01=Null", "A02=Null", "B01=Null", "B02=Null", "C01=2003-03-01 12:00", "C02=Null",
                                 "D01=Null"}));
    // A date function over such a value is an error, never a made-up year.
    EXPECT_NE(errorOf([&] { db->openRecordset(QStringLiteral("SELECT Year([dateadded]) FROM MUSIC WHERE ID = 'A01'"))->value(0); }),
              0);
    // Such a number is refused as a date to store.
    auto edit = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC WHERE ID = 'C01'"));
    edit->edit();
    EXPECT_EQ(errorOf([&] {
                  edit->setValue(QStringLiteral("dateadded"), 1e141);
                  edit->update();
              }),
              dao::jeterr::NumericOverflow);
}

TEST(JetDayNumbers, OnlyNumbersWithinJetsDatesAreDates)
{
    struct Case {
        double days;
        const char *expected; // "" for no date
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {1e141, ""},           {-1e141, ""},          {nan, ""},    {inf, ""}, {-inf, ""},
        {2958466.0, ""},       {-657435.5, ""},       {9.3e18, ""}, {-9.3e18, ""},
        {2958465.5, "9999-12-31 12:00"}, {-657434.0, "0100-01-01 00:00"}, {0.25, "1899-12-30 06:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.days);
        const QDateTime d = dao::jetdate::fromDayNumber(c.days);
        EXPECT_EQ(d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString(), QLatin1String(c.expected));
        // As an Access file stores it (negative days count back whole).
        EXPECT_EQ(dao::sources::jetDateTime(c.days).isValid(), *c.expected != '\0');
    }
}

TEST_F(CatalogueTest, AFolderNamedLikeACatalogueIsNoCatalogue)
{
    const QString folder = m_dir.filePath(QStringLiteral("club.mdb"));
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_EQ(errorOf([&] { dao::Database::open(folder); }), dao::jeterr::UnrecognizedFormat);
    EXPECT_EQ(errorOf([&] { dao::Database::open(folder, QStringLiteral(";pwd=x"), true); }),
              dao::jeterr::UnrecognizedFormat);
}

// A digest asking for more work than any the program writes is refused, even
// with the right password, before any of that work is done.
TEST_F(CatalogueTest, APasswordDigestAskingForAbsurdWorkIsRefused)
{
    const QByteArray salt("0123456789abcdef");
    const auto digest = [&](int iterations) {
        return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
            .arg(iterations)
            .arg(QString::fromLatin1(salt.toBase64()),
                 QString::fromLatin1(corvane::crypto::pbkdf2Sha256("disco", salt, iterations).toBase64()));
    };
    const int most = corvane::crypto::kMaxIterations;
    struct Case {
        QString stored;
        int expected;
    };
    const Case cases[] = {
        {digest(most), 0},
        {digest(most + 1), dao::jeterr::NotValidPassword},
        {QStringLiteral("pbkdf2-sha256$2147483647$MDEyMzQ1Njc4OWFiY2RlZg==$AAAA"), dao::jeterr::NotValidPassword},
        {QStringLiteral("pbkdf2-sha256$99999999999999$MDEyMzQ1Njc4OWFiY2RlZg==$AAAA"), dao::jeterr::NotValidPassword},
    };
    db->close();
    db.reset();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // The digest as the file keeps it.
        rawExec(m_path, QStringLiteral("CREATE TABLE IF NOT EXISTS corvane_meta (key TEXT PRIMARY KEY, value TEXT);"
                                       "INSERT OR REPLACE INTO corvane_meta (key, value) VALUES ('password', '%1')")
                            .arg(c.stored));
        EXPECT_EQ(errorOf([&] { dao::Database::open(m_path, QStringLiteral(";pwd=disco")); }), c.expected);
    }
}

// The other program holds the file's lock while this one opens it: the open
// waits for it instead of failing at once with 3051.
TEST_F(CatalogueTest, OpeningWaitsForAnotherProgramsWrite)
{
    db->close();
    db.reset();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const QByteArray native = QFile::encodeName(m_path);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        sqlite3 *other = nullptr;
        sqlite3_open(native.constData(), &other);
        sqlite3_exec(other, "BEGIN EXCLUSIVE; UPDATE MUSIC SET BPM = 1", nullptr, nullptr, nullptr);
        const char ready = 'x';
        [[maybe_unused]] const ssize_t n = write(fds[1], &ready, 1);
        usleep(400 * 1000);
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        _exit(0);
    }
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1);
    close(fds[0]);
    EXPECT_EQ(errorOf([&] { db = dao::Database::open(m_path); }), 0);
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(db);
    EXPECT_EQ(column(QStringLiteral("MUSIC"), QStringLiteral("BPM")), QStringList(7, QStringLiteral("1")));
}
