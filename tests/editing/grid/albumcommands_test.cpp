// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/forms/MainWindowFixture.h"

#include "editing/grid/AlbumCommands.h"
#include "platform/ui/LongRun.h"
#include "reports/frmSimplePrint.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

using namespace corvane;
using namespace corvane::test;

namespace {

using AlbumCommands = ShownMainWindowTest;

// The number is padded with zeros to three digits and is not cut above that: 1 gives 001, while
// 1000 keeps its four digits.
TEST_F(AlbumCommands, TrackNumbersHaveAtLeastThreeDigits)
{
    EXPECT_EQ(gridedit::trackNumberText(1), QStringLiteral("001"));
    EXPECT_EQ(gridedit::trackNumberText(999), QStringLiteral("999"));
    EXPECT_EQ(gridedit::trackNumberText(1000), QStringLiteral("1000"));
}

TEST_F(AlbumCommands, DuplicateCopiesEveryCategoryOfTheSongAlsoThoseNotShown)
{
    // Results that show two categories only.
    w->frmData->setRecordSource(QStringLiteral("SELECT [ID],[Song_Title] FROM MUSIC WHERE [ID] = 'DJ002'"));
    w->frmData->refresh();
    // Grid rows count from 0, so this is the second song of the album. The title is asserted next,
    // because the rest of the test depends on that row.
    pick(1, QStringLiteral("Song_Title"));
    ASSERT_EQ(w->DBGrid1->text(), QStringLiteral("Glass Avenue"));
    w->menuItem(QStringLiteral("mnuEditDuplicatethisitem"))->trigger();
    env.processEvents();
    for (const QString &m : env.dialogs.messages()) // the search's own note may come
        EXPECT_TRUE(m.startsWith(QStringLiteral("Note:"))) << m.toStdString();

    // Reads through a connection of its own, so the check sees what is stored and not the two
    // columns the grid shows.
    auto db = dao::Database::open(catalogue());
    auto rs = db->openRecordset(QStringLiteral("SELECT * FROM MUSIC WHERE [Song_Title] = 'Glass Avenue'"));
    ASSERT_EQ(rs->fullCount(), 2);
    QStringList rows;
    for (; !rs->eof(); rs->moveNext()) {
        QStringList row;
        // A null and an empty text both become an empty piece here, so the comparison does not
        // tell them apart.
        for (int i = 0; i < rs->fieldCount(); ++i)
            row << rs->value(i).toString();
        rows << row.join(QLatin1Char('|'));
    }
    // Equal texts mean that the copy has the same value in every column, the ID included.
    EXPECT_EQ(rows[0], rows[1]);
    // Two rows of empty values would be equal as well, so real values of the song are checked too.
    EXPECT_TRUE(rows[0].contains(QStringLiteral("Marisol Vance|Copper Skyline|2|126")));
    // The album is searched again: the search boxes show ID and the album.
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("ID"));
    EXPECT_EQ(w->txtC->text(), QStringLiteral("DJ002"));
    EXPECT_EQ(w->DBGrid1->rowCount(), 4);
}

TEST_F(AlbumCommands, DuplicateNeedsACurrentRow)
{
    w->frmData->setRecordSource(QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'none'"));
    w->frmData->refresh();
    // Counted before the command, so a row added in spite of the refusal would show.
    const int songs = count();
    w->menuItem(QStringLiteral("mnuEditDuplicatethisitem"))->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("NOTHING SELECTED. Please click in a box in the search grid "
                                                        "below to select an item to duplicate."));
    EXPECT_EQ(count(), songs);
}

TEST_F(AlbumCommands, RenumberAsksThenNumbersTheResultsInTheirOrder)
{
    search(QStringLiteral("Artist"), QStringLiteral("Velvet"));
    // Replaces the query of the search, so the numbers must follow the title order of this one.
    w->frmData->setRecordSource(QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'DJ001' ORDER BY [Song_Title]"));
    w->frmData->refresh();
    const QString before = dump();
    // The answer is queued before the click, since the question is asked and answered while the
    // click is being handled.
    env.dialogs.answer(Answer::No, "TrackNumber of all 3 songs");
    w->cmdrenum->click();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("no changes made"));
    EXPECT_EQ(dump(), before);

    env.dialogs.answer(Answer::Yes);
    w->cmdrenum->click();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("changed  3 items"));
    // Midnight Ferry, Neon Harbour, Paper Satellites.
    EXPECT_EQ(values(QStringLiteral("TrackNumber"), QStringLiteral("[ID] = 'DJ001' ORDER BY [Song_Title]")),
              QStringList({QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")}));
    EXPECT_FALSE(LongRun::running());
}

TEST_F(AlbumCommands, AStoppedRenumberKeepsTheNumbersGivenBeforeTheStop)
{
    w->frmData->setRecordSource(QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'DJ001' ORDER BY [Song_Title]"));
    w->frmData->refresh();
    // Uses the same condition and order as the grid's query, so entry n here belongs to grid row
    // n.
    const QStringList before = values(QStringLiteral("TrackNumber"), QStringLiteral("[ID] = 'DJ001' ORDER BY [Song_Title]"));
    env.dialogs.answer(Answer::Yes);
    // Has to come before the click: it posts a timer that fires when the run first processes
    // events, and the run is then cancelled once two rows are done.
    stopAfter(2);
    w->cmdrenum->click();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("Stopped. 2 changes were made before the stop and are kept."));
    // Songs one and two have their new numbers, and the third keeps the value it had before the
    // run.
    EXPECT_EQ(values(QStringLiteral("TrackNumber"), QStringLiteral("[ID] = 'DJ001' ORDER BY [Song_Title]")),
              QStringList({QStringLiteral("001"), QStringLiteral("002"), before.value(2)}));
    // A stop must leave no transaction open and no record in edit mode, or the next write through
    // this recordset would start from a half-finished state.
    EXPECT_FALSE(w->frmData->database()->inTransaction());
    EXPECT_EQ(w->frmData->recordset()->editMode(), dao::Recordset::dbEditNone);
    EXPECT_FALSE(LongRun::running());
}

TEST_F(AlbumCommands, RenumberOfNoResultsAndOfResultsWithoutTrackNumbers)
{
    w->frmData->setRecordSource(QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'none'"));
    w->frmData->refresh();
    w->cmdrenum->click();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("search first"));

    // These results have rows but no TrackNumber column, so the command gets past the empty check
    // and fails on the missing field. Only the start of the message is compared.
    w->frmData->setRecordSource(QStringLiteral("SELECT [ID] FROM MUSIC"));
    w->frmData->refresh();
    const QString before = dump();
    w->cmdrenum->click();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("RENUM error ")));
    EXPECT_EQ(dump(), before);
}

TEST_F(AlbumCommands, AlbumPrintListsExactlyTheSongsOfTheAlbum)
{
    {
        // The block ends the life of this connection before the window searches for the new rows.
        auto db = dao::Database::open(catalogue());
        // The IDs are chosen to catch loose matching. As a pattern, CD*1 would also find CD11 and
        // CD?1, and O'Neil 1 taken as a prefix would also find O'Neil 10. The doubled quote is SQL
        // for a single one.
        for (const char *row : {"('DJ01', 'Short Id')", "('CD*1', 'Star One')", "('CD*1', 'Star Two')",
                                "('CD11', 'Eleven')", "('CD?1', 'Query One')", "('O''Neil 1', 'Apostrophe')",
                                "('O''Neil 10', 'Apostrophe Ten')"})
            db->execute(QStringLiteral("INSERT INTO MUSIC (ID, Song_Title) VALUES ") + QString::fromUtf8(row));
    }
    // The title finds the song to click on, album is the ID expected in the search box, and songs
    // must be written in sorted order because the listed titles are sorted before they are
    // compared.
    struct Case {
        const char *title;
        const char *album;
        QStringList songs;
    } cases[] = {
        {"Short Id", "DJ01", {"Short Id"}}, // not DJ010 to DJ013
        {"Star One", "CD*1", {"Star One", "Star Two"}},
        {"Query One", "CD?1", {"Query One"}},
        {"Apostrophe", "O'Neil 1", {"Apostrophe"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        search(QStringLiteral("Song_Title"), QString::fromUtf8(c.title));
        pick(0, QStringLiteral("Song_Title"));
        w->menuItem(QStringLiteral("mnuRCPrintLabel"))->trigger();
        env.processEvents();
        EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("ID"));
        EXPECT_EQ(w->txtC->text(), QString::fromUtf8(c.album));
        QStringList listed = shown(w);
        listed.sort();
        EXPECT_EQ(listed, c.songs);
        EXPECT_EQ(w->lblNumberSongs->text(), QLatin1Char(' ') + QString::number(c.songs.size()) + " matched");
        // the album's ID whole, in the engine's quoting (the quick print
        // then holds its own query in sql[0])
        const QString whole = QStringLiteral("WHERE [ID] = '%1' ").arg(QString::fromUtf8(c.album).replace("'", "''"));
        // For O'Neil 1 the text looked for is WHERE [ID] = 'O''Neil 1' followed by a space. The
        // closing quote and the space show that the ID is compared whole.
        EXPECT_TRUE(w->frmData->recordSource().contains(whole)) << w->frmData->recordSource().toStdString();
        // the quick print opens on that album; the main window stays on screen
        const frmSimplePrint *print = Forms::find<frmSimplePrint>();
        ASSERT_NE(print, nullptr);
        EXPECT_TRUE(print->isVisible());
        EXPECT_EQ(print->grid1->rowCount(), c.songs.size());
        EXPECT_TRUE(w->isVisible());
        for (const QString &m : env.dialogs.messages())
            EXPECT_FALSE(m.contains(QStringLiteral("quick print"))) << m.toStdString();
        // Closes the print window, so that the find in the next round cannot return the one from
        // this round.
        Forms::unload(Forms::find<frmSimplePrint>());
    }
}

TEST_F(AlbumCommands, AlbumPrintOfASongWithoutIdWritesTheErrorLine)
{
    {
        auto db = dao::Database::open(catalogue());
        // No ID is given, so the song belongs to no album that could be printed.
        db->execute(QStringLiteral("INSERT INTO MUSIC (Song_Title) VALUES ('No Album')"));
    }
    search(QStringLiteral("Song_Title"), QStringLiteral("No Album"));
    pick(0, QStringLiteral("Song_Title"));
    // Drops what the search itself may have reported, so the empty list below speaks for the print
    // command alone.
    env.dialogs.clear();
    w->menuItem(QStringLiteral("mnuRCPrintLabel"))->trigger();
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
    EXPECT_EQ(w->lblHelp->text(), QStringLiteral("error Invalid use of Null"));
}

} // namespace
