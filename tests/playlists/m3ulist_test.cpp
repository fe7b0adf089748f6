// SPDX-License-Identifier: GPL-3.0-or-later
// The M3u lists without a window: list names, saving the current list, and a
// saved list as a player reads it.

#include "playlists/M3uList.h"

#include "support/AudioFiles.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <taglib/fileref.h>

using namespace corvane;
using namespace corvane::test;
using namespace corvane::playlists;

namespace {

// Checks which list names and song paths are accepted, and then saves lists as real files. The
// name and path checks are plain functions; the saving tests fill m3u.txt, copy it into the m3u
// folder with saveCurrentList and compare the bytes. The last test goes the whole way, from adding
// audio files to opening each path of the saved list with TagLib.
TEST(M3uListNames, ANameStaysInsideTheFolderOfLists)
{
    const struct {
        const char *name;
        bool usable;
    } cases[] = {{"My favorite seventies music", true},
                 {"Zoë's mix", true},
                 {"a/b", false},
                 {"a\\b", false},
                 {"..", false},
                 {"up..there", false},
                 {".hidden", false},
                 {"tab\there", false},
                 {"form\ffeed", false},
                 {"next\u2028line", false},
                 {"party.m3u", true}};
    for (const auto &c : cases)
        EXPECT_EQ(isUsableListName(QString::fromUtf8(c.name)), c.usable) << c.name;
}

// Each of these ends a line for some reader of the list: a song path
// holding one would read as two entries.
TEST(M3uListSongs, APathHoldingAnyLineBreakingCharacterIsNoSongOfTheList)
{
    // Unlike a list name, a song path may hold slashes. The first two rows guard against a check
    // that is too strict, with blanks, accents and a dash that must pass.
    const struct {
        const char *what;
        QString path;
        bool usable;
    } cases[] = {
        {"plain", QStringLiteral("/music/a b.mp3"), true},
        {"accented", QString::fromUtf8("/music/Zo\u00eb \u2013 live.mp3"), true},
        {"empty", QString(), false},
        {"tab", QStringLiteral("/music/a\tb.mp3"), false},
        {"line feed", QStringLiteral("/music/a\nb.mp3"), false},
        {"carriage return", QStringLiteral("/music/a\rb.mp3"), false},
        {"vertical tab", QStringLiteral("/music/a\vb.mp3"), false},
        {"form feed", QStringLiteral("/music/a\fb.mp3"), false},
        {"next line U+0085", QStringLiteral("/music/a") + QChar(0x85) + QStringLiteral("b.mp3"), false},
        {"line separator U+2028", QStringLiteral("/music/a") + QChar(0x2028) + QStringLiteral("b.mp3"), false},
        {"paragraph separator U+2029", QStringLiteral("/music/a") + QChar(0x2029) + QStringLiteral("b.mp3"), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isUsableSongPath(c.path), c.usable) << c.what;
}

TEST(M3uListNames, AListGetsOneM3uEndingAndNoLongerANameThanAFileMayHave)
{
    EXPECT_EQ(listFileName(QStringLiteral("Party")), QStringLiteral("Party.m3u"));
    EXPECT_EQ(listFileName(QStringLiteral("Party.m3u")), QStringLiteral("Party.m3u"));
    // The ending is recognised in either case and kept as typed, so no second one is added.
    EXPECT_EQ(listFileName(QStringLiteral("Party.M3U")), QStringLiteral("Party.M3U"));
    // 251 letters and the four characters of ".m3u" make 255 bytes, the most that passes; one
    // letter more makes 256.
    EXPECT_FALSE(isTooLongForAFile(listFileName(QString(251, QLatin1Char('a')))));
    EXPECT_TRUE(isTooLongForAFile(listFileName(QString(252, QLatin1Char('a')))));
    // Only 134 characters with the ending, but 260 + 4 = 264 bytes: the limit counts bytes, not
    // characters.
    EXPECT_TRUE(isTooLongForAFile(listFileName(QString(130, QChar(0xe9))))); // two bytes each in UTF-8
}

class M3uListTest : public CorvaneTest { };

TEST_F(M3uListTest, SavingMakesTheFolderAndCopiesTheCurrentListLineByLine)
{
    // The last line has no line end on purpose. The copy is made line by line and gives it the
    // missing CR LF, so that every entry ends alike.
    env.write(QStringLiteral("m3u.txt"), "/music/a.mp3\r\n/music/b c.mp3\r\n/music/last.mp3");
    ASSERT_FALSE(QDir(env.path(QStringLiteral("m3u"))).exists());
    saveCurrentList(QStringLiteral("Party.m3u"));
    EXPECT_EQ(env.read(QStringLiteral("m3u/Party.m3u")),
              QByteArray("/music/a.mp3\r\n/music/b c.mp3\r\n/music/last.mp3\r\n"));
    // A list of that name is replaced whole.
    env.write(QStringLiteral("m3u.txt"), "/music/one.mp3\r\n");
    // The second list is shorter than the first, so lines left over from the old file would show.
    saveCurrentList(QStringLiteral("Party.m3u"));
    EXPECT_EQ(env.read(QStringLiteral("m3u/Party.m3u")), QByteArray("/music/one.mp3\r\n"));
}

TEST_F(M3uListTest, WithoutACurrentListNothingIsSaved)
{
    EXPECT_EQ(errorNumberOf([] { saveCurrentList(QStringLiteral("Party.m3u")); }), 53);
    // A save that created its target before finding m3u.txt missing would leave an empty list
    // here.
    EXPECT_FALSE(env.exists(QStringLiteral("m3u/Party.m3u")));
}

TEST_F(M3uListTest, ASavedListHoldsPathsAPlayerOpens)
{
    QDir().mkpath(env.path(QStringLiteral("songs")));
    const QString songs[] = {env.path(QStringLiteral("songs/Café Ölé.mp3")),
                             env.path(QStringLiteral("songs/plain.wav"))};
    // Real audio of a known length in milliseconds, as TagLib has to read that length back;
    // lengths below follows the same order.
    audiofiles::writeSilent(songs[0], audiofiles::Kind::Mp3, 60000);
    audiofiles::writeSilent(songs[1], audiofiles::Kind::Wav, 500);
    for (const QString &s : songs)
        addToCurrentList(s);
    saveCurrentList(listFileName(QStringLiteral("Zoë")));

    const QByteArray bytes = env.read(QStringLiteral("m3u/Zoë.m3u"));
    // A reader that does not expect the mark would take its three bytes for the start of the first
    // path.
    ASSERT_FALSE(bytes.startsWith("\xEF\xBB\xBF")); // no byte-order mark
    const QList<QByteArray> lines = bytes.split('\n');
    // Two lines ended by CR LF give two pieces and an empty rest.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[2].isEmpty());
    const int lengths[] = {60000, 500};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(lines[i].endsWith('\r'));
        // The split took the line feed and this takes the carriage return. What remains goes to
        // TagLib as raw bytes, so a path written in another encoding than the file's name would
        // not open.
        const QByteArray path = lines[i].chopped(1);
        EXPECT_EQ(QString::fromUtf8(path), songs[i]);
        TagLib::FileRef ref(path.constData());
        // A path that leads to no readable file gives a null reference, which has to be ruled out
        // before its properties are asked for.
        ASSERT_FALSE(ref.isNull()) << path.constData();
        ASSERT_NE(ref.audioProperties(), nullptr);
        EXPECT_NEAR(ref.audioProperties()->lengthInMilliseconds(), lengths[i], 40); // MPEG: whole frames
    }
}

} // namespace
