// SPDX-License-Identifier: GPL-3.0-or-later
// The WeDJ and DJ Intelligence export windows: opened from the main window
// and from the report designer, their lists and saved choices, their runs
// as a user starts them, and how they close.

#include "reports/ReportWindowsFixture.h"
#include "reports/frmxdji.h"
#include "reports/frmxwedj.h"
#include "search/MusicSearch.h"

#include <QAction>
#include <QLocale>

using namespace corvane;
using namespace corvane::test;

namespace {

// What each category list must hold, in this order. The placeholder sits at index 0, so
// currentIndex() == 0 in the tests below means that nothing is mapped; the ten music categories
// follow at 1 to 10.
const QStringList kLists{"DO NOT EXPORT", "ID", "Song_Title", "Artist", "BPM", "Plays",
                         "Price", "Played", "dateadded", "Notes", "Type_of_Music"};

// Adds the steps that the export tests share to ReportWindows. A test usually prepares the main
// window's search and the saved choices file first, because the export window picks up both, and
// only then opens the window, from the main menu or from a designer.
class DjExportWindows : public ReportWindows {
protected:
    // GoogleTest builds the fixture anew for each test, so this runs before every test body. The
    // default locale is process-wide and is not put back afterwards. It keeps locale-dependent
    // text, such as the decimal point in "0.99", from following the machine's settings.
    DjExportWindows() { QLocale::setDefault(QLocale::c()); }

    // Triggers the main window's menu item by its name, lets pending events run, then looks the
    // window up by type. The menu item is used without a null check, so the name must exist. The
    // result can be null when no such window is loaded, hence the checks in callers.
    template <class W> W *fromMainMenu(const char *item)
    {
        mainWindow()->menuItem(QString::fromLatin1(item))->trigger();
        env.processEvents();
        return Forms::find<W>();
    }

    // Runs a search as a user would: category, text, button. The recorded dialogs are cleared at
    // the end, so that a test's later checks on messages see only what the export itself raised.
    void searchMain(const QString &category, const QString &text)
    {
        frmMusic *w = mainWindow();
        search::selectEntry(w->Combo1, w->Combo1->findText(category));
        w->txtC->setText(text);
        w->Command4->click();
        env.processEvents();
        env.dialogs.clear();
    }

    // Chooses a category in the list belonging to a key of the choices file. The key includes its
    // equals sign, as in "TRACK=". A failed ASSERT here only leaves this helper; the calling test
    // goes on.
    static void pick(DjExportForm *w, const QString &key, const QString &category)
    {
        QComboBox *box = w->list(key);
        ASSERT_NE(box, nullptr);
        // findText() gives -1 for a category that is not in the list, which would deselect the box
        // instead of failing, so spelling and capitals must match kLists.
        box->setCurrentIndex(box->findText(category));
    }
};

TEST_F(DjExportWindows, WedjOpensFromTheMainWindowWithTenListsAndClosesBackToIt)
{
    frmxwedj *w = fromMainMenu<frmxwedj>("mnuExportWeDJ");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(mainWindow()->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Export to WeDJ format"));
    EXPECT_EQ(w->lblwedjweb->text(), QStringLiteral("Take me to the WeDJ website (click here)"));
    EXPECT_EQ(w->cmdWedjexport->text(), QStringLiteral("Export to a wedj.txt file"));
    // The names jump from Combo9 to Combo13, so the ten lists are given one by one.
    for (QComboBox *box : {w->Combo1, w->Combo2, w->Combo3, w->Combo4, w->Combo5, w->Combo6, w->Combo7, w->Combo8,
                           w->Combo9, w->Combo13}) {
        EXPECT_EQ(items(box), kLists);
        EXPECT_EQ(box->currentIndex(), 0);
    }
    // No choices file was written by this test, and opening the window must still raise no dialog.
    EXPECT_TRUE(env.dialogs.shown().isEmpty());

    w->cmdExit->click();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmxwedj>());
    EXPECT_TRUE(mainWindow()->isVisible());
}

TEST_F(DjExportWindows, WedjSpecificationRestoredAndSavedInTheFixedOrder)
{
    // Reordered, an extra line, a deleted category and one in other capitals.
    env.write("music_wedjx.txt", "YEAR=dateadded\r\nnotes about this file\r\nALBUMTITLE=Album\r\n"
                                 "TYPEOFMUSIC=type_of_music\r\nSONGTITLE=Song_Title\r\nARTIST=Artist\r\n"
                                 "MEDIA=Artist\r\n");
    frmxwedj *w = fromMainMenu<frmxwedj>("mnuExportWeDJ");
    // Lines are matched by key and not by position: YEAR comes first in the file but fills Combo3,
    // while ARTIST, near the end, fills Combo1.
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Artist"));
    EXPECT_EQ(w->Combo2->currentText(), QStringLiteral("Song_Title"));
    EXPECT_EQ(w->Combo3->currentText(), QStringLiteral("dateadded"));
    EXPECT_EQ(w->Combo9->currentText(), QStringLiteral("Artist"));
    // "Album" is not a category, and "type_of_music" differs from "Type_of_Music" in capitals.
    // Neither is matched, and the lists stay at "DO NOT EXPORT" without a message.
    EXPECT_EQ(w->Combo13->currentIndex(), 0);
    EXPECT_EQ(w->Combo4->currentIndex(), 0);
    EXPECT_TRUE(env.dialogs.shown().isEmpty());

    pick(w, "TRACK=", "Plays");
    pick(w, "DISCID=", "ID");
    w->cmdSave->click();
    EXPECT_EQ(env.dialogs.messages(), QStringList{"SAVED"});
    // Saving rebuilds the file from the lists. The note line and the two unmatched keys are gone,
    // unmapped keys get no line, and the order is the program's own, whatever the order read.
    EXPECT_EQ(env.read("music_wedjx.txt"), QByteArray("ARTIST=Artist\r\nSONGTITLE=Song_Title\r\nYEAR=dateadded\r\n"
                                                      "DISCID=ID\r\nTRACK=Plays\r\nMEDIA=Artist\r\n"));
    // All at "DO NOT EXPORT": an empty file, restored as such.
    for (QComboBox *box : w->findChildren<QComboBox *>())
        box->setCurrentIndex(0);
    w->cmdSave->click();
    EXPECT_EQ(env.read("music_wedjx.txt"), QByteArray());
}

TEST_F(DjExportWindows, WedjExportsTheMainWindowsSearchAndOffersTheFile)
{
    // The search has to come first: the export takes the rows the main window found, here the two
    // songs by Michael Jackson.
    searchMain(QStringLiteral("Artist"), QStringLiteral("Michael"));
    env.write("music_wedjx.txt", "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\nBPM=BPM\r\nYEAR=dateadded\r\n"
                                 "MEDIA=Played\r\nTRACK=Price\r\n");
    frmxwedj *w = fromMainMenu<frmxwedj>("mnuExportWeDJ");
    // The answer is queued before the click because the question comes up while the export is
    // running.
    env.dialogs.answer(Answer::Yes, "Do you want to open/view the file you just created?");
    w->cmdWedjexport->click();
    env.processEvents();
    // Ten quoted columns separated by tabs, with "" for each unmapped one. The saved choices
    // decide what goes where: TRACK=Price puts 0.99 in the fourth column, YEAR=dateadded the date
    // in the fifth, BPM 138 in the seventh and MEDIA=Played "True" in the tenth.
    EXPECT_EQ(env.read("wedj.txt"),
              QByteArray("\"Michael Jackson\"\t\"Beat It\"\t\"\"\t\"0.99\"\t\"3/14/2005\"\t\"\"\t\"138\"\t\"\"\t\"\"\t"
                         "\"True\"\r\n"
                         "\"Michael Jackson\"\t\"Thriller\"\t\"\"\t\"1.29\"\t\"3/15/2005\"\t\"\"\t\"118\"\t\"\"\t\"\"\t"
                         "\"False\"\r\n"));
    EXPECT_EQ(w->cmdWedjexport->text(), QStringLiteral("Export wedj.txt file"));
    // Answering Yes hands exactly the file just written to the shell.
    EXPECT_EQ(env.shell.opened, QStringList{env.path("wedj.txt")});
    EXPECT_TRUE(env.dialogs.messages().last().startsWith("The export file created is \r" + env.path("wedj.txt")));
}

TEST_F(DjExportWindows, DjiListsFiltersAndSavedChoices)
{
    // "None" stands for a filter not set, so its label shows "Filter #1". "Gone" is no category,
    // and its line is missing from the file saved further down.
    env.write("music_djix.txt", "FILTER2=Type_of_Music\r\nARTIST=Artist\r\nFILTER1=None\r\nBPM=Gone\r\n");
    frmxdji *w = fromMainMenu<frmxdji>("mnuExpDJWEDJ");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(mainWindow()->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Export to www.djintelligence.com format"));
    EXPECT_EQ(items(w->Combo7), kLists);
    // Only text categories: not the memo, numbers, yes/no or dates.
    EXPECT_EQ(items(w->Combo10), (QStringList{"OPTIONAL FILTER", "ID", "Song_Title", "Artist", "Type_of_Music"}));
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("Artist"));
    EXPECT_EQ(w->Combo7->currentIndex(), 0);
    EXPECT_EQ(w->lblFilter1->text(), QStringLiteral("Filter #1"));
    EXPECT_EQ(w->lblFilter2->text(), QStringLiteral("Type_of_Music"));

    // The filter buttons take the genre or year list; at "DO NOT EXPORT"
    // they put the label back.
    w->Command1->click();
    // The file had no YEAR line, so the year list is still at index 0 and Command1 has no category
    // to take.
    EXPECT_EQ(w->lblFilter1->text(), QStringLiteral("Filter #1"));
    pick(w, "YEAR=", "dateadded");
    w->Command1->click();
    EXPECT_EQ(w->lblFilter1->text(), QStringLiteral("dateadded"));
    pick(w, "TYPEOFMUSIC=", "Notes");
    w->cmdf1->click();
    // Both buttons write to the same label: Command1 takes the year list's category, cmdf1 the
    // genre list's, and the last click wins.
    EXPECT_EQ(w->lblFilter1->text(), QStringLiteral("Notes"));
    w->Command3->click();
    // Command3 resets both filters at once, including the one restored from the file.
    EXPECT_EQ(w->lblFilter1->text(), QStringLiteral("Filter #1"));
    EXPECT_EQ(w->lblFilter2->text(), QStringLiteral("Filter #2"));

    pick(w, "SONGTITLE=", "Song_Title");
    w->cmdSave->click();
    EXPECT_EQ(env.dialogs.messages(), QStringList{"Export format saved"});
    // Unlike the mapped categories, the two filter lines are written even when unset, as "None".
    EXPECT_EQ(env.read("music_djix.txt"), QByteArray("ARTIST=Artist\r\nSONGTITLE=Song_Title\r\nYEAR=dateadded\r\n"
                                                     "TYPEOFMUSIC=Notes\r\nFILTER1=None\r\nFILTER2=None\r\n"));
    // Seven mapped: the file is still written, with the error text.
    for (const char *key : {"DISCID=", "TRACK=", "BPM="})
        pick(w, key, "ID");
    env.dialogs.clear();
    w->cmdSave->click();
    // Four lists were mapped before and three more make seven, one over the limit of six. The
    // error takes the place of the "saved" message.
    EXPECT_EQ(env.dialogs.messages(), QStringList{"ERROR.  ONLY a maximum of 6 categories can be exported at a time "
                                                  "(2) must be artist and song title"});
    // Seven category lines and two filter lines. Mapping ID three times does not merge the lines,
    // since each belongs to its own key.
    EXPECT_EQ(env.read("music_djix.txt").count("\r\n"), 9);
}

TEST_F(DjExportWindows, DjiExportTrimsTheFilterValueAndShowsTheCompletion)
{
    frmxdji *w = fromMainMenu<frmxdji>("mnuExpDJWEDJ");
    pick(w, "ARTIST=", "Artist");
    pick(w, "SONGTITLE=", "Song_Title");
    pick(w, "TYPEOFMUSIC=", "Type_of_Music");
    w->cmdFilter2->click();
    w->Combo10->setCurrentIndex(w->Combo10->findText("Type_of_Music"));
    w->txtFilter->setText(QStringLiteral("  Rock  "));
    env.dialogs.answer(Answer::No, "Do you want to open/view the file you just created?");
    w->cmdWedjexport->click();
    env.processEvents();
    // The trimmed value is put back in the box, so the user sees the text that was searched for.
    EXPECT_EQ(w->txtFilter->text(), QStringLiteral("Rock"));
    // This format separates its quoted columns with commas, where WeDJ uses tabs. Apostrophes in
    // the data are written as they are; only the filter value may not contain one.
    EXPECT_EQ(env.read("djix.txt"), QByteArray("\"Led Zeppelin\",\"Rock 'n' Roll\",\"\",\"Rock\"\r\n"
                                               "\"Queen\",\"Love Of My Life\",\"\",\"Rock\"\r\n"));
    // The count is the first message; the question about opening the file comes after it.
    EXPECT_EQ(env.dialogs.messages().first(), QStringLiteral("Found 2 songs to export"));
    EXPECT_EQ(w->cmdWedjexport->text(), QStringLiteral("Export dji text file"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Export to DJI format completed with 2 items exported"));
    EXPECT_TRUE(env.shell.opened.isEmpty());

    // An apostrophe is refused; the caption stays.
    env.dialogs.clear();
    w->txtFilter->setText(QStringLiteral("Rock 'n"));
    w->cmdWedjexport->click();
    // The refusal is the only message, so the run ended before the song count and the question.
    EXPECT_EQ(env.dialogs.messages(), QStringList{"can't have apostrophes in a filter item"});
}

// A designer without a preview has no rows of its own to offer, so the export falls back on the
// main window's search.
TEST_F(DjExportWindows, DesignerNeverPreviewedHandsOverTheMainWindowsSearch)
{
    searchMain(QStringLiteral("Artist"), QStringLiteral("Queen"));
    env.write("music_wedjx.txt", "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\n");
    frmcrep *designer = newReport();
    ASSERT_NE(designer, nullptr);
    designer->mnuExportWeDJ->trigger();
    env.processEvents();
    frmxwedj *w = Forms::find<frmxwedj>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(Forms::isLoaded<frmcrep>());
    EXPECT_FALSE(designer->isVisible());
    // A new report starts with an empty record source, so the hand-off has set this. It selects
    // all songs, yet the export below writes only the one found by the search.
    EXPECT_EQ(designer->Data1->recordSource(), QStringLiteral("Select * from MUSIC"));

    env.dialogs.answer(Answer::No);
    w->cmdWedjexport->click();
    env.processEvents();
    // Two mapped columns and eight empty ones; unmapped columns are kept so that each row still
    // has ten.
    EXPECT_EQ(env.read("wedj.txt"),
              QByteArray("\"Queen\"\t\"Love Of My Life\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\t\"\"\r\n"));
    // The export reads through its own data control; the designer's
    // preview is left as it was.
    EXPECT_EQ(designer->Data1->recordSource(), QStringLiteral("Select * from MUSIC"));

    // Closing the export window unloads the hidden designer without
    // showing the layout list, and shows the main window.
    Forms::unload(w, vbFormControlMenu);
    // vbFormControlMenu makes the unload count as the user closing the window from its title bar,
    // a different way out from the cmdExit button.
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmxwedj>());
    EXPECT_FALSE(Forms::isLoaded<frmcrep>());
    const frmRep *list = Forms::find<frmRep>();
    // The layout list may be absent or loaded but hidden; both are accepted.
    EXPECT_TRUE(!list || !list->isVisible());
    EXPECT_TRUE(mainWindow()->isVisible());
}

TEST_F(DjExportWindows, PreviewedDesignerRunsItsPreviewAgainAndExportsItsRows)
{
    // This search finds one song while the preview below has no filter, so the number of exported
    // lines tells which of the two was used.
    searchMain(QStringLiteral("Artist"), QStringLiteral("Queen"));
    env.write("music_wedjx.txt", "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\n");
    frmcrep *designer = newReport();
    for (const char *category : {"Song_Title", "Artist"}) {
        select(designer->List1, QString::fromLatin1(category));
        designer->cmdAdd_Click();
    }
    designer->cmdProcess_Click();
    env.processEvents();
    state().sql[0] = QStringLiteral("SELECT * FROM MUSIC WHERE [ID] = 'none'"); // changed since the preview
    designer->mnuExportWeDJ->trigger();
    env.processEvents();
    // The hand-off has built the query anew from the designer's lists and overwritten the altered
    // one, which would have found nothing.
    EXPECT_TRUE(state().sql[0].startsWith(QStringLiteral("select [Song_Title],[Artist] from MUSIC")));
    frmxwedj *w = Forms::find<frmxwedj>();
    ASSERT_NE(w, nullptr);
    env.dialogs.answer(Answer::No);
    w->cmdWedjexport->click();
    // One line for each of the five songs in the preview; the main window's search would have
    // given one.
    EXPECT_EQ(env.read("wedj.txt").count("\r\n"), 5);

    // The main window unloads an export window still loaded when it
    // becomes active again.
    Forms::show(mainWindow());
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmxwedj>());
}

// The DJI window follows the same path as WeDJ: the designer is hidden while the export is open,
// and leaving by cmdExit unloads both and returns to the main window.
TEST_F(DjExportWindows, DjiHandOffFromTheDesigner)
{
    frmcrep *designer = newReport();
    designer->mnuExportDJI->trigger();
    env.processEvents();
    frmxdji *w = Forms::find<frmxdji>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(designer->isVisible());
    w->cmdExit->click();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmxdji>());
    EXPECT_FALSE(Forms::isLoaded<frmcrep>());
    EXPECT_TRUE(mainWindow()->isVisible());
}

} // namespace
