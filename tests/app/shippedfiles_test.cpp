// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ShippedFiles.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {
// Checks how files named in shipped.txt are copied from the install folder to the user's folder.
// put() builds a small install tree, creating parent folders as needed, and ensureShippedFiles()
// returns the names it copied, so both the list and the files can be compared. The last test reads
// the real list in the source tree instead.
void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST_F(CorvaneTest, MissingShippedFilesAreCopiedAndUserFilesKept)
{
    // Installed one level down, so a path leading out of it has a file to find.
    put(QDir(env.installFolder()).filePath("secret.txt"), "outside");
    services().installFolder = QDir(env.installFolder()).filePath("inner");
    const QDir install(services().installFolder);
    // Of the four names listed, just help/index.html is copied: music.mdb is already in the user's
    // folder, ../secret.txt leads out of the install folder, and notinstalled.txt has no source
    // file.
    put(install.filePath("shipped.txt"), "# comment\r\nmusic.mdb\r\nhelp/index.html\r\n../secret.txt\r\n"
                                         "notinstalled.txt\r\n");
    put(install.filePath("music.mdb"), "demo");
    put(install.filePath("help/index.html"), "<html>");
    env.write("music.mdb", "the user's own songs");

    const QStringList copied = ensureShippedFiles();
    EXPECT_EQ(copied, QStringList{"help/index.html"});
    EXPECT_EQ(env.read("music.mdb"), "the user's own songs");
    EXPECT_EQ(env.read("help/index.html"), "<html>");
    EXPECT_FALSE(QFile::exists(QDir(env.folder()).filePath("../secret.txt")));
    EXPECT_TRUE(ensureShippedFiles().isEmpty()); // a second start copies nothing
}

TEST_F(CorvaneTest, NothingIsCopiedWhenTheProgramFolderIsTheInstallFolder)
{
    services().installFolder = env.folder();
    env.write("shipped.txt", "a.txt\r\n");
    env.write("a.txt", "x");
    // Here a.txt would be its own source and target, so nothing may be reported as copied.
    EXPECT_TRUE(ensureShippedFiles().isEmpty());
}

TEST(ShippedList, EveryListedFileIsInTheSourceTree)
{
    const QDir data(QStringLiteral(CORVANE_SOURCE_DIR) + "/data");
    QFile list(data.filePath("shipped.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    int entries = 0;
    for (const QByteArray &raw : list.readAll().split('\n')) {
        // Trimming removes the carriage return of a CRLF line and turns the piece after the last
        // line break into an empty entry, which is skipped.
        const QString entry = QString::fromUtf8(raw).trimmed();
        if (entry.isEmpty() || entry.startsWith('#'))
            continue;
        ++entries;
        if (entry.startsWith('@')) // written by the build, not kept in data/
            continue;
        EXPECT_TRUE(QFile::exists(data.filePath(entry))) << entry.toStdString();
    }
    // An empty list would pass the loop unchecked. Entries starting with @ count here although
    // their existence is not tested.
    EXPECT_GT(entries, 0);
}
