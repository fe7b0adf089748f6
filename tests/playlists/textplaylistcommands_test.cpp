// SPDX-License-Identifier: GPL-3.0-or-later
// The simple text playlist from the main window: F7 on songs of the result
// grid (its settings asked on first use), viewing and deleting the playlist
// and forgetting its settings.

#include "support/forms/MainWindowFixture.h"

#include "playlists/PlaylistKept.h"

#include <QAction>

using namespace corvane;
using namespace corvane::test;

namespace {

// Drives the text playlist through the shown main window, by key presses sent to the song grid and
// menu entries triggered by name. Answers are queued in env.dialogs before the action that asks
// for them; messages, playlistsettings.txt, playlist.txt and the values in playlists::kept() are
// checked afterwards. Settings live both in the file and in kept(), so a test that wants a first
// use again has to remove the file and empty the kept fields.
constexpr int F7 = 118;

const QString kWidthQuestion = QStringLiteral(
    "For each field (like song title or artist) what is the maximum # of characters you want to use in your playlist?");
const QString kCategoryQuestion = QStringLiteral("Select a category by typing the number of the category");

class TextPlaylistTest : public ShownMainWindowTest {
protected:
    // After a first search in an earlier run: searches say nothing.
    TextPlaylistTest() { env.write(QStringLiteral("firsts.txt"), "01-01-2026\r\n"); }

    void trigger(const char *name)
    {
        w->menuItem(QString::fromLatin1(name))->trigger();
        env.processEvents();
    }
    void f7()
    {
        // The grid's signal is emitted directly, so the test does not depend on which widget has
        // the keyboard focus.
        int k = F7;
        emit w->DBGrid1->keyDown(k, 0);
        env.processEvents();
    }
    // The category's number in the question (its place in the table).
    static QString number(const char *category)
    {
        const AppState &s = state();
        // Places count from 1, matching the numbers the question lists; 0 is the answer that ends
        // the picking.
        for (int i = 1; i <= s.fieldcount; ++i)
            if (s.fieldname[i] == QLatin1String(category))
                return QString::number(i);
        // No place can equal this text, so a category missing from the table cannot be mistaken
        // for a valid number.
        return QStringLiteral("none");
    }
    QString playlist() { return QString::fromUtf8(env.read(QStringLiteral("playlist.txt"))); }
};

TEST_F(TextPlaylistTest, FirstUseAsksForTheWidthAndTheCategoriesThenAddsTheSong)
{
    search(QStringLiteral("Song_Title"), QStringLiteral("Glass Avenue"));
    // The answers are used up in this order. 12345 and -5 make the width question come again and
    // 12.7 is taken as 12. The empty answer and 2.5 add no category, Artist is picked twice on
    // purpose, 99 is past the table and 0 ends the picking.
    env.dialogs.input(QStringLiteral("12345"), kWidthQuestion)
        .input(QStringLiteral("-5"), kWidthQuestion)
        .input(QStringLiteral("12.7"), kWidthQuestion)
        .input(QString(), kCategoryQuestion)
        .input(QStringLiteral("2.5"), kCategoryQuestion)
        .input(number("Artist"))
        .input(number("Song_Title"))
        .input(number("Artist"))
        .input(QStringLiteral("99"))
        .input(QStringLiteral("0"));
    f7();
    const QStringList messages = env.dialogs.messages();
    // The whole list is compared, so order and number count. Questions are not part of messages(),
    // and the refused widths add no message of their own.
    EXPECT_EQ(messages,
              (QStringList{"Next, you will be asked what fields/categories you want to use when adding data to your "
                           "text playlist",
                           "press 0 on a blank line to stop adding categories and exit this feature",
                           "Category # not found. try again", "added Artist", "added Song_Title", "added Artist",
                           "Category # not found. try again", "Done adding categories to your playlist format",
                           "Text playlist is now configured. I will activate it now.  To add songs to the list, click "
                           "on a song and then press the F7 key (located in the top-middle of most keyboards)"}));
    // The width question comes before the first message, so it is the first dialog shown, and it
    // offers 30 as its preset.
    EXPECT_EQ(env.dialogs.shown()[0].preset, QStringLiteral("30"));
    const Shown *question = nullptr;
    // shown() mixes questions and messages, so the first category question is searched for by the
    // start of its text.
    for (const Shown &s : env.dialogs.shown())
        if (s.text.startsWith(kCategoryQuestion) && !question)
            question = &s;
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(
        question->text.contains(QStringLiteral("\r\n") + number("Song_Title") + QStringLiteral("\t Song_Title\r\n")));

    // The width is stored as the whole number 12, then the names in the order picked, with the
    // second Artist kept.
    EXPECT_EQ(env.read(QStringLiteral("playlistsettings.txt")), QByteArray("12\r\nArtist\r\nSong_Title\r\nArtist\r\n"));
    const QString artist = values(QStringLiteral("Artist"), QStringLiteral("[Song_Title] = 'Glass Avenue'")).first();
    // The last argument makes leftJustified cut as well as pad. "Glass Avenue" has exactly 12
    // characters and so fits whole.
    const auto col = [](QString v) { return v.leftJustified(12, QLatin1Char(' '), true); };
    const QString line = QLatin1Char(' ') + col(artist) + QLatin1Char(' ') + col(QStringLiteral("Glass Avenue"))
                         + QLatin1Char(' ') + col(artist);
    // The file gets the line without its outer blanks, while the caption shows it untrimmed. Three
    // columns of 1 + 12 characters make 39, so left(50) takes the whole line.
    EXPECT_EQ(playlist(), line.trimmed() + QStringLiteral("\r\n"));
    EXPECT_EQ(w->DBGrid1->caption(), QStringLiteral("ADDED TO PLAYLIST ") + line.left(50) + QStringLiteral("..."));

    // From now on F7 only adds.
    env.dialogs.clear();
    f7();
    EXPECT_TRUE(env.dialogs.shown().isEmpty());
    EXPECT_EQ(playlist().count(QStringLiteral("\r\n")), 2);
}

TEST_F(TextPlaylistTest, WidthAnswersThatAreNoWidthGiveThirty)
{
    search(QStringLiteral("Song_Title"), QStringLiteral("Glass Avenue"));
    for (const char *answer : {"0", "abc", ""}) {
        SCOPED_TRACE(answer);
        // Both the file and the kept fields are reset, otherwise the next answer would find
        // settings from the round before and no question would come.
        QFile::remove(env.path(QStringLiteral("playlistsettings.txt")));
        playlists::kept().textplaylistfields = {};
        env.dialogs.clear();
        // The 0 ends the category question at once, which leaves a settings file holding the width
        // alone.
        env.dialogs.input(QString::fromUtf8(answer), kWidthQuestion).input(QStringLiteral("0"));
        trigger("mnuplaylisttext");
        EXPECT_EQ(env.read(QStringLiteral("playlistsettings.txt")), QByteArray("30\r\n"));
        // No categories: nothing to add.
        EXPECT_EQ(env.dialogs.lastMessage(),
                  QStringLiteral("Nothing to add to text playlist. CLEAR the playlist settings and try again."));
    }
    // Cancel on the category question ends the picking.
    QFile::remove(env.path(QStringLiteral("playlistsettings.txt")));
    playlists::kept().textplaylistfields = {};
    env.dialogs.clear();
    // Cancelling the width question also gives 30. Cancelling the category question keeps what was
    // picked until then, here ID.
    env.dialogs.cancelInput(kWidthQuestion).input(number("ID")).cancelInput(kCategoryQuestion);
    trigger("mnuplaylisttext");
    EXPECT_EQ(env.read(QStringLiteral("playlistsettings.txt")), QByteArray("30\r\nID\r\n"));
    EXPECT_TRUE(playlist().startsWith(QStringLiteral("DJ")));
}

TEST_F(TextPlaylistTest, ColumnsKeepTheirWidthWhateverALogInSetsAndNeedsASelectedSong)
{
    // Settings already on disk are loaded without questions. The unknown category in the middle
    // must drop out without leaving a blank column between title and artist.
    env.write(QStringLiteral("playlistsettings.txt"), "10\r\nSong_Title\r\nNoSuchCategory\r\nArtist\r\n");
    setSongValue(QStringLiteral("Glass Avenue"), QStringLiteral("Artist"), QStringLiteral("Abcde"));
    setSongValue(QStringLiteral("Glass Avenue"), QStringLiteral("Song_Title"), QStringLiteral("Seventeen letters"));
    // A search without results leaves no song selected, so F7 must give its message and create no
    // playlist file.
    search(QStringLiteral("Artist"), QStringLiteral("nobody at all"));
    f7();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("NOTHING SELECTED. Please click in a box in the search grid "
                                                        "below to select a song to copy to the playlist."));
    EXPECT_FALSE(env.exists(QStringLiteral("playlist.txt")));

    // A playlist log-in with its own limit in between changes nothing here.
    env.dialogs.clear();
    // The last answer, 0, becomes playlistwidth, which is kept apart from textplaylistwidth. If
    // the two were shared, the columns written below would be cut to nothing.
    env.dialogs.input(QStringLiteral("DJ Mike"))
        .input(QStringLiteral("Friday"))
        .input(QStringLiteral("1/2/2026"))
        .input(QString())
        .input(QStringLiteral("0"));
    trigger("mnuPlaylistLoginout");
    EXPECT_EQ(playlists::kept().playlistwidth, QStringLiteral("0"));
    search(QStringLiteral("Artist"), QStringLiteral("Abcde"));
    f7();
    EXPECT_EQ(playlist(), QStringLiteral("Seventeen  Abcde\r\n"));
    EXPECT_EQ(playlists::kept().textplaylistwidth, QStringLiteral("10"));
    EXPECT_EQ(w->DBGrid1->caption(), QStringLiteral("ADDED TO PLAYLIST  Seventeen  Abcde     ..."));
}

TEST_F(TextPlaylistTest, ASettingsFileOfFiftyOneCategoriesLoadsTheFirstFifty)
{
    // Fifty unknown names fill all the places and the one real category comes 51st. If it were
    // loaded, a song line would be written instead of the message.
    QByteArray file = "8\r\n";
    for (int i = 1; i <= 50; ++i)
        file += "Nothing" + QByteArray::number(i) + "\r\n";
    file += "Song_Title\r\n";
    env.write(QStringLiteral("playlistsettings.txt"), file);
    search(QStringLiteral("Song_Title"), QStringLiteral("Glass Avenue"));
    f7();
    EXPECT_EQ(
        env.dialogs.messages(),
        QStringList{QStringLiteral("Nothing to add to text playlist. CLEAR the playlist settings and try again.")});
    EXPECT_EQ(playlists::kept().textplaylistfields[49], QStringLiteral("Nothing50"));
}

TEST_F(TextPlaylistTest, ViewDeleteAndForgetTheSettings)
{
    trigger("mnuTextPlaylistView");
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("no playlist to view"));
    trigger("mnuTextDelete");
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("no playlist found"));

    env.write(QStringLiteral("playlist.txt"), "A line\r\n");
    trigger("mnuTextPlaylistView");
    // The test shell records the path it is asked to open, so the view is checked by that record.
    EXPECT_EQ(env.shell.opened, QStringList{env.path(QStringLiteral("playlist.txt"))});
    env.dialogs.clear();
    trigger("mnuTextDelete");
    EXPECT_EQ(env.dialogs.messages(), QStringList{QStringLiteral("playlist deleted")}); // no question first
    EXPECT_FALSE(env.exists(QStringLiteral("playlist.txt")));

    // Forgetting asks only when there is a settings file.
    const QString reset = QStringLiteral("Text Playlist settings now reset. Press F7 to re-enter new settings");
    // The settings exist in memory alone here, so they are cleared without a question.
    playlists::kept().textplaylistfields[0] = QStringLiteral("Artist");
    env.dialogs.clear();
    trigger("mnuClearPlaylistSettingsTextDb");
    EXPECT_EQ(env.dialogs.messages(), QStringList{reset});
    EXPECT_TRUE(playlists::kept().textplaylistfields[0].isEmpty());

    env.write(QStringLiteral("playlistsettings.txt"), "30\r\nArtist\r\n");
    playlists::kept().textplaylistfields[0] = QStringLiteral("Artist");
    env.dialogs.clear();
    // Answering No must leave both copies alone, the file and the kept fields; answering Yes
    // further down must clear both.
    env.dialogs.answer(Answer::No, QStringLiteral("Delete current text playlist settings?"));
    trigger("mnuClearPlaylistSettingsTextDb");
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("NOT DELETED"));
    EXPECT_TRUE(env.exists(QStringLiteral("playlistsettings.txt")));
    EXPECT_EQ(playlists::kept().textplaylistfields[0], QStringLiteral("Artist"));

    env.dialogs.clear();
    env.dialogs.answer(Answer::Yes, QStringLiteral("Delete current text playlist settings?"));
    trigger("mnuClearPlaylistSettingsTextDb");
    EXPECT_EQ(env.dialogs.lastMessage(), reset);
    EXPECT_FALSE(env.exists(QStringLiteral("playlistsettings.txt")));
    EXPECT_TRUE(playlists::kept().textplaylistfields[0].isEmpty());
}

} // namespace
