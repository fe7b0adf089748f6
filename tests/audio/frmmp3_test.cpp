// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/frmMP3.h"
#include "audio/frmMP3i.h"

#include "app/frmMusic.h"
#include "app/shared/AppState.h"
#include "audio/AudioFileSearch.h"
#include "platform/core/TextFile.h"
#include "platform/db/Dao.h"
#include "support/AudioFiles.h"
#include "support/TestEnvironment.h"
#include "support/forms/MainWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
namespace af = corvane::test::audiofiles;

namespace {

// Part of the import's question for the ID; the scripted input is tied to the prompt by this text.
const char *const kDiscIdPrompt = "Enter the ID for the location of these MP3 files";

// Fixture for the audio file import. The main window is shown first because the import window is
// opened from it and returns to it. Tests put small tagged files into musicDir, search that folder
// through the window and import what was found, then look at the catalogue. Searching and
// importing both run inside a button click and let events through, so a click in the middle of a
// run has to be queued beforehand.
class frmMP3Test : public MainWindowTest {
protected:
    void SetUp() override { show(); }

    // EXPECT is used since ASSERT cannot stand in a function that returns a value; a null window
    // is reported here and handed on.
    frmMP3 *open()
    {
        frmMP3 *w = Forms::show<frmMP3>();
        EXPECT_NE(w, nullptr);
        return w;
    }

    QString music(const QString &name) const { return musicDir.filePath(name); }

    // Makes a silent MP3 and then writes its tags; the file has to exist before it can be tagged.
    // Returns the full path.
    QString song(const QString &name, const af::Tags &tags)
    {
        const QString path = music(name);
        af::writeSilent(path, af::Kind::Mp3, 61000);
        af::tagId3v2(path, tags);
        return path;
    }

    // Opens the catalogue afresh and counts there, so the result is what was stored and not what a
    // window shows. quoteText turns the ID into an SQL text value.
    int songsWithId(const QString &id)
    {
        auto db = dao::Database::open(state().catalogPath());
        return db->openRecordset("SELECT * FROM MUSIC WHERE [ID] = " + dao::quoteText(id))->fullCount();
    }

    // Searches the music folder through the window.
    void search(frmMP3 *w)
    {
        w->setDir1Path(musicDir.path());
        // The expected question includes the folder, so the Yes is tied to a search of this
        // folder. It is queued before the click, which asks it.
        env.dialogs.answer(Answer::Yes, "Read files and sub-directories within this folder: " + musicDir.path());
        w->cmdAddimportAll->click();
    }

    // A fresh folder for each test, removed with its files when the fixture is destroyed.
    QTemporaryDir musicDir;
};

} // namespace

// Pins the state a new window starts in. isVisibleTo(w) asks whether a control would show within
// the window, apart from whether the window itself is on screen.
TEST_F(frmMP3Test, OpensWithItsDesignValues)
{
    frmMP3 *w = open();
    EXPECT_EQ(w->windowTitle(), "MP3 WAV or other types - Add/import track listings 1.02");
    EXPECT_EQ(w->Combo3->count(), 4);
    EXPECT_EQ(w->Combo3->currentText(), "Type of file to import:MP3");
    EXPECT_EQ(w->Combo3->itemText(2), "Type of file to import:CUSTOM (you create)");
    EXPECT_TRUE(w->chkSubDir->isChecked());
    EXPECT_FALSE(w->chkTrack->isChecked());
    EXPECT_TRUE(w->chknodup->isChecked());
    EXPECT_TRUE(w->opt1->isChecked());
    EXPECT_EQ(w->txtDelim->text(), "-");
    EXPECT_EQ(w->txtDelim2->text(), "#");
    EXPECT_EQ(w->txtdata->text(), "Status:Idle - Choose folder above");
    EXPECT_EQ(w->lblhelp->text(), "Progress: Idle");
    EXPECT_FALSE(w->fr1->isVisibleTo(w));
    EXPECT_FALSE(w->cmdSTOP->isVisibleTo(w));
    EXPECT_FALSE(w->cmdStopImporting->isVisibleTo(w));
    // No import location has been saved yet, so the folder box starts at the environment's own
    // folder.
    EXPECT_EQ(w->dir1Path(), env.folder());
    // Leaving the delimiter box drops the blanks around it.
    w->txtDelim->setText("  / ");
    // setText() does not send editingFinished, so the test sends it as leaving the box would.
    emit w->txtDelim->editingFinished();
    EXPECT_EQ(w->txtDelim->text(), "/");
    // The import data control points at the current catalogue.
    EXPECT_EQ(Forms::find<frmMusic>()->data3->databaseName(), Forms::find<frmMusic>()->frmData->databaseName());
    EXPECT_EQ(Forms::find<frmMusic>()->data3->recordSource(), "Select top 5 * from music");

    QStringList menus;
    for (QAction *a : w->menuBar()->actions()) {
        menus << a->text();
        for (QAction *i : a->menu()->actions())
            menus << "  " + i->text();
    }
    EXPECT_EQ(menus,
              (QStringList{"E&xit ", "  E&xit program", "Options", "  Save Import Location", "Feedback",
                           "  Tell us your comments-ideas-feedback", "&MP3 Help", "  Help with importing MP3 data",
                           "  Check Website for the latest version", "  Open the error log file"}));
}

// The saved folder has to outlive the window: it is written to mp3.imp, the window is unloaded,
// and a new one starts there.
TEST_F(frmMP3Test, SavedFolderAndMenuItems)
{
    frmMP3 *w = open();
    w->setDir1Path(musicDir.path());
    w->mnuOptionsSaveIlocation->trigger();
    EXPECT_EQ(env.read("mp3.imp"), (musicDir.path() + "\r\n").toUtf8());
    w->mnuExit2->trigger();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmMP3>());
    EXPECT_TRUE(Forms::find<frmMusic>()->isVisible());
    w = open();
    EXPECT_EQ(w->dir1Path(), musicDir.path());

    w->mnuHelpMP3->trigger();
    w->mnuOpenLog->trigger();
    w->mnuCheckUpgrade->trigger();
    w->mnuFeedbackToUs->trigger();
    // Four items but three things opened: feedback just shows a message. ASSERT guards the
    // indexing that follows.
    ASSERT_EQ(env.shell.opened.size(), 3);
    EXPECT_EQ(env.shell.opened[0], env.path("importmp3.txt"));
    EXPECT_EQ(env.shell.opened[1], env.path("herror.txt"));
    EXPECT_TRUE(env.shell.opened[2].endsWith("/quick.htm"));
    const QStringList shown = env.dialogs.messages();
    EXPECT_EQ(shown[0], "If there are any errors logged it will now open the file");
    EXPECT_EQ(shown[1], "this will check the website for upgrade");
    EXPECT_TRUE(shown[2].startsWith("Please email feedback to ") && shown[2].endsWith("    Thank you!"));
}

// The search fills the list and also writes cvxtemp.txt, one line per file.
TEST_F(frmMP3Test, SearchFillsTheListAndShowsTheSteps)
{
    song("a.mp3", {"A", "T", "", "", "", ""});
    song("b.mp3", {"B", "U", "", "", "", ""});
    frmMP3 *w = open();
    // Set before the search, because the ID goes into each line: path|MP001|none.
    w->txtID->setText("MP001");
    search(w);
    EXPECT_EQ(w->List1->count(), 2);
    EXPECT_TRUE(w->fr1->isVisibleTo(w));
    EXPECT_TRUE(w->cmdAddimportAll->isEnabled());
    EXPECT_FALSE(w->cmdStopImporting->isVisibleTo(w));
    EXPECT_EQ(env.dialogs.lastMessage(), "found 2 .mp3 files.");
    EXPECT_EQ(env.read("cvxtemp.txt"),
              (music("a.mp3") + "|MP001|none\r\n" + music("b.mp3") + "|MP001|none\r\n").toUtf8());
}

// Stops a search of five files after the first. The list then has two lines, the file found and
// the note, but the closing message counts 1: the note is not a file.
TEST_F(frmMP3Test, StopSearchingAddsItsNoteToTheList)
{
    for (int i = 0; i < 5; ++i)
        song(QStringLiteral("s%1.mp3").arg(i), {"A", "T", "", "", "", ""});
    frmMP3 *w = open();
    // Fixes the time in the note; 9:8:7 must appear with two digits each, 09:08:07.
    env.clock.at = QDateTime({2026, 12, 17}, {9, 8, 7});
    // The click arrives at the first point where the search lets events run.
    QTimer::singleShot(0, w, [w] {
        EXPECT_TRUE(w->cmdStopImporting->isVisibleTo(w));
        EXPECT_FALSE(w->cmdAddimportAll->isEnabled());
        w->cmdStopImporting->click();
    });
    search(w);
    EXPECT_EQ(w->List1->count(), 2);
    EXPECT_EQ(w->List1->item(1)->text(), "STOPPED BY USER 09:08:07");
    EXPECT_EQ(env.dialogs.lastMessage(), "found 1 .mp3 files.");
}

// Covers a save that works, one that cannot write, and a further opening. The import window is
// opened first because a good save closes the matching window and shows that one again.
TEST_F(frmMP3Test, MatchingWindowSavesTheSpecificationAndShowsTheImportWindowAgain)
{
    open();
    frmMP3i *m = Forms::show<frmMP3i>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->windowTitle(), "Select your import category names");
    EXPECT_EQ(m->Combo1->currentText(), "DO NOT IMPORT");
    EXPECT_EQ(m->Combo3->count(), 2);  // DO NOT IMPORT, BPM
    EXPECT_EQ(m->Combo10->count(), 2); // DO NOT IMPORT, location
    // The ID row is fixed and hidden from the user, yet DISCID=ID is part of the saved file.
    EXPECT_EQ(m->Combo5->currentText(), "ID");
    EXPECT_FALSE(m->Combo5->isVisibleTo(m));
    m->Combo1->setCurrentText("Artist");
    m->Combo2->setCurrentText("Song_Title");
    m->Combo10->setCurrentText("location");
    m->cmdSave->click();
    env.processEvents();
    EXPECT_EQ(env.dialogs.lastMessage(), "SAVED");
    // Rows left at DO NOT IMPORT write no line, so three choices and the fixed ID give four lines.
    EXPECT_EQ(env.read("music_mp3import.txt"),
              "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\nDISCID=ID\r\nLOCATION=location\r\n");
    EXPECT_FALSE(Forms::isLoaded<frmMP3i>());
    EXPECT_TRUE(Forms::find<frmMP3>()->isVisible());

    // A file that cannot be written is reported and the window stays open.
    m = Forms::show<frmMP3i>();
    // The good file is replaced by a folder of the same name, which makes the next save fail with
    // a file access error.
    QFile::remove(env.path("music_mp3import.txt"));
    QDir().mkpath(env.path("music_mp3import.txt"));
    m->cmdSave->click();
    env.processEvents();
    EXPECT_EQ(env.dialogs.lastMessage(),
              "MP3 import specification saving error      Path/File access error    err= 75  line= 5");
    EXPECT_TRUE(Forms::isLoaded<frmMP3i>());
    // Clears the obstacle away so that the rest of the test starts without it.
    QDir(env.path("music_mp3import.txt")).removeRecursively();

    // Opened again, every list is back at its first entry.
    m = Forms::show<frmMP3i>();
    EXPECT_EQ(m->Combo1->currentText(), "DO NOT IMPORT");
    m->cmdMP3Help->click();
    EXPECT_EQ(env.dialogs.lastMessage(),
              "This will open an internet connection and display a page for help on mp3 matching");
    EXPECT_TRUE(env.shell.opened.last().endsWith("/mp3example.jpg"));
}

// A comma is refused before anything is written: one message, no file, and the window stays open
// with the choices.
TEST_F(frmMP3Test, MatchingWindowRefusesACategoryNameHoldingAComma)
{
    // Index 2 is the artist category. It is renamed before the window opens, as its lists are
    // filled from these names.
    state().fieldname[2] = QStringLiteral("Artist, Main");
    open();
    frmMP3i *m = Forms::show<frmMP3i>();
    ASSERT_NE(m, nullptr);
    m->Combo1->setCurrentText("Artist, Main");
    // Setting the text of a box that cannot be edited does nothing when the entry is missing. This
    // check makes sure the name really was chosen before Save is tried.
    ASSERT_EQ(m->Combo1->currentText(), "Artist, Main");
    m->Combo2->setCurrentText("Song_Title");
    m->cmdSave->click();
    env.processEvents();
    EXPECT_EQ(env.dialogs.messages(), QStringList{"A category name cannot hold a comma: Artist, Main"});
    EXPECT_FALSE(env.exists("music_mp3import.txt"));
    EXPECT_TRUE(Forms::isLoaded<frmMP3i>());
}

// The full path from files to catalogue: search, specification, ID, import. Afterwards the import
// window is gone and the main window is back.
TEST_F(frmMP3Test, ImportAddsTheSongsAndShowsTheMainWindow)
{
    song("a.mp3", {"Band_A", "Song A", "", "", "", ""});
    song("b.mp3", {"Band B", "Song B", "", "", "", ""});
    frmMP3 *w = open();
    search(w);
    // Written directly instead of through the matching window. It must be there before FinalImport
    // is clicked, otherwise the matching window opens in place of the import.
    textfile::writeLines(env.path("music_mp3import.txt"), {"ARTIST=Artist", "SONGTITLE=Song_Title", "DISCID=ID"});
    env.dialogs.input("MP777", kDiscIdPrompt);
    w->FinalImport->click();
    env.processEvents();
    // Both songs are stored under the ID typed at the prompt.
    EXPECT_EQ(songsWithId("MP777"), 2);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("done.  NOTE: any errors can be found in "));
    EXPECT_FALSE(Forms::isLoaded<frmMP3>());
    EXPECT_TRUE(Forms::find<frmMusic>()->isVisible());
}

// With no specification the import cannot tell which category takes which tag, so it opens the
// matching window and adds nothing. The import window is hidden, not unloaded, and can be shown
// again afterwards.
TEST_F(frmMP3Test, ImportWithoutSpecificationOpensTheMatchingWindow)
{
    song("a.mp3", {"A", "T", "", "", "", ""});
    frmMP3 *w = open();
    search(w);
    env.dialogs.input("MP001", kDiscIdPrompt);
    w->FinalImport->click();
    EXPECT_TRUE(Forms::isLoaded<frmMP3i>());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(songsWithId("MP001"), 0);
}

// Tries everything a user might do in the middle of an import: closing the window and starting a
// search are both refused with a request to stop first, and STOP then ends the run.
TEST_F(frmMP3Test, ClosingIsRefusedWhileARunGoesOnAndStopEndsIt)
{
    for (int i = 0; i < 3; ++i)
        song(QStringLiteral("s%1.mp3").arg(i), {"A", QStringLiteral("T%1").arg(i), "", "", "", ""});
    frmMP3 *w = open();
    search(w);
    textfile::writeLines(env.path("music_mp3import.txt"), {"ARTIST=Artist", "SONGTITLE=Song_Title", "DISCID=ID"});
    env.dialogs.input("MP002", kDiscIdPrompt);
    // Queued before the click because FinalImport returns when the run is over; the timer fires
    // when the import first lets events through.
    QTimer::singleShot(0, w, [this, w] {
        EXPECT_TRUE(w->cmdSTOP->isVisibleTo(w));
        EXPECT_FALSE(w->FinalImport->isEnabled());
        w->close();
        EXPECT_TRUE(Forms::isLoaded<frmMP3>());
        EXPECT_TRUE(env.dialogs.lastMessage().startsWith("Please click STOP first"));
        // Nor can a search start during the run.
        w->cmdAddimportAll->click();
        EXPECT_TRUE(env.dialogs.lastMessage().startsWith("Please click STOP importing first"));
        w->cmdSTOP->click();
    });
    w->FinalImport->click();
    env.processEvents();
    // One of the three songs is in: STOP takes effect between files, and what was already added
    // stays in the catalogue.
    EXPECT_EQ(songsWithId("MP002"), 1);
    EXPECT_TRUE(env.dialogs.messages().contains("STOPPED"));
    EXPECT_TRUE(env.dialogs.messages().contains("STOPPED by user"));
    // A stopped import closes the window just as a completed one does.
    EXPECT_FALSE(Forms::isLoaded<frmMP3>());
}

// The way in from the main menu and the way back by the close box. One of the two windows is on
// screen at a time.
TEST_F(frmMP3Test, MainWindowMenuOpensTheWindowAndHidesItself)
{
    frmMusic *main = Forms::find<frmMusic>();
    QAction *item = main->findChild<QAction *>("mnuAddMP3");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Import MP3 WAV or other audio files (titles/artists) into database");
    item->trigger();
    env.processEvents();
    frmMP3 *w = Forms::find<frmMP3>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(main->isVisible());
    // The close box hands the user back to the main window.
    w->close();
    // Lets the closing finish before asking whether the window is still loaded.
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmMP3>());
    EXPECT_TRUE(Forms::find<frmMusic>()->isVisible());
}
