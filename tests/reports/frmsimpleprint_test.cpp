// SPDX-License-Identifier: GPL-3.0-or-later
// The quick print window: opening on the main window's results, refusals,
// the usage tips, column edits and moves, and the saved layout.
#include "QuickPrintFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>

using namespace corvane;
using namespace corvane::test;

namespace {

// The query already carries its own sort, which the window keeps and later writes into the saved
// layout. The tests expect two songs from it.
const QString kAlbumQuery = QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'DJ012' ORDER BY [TrackNumber]");

TEST_F(QuickPrintTest, OpensOnTheMainResultsWithEveryCategorySortedByTrack)
{
    // This query names two columns and has no sort. The window keeps its WHERE part, widens the
    // column list to * because no saved column file exists, and appends ORDER BY [TrackNumber].
    frmSimplePrint *w = openOn(QStringLiteral("SELECT [ID],[Song_Title] FROM MUSIC WHERE [Artist] = 'Island Circuit'"));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Simple Print Window"));
    const QString expected =
        QStringLiteral("SELECT * FROM MUSIC WHERE [Artist] = 'Island Circuit' ORDER BY [TrackNumber]");
    EXPECT_EQ(w->Data1->recordSource(), expected);
    EXPECT_EQ(state().sql[0], expected);
    // The second data source gets the same filter without a sort. The comparison is exact, so the
    // different letter case of the keywords counts.
    EXPECT_EQ(w->Data2->recordSource(), QStringLiteral("Select * from music WHERE [Artist] = 'Island Circuit'"));
    EXPECT_EQ(gridFields(w), demoCategories());
    EXPECT_EQ(w->grid1->rowCount(), 2);
    EXPECT_EQ(w->grid1->cellText(0, 1), QStringLiteral("Reggae on the Rooftop"));
    EXPECT_EQ(comboItems(w->Combo1), demoCategories());
    EXPECT_EQ(comboItems(w->Combo2), demoCategories());
    EXPECT_EQ(comboItems(w->Combo3), demoCategories());
    // The tooltip names the category selected for removal, which is ID, the first one, right after
    // opening.
    EXPECT_EQ(w->cmdRem->toolTip(), QStringLiteral("Remove ID from the report below"));
    EXPECT_FALSE(w->grid1->allowUpdate()); // a printout changes no song
    // the main window's own results are left alone
    EXPECT_EQ(main->frmData->recordSource(),
              QStringLiteral("SELECT [ID],[Song_Title] FROM MUSIC WHERE [Artist] = 'Island Circuit'"));
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

TEST_F(QuickPrintTest, OpensFromTheButtonAndFromTheAlbumPaperList)
{
    env.write("firsts.txt", "01-01-2026\r\n"); // the first-search note was shown in an earlier run
    // nothing listed: the button refuses
    main->frmData->setRecordSource(QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'none'"));
    main->frmData->refresh();
    main->menuItem(QStringLiteral("cmdPrintGrid"))->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("nothing in the search grid to print"));
    EXPECT_FALSE(Forms::isLoaded<frmSimplePrint>());

    // the button: the main window steps aside for the quick print
    main->frmData->setRecordSource(kAlbumQuery);
    // The button judges by the rows listed, so the query has to be run before it is pressed. The
    // same button refused above, when the query matched nothing.
    main->frmData->refresh();
    main->menuItem(QStringLiteral("cmdPrintGrid"))->trigger();
    frmSimplePrint *w = Forms::find<frmSimplePrint>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(w->grid1->rowCount(), 2);

    // the main window active again: the quick print goes
    Forms::show(main);
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmSimplePrint>());
    EXPECT_TRUE(main->isVisible());

    // the album paper list: the songs of the current row's album, the main window stays
    main->DBGrid1->setRow(0);
    main->menuItem(QStringLiteral("mnuRCPrintLabel"))->trigger();
    env.processEvents();
    w = Forms::find<frmSimplePrint>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(main->isVisible());
    // Taking section 0 at " ORDER BY" keeps the text before the sort, so this check covers the
    // filter and leaves the order open.
    EXPECT_EQ(w->Data1->recordSource().section(QStringLiteral(" ORDER BY"), 0, 0),
              QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'DJ012'"));
    EXPECT_EQ(w->grid1->rowCount(), 2);
}

TEST_F(QuickPrintTest, ClosingTheMainWindowClosesTheQuickPrint)
{
    ASSERT_NE(openOn(kAlbumQuery), nullptr);
    // Leaving the quick print normally shows the main window again. When the main window itself is
    // what closes, that step must not happen, or the program would be left with a window the user
    // had just closed.
    EXPECT_TRUE(Forms::unload(main));
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmSimplePrint>());
    EXPECT_TRUE(Forms::loaded().isEmpty()); // and nothing brought the main window back
}

TEST_F(QuickPrintTest, OnlyASearchOpensIt)
{
    // A semicolon outside quotes is refused and the window goes; inside quotes it is plain search
    // text, and so are the words DELETE and ORDER BY. An empty query brings a message, yet the
    // window stays loaded, so message and staysLoaded have to be separate columns.
    const struct {
        const char *query;
        const char *message; // nullptr: opens without a word
        bool staysLoaded;
    } cases[] = {
        {"", "no search data on main search grid. Search first then come to this screen.", true},
        {"SELECT * FROM MUSIC WHERE [Artist] = 'x'; DELETE * FROM MUSIC", "SORRY ; is not a valid search item for a query",
         false},
        {"SELECT * FROM MUSIC WHERE [Song_Title] LIKE '*Delete Me*'", nullptr, true},
        {"SELECT * FROM MUSIC WHERE [Song_Title] LIKE '*a;b ORDER BY x*'", nullptr, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        // Messages pile up across rounds, and the exact comparison below needs those of this round
        // alone.
        env.dialogs.clear();
        main->frmData->setRecordSource(QString::fromUtf8(c.query));
        frmSimplePrint *w = Forms::show<frmSimplePrint>();
        env.processEvents();
        EXPECT_EQ(Forms::isLoaded<frmSimplePrint>(), c.staysLoaded);
        if (c.message) {
            EXPECT_EQ(env.dialogs.messages(), QStringList(QString::fromUtf8(c.message)));
        } else {
            EXPECT_TRUE(env.dialogs.messages().isEmpty());
        }
        // After a refusal the window is already unloaded, so the pointer is used just in the cases
        // where it stays.
        if (w && c.staysLoaded)
            Forms::unload(w);
        env.processEvents();
        EXPECT_TRUE(main->isVisible());
    }
}

TEST_F(QuickPrintTest, LoadErrorIsReportedWithTheQueryAndClosesTheWindow)
{
    main->frmData->setRecordSource(kAlbumQuery);
    // The query itself is acceptable; pointing at a database file that does not exist makes the
    // load fail at a later step than the refusals above.
    main->frmData->setDatabaseName(env.path(QStringLiteral("gone.mdb")));
    Forms::show<frmSimplePrint>();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmSimplePrint>());
    ASSERT_EQ(env.dialogs.messages().size(), 1);
    const QString m = env.dialogs.messages().first();
    // Beginning and end are checked separately because the error description between them depends
    // on the database layer.
    EXPECT_TRUE(m.startsWith(QStringLiteral("PROGRAM error in form load SIMPLEPRINT "))) << m.toStdString();
    EXPECT_TRUE(m.endsWith(QStringLiteral("   QRY=") + kAlbumQuery)) << m.toStdString();
}

TEST_F(QuickPrintTest, UsageTipsComeWithTheFirstTwoClicksOnly)
{
    frmSimplePrint *w = openOn(kAlbumQuery);
    ASSERT_NE(w, nullptr);
    // The click signal is emitted directly, so no mouse position is involved. Three clicks must
    // give two messages: the third passes in silence.
    for (int i = 0; i < 3; ++i)
        emit w->grid1->click();
    ASSERT_EQ(env.dialogs.messages().size(), 2);
    EXPECT_EQ(env.dialogs.messages().first(),
              QStringLiteral("Options: Click and hold down the mouse between columns to drag them to the left (more "
                             "closed) or to the right (more open)\r\n\r\nRight-mouse click to move columns to the left "
                             "or right by one location\r\n\r\nor click the column name to SORT it"));
}

TEST_F(QuickPrintTest, AddAndRemoveChangeOnlyTheColumnsAndKeepTheFirstColumnsFont)
{
    // The file lists one category per line in column order, and the window builds its SELECT list
    // from it: these two lines become [Artist],[Song_Title].
    env.write("musicssf.txt", "Artist\r\nSong_Title\r\n");
    frmSimplePrint *w = openOn(QStringLiteral("SELECT * FROM MUSIC WHERE [Artist] = 'Island Circuit' ORDER BY [Artist]"));
    ASSERT_NE(w, nullptr);
    // Everything from FROM onwards is held in one string, so each comparison below shows that an
    // edit rewrote the column list and left filter and sort as they were.
    const QString tail = QStringLiteral(" FROM MUSIC WHERE [Artist] = 'Island Circuit' ORDER BY [Artist]");
    ASSERT_EQ(state().sql[0], QStringLiteral("SELECT [Artist],[Song_Title]") + tail);
    // The first column alone gets this look. Changing the query rebuilds the columns, and the loop
    // below expects the look on all four, including the newly added ones.
    w->grid1->columns(0).setFont(DBGridFont{QStringLiteral("Courier"), 14, true});
    w->grid1->columns(0).setForeColor(vbcolor::rgb(0, 128, 0));

    w->Combo3->setCurrentText(QStringLiteral("BPM"));
    // Yes puts the category in front, giving [BPM],[Artist],[Song_Title]. No puts it at the end
    // and adds a message to say so, while Yes leaves the question as the sole message.
    env.dialogs.answer(Answer::Yes, "Add BPM to the leftmost position or NO = put it on the rightmost position");
    w->cmdAddField->click();
    EXPECT_EQ(state().sql[0], QStringLiteral("SELECT [BPM],[Artist],[Song_Title]") + tail);
    EXPECT_EQ(gridFields(w), QStringList({"BPM", "Artist", "Song_Title"}));
    EXPECT_EQ(env.dialogs.messages().size(), 1); // the question alone

    w->Combo3->setCurrentText(QStringLiteral("Decade"));
    env.dialogs.answer(Answer::No);
    w->cmdAddField->click();
    EXPECT_EQ(gridFields(w), QStringList({"BPM", "Artist", "Song_Title", "Decade"}));
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("added Decade to the far right side of the grid data below"));
    // The removal list grows at its end in the order of adding, so BPM comes third here although
    // it is the leftmost column of the grid.
    EXPECT_EQ(comboItems(w->Combo1), QStringList({"Artist", "Song_Title", "BPM", "Decade"}));
    for (int i = 0; i < w->grid1->columnCount(); ++i) {
        EXPECT_EQ(w->grid1->columns(i).font(), (DBGridFont{QStringLiteral("Courier"), 14, true})) << i;
        EXPECT_EQ(w->grid1->columns(i).foreColor(), vbcolor::rgb(0, 128, 0)) << i;
    }

    w->Combo3->setCurrentText(QStringLiteral("Artist"));
    // A category already shown is turned down before the question about its position, so no answer
    // is scripted here.
    w->cmdAddField->click();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("Already in there or it is the first category added."));

    w->Combo1->setCurrentText(QStringLiteral("Artist"));
    w->cmdRem->click();
    EXPECT_EQ(state().sql[0], QStringLiteral("SELECT [BPM],[Song_Title],[Decade]") + tail);
    // A removal fills this list again from the query. Merely dropping Artist from the old list
    // would have given Song_Title, BPM, Decade; the result follows the column order instead.
    EXPECT_EQ(comboItems(w->Combo1), QStringList({"BPM", "Song_Title", "Decade"}));
    EXPECT_TRUE(w->cmdRem->isEnabled());
}

TEST_F(QuickPrintTest, RemovingTheOnlyColumnIsRefusedAndAFailedAddKeepsTheQuery)
{
    env.write("musicssf.txt", "Song_Title\r\n");
    frmSimplePrint *w = openOn(kAlbumQuery);
    ASSERT_NE(w, nullptr);
    const QString before = state().sql[0];
    w->Combo1->setCurrentText(QStringLiteral("Song_Title"));
    // Taking away the last column would leave a SELECT with no column list, so the window refuses
    // and keeps both query and grid.
    w->cmdRem->click();
    EXPECT_EQ(env.dialogs.lastMessage(),
              QStringLiteral("you need to add another category before you can delete this one"));
    EXPECT_EQ(state().sql[0], before);
    EXPECT_EQ(gridFields(w), QStringList({"Song_Title"}));

    // a category the catalogue no longer has (renamed while the window is open)
    w->Combo3->addItem(QStringLiteral("Gone Category"));
    // The name exists in this box and not in the table, so the changed query fails when it runs.
    // The stored query, the data source and the grid must all return to their earlier state, and
    // the window stays open.
    w->Combo3->setCurrentText(QStringLiteral("Gone Category"));
    env.dialogs.answer(Answer::Yes);
    w->cmdAddField->click();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("error ADDING a column on simple printout ")));
    EXPECT_EQ(state().sql[0], before);
    EXPECT_EQ(w->Data1->recordSource(), before);
    EXPECT_EQ(gridFields(w), QStringList({"Song_Title"}));
    EXPECT_TRUE(Forms::isLoaded<frmSimplePrint>());
}

TEST_F(QuickPrintTest, RightClickMovesTheCurrentColumnAndTheSaveKeepsTheMove)
{
    env.write("musicssf.txt", "ID\r\nSong_Title\r\nArtist\r\n");
    frmSimplePrint *w = openOn(kAlbumQuery);
    ASSERT_NE(w, nullptr);
    const QString query = state().sql[0];

    // The current column is set before the right click because the menu takes its texts and
    // enabled states from it. Column 0 has no left neighbour, so just the move to the right is
    // offered.
    w->grid1->setCol(0);
    emit w->grid1->mouseDown(DBGrid::RightButton, 0, 100, 100);
    // The popup is closed so that the test can go on; its entries keep their state and can still
    // be triggered.
    w->mnuRC->close();
    EXPECT_FALSE(w->mnuRCLeft->isEnabled());
    EXPECT_TRUE(w->mnuRCRight->isEnabled());
    EXPECT_EQ(w->mnuRCRight->text(), QStringLiteral("Move ID to the RIGHT"));
    w->mnuRCRight->trigger();
    // This compares the order on screen, which a move changes without touching the query.
    EXPECT_EQ(shownFields(w), QStringList({"Song_Title", "ID", "Artist"}));

    // Position 2 is the last of three columns, so the enabled states are the mirror image of the
    // first case.
    w->grid1->setCol(2);
    emit w->grid1->mouseDown(DBGrid::RightButton, 0, 100, 100);
    w->mnuRC->close();
    EXPECT_TRUE(w->mnuRCLeft->isEnabled());
    EXPECT_EQ(w->mnuRCLeft->text(), QStringLiteral("Move Artist to the LEFT"));
    EXPECT_FALSE(w->mnuRCRight->isEnabled());
    // other buttons bring no menu
    emit w->grid1->mouseDown(DBGrid::LeftButton, 0, 100, 100);

    // a move changes neither the query nor the list to remove from
    EXPECT_EQ(state().sql[0], query);
    EXPECT_EQ(comboItems(w->Combo1), QStringList({"ID", "Song_Title", "Artist"}));
    w->cmdSaveThis->click();
    // The save follows the order on screen, not that of the query: ID stood first in the query but
    // is written second.
    EXPECT_EQ(env.read("musicssf.txt"), "Song_Title\r\nID\r\nArtist\r\n");

    Forms::unload(w);
    env.processEvents();
    w = openOn(kAlbumQuery);
    ASSERT_NE(w, nullptr);
    // At the next opening the file is read back, so the moved order becomes the starting order.
    EXPECT_EQ(shownFields(w), QStringList({"Song_Title", "ID", "Artist"}));
}

TEST_F(QuickPrintTest, SavedLayoutComesBackAtTheNextOpening)
{
    env.write("musicssf.txt", "ID\r\nSong_Title\r\nBPM\r\n");
    frmSimplePrint *w = openOn(kAlbumQuery);
    ASSERT_NE(w, nullptr);
    w->grid1->columns(0).setWidth(150); // too narrow to show
    w->grid1->columns(1).setWidth(3000);
    w->grid1->columns(2).setBackColor(vbcolor::rgb(255, 255, 0));
    w->grid1->setRowHeight(400);
    // A click on the box takes effect at once on the columns shown, before anything is saved.
    w->chkwraptext->click();
    EXPECT_TRUE(w->grid1->columns(1).wrapText());
    w->cmdSaveThis->click();
    // The sort clause is stored with its keywords, and the wrap setting is a bare word on a line
    // of its own.
    EXPECT_EQ(env.read("musicss.lay"), "orderby=ORDER BY [TrackNumber]\r\nwraptext\r\n");
    // The first line is the row height and each further line is one column, starting with width
    // and field name. Positive numbers are written with a leading blank where a minus sign would
    // stand, so 400 becomes " 400" inside the quotes.
    EXPECT_TRUE(env.read("musicss.grd").startsWith("\" 400\"\r\n\" 150\",\"ID\",\"10\","));
    Forms::unload(w);
    env.processEvents();

    w = openOn(kAlbumQuery);
    ASSERT_NE(w, nullptr);
    // The stored width of 150 falls below what the window shows, so the column comes back hidden;
    // the one saved at 3000 returns with its full width.
    EXPECT_FALSE(w->grid1->columns(0).visible());
    EXPECT_EQ(w->grid1->columns(1).width(), 3000.0);
    EXPECT_EQ(w->grid1->columns(2).backColor(), vbcolor::rgb(255, 255, 0));
    EXPECT_EQ(w->grid1->rowHeight(), 400.0);
    EXPECT_TRUE(w->chkwraptext->isChecked());
    EXPECT_TRUE(w->grid1->columns(2).wrapText());
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

TEST_F(QuickPrintTest, LayoutFilesApplyOnlyWithTheSettingsFile)
{
    // The column line holds the width 2500 near its start and the text colour 255 at its end; both
    // are checked once the line is applied. The width serves as the marker for whether the file
    // was used at all.
    const QByteArray grd = "\" 225\"\r\n\" 2500\",\"ID\",\"10\",\"Arial\",12,#TRUE#,-2147483643,255\r\n";
    // only the column layout: nothing applied
    env.write("musicssf.txt", "ID\r\nArtist\r\n");
    env.write("musicss.grd", grd);
    frmSimplePrint *w = openOn(kAlbumQuery);
    ASSERT_NE(w, nullptr);
    EXPECT_NE(w->grid1->columns(0).width(), 2500.0);
    // The layout files are read on opening, so the window is unloaded before each new combination
    // is set up.
    Forms::unload(w);
    env.processEvents();

    // only the settings file: the wrap setting and nothing else
    QFile::remove(env.path("musicss.grd"));
    env.write("musicss.lay", "orderby=\r\nwraptext\r\n");
    w = openOn(kAlbumQuery);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->chkwraptext->isChecked());
    EXPECT_NE(w->grid1->columns(0).width(), 2500.0);
    Forms::unload(w);
    env.processEvents();

    // both, with more column lines than columns: the first applied, then the message
    env.write("musicss.grd", grd + "\" 900\",\"Artist\",\"10\",\"Arial\",9,#FALSE#,0,0\r\n"
                                   "\" 900\",\"BPM\",\"3\",\"Arial\",9,#FALSE#,0,0\r\n");
    // The grid has two columns, ID and Artist, but the file now has three column lines. Lines one
    // and two find their columns; the third asks for index 2, which is out of range, and brings
    // the message. What was applied before that stays in place.
    w = openOn(kAlbumQuery);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->grid1->columns(0).width(), 2500.0);
    EXPECT_EQ(w->grid1->columns(0).foreColor(), 255);
    EXPECT_EQ(env.dialogs.lastMessage(),
              QStringLiteral("program error   importcol sub     Subscript out of range   YOU MAY HAVE CHANGED THE "
                             "CATEGORIES THAT THIS REPORT USES.  PLEASE DELETE THE REPORT AND RE-CREATE IT"));
}

TEST_F(QuickPrintTest, RenamedCategoryShowsEveryCategoryWithTheSavedColumnsByPosition)
{
    env.write("musicssf.txt", "Song_Title\r\nSinger\r\n");
    env.write("musicss.lay", "orderby=\r\n");
    env.write("musicss.grd", "\" 225\"\r\n\" 2000\",\"Song_Title\",\"10\",\"Arial\",10,#FALSE#,0,0\r\n");
    frmSimplePrint *w = openOn(kAlbumQuery);
    ASSERT_NE(w, nullptr);
    // Singer is not a category of the table, so the column file cannot be used. The window deletes
    // it and falls back to showing all categories.
    EXPECT_FALSE(env.exists("musicssf.txt"));
    EXPECT_EQ(w->grid1->columnCount(), state().fieldcount);
    // The saved column lines are applied by position and bring their field along. Without that,
    // column 0 would show ID, the first category of the table.
    EXPECT_EQ(w->grid1->columns(0).dataField(), QStringLiteral("Song_Title"));
    EXPECT_EQ(w->grid1->columns(0).width(), 2000.0);
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

TEST_F(QuickPrintTest, AStoredColumnWhoseFieldTheQueryLacksKeepsItsOwnField)
{
    // A category name holding a double quote cannot be written whole
    // between the file's quotes: it reads back cut short.
    env.write("musicssf.txt", "Song_Title\r\nArtist\r\n");
    // The settings file carries an empty sort, but it has to exist, since the column layout is not
    // applied without it.
    env.write("musicss.lay", "orderby=\r\n");
    env.write("musicss.grd", "\" 225\"\r\n\" 2000\",\"Say \"Hi\"\",\"10\",\"Arial\",10,#FALSE#,0,0\r\n"
                             "\" 1500\",\"Artist\",\"10\",\"Arial\",10,#FALSE#,0,0\r\n");
    frmSimplePrint *w = openOn(kAlbumQuery);
    ASSERT_NE(w, nullptr);
    // The shortened name matches no field of the query, so the column keeps the field it got from
    // the query while the stored width of 2000 still applies.
    EXPECT_EQ(w->grid1->columns(0).dataField(), QStringLiteral("Song_Title"));
    EXPECT_EQ(w->grid1->columns(0).width(), 2000.0);
    // A column tied to an unknown field would have nothing to show, so a filled cell confirms that
    // the field is a real one.
    EXPECT_FALSE(w->grid1->cellText(0, 0).isEmpty());
    // The odd quotes in the line before must not shift the reading: the second line still lands on
    // the second column with its own width.
    EXPECT_EQ(w->grid1->columns(1).dataField(), QStringLiteral("Artist"));
    EXPECT_EQ(w->grid1->columns(1).width(), 1500.0);
}

TEST_F(QuickPrintTest, ResetDeletesTheLayoutAndCloses)
{
    for (const char *f : {"musicss.lay", "musicss.grd"})
        env.write(QString::fromUtf8(f), "x\r\n");
    // ID is a real category, so opening the window keeps this file. With an unknown name the
    // opening itself would delete it, and its absence later would prove nothing about the reset.
    env.write("musicssf.txt", "ID\r\n");
    env.write("musicsstitle.grd", "Album [[ID]]\r\n 2 \r\nArial\r\n 10 \r\nFalse\r\n 0 \r\n 0 \r\n");
    frmSimplePrint *w = openOn(kAlbumQuery);
    ASSERT_NE(w, nullptr);
    // The layout files hold a mere "x", and whatever opening on them reports is dropped here, so
    // the first message checked below comes from the reset.
    env.dialogs.clear();
    w->cmdRemove->click();
    env.processEvents();
    EXPECT_EQ(env.dialogs.messages().value(0), QStringLiteral("This screen will exit to reset the grid"));
    EXPECT_FALSE(Forms::isLoaded<frmSimplePrint>());
    EXPECT_TRUE(main->isVisible());
    for (const char *f : {"musicssf.txt", "musicss.lay", "musicss.grd"})
        EXPECT_FALSE(env.exists(QString::fromUtf8(f))) << f;
    // The title has a file of its own, and a reset of the columns leaves it alone.
    EXPECT_TRUE(env.exists("musicsstitle.grd"));
}

TEST_F(QuickPrintTest, ExitShowsTheMainWindowAgain)
{
    // The main window is hidden by hand first; otherwise it would be visible at the end whether or
    // not the exit shows it.
    main->hide();
    frmSimplePrint *w = openOn(kAlbumQuery);
    ASSERT_NE(w, nullptr);
    w->mnufileexit->trigger();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmSimplePrint>());
    EXPECT_TRUE(main->isVisible());
}

} // namespace
