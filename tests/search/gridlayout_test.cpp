// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchFixture.h"

using namespace corvane;
using namespace corvane::search;
using namespace corvane::test;

namespace {

using GridLayoutTest = SearchFixture;

// Looks a column up by the field it shows, since a column's index depends on the layout. The
// comparison is exact, case included, and the first hit wins. A field that no column shows gives
// -1, which is not a valid index, so a caller has to rule it out before passing the result to
// columns().
int columnOf(DBGrid *grid, const QString &field)
{
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->columns(c).dataField() == field)
            return c;
    return -1;
}

} // namespace

TEST_F(GridLayoutTest, WithoutLayoutFileEveryCategoryGetsADefaultColumn)
{
    // No layout file has been written at this point, so the load has to fall back on building the
    // columns itself.
    layout->importcol();
    ASSERT_EQ(DBGrid1->columnCount(), 5);
    for (int c = 0; c < DBGrid1->columnCount(); ++c) {
        // The expected value comes from the field name, so one loop checks both sides: Played must
        // be a check box and the other four must not. The streamed index names the failing column.
        EXPECT_EQ(DBGrid1->columns(c).isCheckBox(), DBGrid1->columns(c).dataField() == QLatin1String("Played")) << c;
        EXPECT_TRUE(DBGrid1->columns(c).wrapText()) << c;
    }
    EXPECT_EQ(DBGrid1->multipleLines(), 0);
    EXPECT_TRUE(env.dialogs.shown().isEmpty());
}

TEST_F(GridLayoutTest, SavedLayoutComesBackAtTheNextLoad)
{
    layout->importcol();
    const int artist = columnOf(DBGrid1, QStringLiteral("Artist"));
    // Three settings are changed from what the load gave, two on a column and one on the grid as a
    // whole, so that both kinds have to survive the save.
    DBGrid1->columns(artist).setWidth(3000);
    DBGrid1->columns(artist).setBackColor(0x00FFFF);
    DBGrid1->setRowHeight(450);
    layout->mnuSetupSaveGrid_Click();
    // Stops here if nothing was saved, because the load below would then build default columns and
    // fail on width and colour for a misleading reason.
    ASSERT_TRUE(env.exists(QStringLiteral("music_gridx_col.grx")));

    // A fresh grid as at the next start.
    auto *grid = new DBGrid(&window);
    grid->setDataSource(&frmData);
    // The second load works on a copy of the window record, so pointing it at the new grid leaves
    // the fixture's own record on DBGrid1.
    WindowMainWindow next = main;
    next.grid = grid;
    GridLayoutArea area;
    area.main = &next;
    int flagSteps = 0;
    // Counts how often the load calls back once the layout is in place; the check below wants
    // exactly one call.
    area.applyFlagsAfterLayout = [&] { ++flagSteps; };
    GridLayoutCommands(area).importcol();
    const int again = columnOf(grid, QStringLiteral("Artist"));
    // Fatal, because -1 would be used as a column index in the next lines.
    ASSERT_GE(again, 0);
    EXPECT_EQ(grid->columns(again).width(), 3000);
    EXPECT_EQ(grid->columns(again).backColor(), 0x00FFFF);
    EXPECT_EQ(grid->rowHeight(), 450);
    // The check box must come back on the path that reads a file too, not just on the default path
    // tested above.
    EXPECT_TRUE(grid->columns(columnOf(grid, QStringLiteral("Played"))).isCheckBox());
    EXPECT_EQ(grid->layoutName(), QStringLiteral("music_gridx_col"));
    EXPECT_EQ(flagSteps, 1);
    EXPECT_TRUE(env.dialogs.shown().isEmpty());
}

TEST_F(GridLayoutTest, UnreadableLayoutFileIsResetWithItsMessages)
{
    // The text does not parse as a layout, which drives importcol into its error path. The two
    // other files are planted so that the test can see the reset remove them as well.
    env.write(QStringLiteral("music_gridx_col.grx"), "not a layout at all\r\n");
    env.write(QStringLiteral("music_col.txt"), "1440\r\n");
    env.write(QStringLiteral("music_search.ord"), "Artist\r\n");
    layout->importcol();
    const QStringList m = env.dialogs.messages();
    // The count is fatal because the checks below index m[0] to m[3]. Their order matters: two
    // error reports, then the announcement of the reset, then its result.
    ASSERT_EQ(m.size(), 4);
    EXPECT_TRUE(m[0].startsWith(QStringLiteral("program error in importcol "))) << m[0].toStdString();
    // Only the start and end of the first two messages are compared, which leaves the text between
    // them free to vary.
    EXPECT_TRUE(m[0].endsWith(QStringLiteral(" code= 5 line= 50"))) << m[0].toStdString();
    EXPECT_TRUE(m[1].startsWith(QStringLiteral("program error importing columns"))) << m[1].toStdString();
    EXPECT_TRUE(m[1].endsWith(QStringLiteral(" programmer code y= 0 LINE= 50  code= 5"))) << m[1].toStdString();
    EXPECT_EQ(m[2], QStringLiteral("I will now try to reset the columns to display properly"));
    EXPECT_EQ(m[3], QStringLiteral("columns reset now. Grid will need to be resized manually if you like. Please "
                                   "re-start the program"));
    for (const char *gone : {"music_gridx_col.grx", "music_col.txt", "music_search.ord"})
        EXPECT_FALSE(env.exists(QString::fromUtf8(gone))) << gone;
}

TEST_F(GridLayoutTest, ResetDeletesTheLayoutOnlyOnYes)
{
    // One row per answer to the prompt. The three spellings of yes show that case is ignored,
    // while the lone "y" shows that the whole word is needed. Cancel and an empty answer both
    // count as no.
    struct Case {
        bool cancel;
        const char *answer;
        bool resets;
    } cases[] = {
        {false, "YES", true}, {false, "Yes", true}, {false, "yes", true},
        {false, "y", false},  {false, "", false},   {true, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        // Both files are written again in each round, since a round that resets has deleted them.
        env.write(QStringLiteral("music_gridx_col.grx"), "x");
        env.write(QStringLiteral("music_col.txt"), "x");
        if (c.cancel)
            env.dialogs.cancelInput(QStringLiteral("type YES"));
        else
            env.dialogs.input(QString::fromUtf8(c.answer), QStringLiteral("type YES"));
        // The outcome is kept in a variable so that the files and the last message can be checked
        // after the program's end has been caught.
        const bool ended = env.endsProgram([&] { layout->mnuSetupGridReset_Click(); });
        EXPECT_EQ(ended, c.resets);
        EXPECT_EQ(env.exists(QStringLiteral("music_gridx_col.grx")), !c.resets);
        EXPECT_EQ(env.exists(QStringLiteral("music_col.txt")), !c.resets);
        EXPECT_EQ(env.dialogs.lastMessage(),
                  c.resets ? QStringLiteral("deleted and reset grid. It will now import all fields from the database. "
                                            "PROGRAM WILL NOW END. Run the program again to see the changes.")
                           : QStringLiteral("not deleted. nothing changed"));
    }
    // Nothing to delete: the program still ends.
    QFile::remove(env.path(QStringLiteral("music_gridx_col.grx")));
    // The last row cancelled, so both files are still there and have to go before the case with
    // nothing to delete.
    QFile::remove(env.path(QStringLiteral("music_col.txt")));
    env.dialogs.input(QStringLiteral("yes"));
    EXPECT_TRUE(env.endsProgram([&] { layout->mnuSetupGridReset_Click(); }));
}

TEST_F(GridLayoutTest, HelpItemsAndTheTutorial)
{
    layout->mnuGridWhat_Click();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("The grid is the search results box that displays the search "
                                                        "results in a 'GRID' form so we called it the Grid"));
    layout->mnuSetupF_Click();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("A field is the same as a category in your database. Examples "
                                                        "are ARTIST   TITLE    YEAR    NOTES"));
    layout->mnugridTaller_Click();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("Just place your mouse cursor between")));
    layout->mnuGridTutorial_Click();
    // Fatal, because opened[0] is read next. The size of 1 also shows that the three help items
    // before it opened nothing.
    ASSERT_EQ(env.shell.opened.size(), 1);
    EXPECT_TRUE(env.shell.opened[0].startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(env.shell.opened[0].endsWith(QStringLiteral("/faq.htm")));
}
