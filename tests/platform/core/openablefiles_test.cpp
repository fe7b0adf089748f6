// SPDX-License-Identifier: GPL-3.0-or-later
// Which song files the program hands to the system to open.

#include "platform/core/OpenableFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Checks which files may be handed to the system to open. The answer depends on the name's suffix
// and on what is really on disk, so makeFile() creates a real file in a temporary folder before
// mayOpen() is asked. The content is the same few bytes for each name, which shows that the suffix
// decides and not the data.
QString makeFile(const QTemporaryDir &dir, const QString &name)
{
    const QString path = QDir(dir.path()).filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("data");
    return path;
}

} // namespace

TEST(OpenableFiles, OpensPlayableAndReadableTypesOnly)
{
    QTemporaryDir dir;
    struct Case {
        const char *name;
        bool opens;
    } cases[] = {
        {"song.mp3", true},     {"SONG.MP3", true},     {"take.flac", true},   {"clip.mp4", true},
        {"sleeve.jpg", true},   {"set.m3u", true},      {"lyrics.txt", true},  {"notes.pdf", true},
        {"mix.cue", true},
        // scripts, installers and packages a listing could point at
        {"tool.py", false},     {"tool.pl", false},     {"tool.rb", false},    {"page.php", false},
        {"setup.run", false},   {"App.AppImage", false}, {"pkg.deb", false},   {"pkg.rpm", false},
        {"go.sh", false},       {"go.exe", false},      {"go.bat", false},     {"go.desktop", false},
        {"go.jar", false},      {"page.html", false},   {"archive.zip", false},
        {"no-suffix", false},   {"song.mp3.sh", false},
    };
    // Letter case does not matter, and only the last suffix counts: "song.mp3.sh" is refused as a
    // script.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(openable::mayOpen(makeFile(dir, QString::fromLatin1(c.name))), c.opens);
    }
}

TEST(OpenableFiles, RefusesAMissingFileAFolderAndAnExecutableSong)
{
    QTemporaryDir dir;
    EXPECT_FALSE(openable::mayOpen(QDir(dir.path()).filePath("gone.mp3")));
    // A folder can carry a song's name, so the suffix alone is not enough.
    QDir(dir.path()).mkdir("album.mp3");
    EXPECT_FALSE(openable::mayOpen(QDir(dir.path()).filePath("album.mp3")));
    const QString marked = makeFile(dir, "marked.mp3");
    // The execute permission is the only difference from plain.mp3 below, which must open; that
    // pins the refusal on the permission.
    QFile(marked).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(openable::mayOpen(marked));
    EXPECT_TRUE(openable::mayOpen(makeFile(dir, "plain.mp3")));
}
