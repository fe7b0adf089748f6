// SPDX-License-Identifier: GPL-3.0-or-later
// The TM Century import window: its search button lists the discs of the
// chosen table, and its Start button imports the chosen ones into the
// catalogue the main window shows.
#include "import/frmTM.h"

#include "platform/db/Dao.h"
#include "platform/ui/LongRun.h"
#include "support/TestCatalogue.h"
#include "support/forms/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <shapefil.h>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// The entries in row order, for comparing a whole list at once.
QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// A disc data table of (disc, artist, title) rows; its other fields empty.
void writeDiscData(const QString &path, const QList<std::array<const char *, 3>> &rows)
{
    // The encoded name is a temporary that lives until the call ends, so its pointer must not be
    // kept.
    DBFHandle h = DBFCreate(QFile::encodeName(path).constData());
    // A fatal assertion returns from this helper alone, which is why it has to return void; the
    // calling test goes on.
    ASSERT_NE(h, nullptr);
    DBFAddField(h, "disc", FTString, 8, 0);
    DBFAddField(h, "Artist", FTString, 30, 0);
    DBFAddField(h, "title", FTString, 40, 0);
    // The importer can stop at a field the table lacks, so these exist although they hold nothing.
    for (const char *other : {"cut", "Year", "bpm", "ftype", "intro", "Time", "End", "GD3"})
        DBFAddField(h, other, FTString, 6, 0);
    // Writing to the row just past the end adds it, so the rows have to be written in order.
    for (int r = 0; r < rows.size(); ++r) {
        for (int f = 0; f < 3; ++f)
            DBFWriteStringAttribute(h, r, f, rows[r][size_t(f)]);
        // The first three columns hold the given values; the columns from 3 on are set to Null
        // explicitly.
        for (int f = 3; f < DBFGetFieldCount(h); ++f)
            DBFWriteNULLAttribute(h, r, f);
    }
    // Closing completes the file on disk, so it has to come before the window opens the table.
    DBFClose(h);
}

class TmCenturyWindow : public ShownMainWindowTest {
protected:
    // Goes through the main window's menu, which hides that window as a user's click would. The
    // result is checked for null before use.
    frmTM *open()
    {
        w->menuItem(QStringLiteral("mnuImportTM"))->trigger();
        return Forms::find<frmTM>();
    }
};

} // namespace

TEST_F(TmCenturyWindow, SearchPickAndImportTheChosenDiscs)
{
    // The table lies in a folder of its own, so the folder kept by the window can be told from the
    // program folder.
    QDir(env.folder()).mkdir(QStringLiteral("tm"));
    const QString table = env.path("tm/DISCDATA.dbf");
    // The two rows of 123 give one entry. The list is in text order, so 00700 comes before 0123G
    // although its row is later.
    writeDiscData(table, {{"123", "Artist A", "Song A1"},
                          {"123", "Artist A", "Song A2"},
                          {"700", "Artist B", "Song B1"},
                          {"0800", "Artist C", "Song C1"}});
    env.write("music_tmimport.txt", "DISCID=ID\r\nARTIST=Artist\r\nSONGTITLE=Song_Title\r\nALBUMTITLE=Album Title\r\n");
    const int before = songCount(catalogue());

    frmTM *f = open();
    ASSERT_NE(f, nullptr);
    // An empty answer to the series question means all discs; the file dialog follows it.
    env.dialogs.input("").open(table);
    f->Command2->click();
    EXPECT_EQ(texts(f->List1), (QStringList{"00700", "0123G", "0800G"}));
    EXPECT_TRUE(f->cmdImport->isVisible());
    EXPECT_TRUE(f->Command2->isEnabled());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("IMPORT TM Century Database"));
    EXPECT_TRUE(f->lblHelp->text().startsWith("Select Items above by dbl-clicking"));
    EXPECT_EQ(f->chosenTable().folder, env.path("tm"));

    // Items 1 and 2 are 0123G, with two songs, and 0800G, with one: three songs are added and disc
    // 700 is left out.
    f->List1->item(1)->setSelected(true);
    f->List1->item(2)->setSelected(true);
    f->Command1->click();
    // Puts TM before each ID: 0123G loses its leading zero and is stored as TM123G.
    f->chkTM->setChecked(true);
    env.dialogs.input("yes");
    f->cmdImport->click();
    EXPECT_EQ(env.dialogs.messages().join("|"),
              "done.  Remember to click the button LIST ALL SONGS when you close this import window");
    EXPECT_EQ(songCount(catalogue()), before + 3);
    EXPECT_EQ(values(QStringLiteral("Song_Title"), QStringLiteral("[ID] = 'TM123G'")),
              (QStringList{"Song A1", "Song A2"}));
    // ALBUMTITLE stores the disc's new ID as well, not a title from the table.
    EXPECT_EQ(values(QStringLiteral("Album Title"), QStringLiteral("[ID] = 'TM800G'")), QStringList{"TM800G"});
    EXPECT_FALSE(LongRun::running());

    // A new search empties both lists first; "E" at the question changes nothing.
    env.dialogs.input("E");
    f->Command2->click();
    EXPECT_EQ(f->List2->count(), 2);
    // No identifier of this table has a C in it, so nothing is listed, and the old entries must be
    // gone from both lists.
    env.dialogs.input("c").open(table);
    f->Command2->click();
    EXPECT_EQ(f->List1->count(), 0);
    EXPECT_EQ(f->List2->count(), 0);
}

TEST_F(TmCenturyWindow, NoFileChosenGoesBackToTheMainWindow)
{
    frmTM *f = open();
    ASSERT_NE(f, nullptr);
    // The main window has to be hidden first, or its being visible at the end would prove nothing.
    EXPECT_FALSE(w->isVisible());
    env.dialogs.input("").cancelFile();
    f->Command2->click();
    env.processEvents();
    EXPECT_EQ(env.dialogs.lastMessage(), "FILE NOT FOUND or NO FILE SELECTED");
    EXPECT_FALSE(Forms::isLoaded<frmTM>());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(TmCenturyWindow, ClosingDuringTheSearchStopsItThenTheWindowGoes)
{
    const QString table = env.path("DISCDATA.dbf");
    QList<std::array<const char *, 3>> rows;
    // Only a repeat of the row before is skipped, so alternating discs give an entry for each row
    // read.
    for (int i = 0; i < 50; ++i)
        rows.append({i % 2 ? "123" : "700", "A", "T"});
    writeDiscData(table, rows);
    frmTM *f = open();
    ASSERT_NE(f, nullptr);
    env.dialogs.input("").open(table);
    // The close box while the search lets events run: refused for now, the
    // search stops at its next row, then the window goes.
    bool runningWhenClosed = false;
    // Queued before the click, the timer fires the first time the search lets events run. Had it
    // fired after the search, runningWhenClosed would be false.
    QTimer::singleShot(0, f, [&] {
        runningWhenClosed = LongRun::running();
        f->close();
        // The window must still exist right after close(), because the search is using it further
        // up the stack.
        EXPECT_TRUE(Forms::isLoaded<frmTM>());
    });
    f->Command2->click();
    // The refused close is carried out by now or in these events, after the search has returned.
    env.processEvents();
    EXPECT_TRUE(runningWhenClosed);
    EXPECT_FALSE(Forms::isLoaded<frmTM>());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(LongRun::running());
}
