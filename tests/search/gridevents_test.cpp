// SPDX-License-Identifier: GPL-3.0-or-later
// The result grid's events on the main window: header sort, keys, pop-up
// menus, the dragged file, the zero for Integer cells and the colour box.

#include "support/forms/MainWindowFixture.h"

#include "playlists/DragImage.h"
#include "search/GridEvents.h"
#include "search/SearchKept.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QUrl>

#include <memory>

using namespace corvane;
using namespace corvane::test;

namespace {

// Raises the result grid's events on a loaded main window and checks what follows. A test usually
// prepares the catalogue with setSongValue(), loads the window and searches so that the grid holds
// known rows, then emits a signal or calls a GridEvents handler. The results are read from
// state().sql, the grid, the dialogs, the files written, the shell and the drag data. The category
// that holds the file names is shared through search::kept().f4field, which some tests set
// themselves. The codes here are Windows virtual key codes, in which F1 is 112.
constexpr int F4 = 115, F5 = 116, F6 = 117, F7 = 118, F12 = 123;

class GridEventsTest : public MainWindowGrid {
protected:
    // Emits the grid's keyDown directly, so no widget needs the focus. shift adds up 1 for Shift,
    // 2 for Ctrl and 4 for Alt.
    void key(frmMusic *w, int code, int shift = 0)
    {
        int k = code;
        emit w->DBGrid1->keyDown(k, shift);
    }
    // The grid's pop-up menus of the main window, as its grid events use them.
    static search::GridEventArea menuArea(frmMusic *w)
    {
        search::GridEventArea area;
        // Points into the window, so the area must not be used after w is gone.
        area.main = &w->link();
        area.mnuRC = w->mnuRC;
        area.mnucolorbox = w->mnucolorbox;
        area.mnuChangedatawithinsearchresultsonly =
            w->menuItem(QStringLiteral("mnuChangedatawithinsearchresultsonly"));
        area.mnuchangewithindatabase = w->menuItem(QStringLiteral("mnuchangewithindatabase"));
        return area;
    }
    // A song file in the program folder.
    QString songFile(const QString &name)
    {
        env.write(name, "ID3");
        return env.path(name);
    }
};

TEST_F(GridEventsTest, HeaderClickSortsTheLastSearchAndAfterListAllTheSelectList)
{
    frmMusic *w = show();
    search(w, QStringLiteral("Artist"), QStringLiteral("Marisol"));
    // sql[3] is the last search without its sort. A header click has to build on it, or a second
    // ORDER BY could follow the first.
    const QString unsorted = state().sql[3];
    emit w->DBGrid1->headClick(column(w, QStringLiteral("BPM")));
    EXPECT_EQ(state().sql[0], unsorted + QStringLiteral(" ORDER BY [BPM]"));
    EXPECT_EQ(w->frmData->recordSource(), state().sql[0]);
    // The BPM order is the reverse of the title order for these three, so a sort by title would be
    // noticed here.
    EXPECT_EQ(shown(w), (QStringList{"Seven Summers", "Glass Avenue", "Copper Skyline"}));
    EXPECT_EQ(w->lblNumberSongs->text(), QStringLiteral(" 3 matched"));

    w->Command9->click();
    emit w->DBGrid1->headClick(column(w, QStringLiteral("Song_Title")));
    // After all songs are listed the sort starts from the select list, so the Artist filter of the
    // earlier search is not brought back.
    EXPECT_EQ(state().sql[0], state().selectlist + QStringLiteral(" from MUSIC ORDER BY [Song_Title]"));
    const QStringList all = shown(w);
    ASSERT_EQ(all.size(), demo::demoSongCount());
    QStringList sorted = all;
    // The grid's rows come sorted without regard to letter case, so the expected order has to be
    // made the same way.
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(all, sorted);
}

TEST_F(GridEventsTest, HeaderClickWithoutRowsOnlyTellsToSearchFirst)
{
    frmMusic *w = show();
    search(w, QStringLiteral("Artist"), QStringLiteral("nobody at all"));
    const QString before = w->frmData->recordSource();
    emit w->DBGrid1->headClick(0);
    EXPECT_EQ(env.dialogs.lastMessage(),
              QStringLiteral("search for an item first before you can click on a column name to sort the results"));
    EXPECT_EQ(w->frmData->recordSource(), before);
}

TEST_F(GridEventsTest, F4AsksForTheCategoryOnceAndThenOpensOnlyRealSongFiles)
{
    const QString song = songFile(QStringLiteral("neon.mp3"));
    // The two trailing spaces must go before the file is opened, as the path opened below is
    // compared without them.
    setSongValue(QStringLiteral("Neon Harbour"), QStringLiteral("location"), song + QStringLiteral("  "));
    frmMusic *w = show();
    search(w, QStringLiteral("Song_Title"), QStringLiteral("Neon Harbour"));

    // No category yet: a name that is not a category saves nothing.
    env.dialogs.input(QStringLiteral("path"), QStringLiteral("You pressed the F4 key"));
    key(w, F4);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("Sorry, path is not a valid category")));
    EXPECT_TRUE(search::kept().f4field.isEmpty());
    // The category is kept in a file named after the catalogue, and a refused name must not create
    // it.
    EXPECT_FALSE(env.exists(QStringLiteral("music.mdb_pfld.txt")));

    // F5 without the category adds nothing.
    key(w, F5);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("You need to go to grid options")));
    EXPECT_EQ(w->List1->count(), 0);

    // A category in any letter case is saved; the file opens on the next F4.
    env.dialogs.input(QStringLiteral(" LOCATION "));
    // The spaces around the name are cut but its letter case is kept, so LOCATION is saved for the
    // field location. This F4 saves the category and opens nothing.
    key(w, F4);
    EXPECT_EQ(env.read(QStringLiteral("music.mdb_pfld.txt")), QByteArray("LOCATION\r\n"));
    EXPECT_TRUE(env.shell.opened.isEmpty());
    key(w, F4);
    EXPECT_EQ(env.shell.opened, QStringList{song});

    key(w, F5);
    ASSERT_EQ(w->List1->count(), 1);
    EXPECT_EQ(w->List1->item(0)->text(), song);
    // F6 leaves the path in the image's tooltip, the same text the drag test below hands to
    // songDragData().
    key(w, F6);
    EXPECT_EQ(w->img1->toolTip(), song);
    EXPECT_TRUE(w->img1->isVisibleTo(w));
}

TEST_F(GridEventsTest, F4RefusesMissingEmptyAndProgramFiles)
{
    const QString script = songFile(QStringLiteral("tune.py"));
    const QString exe = songFile(QStringLiteral("tune.AppImage"));
    const QString executable = songFile(QStringLiteral("tune.mp3"));
    // Here the name is that of a song and the execute permission makes it a program; the two files
    // above are refused by their endings.
    QFile(executable).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString missing = env.path(QStringLiteral("gone.mp3"));
    struct Case {
        const char *title;
        QString path;
        const char *messageStart;
    } cases[] = {
        {"Neon Harbour", missing, "can't locate "},
        {"Paper Satellites", script, "Sorry, "},
        {"Midnight Ferry", exe, "Sorry, "},
        {"Copper Skyline", executable, "Sorry, "},
        {"Glass Avenue", env.folder(), "problem opening this file -->"},
        {"Seven Summers", QString(), "no data pointing to the filename"},
    };
    // Seven Summers has no path here and keeps the location it has in the demo catalogue, which
    // gives the message for no file name.
    for (const Case &c : cases)
        if (!c.path.isEmpty())
            setSongValue(QString::fromUtf8(c.title), QStringLiteral("location"), c.path);
    search::kept().f4field = QStringLiteral("location");
    frmMusic *w = show();
    // Set again so that the key has its category whatever loading the window did to the shared
    // value; without one F4 would ask for it.
    search::kept().f4field = QStringLiteral("location");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        search(w, QStringLiteral("Song_Title"), QString::fromUtf8(c.title));
        key(w, F4);
        EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QString::fromUtf8(c.messageStart)))
            << env.dialogs.lastMessage().toStdString();
    }
    EXPECT_TRUE(env.shell.opened.isEmpty());
}

TEST_F(GridEventsTest, F4WithACategoryTheResultsLackAsksAgain)
{
    frmMusic *w = show();
    search(w, QStringLiteral("Artist"), QStringLiteral("Marisol"));
    // Set after the search, to a name that is no field of the result. F4 then reports it, clears
    // it and asks again; cancelling leaves it empty.
    search::kept().f4field = QStringLiteral("path");
    env.dialogs.cancelInput(QStringLiteral("You pressed the F4 key"));
    key(w, F4);
    EXPECT_TRUE(env.dialogs.messages().contains(QStringLiteral("can't find the field/category named path")));
    EXPECT_TRUE(search::kept().f4field.isEmpty());
}

TEST_F(GridEventsTest, PlaylistKeysRunThePlaylistCommandsAndCopyTakesTheCell)
{
    // Names Song_Title, the field whose value F7 then writes to playlist.txt; F12 writes the
    // location to m3u.txt instead.
    env.write(QStringLiteral("playlistsettings.txt"), "12\r\nSong_Title\r\n");
    setSongValue(QStringLiteral("Glass Avenue"), QStringLiteral("location"), QStringLiteral("/music/glass.mp3"));
    frmMusic *w = show();
    search(w, QStringLiteral("Song_Title"), QStringLiteral("Glass Avenue"));
    key(w, F7);
    EXPECT_EQ(env.read(QStringLiteral("playlist.txt")), QByteArray("Glass Avenue\r\n"));
    key(w, F12);
    EXPECT_EQ(env.read(QStringLiteral("m3u.txt")), QByteArray("/music/glass.mp3\r\n"));
    EXPECT_TRUE(env.dialogs.messages().isEmpty());

    // The copy takes the current cell, so the column has to be set first. 67 is the key code of C.
    w->DBGrid1->setCol(column(w, QStringLiteral("Song_Title")));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    key(w, 67, 2 | 1); // Ctrl+Shift+C is not Ctrl+C
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    key(w, 67, 2);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Glass Avenue"));
}

TEST_F(GridEventsTest, F6PutsOnlyASongsOwnFileOnTheDragImage)
{
    env.settings.values[QStringLiteral("Email")] = QStringLiteral("dj@example.org");
    setSongValue(QStringLiteral("Copper Skyline"), QStringLiteral("location"), QStringLiteral(" /music/copper.mp3 "));
    setSongValue(QStringLiteral("Glass Avenue"), QStringLiteral("location"), QStringLiteral("/music/glass.mp3"));
    setSongValue(QStringLiteral("Neon Harbour"), QStringLiteral("location"), QString());
    frmMusic *w = show();
    const struct {
        const char *title;
        const char *tip;
        bool shown;
    } cases[] = {
        {"Copper Skyline", "/music/copper.mp3", true},
        {"Glass Avenue", "/music/glass.mp3", true}, // the second replaces the first
        {"Neon Harbour", "", false},                 // an empty file name: nothing to hand over
    };
    // The three run in one window, so each starts from what the last one left: the empty file name
    // has to clear the tooltip and hide the image set for Glass Avenue.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        search(w, QStringLiteral("Song_Title"), QString::fromUtf8(c.title));
        key(w, F6);
        EXPECT_EQ(w->img1->toolTip(), QString::fromUtf8(c.tip));
        EXPECT_EQ(w->img1->isVisibleTo(w), c.shown);
    }
    // A song whose file is Null meets the key's error path.
    search(w, QStringLiteral("Song_Title"), QStringLiteral("Midnight Ferry"));
    // Emptied so that first() below is the message of this key press. Error 94 is Visual Basic's
    // invalid use of Null; the empty text of Neon Harbour above is not Null and just hides the
    // image.
    env.dialogs.clear();
    env.dialogs.answer(Answer::No);
    key(w, F6);
    ASSERT_FALSE(env.dialogs.messages().isEmpty());
    EXPECT_EQ(env.dialogs.messages().first(),
              QStringLiteral("F4 key error in playing or opening a file called--> or code= 94 line= 11"));
}

TEST_F(GridEventsTest, CtrlEndAndCtrlHomeMoveToTheLastAndFirstRow)
{
    frmMusic *w = show();
    search(w, QStringLiteral("Artist"), QStringLiteral("Marisol"));
    key(w, 35, 2);
    // Positions count from 0, so 2 is the last of the three rows found. 35 is the key code of End
    // and 36 that of Home.
    EXPECT_EQ(w->frmData->recordset()->absolutePosition(), 2);
    key(w, 36, 4); // Alt+Home does nothing here
    EXPECT_EQ(w->frmData->recordset()->absolutePosition(), 2);
    key(w, 36, 2);
    EXPECT_EQ(w->frmData->recordset()->absolutePosition(), 0);
}

TEST_F(GridEventsTest, DragCarriesTheSongFileAsAnAbsoluteFileOrNothing)
{
    const QString song = songFile(QStringLiteral("copper.mp3"));
    setSongValue(QStringLiteral("Copper Skyline"), QStringLiteral("location"), song);
    setSongValue(QStringLiteral("Seven Summers"), QStringLiteral("location"), QStringLiteral("music/seven.mp3"));
    setSongValue(QStringLiteral("Midnight Ferry"), QStringLiteral("location"),
                 QStringLiteral("music/ferry.mp3\n/etc/passwd"));
    frmMusic *w = show();
    const QString catalogueFolder = QFileInfo(state().catalogPath()).absolutePath();
    // No file: nothing to drag, and the drag image stays hidden.
    search(w, QStringLiteral("Song_Title"), QStringLiteral("Glass Avenue"));
    // prepareDrag() returns the drag data and also sets up the drag image, so both are checked
    // after it.
    EXPECT_EQ(w->DBGrid1->prepareDrag(), nullptr);
    EXPECT_FALSE(w->img1->isVisibleTo(w));

    const struct {
        const char *title;
        QString handed; // empty: nothing to drag
    } cases[] = {{"Copper Skyline", song},
                 // A relative location is a file beside the catalogue.
                 {"Seven Summers", catalogueFolder + "/music/seven.mp3"},
                 // A line break makes it no file name.
                 {"Midnight Ferry", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        search(w, QStringLiteral("Song_Title"), QString::fromUtf8(c.title));
        std::unique_ptr<QMimeData> data = w->DBGrid1->prepareDrag();
        if (c.handed.isEmpty()) {
            // Refused as a whole: the part before the line break is not offered as a file either.
            EXPECT_EQ(data, nullptr);
            continue;
        }
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->urls(), QList<QUrl>{QUrl::fromLocalFile(c.handed)});
        EXPECT_EQ(QDir::fromNativeSeparators(data->text()), c.handed);
        // The drag image offers the same song.
        EXPECT_TRUE(w->img1->isVisibleTo(w));
        // Built from the image's tooltip, which must therefore name the same absolute file and not
        // the relative text stored in the catalogue.
        std::unique_ptr<QMimeData> image = playlists::songDragData(w->img1->toolTip());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->urls(), data->urls());
    }
}

TEST_F(GridEventsTest, ClearedIntegerCellsStoreZeroOtherCellsStayAsTyped)
{
    frmMusic *w = show();
    search(w, QStringLiteral("Song_Title"), QStringLiteral("Neon Harbour"));
    DBGrid &g = *w->DBGrid1;
    g.setRow(0);
    const struct {
        const char *field;
        const char *typed;
        const char *stored;
    } cases[] = {{"BPM", "", "0"}, {"BPM", "fast", "0"}, {"BPM", "131", "131"}, {"TrackNumber", "", ""}};
    // BPM is an Integer field, so an entry that is no number, empty or letters, is stored as 0.
    // TrackNumber is cleared and stays without a value instead of becoming 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.typed);
        g.setCol(column(w, QString::fromUtf8(c.field)));
        g.setText(QString::fromUtf8(c.typed));
        // A new connection for each case reads what reached the file, not what the grid shows.
        auto db = dao::Database::open(env.path(QStringLiteral("music.mdb")));
        auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC WHERE [Song_Title] = 'Neon Harbour'"));
        EXPECT_EQ(rs->value(QString::fromUtf8(c.field)).toString(), QString::fromUtf8(c.stored));
    }
}

TEST_F(GridEventsTest, RightButtonOffersTheColourMenuOnlyOnTheColourBox)
{
    frmMusic *w = show();
    QList<QMenu *> popped;
    search::GridEventArea area = menuArea(w);
    // Records the menu instead of showing it, so the test can compare which one was asked for.
    area.popup = [&](QMenu *m) { popped << m; };
    search::GridEvents events(area);

    search(w, QStringLiteral("Artist"), QStringLiteral("Marisol"));
    w->DBGrid1->setCol(column(w, QStringLiteral("Artist")));
    events.DBGrid1_MouseDown(DBGrid::LeftButton, 0, 0, 0);
    EXPECT_TRUE(popped.isEmpty());
    events.DBGrid1_MouseDown(DBGrid::RightButton, 0, 0, 0);
    ASSERT_EQ(popped, QList<QMenu *>{w->mnuRC});
    // The text is made at the click from the current cell: its value in capitals and its column.
    // That is why the column is set before the click.
    EXPECT_EQ(w->menuItem(QStringLiteral("mnuchangewithindatabase"))->text(),
              QStringLiteral("Change ALL data WITHIN THE ENTIRE DATABASE that matches    MARISOL VANCE  within "
                             "column:Artist   to SOMETHING ELSE"));
    EXPECT_TRUE(w->menuItem(QStringLiteral("mnuChangedatawithinsearchresultsonly"))
                    ->text()
                    .contains(QStringLiteral("which is 3 items")));

    // The current column decides the menu, not the position, which is the same in all these
    // clicks.
    w->DBGrid1->setCol(column(w, QStringLiteral("colorbox")));
    events.DBGrid1_MouseDown(DBGrid::RightButton, 0, 0, 0);
    EXPECT_EQ(popped.last(), w->mnucolorbox);
}

TEST_F(GridEventsTest, RightButtonMenuFitsTheScreenNearItsCorner)
{
    frmMusic *w = show();
    search::GridEventArea area = menuArea(w);
    search::GridEvents events(area);

    search(w, QStringLiteral("Artist"), QStringLiteral("Marisol"));
    w->DBGrid1->setCol(column(w, QStringLiteral("Artist")));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A menu opened down and to the right would leave the screen at each point: both ways at the
    // first, to the right at the second and below at the third.
    for (const QPoint at : {screen.bottomRight() - QPoint(3, 3), QPoint(screen.right() - 3, screen.top() + 40),
                            QPoint(screen.left() + 20, screen.bottom() - 3)}) {
        // The click passes 0, 0, so the place has to come from the mouse pointer.
        QCursor::setPos(at);
        events.DBGrid1_MouseDown(DBGrid::RightButton, 0, 0, 0);
        env.processEvents();
        ASSERT_TRUE(w->mnuRC->isVisible());
        EXPECT_TRUE(screen.contains(w->mnuRC->geometry()))
            << w->mnuRC->geometry().x() << ',' << w->mnuRC->geometry().y() << ' ' << w->mnuRC->geometry().width()
            << 'x' << w->mnuRC->geometry().height();
        w->mnuRC->hide();
        env.processEvents();
    }
    // Closed, the items hold their whole texts again.
    EXPECT_EQ(w->menuItem(QStringLiteral("mnuchangewithindatabase"))->text(),
              QStringLiteral("Change ALL data WITHIN THE ENTIRE DATABASE that matches    MARISOL VANCE  within "
                             "column:Artist   to SOMETHING ELSE"));
}

TEST_F(GridEventsTest, EachColourBoxCellShowsItsOwnColour)
{
    frmMusic *w = show();
    search(w, QStringLiteral("Artist"), QStringLiteral("Marisol")); // red, empty, empty
    const int c = column(w, QStringLiteral("colorbox"));
    // The column has to ask for its style cell by cell, or its cells could not differ in colour.
    ASSERT_TRUE(w->DBGrid1->columns(c).fetchStyle());
    w->DBGrid1->setRow(1); // the current cell is not the red one
    EXPECT_EQ(w->DBGrid1->cellStyle(0, c).backColor, vbcolor::rgb(255, 0, 0));
    // Text in the colour of its background hides what the cell holds.
    EXPECT_EQ(w->DBGrid1->cellStyle(0, c).foreColor, vbcolor::rgb(255, 0, 0));
    EXPECT_EQ(w->DBGrid1->cellStyle(1, c).backColor, w->DBGrid1->columns(c).backColor());
    search(w, QStringLiteral("Song_Title"), QStringLiteral("Neon Harbour")); // green
    EXPECT_EQ(w->DBGrid1->cellStyle(0, c).backColor, vbcolor::rgb(0, 255, 0));
}

} // namespace

namespace {

TEST_F(GridEventsTest, ResizingSavesTheLayoutExceptRowsWhileLocked)
{
    frmMusic *w = show();
    const QString layout = QStringLiteral("music_gridx_col.grx");
    // Removed first, so that finding it below shows that a resize event wrote it.
    QFile::remove(env.path(layout));
    // The lock keeps a row resize from saving the layout but not a column resize; an empty word
    // lifts it.
    frmMusic::kept().lockword = QStringLiteral("locked");
    bool cancel = false;
    emit w->DBGrid1->rowResize(cancel);
    EXPECT_FALSE(env.exists(layout));
    emit w->DBGrid1->colResize(0, cancel);
    EXPECT_TRUE(env.exists(layout));
    QFile::remove(env.path(layout));
    frmMusic::kept().lockword.clear();
    emit w->DBGrid1->rowResize(cancel);
    EXPECT_TRUE(env.exists(layout));
}

} // namespace
