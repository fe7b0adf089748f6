// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/AudioFileSearch.h"

#include "MP3Fixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace corvane;
using namespace corvane::audio;
using namespace corvane::test;

namespace {

// Type entries as passed to run(). In the tests below the MP3 entry looks for .mp3 names, the ANY
// entry also takes names without an ending, and the CUSTOM entry makes the search ask for a
// pattern first.
const char *const kMp3Entry = "Type of file to import:MP3";
const char *const kAnyEntry = "Type of file to import:ANY";
const char *const kCustomEntry = "Type of file to import:CUSTOM (you create)";

// Builds a folder tree in musicDir, searches it and reads the queue file back. The search goes by
// names here, so empty files will do.
class FolderSearchTest : public MP3Test {
protected:
    // A failing ASSERT_TRUE returns from touch() alone, so the test that called it goes on, with
    // the failure recorded.
    void touch(const QString &relative) const
    {
        const QString path = music(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // A queue line ends in CR LF, so the split leaves an empty piece at the end, which is dropped.
    // An empty file thus gives no lines instead of one blank one.
    QStringList queue() const
    {
        QStringList lines = QString::fromUtf8(env.read("cvxtemp.txt")).split("\r\n");
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // Runs a confirmed search of the music folder.
    void search(const char *entry, bool subfolders = true)
    {
        // The answer is scripted before run() because the question comes up inside it. The wording
        // asked for changes with the subfolders flag.
        env.dialogs.answer(Answer::Yes, subfolders ? "Read files and sub-directories within this folder: "
                                                   : "Read files ONLY within this folder: ");
        FolderSearch(window).run(musicDir.path(), QString::fromLatin1(entry), subfolders, progress);
    }

    QString m(const QString &relative) const { return music(relative); }
};

} // namespace

// A queue line is path|ID|number. The number is used only when there is a Disk ID and the track
// box is on, and it is then appended to the ID too, as in MP001-0012|0012. It is padded to four
// digits but not cut, so 10000 stays whole. Blanks around the ID are kept.
TEST(FolderSearch, QueueLinesByDiscIdAndTrackNumbers)
{
    const struct {
        QString discId;
        bool track;
        qint32 number;
        QString line;
    } cases[] = {
        {"", false, 1, "/m/a.mp3|none|none"},
        {"", true, 12, "/m/a.mp3|none|none"},
        {"MP001", false, 12, "/m/a.mp3|MP001|none"},
        {"MP001", true, 12, "/m/a.mp3|MP001-0012|0012"},
        {" HD ", true, 1, "/m/a.mp3| HD -0001|0001"},
        {"MP001", true, 10000, "/m/a.mp3|MP001-10000|10000"},
        {"MP001", true, 40000, "/m/a.mp3|MP001-40000|40000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(queueLine("/m/a.mp3", c.discId, c.track, c.number), c.line);
}

// Case is ignored and the pattern must cover the whole name, so *.mp3 refuses song.mp3x. A ?
// stands for exactly one character: x?.mp3 takes x1.mp3 but not x12.mp3. *.* also takes a name
// with no dot.
TEST(FolderSearch, PatternsMatchAsTheSystemSearchDoes)
{
    const struct {
        const char *name;
        const char *pattern;
        bool matches;
    } cases[] = {
        {"song.mp3", "*.mp3", true},  {"SONG.MP3", "*.mp3", true},  {"song.mp3x", "*.mp3", false},
        {"song.kar", "**.kar", true}, {"song", "*.*", true},        {"song.flac", "*.*", true},
        {"a.b.mp3", "*.mp3", true},   {"song.wav", "*.mp3", false}, {"x1.mp3", "x?.mp3", true},
        {"x12.mp3", "x?.mp3", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(matchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
}

TEST_F(FolderSearchTest, NoAnswerLeavesQueueAndListAlone)
{
    env.write("cvxtemp.txt", "/old.mp3|none|none\r\n");
    window.list = {"/old.mp3"};
    // Set beforehand so that the check at the end shows the refused run hiding the steps; the flag
    // starts out false and would prove nothing.
    window.stepsShown = true;
    env.dialogs.answer(Answer::No);
    FolderSearch(window).run(musicDir.path(), kMp3Entry, false, progress);
    EXPECT_EQ(env.dialogs.lastMessage(), "You selected NO do not import. Import not started.");
    EXPECT_EQ(queue(), QStringList{"/old.mp3|none|none"});
    EXPECT_EQ(window.list, QStringList{"/old.mp3"});
    EXPECT_FALSE(window.stepsShown);
}

TEST_F(FolderSearchTest, NoFilesEmptiesTheQueue)
{
    env.write("cvxtemp.txt", "/old.mp3|none|none\r\n");
    touch("song.wav");
    search(kMp3Entry);
    EXPECT_EQ(env.read("cvxtemp.txt"), "");
    EXPECT_TRUE(window.list.isEmpty());
    EXPECT_FALSE(window.stepsShown);
    EXPECT_EQ(env.dialogs.lastMessage(), "found ZERO .mp3 files in this folder and/or subfolders (if checked)");
}

// A subfolder is finished with everything below it before the next one begins: sub1/y,
// sub1/deep/x, then sub2/z. Names starting with a dot are passed over, folders included. The
// number counts on across folders, from 0001 to 0005.
TEST_F(FolderSearchTest, FilesInNameOrderFolderFirstThenSubfoldersDepthFirst)
{
    for (const char *f :
         {"b.mp3", "A.MP3", "c.wav", ".hidden.mp3", "sub2/z.mp3", "sub1/y.mp3", "sub1/deep/x.mp3", ".secret/w.mp3"})
        touch(f);
    window.discId = "MP001";
    window.trackBox = true;
    search(kMp3Entry);
    EXPECT_EQ(queue(), (QStringList{m("A.MP3") + "|MP001-0001|0001", m("b.mp3") + "|MP001-0002|0002",
                                    m("sub1/y.mp3") + "|MP001-0003|0003", m("sub1/deep/x.mp3") + "|MP001-0004|0004",
                                    m("sub2/z.mp3") + "|MP001-0005|0005"}));
    EXPECT_EQ(window.list.size(), 5);
    EXPECT_TRUE(window.stepsShown);
    EXPECT_FALSE(window.searching);
    EXPECT_EQ(env.dialogs.lastMessage(), "found 5 .mp3 files.");

    // Only the chosen folder, and the Disk ID read as each line is written.
    window.trackBox = false;
    search(kMp3Entry, false);
    EXPECT_EQ(queue(), (QStringList{m("A.MP3") + "|MP001|none", m("b.mp3") + "|MP001|none"}));
}

TEST_F(FolderSearchTest, AnyTypeFindsNamesWithoutEnding)
{
    touch("README");
    touch("song.flac");
    search(kAnyEntry, false);
    EXPECT_EQ(queue(), (QStringList{m("README") + "|none|none", m("song.flac") + "|none|none"}));
    EXPECT_EQ(env.dialogs.lastMessage(), "found 2 .* files.");
}

// Both "kar" and an empty answer lack the leading *. and are refused with the same message, hence
// the count of 2; the third answer is taken.
TEST_F(FolderSearchTest, CustomTypeIsAskedUntilItStartsWithStarDot)
{
    touch("one.kar");
    touch("two.cdg");
    env.dialogs.answer(Answer::Yes)
        .input("kar", "Enter the filetype you are seeking such as *.kar or *.cdg or *.mpg")
        .input("")
        .input("*.kar");
    FolderSearch(window).run(musicDir.path(), kCustomEntry, false, progress);
    EXPECT_EQ(env.dialogs.messages().count("filetype needs to have *. at the front of it"), 2);
    EXPECT_EQ(queue(), QStringList{m("one.kar") + "|none|none"});
    EXPECT_EQ(env.dialogs.lastMessage(), "found 1 *.kar files.");

    // Two patterns are searched one after the other; a file matching both is queued twice.
    env.dialogs.answer(Answer::Yes).input("*.kar;*.cdg;*.KAR");
    FolderSearch(window).run(musicDir.path(), kCustomEntry, false, progress);
    // *.KAR matches one.kar since case is ignored. Its hit follows those of the first two
    // patterns, so one.kar stands first and third.
    EXPECT_EQ(queue(),
              (QStringList{m("one.kar") + "|none|none", m("two.cdg") + "|none|none", m("one.kar") + "|none|none"}));
}

// Cancel comes after a refused answer, so the loop of questions can be left in a later round too.
// The old queue and list survive because no pattern was accepted.
TEST_F(FolderSearchTest, CancelAtTheCustomTypeEndsTheSearchAndKeepsTheQueue)
{
    touch("one.kar");
    env.write("cvxtemp.txt", "/old.mp3|none|none\r\n");
    window.list = QStringList{"/old.mp3"};
    env.dialogs.answer(Answer::Yes)
        .input("kar", "Enter the filetype you are seeking such as *.kar or *.cdg or *.mpg")
        .cancelInput("Enter the filetype you are seeking");
    FolderSearch search(window);
    search.run(musicDir.path(), kCustomEntry, false, progress);
    EXPECT_EQ(env.dialogs.messages().last(), "filetype needs to have *. at the front of it");
    EXPECT_EQ(queue(), QStringList{"/old.mp3|none|none"});
    EXPECT_EQ(window.list, QStringList{"/old.mp3"});
    EXPECT_FALSE(window.searching);
    EXPECT_FALSE(window.stepsShown);
    EXPECT_FALSE(search.active());
}

TEST_F(FolderSearchTest, StopEndsTheSearchAfterTheFileBeingHandled)
{
    for (int i = 1; i <= 6; ++i)
        touch(QStringLiteral("f%1.mp3").arg(i));
    // STOP is clicked while the third file is being handled.
    onProgress = [this](const Progress &p) {
        // Cancelling from the display hook stands for a click in the middle of the run. The stop
        // takes effect after the current file, so the third file is still queued, listed and
        // counted.
        if (p.done() == 3)
            progress.cancel();
    };
    FolderSearch search(window);
    env.dialogs.answer(Answer::Yes);
    search.run(musicDir.path(), kMp3Entry, true, progress);
    EXPECT_EQ(queue().size(), 3);
    EXPECT_EQ(window.list.size(), 3);
    EXPECT_EQ(search.found(), 3);
    EXPECT_EQ(env.dialogs.lastMessage(), "found 3 .mp3 files.");
    EXPECT_EQ(stopNote(QTime(7, 5, 9)), "STOPPED BY USER 07:05:09");
}

TEST_F(FolderSearchTest, ListHoldsTheFirst5000)
{
    // Padding to five digits makes name order equal number order. Counting starts at 0, so the
    // 5000th and last name listed is s04999.mp3; s05000.mp3 reaches the queue and the count but
    // not the list.
    for (int i = 0; i < 5001; ++i)
        touch(QStringLiteral("s%1.mp3").arg(i, 5, 10, QLatin1Char('0')));
    search(kMp3Entry, false);
    EXPECT_EQ(queue().size(), 5001);
    EXPECT_EQ(window.list.size(), 5000);
    EXPECT_EQ(window.list.last(), m("s04999.mp3"));
    EXPECT_EQ(env.dialogs.lastMessage(), "found 5001 .mp3 files.");
}

TEST_F(FolderSearchTest, NamesTheQueueCannotHoldAndUnreadableFoldersAreLogged)
{
    touch("good.mp3");
    // The | separates the fields of a queue line and a line break ends the line, so a name holding
    // either could not be read back correctly.
    touch("bad|bar.mp3");
    touch("line\nbreak.mp3");
    // A name that is not valid text.
    {
        // The byte 0xff cannot occur in UTF-8, so the file is made with fopen on the raw path
        // instead of touch(). The escape ends at the dot, which is no hex digit.
        const QByteArray raw = QFile::encodeName(musicDir.path()) + "/bad\xff.mp3";
        FILE *fp = std::fopen(raw.constData(), "w");
        ASSERT_NE(fp, nullptr);
        std::fclose(fp);
    }
    touch("gone/lost.mp3");
    touch("later/kept.mp3");
    // A link back to the music folder is not scanned a second time.
    ASSERT_EQ(::symlink(QFile::encodeName(musicDir.path()).constData(), QFile::encodeName(m("later/loop")).constData()),
              0);
    // The folder "gone" disappears after it has been listed.
    window.onStatus = [this](const QString &status) {
        // The search shows a folder's path on the status line before it reads that folder, so the
        // removal falls between the two.
        if (status == m("gone"))
            QDir(m("gone")).removeRecursively();
    };
    search(kMp3Entry);
    EXPECT_EQ(queue(), (QStringList{m("good.mp3") + "|none|none", m("later/kept.mp3") + "|none|none"}));
    const QStringList logged = errorLines();
    ASSERT_EQ(logged.size(), 4) << logged.join("\n").toStdString();
    EXPECT_EQ(logged.filter("file name cannot be imported (it holds | or a line break, or cannot be read) ").size(), 3);
    EXPECT_TRUE(logged.contains("file name cannot be imported (it holds | or a line break, or cannot be read) "
                                + m("bad|bar.mp3")));
    EXPECT_TRUE(logged.contains("file name cannot be imported (it holds | or a line break, or cannot be read) "
                                + m("line break.mp3")));
    EXPECT_TRUE(logged.contains("folder cannot be read " + m("gone")));
}

// startFolder() gives the saved folder while it exists. With nothing saved, an empty file or a
// folder that is gone, it falls back to env.folder().
TEST_F(FolderSearchTest, SavedImportFolder)
{
    EXPECT_EQ(startFolder(), env.folder()); // nothing saved yet
    saveImportFolder(musicDir.path());
    EXPECT_EQ(env.read("mp3.imp"), (musicDir.path() + "\r\n").toUtf8());
    EXPECT_EQ(startFolder(), musicDir.path());

    const struct {
        const char *name;
        QByteArray text;
        QString start;
    } cases[] = {
        {"a folder whose name holds a comma", (m("Rock, Pop") + "\r\n").toUtf8(), m("Rock, Pop")},
        {"a folder that is gone", "/no/such/folder\r\n", env.folder()},
        {"an empty file", "", env.folder()},
    };
    // Both folders exist on purpose: reading the name only up to the comma would give Rock, an
    // existing folder, and the first case would catch it.
    QDir().mkpath(m("Rock"));
    QDir().mkpath(m("Rock, Pop"));
    for (const auto &c : cases) {
        env.write("mp3.imp", c.text);
        EXPECT_EQ(startFolder(), c.start) << c.name;
    }
}

TEST_F(FolderSearchTest, AQueueThatCannotBeWrittenIsReported)
{
    state().erremail = "tester@example.org";
    QDir().mkpath(env.path("cvxtemp.txt")); // a folder where the queue file goes
    touch("a.mp3");
    // Two questions come up in turn: the confirmation of the search, then the error report's offer
    // to submit, which is declined.
    env.dialogs.answer(Answer::Yes).answer(Answer::No, "submit this error");
    FolderSearch(window).run(musicDir.path(), kMp3Entry, true, progress);
    EXPECT_FALSE(window.searching);
    EXPECT_FALSE(window.stepsShown);
    EXPECT_TRUE(env.read("error.txt").contains("frmMP3.cmdADDimportALL.click"));
}
