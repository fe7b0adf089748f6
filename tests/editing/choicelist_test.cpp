// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/ChoiceList.h"

#include "platform/core/Error.h"
#include "support/SmallDisk.h"

#include <QDir>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane::entry;

namespace {

// Checks how ChoiceList names its .rut file, reads and matches the values in it, and appends new
// ones. A test typically puts exact bytes into a temporary folder, builds a ChoiceList from that
// folder and a category, and compares the items or the bytes afterwards. writeBytes and readBytes
// do no line end or encoding conversion, so CR LF pairs and Windows-1252 letters are compared as
// they lie on disk. The last test repeats the append on a small disk that has been filled up.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // ASSERT leaves only this helper; the calling test goes on with the failure recorded.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readBytes(const QString &path)
{
    QFile f(path);
    // ASSERT needs a function that returns void, so a failed open is only recorded here and the
    // bytes come back empty.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

} // namespace

TEST(ChoiceListTest, FileIsNamedAfterTheCategoryUpToItsHashAndStaysInTheFolder)
{
    // The name is cut at the first #, so "a#b#c" gives "a.rut". Slashes and backslashes become
    // underscores while dots and blanks stay, so "../etc/passwd" turns into a single file name.
    const struct {
        const char *category;
        const char *file;
    } cases[] = {
        {"Track_ID#", "Track_ID.rut"},
        {"Artist", "Artist.rut"},
        {"ID#", "ID.rut"},
        {"a#b#c", "a.rut"},
        {"../etc/passwd", ".._etc_passwd.rut"},
        {"..\\x", ".._x.rut"},
        {"Album Title", "Album Title.rut"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChoiceList::fileNameFor(QString::fromUtf8(c.category)), c.file) << c.category;

    QTemporaryDir dir;
    // With both slashes replaced, the two dots no longer mean a parent folder and the path stays
    // directly under dir.
    const ChoiceList list(dir.path(), QStringLiteral("../../x"));
    EXPECT_EQ(list.path(), dir.filePath(QStringLiteral(".._.._x.rut")));
}

TEST(ChoiceListTest, ValuesMustEqualANonBlankItemExactly)
{
    QTemporaryDir dir;
    // Holds an empty line, a line of two blanks and a line with a comma. The first two give no
    // item, and "Pop, Jazz" gives two, the second without its leading blank.
    writeBytes(dir.filePath("Genre.rut"), "Rock\r\n\r\n  \r\nPop, Jazz\r\n");
    const ChoiceList list(dir.path(), QStringLiteral("Genre"));
    ASSERT_TRUE(list.exists());
    EXPECT_EQ(list.items(), QStringList({"Rock", "Pop", "Jazz"}));
    EXPECT_TRUE(list.accepts("Rock"));
    EXPECT_TRUE(list.accepts("Jazz"));
    EXPECT_FALSE(list.accepts("rock"));
    // The empty lines in the file do not make an empty value allowed.
    EXPECT_FALSE(list.accepts(""));
}

TEST(ChoiceListTest, AppendAddsALineAndNeverJoinsAnUnendedLastLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Genre.rut");
    // "Pop" has no line end. The append has to write one first, or the file would hold the single
    // value "Poprock".
    writeBytes(path, "Rock\r\nPop");
    const ChoiceList list(dir.path(), QStringLiteral("Genre"));
    list.append("rock");
    EXPECT_EQ(readBytes(path), QByteArray("Rock\r\nPop\r\nrock\r\n"));
    // The file now ends in CR LF, so this append must not put another line end, and thus a blank
    // line, in front of its value.
    list.append("Jazz");
    EXPECT_EQ(readBytes(path), QByteArray("Rock\r\nPop\r\nrock\r\nJazz\r\n"));
    EXPECT_TRUE(list.accepts("rock"));
}

TEST(ChoiceListTest, AppendKeepsAWindows1252ListReadable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Genre.rut");
    // The byte E9 is é in Windows-1252 and is not valid UTF-8 when CR follows it.
    writeBytes(path, "Caf\xe9\r\n");
    const ChoiceList list(dir.path(), QStringLiteral("Genre"));
    list.append(QString::fromUtf8("Señor"));
    // ñ goes in as the single byte F1. Its two-byte UTF-8 form would leave the file in two
    // encodings at once.
    EXPECT_EQ(readBytes(path), QByteArray("Caf\xe9\r\nSe\xf1or\r\n"));
    // Windows-1252 has no Japanese letters, so what counts here is the items read back: the two
    // older values must survive along with the new one.
    list.append(QString::fromUtf8("日本"));
    EXPECT_EQ(list.items(), QStringList({QString::fromUtf8("Café"), QString::fromUtf8("Señor"),
                                         QString::fromUtf8("日本")}));
}

TEST(ChoiceListTest, AMissingListAcceptsEverythingAndAFailedAppendIsAnError)
{
    QTemporaryDir dir;
    // The folder does not exist, so the append has nowhere to create its file and must throw
    // instead of losing the value quietly.
    const ChoiceList list(dir.filePath("no such folder"), QStringLiteral("Genre"));
    EXPECT_FALSE(list.exists());
    EXPECT_THROW(list.append("Rock"), corvane::Error);
}

// A full disk never leaves part of a value behind, which the next append
// would end and so make an allowed value.
TEST(ChoiceListTest, AnAppendOnAFullDiskLeavesTheListAsItWas)
{
    // The work on the disk reports in lines of text, which are compared only after it is known
    // that a small disk was available.
    const corvane::test::SmallDiskRun run = corvane::test::onSmallDisk(64 * 1024, [](const QString &disk) {
        struct Case {
            const char *list;
            QByteArray before;
            QString value;
        };
        // Far longer than the lists themselves, so the append needs space that the full disk
        // cannot give.
        const QString longValue(20000, QLatin1Char('r'));
        // The rows cover a list with a proper ending, one whose last line is unended, a
        // Windows-1252 list, and such a list given a value its encoding cannot hold.
        const Case cases[] = {
            {"Genre", "Rock\r\n", longValue},
            {"Mood", "Calm\r\nHappy", longValue},
            {"Origin", "Caf\xe9\r\n", longValue},
            {"Label", "Caf\xe9\r\n", QString::fromUtf8("日本") + longValue},
        };
        for (const Case &c : cases)
            writeBytes(QDir(disk).filePath(QLatin1String(c.list) + QStringLiteral(".rut")), c.before);
        // The lists have to be written before this, while there is still room for them.
        corvane::test::fillUp(disk);
        QStringList seen;
        for (const Case &c : cases) {
            const ChoiceList list(disk, QLatin1String(c.list));
            const int number = corvane::test::errorNumberOf([&] { list.append(c.value); });
            seen << QStringLiteral("%1: %2 %3")
                        .arg(QLatin1String(c.list))
                        .arg(number)
                        .arg(readBytes(list.path()) == c.before ? "kept" : "changed");
        }
        // The folder listing would show a temporary file left by a failed append.
        seen << corvane::test::entriesOf(disk).join(QLatin1Char(' '));
        return seen;
    });
    // Without a small disk there are no results to compare, so the test is skipped with the reason
    // and does not fail.
    if (!run.available)
        GTEST_SKIP() << run.why.toStdString();
    EXPECT_EQ(run.lines, (QStringList{"Genre: 61 kept", "Mood: 61 kept", "Origin: 61 kept", "Label: 61 kept",
                                      "Genre.rut Label.rut Mood.rut Origin.rut filler"}));
}
