// SPDX-License-Identifier: GPL-3.0-or-later
// Grid fonts and colours, and the search and window options.

#include "support/forms/MainWindowFixture.h"

#include "platform/core/Numbers.h"
#include "search/SearchKept.h"
#include "search/SearchOptions.h"

#include <QAction>

using namespace corvane;
using namespace corvane::test;

namespace {

class GridLookTest : public MainWindowGrid {
protected:
    // The fixture starts without this file, so its presence later tells whether a menu command
    // saved the layout.
    QString layoutFile() { return QStringLiteral("music_gridx_col.grx"); }
};

TEST_F(GridLookTest, FontRefusalsAskAgainAndCancelChangesNothing)
{
    frmMusic *w = show();
    DBGrid &g = *w->DBGrid1;
    const int n = g.columnCount();
    // Column 1 counts from zero, so it is the one a user reaches by typing 2 in the last round of
    // questions below.
    const DBGridFont before = g.columns(1).font();

    // No, then an empty answer: nothing changes.
    env.dialogs.answer(Answer::No).input(QString());
    w->menuItem(QStringLiteral("mnuGridFont"))->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("no changes made"));

    // 301, 2.5, a column past the last and a negative one are refused in turn.
    env.dialogs.answer(Answer::No).input(QStringLiteral("301"));
    env.dialogs.answer(Answer::No).input(QStringLiteral("2.5"));
    // One past the last column is the smallest number that has to be refused for this reason, so
    // it pins the upper limit.
    env.dialogs.answer(Answer::No).input(QString::number(n + 1));
    env.dialogs.answer(Answer::No).input(QStringLiteral("-2"));
    env.dialogs.answer(Answer::No).input(QStringLiteral("2"));
    env.dialogs.cancelFont();
    w->menuItem(QStringLiteral("mnuGridFont"))->trigger();
    const QStringList m = env.dialogs.messages();
    EXPECT_TRUE(m.contains(QStringLiteral("max 300 columns")));
    EXPECT_TRUE(m.contains(QStringLiteral("single whole numbers only please")));
    EXPECT_TRUE(m.contains(QStringLiteral("there are only ") + blankLed(n)
                           + QStringLiteral(" in the search grid.  please choose another column number")));
    EXPECT_TRUE(m.contains(QStringLiteral("no negative numbers allowed. Please choose a column number")));
    // The valid column 2 was chosen but its font was cancelled, so index 1 must be unchanged and
    // no layout may have been saved.
    EXPECT_EQ(g.columns(1).font(), before);
    EXPECT_FALSE(env.exists(layoutFile()));

    // Yes: every column takes the chosen font, and the layout keeps it.
    FontChoice big;
    big.name = QStringLiteral("DejaVu Sans");
    big.size = 14;
    big.bold = true;
    big.color = QColor(0, 0, 255);
    // Yes means all columns, so no number is queued between the answer and the font.
    env.dialogs.answer(Answer::Yes).font(big);
    w->menuItem(QStringLiteral("mnuGridFont"))->trigger();
    for (int c = 0; c < n; ++c) {
        EXPECT_EQ(g.columns(c).font().size, 14);
        EXPECT_TRUE(g.columns(c).font().bold);
        // The font dialog also carries a colour, which has to end up as the column's text colour
        // and not just in its font.
        EXPECT_EQ(g.columns(c).foreColor(), vbcolor::rgb(0, 0, 255));
    }
    // The file was still absent after the cancelled round, so this save belongs to the change just
    // made.
    EXPECT_TRUE(env.exists(layoutFile()));
}

TEST_F(GridLookTest, BackgroundColourOfOneColumnOrAll)
{
    frmMusic *w = show();
    DBGrid &g = *w->DBGrid1;
    const int n = g.columnCount();
    const int before = g.columns(0).backColor();

    // The first number lies past the last column and is refused, which brings the question back
    // for the second one. Unlike the font command, this one takes 2.5 and rounds it.
    env.dialogs.input(QString::number(n + 1)).input(QStringLiteral("2.5")).color(QColor(255, 255, 0));
    w->menuItem(QStringLiteral("mnubackcolor"))->trigger();
    EXPECT_TRUE(env.dialogs.messages().contains(QStringLiteral("there are only ") + blankLed(n)
                                                + QStringLiteral(" in the search grid.  please choose another column number")));
    EXPECT_EQ(g.columns(2).backColor(), vbcolor::rgb(255, 255, 0)); // 2.5 - 1 = 1.5 goes to 2
    // Index 1 is where cutting 1.5 down to a whole number would have landed, so its old colour
    // shows that the value was rounded up.
    EXPECT_EQ(g.columns(1).backColor(), before);
    EXPECT_TRUE(env.exists(layoutFile()));

    // An empty answer here stands for all columns and is no refusal. Cancelling the colour must
    // then leave column 0 alone, which neither this command nor the one before it has painted.
    env.dialogs.input(QString()).cancelColor();
    w->menuItem(QStringLiteral("mnubackcolor"))->trigger();
    EXPECT_EQ(g.columns(0).backColor(), before);

    // The same empty answer with a colour paints the whole grid, including index 2, which was
    // yellow until now.
    env.dialogs.input(QString()).color(QColor(0, 128, 0));
    w->menuItem(QStringLiteral("mnubackcolor"))->trigger();
    for (int c = 0; c < n; ++c)
        EXPECT_EQ(g.columns(c).backColor(), vbcolor::rgb(0, 128, 0));
}

class OptionsTest : public MainWindowGrid {};

TEST_F(OptionsTest, AlbumCountLeavesTheResultsAsTheyWere)
{
    frmMusic *w = show();
    // A search runs first so that there is a bound result and a query text which the count could
    // disturb.
    search(w, QStringLiteral("Artist"), QStringLiteral("Marisol"));
    const QString source = w->frmData->recordSource();
    const QString sql0 = state().sql[0];
    w->menuItem(QStringLiteral("mnuPrintCountAlbums"))->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("Total number of albums in this collection is 13"));
    // The count needs data of its own, yet the bound source, the kept query and the three rows on
    // show must all stay as the search left them.
    EXPECT_EQ(w->frmData->recordSource(), source);
    EXPECT_EQ(state().sql[0], sql0);
    EXPECT_EQ(shown(w).size(), 3);
}

TEST_F(OptionsTest, AlbumCountCountsTheEmptyTitleAndNeedsTheCategory)
{
    // Emptying one song's title before the window opens raises the count from 13 to 14, so an
    // empty title is counted as one more album.
    setSongValue(QStringLiteral("Neon Harbour"), QStringLiteral("Album Title"), QString());
    frmMusic *w = show();
    w->menuItem(QStringLiteral("mnuPrintCountAlbums"))->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("Total number of albums in this collection is 14"));

    // The field names are counted from 1 up to and including fieldcount. Renaming the entry in
    // memory is enough to make the feature find no such category; the database itself is not
    // touched.
    for (int i = 1; i <= state().fieldcount; ++i)
        if (state().fieldname[i] == QLatin1String("Album Title"))
            state().fieldname[i] = QStringLiteral("Album");
    w->menuItem(QStringLiteral("mnuPrintCountAlbums"))->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(),
              QStringLiteral("Sorry, you need a field or category called Album Title to make this feature work"));
}

TEST_F(OptionsTest, MarkerFilesAndIdWidth)
{
    frmMusic *w = show();
    // Triggered twice on purpose: the two lines expected below show that the marker file is
    // appended to, not overwritten.
    w->menuItem(QStringLiteral("mnuGridYDel"))->trigger();
    w->menuItem(QStringLiteral("mnuGridYDel"))->trigger();
    EXPECT_EQ(env.read(QStringLiteral("clearsearch.txt")), QByteArray("12-17-2026\r\n12-17-2026\r\n"));
    EXPECT_EQ(search::kept().clearsearchflag, 1);
    // One call has to undo both earlier ones, as it deletes the whole file and clears the flag
    // with it.
    w->menuItem(QStringLiteral("mnuSearchND"))->trigger();
    EXPECT_FALSE(env.exists(QStringLiteral("clearsearch.txt")));
    EXPECT_EQ(search::kept().clearsearchflag, 0);
    search::kept().clearsearchflag = 1; // absent file: nothing changes
    w->menuItem(QStringLiteral("mnuSearchND"))->trigger();
    EXPECT_EQ(search::kept().clearsearchflag, 1);

    // The marker file and the flag in memory have to change together, first when switched on and
    // then when switched off.
    w->menuItem(QStringLiteral("mnuScreenMax"))->trigger();
    EXPECT_EQ(env.read(QStringLiteral("max.txt")), QByteArray("12-17-2026\r\n"));
    EXPECT_EQ(state().maxflag, 1);
    w->menuItem(QStringLiteral("mnuMaxResize"))->trigger();
    EXPECT_FALSE(env.exists(QStringLiteral("max.txt")));
    EXPECT_EQ(state().maxflag, 0);
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("All the screens can be resizable now."));

    // An answer made of zeros counts by its length, so "0000" gives 4 and "00" gives 2. Other
    // answers count by their value, so "7" gives 7, and " 12 " gives 12 once the blanks are
    // ignored.
    const struct {
        const char *answer;
        int width;
    } widths[] = {{"0000", 4}, {"7", 7}, {" 12 ", 12}, {"00", 2}};
    for (const auto &c : widths) {
        SCOPED_TRACE(c.answer);
        env.dialogs.input(QString::fromUtf8(c.answer), QStringLiteral("padded with zeros"));
        w->menuItem(QStringLiteral("mnuPadID"))->trigger();
        EXPECT_EQ(state().idpad, c.width);
        // The width itself is stored, not the typed text: for "0000" the file holds 4.
        EXPECT_EQ(env.read(QStringLiteral("music_id.txt")), (QString::number(c.width) + "\r\n").toUtf8());
        EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("All ID's when entered in the future will be ")
                                                         + QString::number(c.width) + QStringLiteral(" characters")));
    }
    // Blanks alone count as no answer. The width must stay at 2, the value left by the last row of
    // the table.
    env.dialogs.input(QStringLiteral("  "));
    w->menuItem(QStringLiteral("mnuPadID"))->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("No change to ID structure."));
    EXPECT_EQ(state().idpad, 2);
}

TEST_F(OptionsTest, FirstLastItemsAndTheF4Reset)
{
    frmMusic *w = show();
    search(w, QStringLiteral("Artist"), QStringLiteral("Marisol"));
    w->menuItem(QStringLiteral("mnuLastItem"))->trigger();
    // The search finds three songs and positions count from zero, so the last is 2. The grid row
    // is checked as well, because it has to follow the recordset.
    EXPECT_EQ(w->frmData->recordset()->absolutePosition(), 2);
    EXPECT_EQ(w->DBGrid1->row(), 2);
    w->menuItem(QStringLiteral("mnuHOME"))->trigger();
    EXPECT_EQ(w->frmData->recordset()->absolutePosition(), 0);
    // A name nobody has leaves an empty result with no row to move to, which is the edge case for
    // the move to the first item.
    search(w, QStringLiteral("Artist"), QStringLiteral("nobody"));
    w->menuItem(QStringLiteral("mnuHOME"))->trigger(); // empty results: nothing happens
    // The empty list is tested first so that lastMessage is asked for just when there is a
    // message.
    EXPECT_TRUE(env.dialogs.messages().isEmpty() || !env.dialogs.lastMessage().contains(QStringLiteral("error")));

    env.write(QStringLiteral("music.mdb_pfld.txt"), "location\r\n");
    // The field is set in memory as well as in the file, because the reset treats the two
    // differently: the value in memory is cleared while the file stays.
    search::kept().f4field = QStringLiteral("location");
    w->menuItem(QStringLiteral("mnuSetupResetF4"))->trigger();
    EXPECT_TRUE(search::kept().f4field.isEmpty());
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("press OK and then select an item in the grid.")));
    EXPECT_TRUE(env.exists(QStringLiteral("music.mdb_pfld.txt")));
}

} // namespace
