// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BackupFiles.h"

#include "platform/core/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Month, day, hour, minute and second are all below ten, so every expected name also checks zero
// padding: 7 March 09:05:04 must come out as 0307 and 090504.
const QDateTime kWhen(QDate(2026, 3, 7), QTime(9, 5, 4));

// Returns an empty array both for an empty file and for one that cannot be opened, so a comparison
// with expected text fails in either case. The file is opened without text mode, which keeps the
// CR LF bytes visible to the caller.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function returning void, and on failure it leaves this helper only, so the
// calling test carries on. Opening for writing truncates, so each call replaces the earlier
// content, and the file is closed when f goes out of scope, before the test reads it.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

// The first two functions take the name with its extension and keep it, which is why ".mdb"
// appears twice in their results. The others take the bare base name. Both safety copies spell the
// month as three English letters (2026Mar07), while the remaining names use digits (20260307).
TEST(BackupNames, ProposedNamesOfEveryCopy)
{
    struct Case {
        QString got, want;
    } cases[] = {
        {backupnames::anotherLocation("music", "music.mdb", kWhen), "music_backup_music.mdb 20260307_090504.mdb"},
        {backupnames::catalogueFolder("music.mdb", kWhen), "data_backup_music.mdb 20260307_090504.mdb"},
        {backupnames::restoreSafetyCopy("club", kWhen), "club_backup_2026Mar07_090504.mdb"},
        {backupnames::repairSafetyCopy("club", kWhen), "club_backupB4Repair_2026Mar07_090504.mdb"},
        {backupnames::oldBackupFile("club", kWhen), "club_backup_20260307_090504.mdb"},
        {backupnames::oldBackupFile("club", QDateTime(QDate(2026, 12, 31), QTime(23, 59, 58))),
         "club_backup_20261231_235958.mdb"},
        {backupnames::repairSafetyCopy("m", QDateTime(QDate(2026, 12, 31), QTime(23, 0, 0))),
         "m_backupB4Repair_2026Dec31_230000.mdb"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.got, c.want);
}

// The extension check is case-sensitive: "copy.MDB" does not count as ending in ".mdb" and becomes
// "copy.MDB.mdb". Outer spaces are trimmed first, so a name of four spaces is the same as an empty
// one and falls back to the proposal.
TEST(BackupNames, TypedNameGetsMdbUnlessItEndsInExactlyMdb)
{
    const QString proposal = "data_backup_music.mdb 20260307_090504.mdb";
    struct Case {
        const char *typed;
        QString want;
    } cases[] = {
        {"copy", "copy.mdb"},
        {"copy.mdb", "copy.mdb"},
        {"copy.MDB", "copy.MDB.mdb"},
        {"  spaced name  ", "spaced name.mdb"},
        {"", proposal},
        {"    ", proposal},
    };
    for (const Case &c : cases)
        EXPECT_EQ(backupnames::typedBackupName(c.typed, proposal), c.want) << c.typed;
}

TEST(LastBackupFile, WritesOneCrLfLineAndReadsTheFirstItemBack)
{
    QTemporaryDir dir;
    LastBackupFile file(dir.path(), "club");
    EXPECT_EQ(file.path(), QDir(dir.path()).filePath("club.bkp"));
    // Before the first write there is no file, and read() reports that as no value rather than as
    // an empty string.
    EXPECT_FALSE(file.read().has_value());

    file.write(QDate(2026, 3, 7));
    EXPECT_EQ(readAll(file.path()), "2026-03-07\r\n");
    EXPECT_EQ(file.read().value_or("none"), "2026-03-07");

    // The second write must replace the first line. Appending would leave two lines, and read()
    // would go on returning the older date.
    file.write(QDate(2026, 3, 8));
    EXPECT_EQ(readAll(file.path()), "2026-03-08\r\n");
}

TEST(LastBackupFile, TheDayReadsInTheUsersFormatOrTheIsoFormWhateverTheSettings)
{
    QTemporaryDir dir;
    LastBackupFile file(dir.path(), "music");
    file.write(QDate(2026, 12, 1));
    // What the program writes reads back under any date settings.
    for (const char *pattern : {"MM/DD/YYYY", "DD.MM.YYYY", "YYYY-MM-DD", "D/M/YYYY", ""})
        EXPECT_EQ(file.day(QString::fromLatin1(pattern)), QDate(2026, 12, 1)) << pattern;

    // The date may be followed by a time, which is dropped, and day or month may have one digit.
    // "25.12.2026" does not fit MM/DD/YYYY and must give no date instead of a swapped one; a time
    // alone gives none either.
    struct Case {
        QByteArray content;
        const char *pattern;
        std::optional<QDate> day;
    } cases[] = {
        {"12/01/2026 10:00:00 AM\r\n", "MM/DD/YYYY", QDate(2026, 12, 1)},
        {"1.12.2026\r\n", "DD.MM.YYYY", QDate(2026, 12, 1)},
        {"25.12.2026\r\n", "MM/DD/YYYY", std::nullopt}, // another locale's date: no date here
        {"yesterday\r\n", "MM/DD/YYYY", std::nullopt},
        {"10:00:00\r\n", "MM/DD/YYYY", std::nullopt},
    };
    for (const Case &c : cases) {
        writeFile(file.path(), c.content);
        EXPECT_EQ(file.day(QString::fromLatin1(c.pattern)), c.day) << c.content.constData();
    }
}

// Quotes protect a comma, so "1,2" in quotes is one item, while 12/01/2025,extra stops at the
// comma. Outer spaces are trimmed. An empty first item counts as no value, even when a date
// follows the comma.
TEST(LastBackupFile, FirstItemEndsAtACommaOrTheLineEnd)
{
    QTemporaryDir dir;
    LastBackupFile file(dir.path(), "music");
    struct Case {
        QByteArray content;
        QString want;
    } cases[] = {
        {"12/01/2025,extra\r\n", "12/01/2025"},
        {"12/01/2025\r\nsecond line\r\n", "12/01/2025"},
        {"\"1,2\"\r\n", "1,2"},
        {"  7.3.2026  \r\n", "7.3.2026"},
        {"", "none"},
        {",03/01/2026\r\n", "none"},
    };
    for (const Case &c : cases) {
        writeFile(file.path(), c.content);
        EXPECT_EQ(file.read().value_or("none"), c.want) << c.content.constData();
    }
}

TEST(LastBackupFile, WriteIntoMissingFolderFails)
{
    // The subfolder "gone" is never created: write() must throw an Error rather than create the
    // folder or fail silently.
    QTemporaryDir dir;
    LastBackupFile file(dir.filePath("gone"), "music");
    EXPECT_THROW(file.write(QDate(2026, 3, 7)), Error);
}
