// SPDX-License-Identifier: GPL-3.0-or-later
// The search area and the grid layout items of the main window, driven
// through its controls on the demo catalogue.
#include "app/frmMusic.h"
#include "app/shared/AppState.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "search/MusicSearch.h"
#include "search/frmCustom.h"
#include "support/TestEnvironment.h"
#include "support/forms/MainWindowFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Drives the main window through its boxes, buttons and menu items, then reads the results from
// the SQL in state().sql[0], the match label, the grid and the files in the test folder. The
// constructor prepares that folder before a test body runs, and show() then loads the window from
// it, so a test that needs a different file writes it before calling show(). choose() picks an
// entry by its text and loseFocus() fakes the focus change that makes a box save its choice. Tests
// of saved settings reload the window and read the controls again.
class MainWindowSearch : public CorvaneTest {
protected:
    MainWindowSearch()
    {
        prepareMainWindow(env);
        env.write(QStringLiteral("firsts.txt"), "01-01-2026\r\n");
    }
    // Runs the event loop once after showing, so work queued during loading is done before a test
    // looks at the controls. Tests go on using the returned pointer after Forms::reload(), which
    // therefore has to leave the object alive.
    frmMusic *show()
    {
        frmMusic *w = Forms::show<frmMusic>();
        env.processEvents();
        return w;
    }
    static void choose(QComboBox *box, const QString &text)
    {
        const int i = box->findText(text);
        // A failed ASSERT leaves only this helper, not the calling test, which would go on with
        // the old selection. The text in the failure message tells which entry was not found.
        ASSERT_GE(i, 0) << text.toStdString();
        search::selectEntry(box, i);
    }
    // sendEvent() runs the handler before it returns and does not take ownership, so the event can
    // live on the stack and its effects can be checked at once. With no reason given, Qt uses
    // OtherFocusReason, which the box treats as a move to another control.
    static void loseFocus(QWidget *w)
    {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(w, &out);
    }
};

} // namespace

TEST_F(MainWindowSearch, LoadSelectsTheSavedSearchCategory)
{
    frmMusic *w = show();
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Song_Title"));
    EXPECT_EQ(env.read(QStringLiteral("music_search.ord")), QByteArray("Song_Title\r\n"));
    EXPECT_EQ(w->Combo1->itemText(0), QStringLiteral("ID"));

    choose(w->Combo1, QStringLiteral("Artist"));
    // The choice is saved when the focus leaves the box, not when the entry is picked, so this has
    // to come before the file is read.
    loseFocus(w->Combo1);
    EXPECT_EQ(env.read(QStringLiteral("music_search.ord")), QByteArray("Artist\r\n"));
    Forms::reload(w);
    env.processEvents();
    // The box started at Song_Title, so Artist here shows that the choice came through the reload.
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Artist"));
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

// The category is kept when the focus moves to another control, not when
// the window gives it up to a box or another window: the box of the
// handler's own error report would set the handler off again and again.
TEST_F(MainWindowSearch, TheSearchCategoryIsKeptOnlyWhenTheFocusMovesToAnotherControl)
{
    frmMusic *w = show();
    const struct {
        const char *what;
        Qt::FocusReason reason;
        bool kept;
    } cases[] = {
        {"a click elsewhere", Qt::MouseFocusReason, true},
        {"the tab key", Qt::TabFocusReason, true},
        {"by the program", Qt::OtherFocusReason, true},
        {"a message box or another window comes up", Qt::ActiveWindowFocusReason, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts from the same file. Without this the last case would find the Artist
        // saved by the round before it and fail, although nothing was written.
        env.write(QStringLiteral("music_search.ord"), "Song_Title\r\n");
        choose(w->Combo1, QStringLiteral("Artist"));
        // The reason is the only thing that differs between the rounds. With
        // ActiveWindowFocusReason the box shows Artist while the file stays at Song_Title.
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QCoreApplication::sendEvent(w->Combo1, &out);
        EXPECT_EQ(env.read(QStringLiteral("music_search.ord")),
                  c.kept ? QByteArray("Artist\r\n") : QByteArray("Song_Title\r\n"));
    }
}

// A category file that cannot be written gives one error report, however
// often its boxes take the focus from the box and give it back.
TEST_F(MainWindowSearch, ACategoryFileThatCannotBeWrittenGivesOneReport)
{
    frmMusic *w = show();
    // The file has to go first, because mkdir() fails while a file of that name exists. With a
    // folder in its place, opening the name for writing fails.
    QFile::remove(env.path(QStringLiteral("music_search.ord")));
    ASSERT_TRUE(QDir(env.folder()).mkdir(QStringLiteral("music_search.ord")));
    choose(w->Combo1, QStringLiteral("Artist"));
    env.dialogs.clear();
    env.dialogs.answerTheRestSafely();
    // Plays what a real message box does to the focus: the window loses it when the box comes up
    // and gets it back when the box closes. If the handler tried to save on this focus loss too,
    // it would fail again and add a second report.
    env.dialogs.whileShown([&] {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(w->Combo1, &out);
        QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(w->Combo1, &in);
    });
    // This focus loss has a reason that does save, so it sets off the one failing write.
    loseFocus(w->Combo1);
    // Takes the callback away again, since it refers to the local variable w and must not run
    // after the test ends.
    env.dialogs.whileShown({});
    int reports = 0;
    // Counts only the messages that start as error reports, so a different message would not upset
    // the result.
    for (const QString &m : env.dialogs.messages())
        reports += m.startsWith(QStringLiteral("PROGRAM ERROR")) ? 1 : 0;
    EXPECT_EQ(reports, 1) << env.dialogs.messages().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(MainWindowSearch, EnterInABoxSearchesAndEscEmptiesIt)
{
    frmMusic *w = show();
    choose(w->Combo1, QStringLiteral("Artist"));
    // The trailing space is typed on purpose: the search trims it, so the SQL gets '*velvet*' and
    // the box itself is rewritten to "velvet".
    QTest::keyClicks(w->txtC, QStringLiteral("velvet "));
    QTest::keyClick(w->txtC, Qt::Key_Return);
    EXPECT_EQ(state().sql[0], state().selectlist + QStringLiteral(" FROM MUSIC WHERE [Artist] LIKE '*velvet*' ORDER BY [Artist]"));
    EXPECT_EQ(w->lblNumberSongs->text(), QStringLiteral(" 3 matched"));
    EXPECT_EQ(w->txtC->text(), QStringLiteral("velvet"));

    QTest::keyClick(w->txtC, Qt::Key_Escape);
    EXPECT_TRUE(w->txtC->text().isEmpty());

    // The second box: Enter searches with both filters.
    w->txtC->setText(QStringLiteral("DJ00"));
    // Sorting depends on the category: Artist sorts by itself alone, while ID adds [TrackNumber]
    // as a second key.
    choose(w->Combo1, QStringLiteral("ID"));
    choose(w->Combo2, QStringLiteral("Type_of_Music"));
    // The operator decides the form of the filter. "=" gives [Type_of_Music] = 'Disco' without
    // wildcards, while the first box still gives LIKE '*DJ00*'.
    w->Combo3->setCurrentText(QStringLiteral("="));
    QTest::keyClicks(w->txtC2, QStringLiteral("Disco"));
    // Key_Enter is the keypad key and Key_Return, used above, the main one. Qt reports them as
    // different keys, so both are tried.
    QTest::keyClick(w->txtC2, Qt::Key_Enter);
    EXPECT_EQ(state().sql[0], state().selectlist
                                  + QStringLiteral(" FROM MUSIC WHERE [ID] LIKE '*DJ00*' AND [Type_of_Music] = 'Disco' "
                                                   "ORDER BY [ID],[TrackNumber]"));
    EXPECT_EQ(w->lblNumberSongs->text(), QStringLiteral(" 2 matched"));
    QTest::keyClick(w->txtC2, Qt::Key_Escape);
    EXPECT_TRUE(w->txtC2->text().isEmpty());
}

TEST_F(MainWindowSearch, ButtonsSearchAndListEverything)
{
    frmMusic *w = show();
    choose(w->Combo1, QStringLiteral("Song_Title"));
    w->txtC->setText(QStringLiteral("nothing like this"));
    w->Command4->click();
    EXPECT_EQ(w->lblNumberSongs->text(), QStringLiteral("ZERO SONGS"));
    EXPECT_EQ(w->DBGrid1->caption(), QStringLiteral("NO RESULTS FOUND FOR->nothing like this on last search."));

    // Listing everything has to undo the failed search: the record source is the whole table
    // again, the caption loses its "no results" text and the stored SQL is emptied.
    w->Command9->click();
    EXPECT_EQ(w->frmData->recordSource(), QStringLiteral("Select * from [Music]"));
    EXPECT_EQ(w->DBGrid1->caption(), frmMusic::kept().gridcaption);
    EXPECT_EQ(w->DBGrid1->columnCount(), state().fieldcount);
    EXPECT_TRUE(state().sql[0].isEmpty());

    // Custom Search: the custom search window takes the main window's place.
    w->Command1->click();
    // An ASSERT, because the next lines use the result of find() without a check.
    ASSERT_TRUE(Forms::isLoaded<frmCustom>());
    EXPECT_TRUE(Forms::find<frmCustom>()->isVisible());
    EXPECT_FALSE(w->isVisible());
    Forms::find<frmCustom>()->Command2->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(Forms::isLoaded<frmCustom>());
}

TEST_F(MainWindowSearch, SortOptionsFollowTheSearchCategory)
{
    frmMusic *w = show();
    choose(w->Combo1, QStringLiteral("Artist"));
    choose(w->Combo4, QStringLiteral("Album Title"));
    // Picking a first sort option brings up the second box. isHidden() looks at the box's own
    // state, whereas isVisible() would also be false if a parent were hidden.
    EXPECT_FALSE(w->Combo5->isHidden());
    choose(w->Combo5, QStringLiteral("Song_Title"));
    w->txtC->setText(QStringLiteral("Hollis"));
    w->Command4->click();
    EXPECT_TRUE(state().sql[0].endsWith(QStringLiteral(" ORDER BY [Album Title],[Song_Title]")));
    // Each category has its own sort file, named after it, with one option to a line in sorting
    // order.
    EXPECT_EQ(env.read(QStringLiteral("music_sort_Artist.txt")), QByteArray("Album Title\r\nSong_Title\r\n"));

    // No sort was chosen for Song_Title, so the first box falls back to its placeholder and the
    // second one hides. Going back to Artist must bring both saved options back.
    choose(w->Combo1, QStringLiteral("Song_Title"));
    EXPECT_EQ(w->Combo4->currentText(), QStringLiteral("sort option 1"));
    EXPECT_TRUE(w->Combo5->isHidden());
    choose(w->Combo1, QStringLiteral("Artist"));
    EXPECT_EQ(w->Combo4->currentText(), QStringLiteral("Album Title"));
    EXPECT_EQ(w->Combo5->currentText(), QStringLiteral("Song_Title"));
    EXPECT_FALSE(w->Combo5->isHidden());
}

TEST_F(MainWindowSearch, ColumnLayoutOutlivesTheWindowAndResetEndsTheProgram)
{
    frmMusic *w = show();
    EXPECT_TRUE(w->DBGrid1->columns(0).wrapText());
    w->DBGrid1->columns(1).setWidth(2880);
    // The new width has to be saved before the reload, which builds the columns again from the
    // layout file.
    w->mnuSetupSaveGrid_Click();
    ASSERT_TRUE(env.exists(QStringLiteral("music_gridx_col.grx")));
    Forms::reload(w);
    env.processEvents();
    EXPECT_EQ(w->DBGrid1->columns(1).width(), 2880);

    // The answer is queued before the item is triggered, because the prompt comes up inside
    // trigger() and needs its reply there.
    env.dialogs.input(QStringLiteral("Yes"), QStringLiteral("reset the columns"));
    EXPECT_TRUE(env.endsProgram([&] { w->menuItem(QStringLiteral("mnuSetupGridReset"))->trigger(); }));
    EXPECT_FALSE(env.exists(QStringLiteral("music_gridx_col.grx")));
}

TEST_F(MainWindowSearch, GridOptionsItemsAnswer)
{
    frmMusic *w = show();
    const std::pair<QAction *, const char *> items[] = {
        {w->menuItem(QStringLiteral("mnuGridWhat")), "The grid is the search results box"},
        {w->menuItem(QStringLiteral("mnugridTaller")), "Just place your mouse cursor between the column names"},
        {w->menuItem(QStringLiteral("mnuSetupF")), "A field is the same as a category in your database."},
    };
    for (const auto &[item, text] : items) {
        item->trigger();
        // Only the start of each help text is compared, so the rest can be reworded without
        // breaking the test.
        EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QString::fromUtf8(text))) << text;
    }
    w->menuItem(QStringLiteral("mnuGridTutorial"))->trigger();
    // Stops the test before opened[0] is read from an empty list. A size of one also shows that
    // the three items above opened nothing.
    ASSERT_EQ(env.shell.opened.size(), 1);
    EXPECT_TRUE(env.shell.opened[0].endsWith(QStringLiteral("/faq.htm")));
}

TEST_F(MainWindowSearch, GridLockHoldsAfterALoadedLayout)
{
    // Has to be in place before show(), so that the window is already locked when it loads.
    env.write(QStringLiteral("grid.txt"), "Locked\r\n");
    frmMusic *w = show();
    w->mnuSetupSaveGrid_Click();
    ASSERT_TRUE(env.exists(QStringLiteral("music_gridx_col.grx")));
    // The reload now finds a saved layout as well as the lock. Applying the layout must not make
    // the grid editable again.
    Forms::reload(w);
    env.processEvents();
    EXPECT_FALSE(w->DBGrid1->allowUpdate());
    EXPECT_FALSE(w->DBGrid1->allowDelete());
    EXPECT_EQ(w->DBGrid1->marqueeStyle(), 4);
}

TEST_F(MainWindowSearch, LayoutComesBackAfterListAll)
{
    frmMusic *w = show();
    w->DBGrid1->columns(1).setWidth(2880);
    w->mnuSetupSaveGrid_Click();
    // Taken before everything is listed, since that switches the grid to one column for each field
    // and the laid-out count could no longer be read.
    const int gridColumns = w->DBGrid1->columnCount();
    w->Command9->click();
    EXPECT_EQ(w->DBGrid1->columnCount(), state().fieldcount);
    choose(w->Combo1, QStringLiteral("Artist"));
    w->txtC->setText(QStringLiteral("Hollis"));
    // A normal search after the full list must bring back both the column count and the saved
    // width, without a message.
    w->Command4->click();
    EXPECT_EQ(w->lblNumberSongs->text(), QStringLiteral(" 3 matched"));
    ASSERT_EQ(w->DBGrid1->columnCount(), gridColumns);
    EXPECT_EQ(w->DBGrid1->columns(1).width(), 2880);
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}
