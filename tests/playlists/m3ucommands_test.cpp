// SPDX-License-Identifier: GPL-3.0-or-later
// The M3u lists from the main window: F12 on songs of the result grid,
// saving the current list under a name, viewing and clearing it; and what
// the drag image hands over.

#include "support/forms/MainWindowFixture.h"

#include "playlists/DragImage.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QUrl>

using namespace corvane;
using namespace corvane::test;

namespace {

// Drives the playlist commands of the main window by key codes on the result grid and by menu
// items. F12 appends the selected song's location to m3u.txt, saving copies that file into the m3u
// folder under a name, and viewing and clearing work on m3u.txt itself. Songs get their locations
// in the catalogue before the search that shows them. Scripted dialogs give the answers and keep
// the messages, and the test's shell keeps what would have been opened, so the checks compare
// files, captions and those records.
constexpr int F6 = 117, F12 = 123;

class M3uTest : public ShownMainWindowTest {
protected:
    // After a first search in an earlier run: searches say nothing.
    M3uTest() { env.write(QStringLiteral("firsts.txt"), "01-01-2026\r\n"); }

    // Fires the menu item as a click would. Prompts come up while the command runs, so their
    // answers must be queued before this call. Pending events are handled afterwards, so that the
    // checks see the window settled.
    void trigger(const char *name)
    {
        w->menuItem(QString::fromLatin1(name))->trigger();
        env.processEvents();
    }
    // Emits the grid's own signal, so neither the keyboard focus nor Qt's delivery of key events
    // plays a part in these tests.
    void key(int code)
    {
        int k = code;
        emit w->DBGrid1->keyDown(k, 0);
        env.processEvents();
    }
    QString m3uFolder() const { return env.path(QStringLiteral("m3u")); }
    static QString saveQuestion() { return QStringLiteral("What do you want to name the playlist"); }
};

TEST_F(M3uTest, F12AddsTheSelectedSongsFileAndMovesToTheNextSong)
{
    // The blanks around the path must not reach the list: the search for "/music/copper.mp3\r\n"
    // further down would not find a path followed by a space.
    setSongValue(QStringLiteral("Copper Skyline"), QStringLiteral("location"), QStringLiteral(" /music/copper.mp3 "));
    setSongValue(QStringLiteral("Glass Avenue"), QStringLiteral("location"), QStringLiteral("/music/glass.mp3"));
    setSongValue(QStringLiteral("Seven Summers"), QStringLiteral("location"), QStringLiteral("/music/seven.mp3"));
    search(QStringLiteral("Artist"), QStringLiteral("Marisol"));
    ASSERT_EQ(w->DBGrid1->rowCount(), 3);
    pick(0, QStringLiteral("Song_Title"));
    // Read before the key is sent, because F12 moves the recordset on to the next song.
    const QString first = w->frmData->recordset()->value(QStringLiteral("location")).toString().trimmed();
    key(F12);
    EXPECT_EQ(w->DBGrid1->caption(), QStringLiteral("ADDED TO PLAYLIST ") + first);
    // Positions count from 0, so 1 is the second of the three rows.
    EXPECT_EQ(w->frmData->recordset()->absolutePosition(), 1);
    // The menu item is the same command; the same song twice is written twice.
    pick(0, QStringLiteral("Song_Title"));
    // Back on the first row, this writes the first song a second time and moves on; the two F12
    // after it write the second and the third song.
    trigger("mnuM3uAddSelectedSongtoplaylist");
    key(F12);
    key(F12);
    // After the last row the results are past their end.
    EXPECT_TRUE(w->frmData->recordset()->eof());
    const QByteArray list = env.read(QStringLiteral("m3u.txt"));
    const QList<QByteArray> lines = list.split('\n');
    // Four songs were written, each ended by CR LF. Splitting at the line feed gives four lines
    // that still carry their '\r', and an empty fifth piece after the last line end.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(lines[0], first.toUtf8() + '\r');
    EXPECT_TRUE(list.contains("/music/copper.mp3\r\n"));
    EXPECT_TRUE(env.dialogs.shown().isEmpty());
}

TEST_F(M3uTest, F12ExplainsWhatItNeeds)
{
    // Blanks alone must count as no file name. Neon Harbour is left untouched here, as the table
    // below uses it for the Null location.
    setSongValue(QStringLiteral("Glass Avenue"), QStringLiteral("location"), QStringLiteral("   "));
    // Line breaks and other control characters would write lines that are
    // no song of the catalogue.
    setSongValue(QStringLiteral("Seven Summers"), QStringLiteral("location"),
                 QStringLiteral("/music/seven.mp3\r\n/etc/passwd\r\nnext.mp3"));
    setSongValue(QStringLiteral("Copper Skyline"), QStringLiteral("location"), QStringLiteral("/music/cop\tper.mp3"));
    // prepare brings the grid into the state under test, and message is only the beginning of the
    // text expected.
    struct Case {
        const char *what;
        std::function<void()> prepare;
        const char *message;
    } cases[] = {
        {"no row", [&] { search(QStringLiteral("Artist"), QStringLiteral("nobody at all")); },
         "NOTHING SELECTED. Please click in a box in the search grid below to select a song to copy to the M3U "
         "playlist."},
        {"no location shown",
         [&] {
             // Puts a query without the location column behind the grid, so that a song is
             // selected and only the column is missing.
             w->frmData->setRecordSource(QStringLiteral("SELECT [ID], [Song_Title] FROM MUSIC"));
             w->frmData->refresh();
             env.processEvents();
             pick(0, QStringLiteral("Song_Title"));
         },
         "sorry, you need to have a category called LOCATION displaying on the search results grid."},
        {"an empty location", [&] { search(QStringLiteral("Song_Title"), QStringLiteral("Glass Avenue")); },
         "There is no filename like   nameofsong.mp3 within this item in the database."},
        {"a Null location", [&] { search(QStringLiteral("Song_Title"), QStringLiteral("Neon Harbour")); },
         "There is no filename like   nameofsong.mp3 within this item in the database."},
        {"a location holding line breaks",
         [&] { search(QStringLiteral("Song_Title"), QStringLiteral("Seven Summers")); },
         "There is no filename like   nameofsong.mp3 within this item in the database."},
        {"a location holding a tab", [&] { search(QStringLiteral("Song_Title"), QStringLiteral("Copper Skyline")); },
         "There is no filename like   nameofsong.mp3 within this item in the database."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        // Forgets whatever the preparation showed, so that the one message counted below is that
        // of F12.
        env.dialogs.clear();
        key(F12);
        EXPECT_EQ(env.dialogs.messages().size(), 1);
        EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QString::fromUtf8(c.message)))
            << env.dialogs.lastMessage().toStdString();
        // The cases share one folder, so a refused song that was written after all would show here
        // and in every later case.
        EXPECT_FALSE(env.exists(QStringLiteral("m3u.txt")));
    }
}

TEST_F(M3uTest, TheCaptionShowsAPathOfEightyCharactersWholeAndCutsALongerOne)
{
    // "/music/" has 7 characters, and 73 more make 80, the longest path shown whole.
    const QString p80 = QStringLiteral("/music/") + QString(73, QLatin1Char('x'));
    const QString p81 = p80 + QLatin1Char('y');
    ASSERT_EQ(p80.size(), 80);
    setSongValue(QStringLiteral("Glass Avenue"), QStringLiteral("location"), p80);
    setSongValue(QStringLiteral("Neon Harbour"), QStringLiteral("location"), p81);
    search(QStringLiteral("Song_Title"), QStringLiteral("Glass Avenue"));
    key(F12);
    EXPECT_EQ(w->DBGrid1->caption(), QStringLiteral("ADDED TO PLAYLIST ") + p80);
    search(QStringLiteral("Song_Title"), QStringLiteral("Neon Harbour"));
    key(F12);
    // The cut keeps the first 80 characters and puts three dots after them, so a path of 81 is
    // shown with 83.
    EXPECT_EQ(w->DBGrid1->caption(), QStringLiteral("ADDED TO PLAYLIST ") + p80 + QStringLiteral("..."));
    // Only the caption is shortened; the list receives the path of 81 characters in full.
    EXPECT_EQ(env.read(QStringLiteral("m3u.txt")),
              (p80 + QStringLiteral("\r\n") + p81 + QStringLiteral("\r\n")).toUtf8());
}

TEST_F(M3uTest, SavingAsksForAUsableNameAndOpensTheFolderOfLists)
{
    env.write(QStringLiteral("m3u.txt"), "/music/a.mp3\r\n/music/b.mp3\r\n");
    // With 256 bytes the name is over the 255 that common file systems allow, even before the
    // ending is added.
    const QString tooLong(256, QLatin1Char('n'));
    // Six answers serve one command, since the prompt returns after each name it refuses. The
    // sixth has blanks around it and brings its own ending; the file is still named "Friday
    // set.m3u", trimmed and with a single ending.
    env.dialogs.input(QStringLiteral("a/b"), saveQuestion())
        .input(QStringLiteral(".."))
        .input(QStringLiteral(".hidden"))
        .input(QStringLiteral("up..there"))
        .input(tooLong)
        .input(QStringLiteral(" Friday set.m3u "));
    trigger("mnuM3uSave");
    EXPECT_EQ(env.dialogs.messages(),
              (QStringList{"This name cannot be used for a list: a/b", "This name cannot be used for a list: ..",
                           "This name cannot be used for a list: .hidden",
                           "This name cannot be used for a list: up..there", "too long. try again",
                           "playlist created. I will now open the folder with all your playlists in it"}));
    // The prompt offers the last answer again.
    const QList<Shown> &shown = env.dialogs.shown();
    // Prompts and refusals alternate in the record: 0 is the first prompt, 1 its refusal and 2 the
    // second prompt, which offers "a/b" again.
    EXPECT_TRUE(shown[0].preset.isEmpty());
    EXPECT_EQ(shown[2].preset, QStringLiteral("a/b"));
    // The whole folder is compared, so a file left by one of the refused names would show as well.
    EXPECT_EQ(QDir(m3uFolder()).entryList(QDir::Files), QStringList{QStringLiteral("Friday set.m3u")});
    EXPECT_EQ(env.read(QStringLiteral("m3u/Friday set.m3u")), QByteArray("/music/a.mp3\r\n/music/b.mp3\r\n"));
    EXPECT_EQ(env.shell.opened, QStringList{m3uFolder()});
    EXPECT_FALSE(env.exists(QStringLiteral("a")));
}

TEST_F(M3uTest, AnExistingListIsReplacedOnlyOnYes)
{
    env.write(QStringLiteral("m3u.txt"), "/music/new.mp3\r\n");
    env.write(QStringLiteral("m3u/Party.m3u"), "/music/old.mp3\r\n");
    const QString replace = QStringLiteral("Already exists under that name");
    // No asks again, offering the name with its ending; accepting it adds none.
    env.dialogs.input(QStringLiteral("Party"))
        .answer(Answer::No, replace)
        .input(QStringLiteral("Party.m3u"))
        .answer(Answer::No, replace)
        .input(QString());
    trigger("mnuM3uSave");
    // The record runs name prompt, question, name prompt, so index 2 is the prompt after the first
    // No. By then the ending has been added to "Party".
    EXPECT_EQ(env.dialogs.shown()[2].preset, QStringLiteral("Party.m3u"));
    // An empty answer is the way out of the loop: the command ends with this message and writes
    // nothing.
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("no name. playlist not saved"));
    EXPECT_EQ(env.read(QStringLiteral("m3u/Party.m3u")), QByteArray("/music/old.mp3\r\n"));
    EXPECT_FALSE(env.exists(QStringLiteral("m3u/Party.m3u.m3u")));

    // Starts a new script with an empty record; the old Party.m3u is still in place for the second
    // attempt.
    env.dialogs.clear();
    env.dialogs.input(QStringLiteral("Party")).answer(Answer::Yes, replace);
    trigger("mnuM3uSave");
    // The new content stands alone, so Yes replaces the list and does not append to it.
    EXPECT_EQ(env.read(QStringLiteral("m3u/Party.m3u")), QByteArray("/music/new.mp3\r\n"));
}

TEST_F(M3uTest, SavingWithoutACurrentListReportsTheErrorAndLeavesNoList)
{
    // There is no m3u.txt in this test, so the name is accepted and the copying then fails. The
    // error report asks whether to submit the error, which the script declines.
    env.dialogs.input(QStringLiteral("Party")).answer(Answer::No, QStringLiteral("submit this error"));
    trigger("mnuM3uSave");
    // The error text is the first message, since the question about submitting it comes later.
    EXPECT_EQ(env.dialogs.messages().first(),
              QStringLiteral("ERROR playlist filename is ") + QDir(m3uFolder()).filePath(QStringLiteral("Party.m3u")));
    EXPECT_TRUE(env.read(QStringLiteral("error.txt")).contains("frmmusic.mnuplaylistTEXT.click"));
    // A failed save must not leave an empty list behind, nor go on to open the folder.
    EXPECT_FALSE(env.exists(QStringLiteral("m3u/Party.m3u")));
    EXPECT_TRUE(env.shell.opened.isEmpty());
}

TEST_F(M3uTest, ViewingAndClearingTheCurrentList)
{
    struct Step {
        const char *item;
        const char *message; // nullptr: opened through the shell
    };
    // First the state without m3u.txt: viewing explains how to add songs and opens nothing, and
    // clearing says "cleared" without an error.
    const Step without[] = {{"mnuM3uviewcurrent", "no M3u playlist to view.  Add songs using F12 key on a selected "
                                                  "song to add to M3u list"},
                            {"mnuM3uclear", "cleared"}};
    for (const Step &s : without) {
        env.dialogs.clear();
        trigger(s.item);
        EXPECT_EQ(env.dialogs.lastMessage(), QString::fromUtf8(s.message)) << s.item;
    }
    EXPECT_TRUE(env.shell.opened.isEmpty());

    env.write(QStringLiteral("m3u.txt"), "/music/a.mp3\r\n");
    env.dialogs.clear();
    // With a list in place the same command hands the file to the shell and shows no dialog at
    // all.
    trigger("mnuM3uviewcurrent");
    EXPECT_EQ(env.shell.opened, QStringList{env.path(QStringLiteral("m3u.txt"))});
    EXPECT_TRUE(env.dialogs.shown().isEmpty());
    trigger("mnuM3uclear");
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("M3u playlist deleted"));
    EXPECT_FALSE(env.exists(QStringLiteral("m3u.txt")));

    // Viewing every list makes the folder first; editing an older one says how.
    env.dialogs.clear();
    // The shell's record still holds m3u.txt from the viewing above and would spoil the comparison
    // below.
    env.shell.opened.clear();
    trigger("mnuM3uEditOlder");
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("In the folder that will display next.")));
    EXPECT_EQ(env.shell.opened, QStringList{m3uFolder()});
    // No list is saved in this test, so the folder can only come from the command itself.
    EXPECT_TRUE(QDir(m3uFolder()).exists());
    trigger("mnuM3uplaylistabout");
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("The options under this menu item")));
}

TEST_F(M3uTest, TheDragImageHandsOverTheFileOfTheLastSongGiven)
{
    // The image shows its own 32 by 32 picture, not a letter.
    EXPECT_EQ(w->img1->pixmap().size(), QSize(32, 32));
    EXPECT_TRUE(w->img1->text().isEmpty());

    const QString catalogueFolder = QFileInfo(state().catalogPath()).absolutePath();
    // Without a location there is nothing to drag, which is told by a null pointer and not by
    // empty data.
    EXPECT_EQ(playlists::songDragData(QString(), catalogueFolder), nullptr);
    setSongValue(QStringLiteral("Copper Skyline"), QStringLiteral("location"), QStringLiteral("/music/copper.mp3"));
    // The accent, the apostrophe and the blank have to survive the way into a URL and back to a
    // file name.
    setSongValue(QStringLiteral("Glass Avenue"), QStringLiteral("location"), QStringLiteral("/music/Zoë's song.mp3"));
    setSongValue(QStringLiteral("Seven Summers"), QStringLiteral("location"), QStringLiteral("music/seven.mp3"));
    setSongValue(QStringLiteral("Neon Harbour"), QStringLiteral("location"), QString());
    setSongValue(QStringLiteral("Midnight Ferry"), QStringLiteral("location"),
                 QStringLiteral("music/ferry.mp3\r\n/etc/passwd"));
    setSongValue(QStringLiteral("Paper Satellites"), QStringLiteral("location"),
                 QStringLiteral("/music/paper\tsatellites.mp3"));
    const struct {
        const char *title;
        QString handed; // empty: nothing
    } cases[] = {{"Copper Skyline", "/music/copper.mp3"},
                 {"Glass Avenue", QString::fromUtf8("/music/Zoë's song.mp3")},
                 // A relative location is a file beside the catalogue.
                 {"Seven Summers", catalogueFolder + "/music/seven.mp3"},
                 {"Neon Harbour", {}},
                 // A control character makes it no file name.
                 {"Midnight Ferry", {}},
                 {"Paper Satellites", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        search(QStringLiteral("Song_Title"), QString::fromUtf8(c.title));
        // F6 gives the selected song to the image, whose tool tip carries the location on to
        // songDragData. A song without a usable location must not leave the earlier tip standing:
        // Neon Harbour would otherwise hand over the file of Seven Summers.
        key(F6);
        std::unique_ptr<QMimeData> data = playlists::songDragData(w->img1->toolTip(), catalogueFolder);
        if (c.handed.isEmpty()) {
            EXPECT_EQ(data, nullptr);
            continue;
        }
        EXPECT_NE(data, nullptr);
        // EXPECT_NE records the failure but goes on, so this guard keeps the null pointer from
        // being used and lets the other cases run.
        if (!data)
            continue;
        EXPECT_TRUE(data->hasFormat(QStringLiteral("text/uri-list")));
        EXPECT_EQ(data->urls().size(), 1);
        if (data->urls().size() != 1)
            continue;
        EXPECT_EQ(data->urls()[0], QUrl::fromLocalFile(c.handed));
        // A URL made from a relative path would depend on the folder of the program that receives
        // the drop.
        EXPECT_FALSE(data->urls()[0].isRelative());
        EXPECT_TRUE(QDir::isAbsolutePath(data->urls()[0].toLocalFile()));
        // The text form may use the platform's own separators, so they are turned back to slashes
        // before the comparison.
        EXPECT_EQ(QDir::fromNativeSeparators(data->text()), c.handed);
    }
}

} // namespace
