// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DemoCatalogue.h"
#include "app/frmMusic.h"
#include "app/shared/AppState.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/PlaylistLogin.h"
#include "editing/frmAddField.h"
#include "platform/core/LockDigest.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "search/SearchKept.h"
#include "support/TestEnvironment.h"
#include "support/forms/MainWindowFixture.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace corvane;
using namespace corvane::test;

namespace {

// Loads the main window on a prepared catalogue folder and checks what it makes of the files it
// finds there. Tests write the small text files and queue dialog answers before show(), because
// the load already reads and uses them; afterwards they look at widgets, shared state and the
// files left behind. show() returns null when the window gives way to another form during its
// load, and the tests then find the successor through Forms::find. songs() counts the rows in the
// table itself, independently of the grid.
class MainWindow : public CorvaneTest {
protected:
    MainWindow() { prepareMainWindow(env); }
    frmMusic *show()
    {
        frmMusic *w = Forms::show<frmMusic>();
        // Part of the load can follow from the event loop, the count line among it, so the loop
        // gets a turn before the tests look.
        env.processEvents();
        return w;
    }
    int songs() { return dao::Database::open(env.path(QStringLiteral("music.mdb")))->openRecordset(QStringLiteral("MUSIC"))->fullCount(); }
};

} // namespace

TEST_F(MainWindow, ListsEverySongOfTheCurrentCatalogue)
{
    frmMusic *w = show();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("CVX Main Search Screen - Vornel Software v2.324"));
    EXPECT_EQ(w->lblNumberSongs->text(), QLatin1Char(' ') + QString::number(demo::demoSongCount()) + QStringLiteral(" matched"));
    // With no search made yet the statement has no WHERE, and the data control must be bound to
    // this very text.
    EXPECT_EQ(state().sql[0], state().selectlist + QStringLiteral(" FROM MUSIC"));
    EXPECT_EQ(w->frmData->recordSource(), state().sql[0]);
    EXPECT_EQ(w->DBGrid1->rowCount(), demo::demoSongCount());
    EXPECT_EQ(w->Combo2->itemText(0), QStringLiteral("."));
    EXPECT_EQ(w->Combo2->currentIndex(), 0);
    EXPECT_EQ(w->Combo3->count(), 2);
    EXPECT_EQ(w->Combo3->currentText(), QStringLiteral("contains"));
    EXPECT_EQ(w->Combo4->itemText(0), QStringLiteral("sort option 1"));
    EXPECT_EQ(w->Combo5->itemText(0), QStringLiteral("sort option 2"));
    EXPECT_EQ(w->Combo4->findText(QStringLiteral("BPM")), -1); // Text categories only
    EXPECT_NE(w->Combo4->findText(QStringLiteral("Artist")), -1);
    EXPECT_EQ(w->DBGrid1->caption(), QStringLiteral("Database: ") + env.folder() + QStringLiteral(" \\ music.mdb"));
    EXPECT_EQ(frmMusic::kept().gridcaption, w->DBGrid1->caption());
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

TEST_F(MainWindow, PermissionAndLockFilesDecideWhatTheLoadOffers)
{
    struct Case {
        const char *name;
        const char *perms;     // nullptr: no permission file
        const char *grid;      // nullptr: no grid lock file
        bool lock;             // control-lock file with a digest
        bool update, del, deleteButton, duplicate, addField, backupCopy, exitButton;
        const char *lockCaption;
    };
    const char *open = "LOCK Grid so no edits/deletes can be made";
    // The letters and words are compared with their case: -R- and Locked take effect, while -u-
    // grants nothing and locked does not lock. An empty first item counts as no permission file. A
    // locked grid stops edits and deletes but leaves the Delete button in view, whereas locked
    // controls hide the button and the exit button too. With -B-, editing and backups stay, but
    // duplicating and adding categories go.
    const Case cases[] = {
        {"no files", nullptr, nullptr, false, true, true, true, true, true, true, true, open},
        {"read only", "-R-", "Locked", false, false, false, false, false, false, false, true,
         "Grid is locked as Read-Only permissions are in effect"},
        {"small u gives nothing", "-u-", nullptr, false, false, false, false, false, false, false, true, open},
        {"backups", "-B-", nullptr, false, true, true, true, false, false, true, true, open},
        {"empty first item", "\r\n", nullptr, false, true, true, true, true, true, true, true, open},
        {"grid locked", nullptr, "Locked", false, false, false, true, true, true, true, true,
         "UNLOCK Grid so you can EDIT/Delete data"},
        {"other case does not lock", nullptr, "locked", false, true, true, true, true, true, true, true, open},
        {"empty grid file", nullptr, "", false, true, true, true, true, true, true, true, open},
        {"controls locked", nullptr, nullptr, true, false, false, false, true, true, true, false, open},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Forms::destroyAll();
        // Lock words live in the kept state and outlast the window, so destroying the forms alone
        // would carry one case's lock into the next.
        resetKeptState();
        for (const char *f : {"music_p.txt", "grid.txt", "lk.exe"})
            QFile::remove(env.path(QString::fromUtf8(f)));
        // A null pointer leaves the file missing and "" writes an empty one; the table treats
        // these as separate cases.
        if (c.perms)
            env.write(QStringLiteral("music_p.txt"), c.perms);
        if (c.grid)
            env.write(QStringLiteral("grid.txt"), c.grid);
        if (c.lock)
            env.write(QStringLiteral("lk.exe"), lockdigest::protect(QStringLiteral("secret")).toUtf8() + "\r\n");
        frmMusic *w = show();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->DBGrid1->allowUpdate(), c.update);
        EXPECT_EQ(w->DBGrid1->allowDelete(), c.del);
        // isVisibleTo(w) asks whether the button would show with w on screen, so the result does
        // not depend on the window itself being visible.
        EXPECT_EQ(w->cmdDelete->isVisibleTo(w), c.deleteButton);
        EXPECT_EQ(w->menuItem(QStringLiteral("mnuEditDuplicatethisitem"))->isVisible(), c.duplicate);
        EXPECT_EQ(w->menuItem(QStringLiteral("mnuAddField"))->isVisible(), c.addField);
        EXPECT_EQ(w->menuItem(QStringLiteral("mnuBackupCopy"))->isVisible(), c.backupCopy);
        EXPECT_EQ(w->cmdExit2->isVisibleTo(w), c.exitButton);
        EXPECT_EQ(w->menuItem(QStringLiteral("mnuSetupLock"))->text(), QString::fromUtf8(c.lockCaption));
        // Whatever the files hold, every song is bound.
        EXPECT_EQ(w->DBGrid1->rowCount(), demo::demoSongCount());
        if (c.lock) {
            EXPECT_FALSE(w->menuItem(QStringLiteral("mnuFileExit"))->isVisible());
            EXPECT_FALSE(w->mnuHelp->menuAction()->isVisible());
            // The kept word is the digest read from the file, and the plain password must not
            // appear in it.
            EXPECT_FALSE(frmMusic::kept().lockword.contains(QStringLiteral("secret")));
            env.dialogs.clear();
            // While the controls are locked, unloading by the close box is refused with a message
            // and the window stays loaded.
            EXPECT_FALSE(Forms::unload(w, vbFormControlMenu));
            EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("Sorry close this program only using the FILE MENU"));
        }
    }
}

TEST_F(MainWindow, IdWidthFileSetsThePadding)
{
    // The blanks around the 4 must not matter to the reading.
    env.write(QStringLiteral("music_id.txt"), " 4 \r\n");
    show();
    EXPECT_EQ(state().idpad, 4);
    Forms::destroyAll();
    env.write(QStringLiteral("music_id.txt"), "");
    // Set by hand to a value other than the 4 read before, so that an empty file is seen to leave
    // the padding alone.
    state().idpad = 3;
    frmMusic *w = show();
    EXPECT_EQ(state().idpad, 3);
    EXPECT_EQ(w->DBGrid1->rowCount(), demo::demoSongCount());
    // A width past the 16-bit numbers leaves the padding as it was.
    for (const char *width : {"40000", "&H10000000000000000", "1E400"}) {
        Forms::destroyAll();
        // 40000 is a little over 32767, the hexadecimal value is many digits longer, and 1E400 is
        // beyond even a double. The load has to go on after each, which the row count shows.
        env.write(QStringLiteral("music_id.txt"), QByteArray(width) + "\r\n");
        state().idpad = 3;
        w = show();
        EXPECT_EQ(state().idpad, 3) << width;
        EXPECT_EQ(w->DBGrid1->rowCount(), demo::demoSongCount());
    }
}

TEST_F(MainWindow, WindowSizeComesBackFromTheSizeFile)
{
    // Three nines stand for a maximized window; the unload below writes the same three lines back.
    env.write(QStringLiteral("winset.txt"), "9\r\n9\r\n9\r\n");
    frmMusic *w = show();
    EXPECT_TRUE(w->isMaximized());
    env.dialogs.clear();
    ASSERT_TRUE(Forms::unload(w));
    EXPECT_EQ(env.read(QStringLiteral("winset.txt")), QByteArray("9\r\n9\r\n9\r\n"));
    env.processEvents();

    env.write(QStringLiteral("winset.txt"), "12000\r\n9000\r\n");
    w = show();
    // The file counts 15 units to a pixel, so 12000 by 9000 is a window of 800 by 600 pixels.
    EXPECT_EQ(w->width() * 15, 12000);
    EXPECT_EQ(w->height() * 15, 9000);
    ASSERT_TRUE(Forms::unload(w));
    const QStringList lines = QString::fromUtf8(env.read(QStringLiteral("winset.txt"))).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), QStringLiteral("12000"));
    EXPECT_EQ(lines.value(1), QStringLiteral("9000"));
}

TEST_F(MainWindow, FirstLoadShowsTheOneTimeMessage)
{
    // The missing file is what brings the message. The load then writes it with the day's date,
    // and its presence keeps the second load quiet.
    QFile::remove(env.path(QStringLiteral("firsttime.txt")));
    show();
    EXPECT_EQ(env.dialogs.messages().filter(QStringLiteral("This is a one time message.")).size(), 1);
    EXPECT_EQ(env.read(QStringLiteral("firsttime.txt")), QByteArray("12-17-2026\r\n"));
    Forms::destroyAll();
    env.dialogs.clear();
    show();
    EXPECT_TRUE(env.dialogs.messages().filter(QStringLiteral("one time")).isEmpty());
}

TEST_F(MainWindow, BackupReminderOncePerRun)
{
    struct Case { const char *bkp; const char *expect; };
    // The test clock stands at 12-17-2026. 11/17 is exactly 30 days back and brings nothing, 11/16
    // is 31 days back and brings the reminder. A null bkp means no file, and a null expect means
    // no box at all.
    const Case cases[] = {
        {"11/16/2026 9:00:00 AM\r\n", "It has been over 30 days"},
        {"11/17/2026 9:00:00 AM\r\n", nullptr},
        {nullptr, "It is suggested to do regular backups"},
        {"2026-11-16\r\n", "It has been over 30 days"},
        {"2026-12-01\r\n", nullptr},
        // written under other date settings: the suggestion, not an error report
        {"17.11.2026 09:00:00\r\n", "It is suggested to do regular backups"},
    };
    for (const Case &c : cases) {
        Forms::destroyAll();
        // The flag belongs to the run and not to the window, so without clearing it only the first
        // case could show a box.
        state().backupReminderShown = false;
        env.dialogs.clear();
        QFile::remove(env.path(QStringLiteral("music.bkp")));
        if (c.bkp)
            env.write(QStringLiteral("music.bkp"), c.bkp);
        frmMusic *w = show();
        const QStringList m = env.dialogs.messages();
        EXPECT_EQ(m.size(), c.expect ? 1 : 0) << (c.bkp ? c.bkp : "missing");
        if (c.expect) {
            EXPECT_TRUE(m.value(0).startsWith(QString::fromUtf8(c.expect)));
        }
        // A further activation in the same run must add no box to the ones already counted.
        w->Form_Activate();
        EXPECT_EQ(env.dialogs.messages().size(), m.size());
    }
}

TEST_F(MainWindow, EmptyCatalogueShowsZeroSongsAndStaysEmpty)
{
    dao::Database::open(env.path(QStringLiteral("music.mdb")))->execute(QStringLiteral("DELETE * FROM MUSIC"));
    frmMusic *w = show();
    EXPECT_EQ(w->lblNumberSongs->text(), QStringLiteral("ZERO SONGS"));
    // The load must not put a row of its own into an empty table.
    EXPECT_EQ(songs(), 0);
    for (const QString &m : env.dialogs.messages())
        ADD_FAILURE() << m.toStdString();
}

TEST_F(MainWindow, NewCatalogueWithoutOrderFileOpensOnItsFirstStart)
{
    // Without the order file the load writes one and starts over in a new window, so show() yields
    // null and the second window has to be looked up. This must pass without the message about a
    // changed field list.
    QFile::remove(env.path(QStringLiteral("music_fieldord.txt")));
    frmMusic *w = show();
    EXPECT_EQ(w, nullptr); // the first window gave way to a fresh one
    frmMusic *again = Forms::find<frmMusic>();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->DBGrid1->rowCount(), demo::demoSongCount());
    EXPECT_TRUE(env.exists(QStringLiteral("music_fieldord.txt")));
    EXPECT_TRUE(env.dialogs.messages().filter(QStringLiteral("field list has changed")).isEmpty());
}

TEST_F(MainWindow, CatalogueWithoutIdGoesThroughTheCategoryEditor)
{
    {
        // The inner block ends this handle's life before the window opens the same file.
        auto db = dao::Database::open(env.path(QStringLiteral("music.mdb")));
        db->deleteField(QStringLiteral("MUSIC"), QStringLiteral("ID"));
    }
    // A recognisable size: if the window that gives way saved its own on the way out, the file
    // would change.
    env.write(QStringLiteral("winset.txt"), "12000\r\n9000\r\n600\r\n");
    EXPECT_EQ(show(), nullptr);
    EXPECT_FALSE(Forms::isLoaded<frmMusic>());
    // The window that gave way never had the user's size: the file keeps it.
    EXPECT_EQ(env.read(QStringLiteral("winset.txt")), QByteArray("12000\r\n9000\r\n600\r\n"));
    frmAddField *editor = Forms::find<frmAddField>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    const QStringList m = env.dialogs.messages();
    EXPECT_TRUE(m.value(0).startsWith(QStringLiteral("MISSING ID FIELD")));
    EXPECT_TRUE(m.contains(QStringLiteral("Adding missing ID field to the database")));
    // Exit brings the main window back on the repaired catalogue.
    editor->Command2->click();
    env.processEvents();
    // The first main window is gone, so the one that follows the editor has to be looked up
    // afresh.
    frmMusic *w = Forms::find<frmMusic>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DBGrid1->rowCount(), demo::demoSongCount());
    EXPECT_FALSE(Forms::isLoaded<frmAddField>());
}

TEST_F(MainWindow, PasswordFromThePromptOpensEveryConnection)
{
    {
        auto db = dao::Database::open(env.path(QStringLiteral("music.mdb")));
        db->setPassword(QString(), QStringLiteral("disco"));
    }
    env.dialogs.input(QStringLiteral("disco"), QStringLiteral("password"));
    frmMusic *w = show();
    ASSERT_NE(w, nullptr);
    // The word typed at the prompt becomes part of the connect string, which the data control uses
    // to open the catalogue.
    EXPECT_EQ(w->frmData->connect(), QStringLiteral(";pwd=disco"));
    EXPECT_EQ(w->DBGrid1->rowCount(), demo::demoSongCount());
    // The category editor opens the same catalogue with it.
    w->menuItem(QStringLiteral("mnuAddField"))->trigger();
    env.processEvents();
    frmAddField *editor = Forms::find<frmAddField>();
    ASSERT_NE(editor, nullptr);
    // No second password was queued, so a filled category list means that the editor opened the
    // catalogue with the one already given.
    EXPECT_EQ(editor->Combo1->count(), 11);
}

TEST_F(MainWindow, FileExitSavesTheSizeClearsThePlaylistLogInAndEnds)
{
    frmMusic *w = show();
    // Both values are filled first, so that the checks after the exit can tell a clearing from a
    // value that was empty all along.
    playlistLogin().playlistuser = QStringLiteral("dj");
    state().sql[4] = QStringLiteral("Friday show");
    EXPECT_TRUE(env.endsProgram([w] { w->mnufileexit_Click(); }));
    EXPECT_TRUE(env.exists(QStringLiteral("winset.txt")));
    EXPECT_TRUE(playlistLogin().playlistuser.isEmpty());
    EXPECT_TRUE(state().sql[4].isEmpty());
    EXPECT_FALSE(Forms::isLoaded<frmMusic>());
}

TEST_F(MainWindow, CategoryEditorCloseBoxLeavesAsExitDoes)
{
    frmMusic *w = show();
    w->menuItem(QStringLiteral("mnuAddField"))->trigger();
    env.processEvents();
    // Opening the editor unloads the main window, so w must not be used from here on.
    EXPECT_FALSE(Forms::isLoaded<frmMusic>());
    frmAddField *editor = Forms::find<frmAddField>();
    ASSERT_NE(editor, nullptr);
    editor->close();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmAddField>());
    ASSERT_TRUE(Forms::isLoaded<frmMusic>());
    EXPECT_TRUE(Forms::find<frmMusic>()->isVisible());
}

TEST_F(MainWindow, LeavingTheEditorAfterAnAddEndsTheProgram)
{
    frmMusic *w = show();
    w->menuItem(QStringLiteral("mnuAddField"))->trigger();
    env.processEvents();
    frmAddField *editor = Forms::find<frmAddField>();
    ASSERT_NE(editor, nullptr);
    // The queue follows the order of the boxes: No to the first question, Yes to the one that
    // mentions CHECKBOX, then the name of the new category.
    env.dialogs.answer(Answer::No).answer(Answer::Yes, QStringLiteral("CHECKBOX")).input(QStringLiteral("tophit"));
    editor->Command1->click();
    EXPECT_EQ(editor->fieldadded, 1);
    EXPECT_NE(editor->Combo1->findText(QStringLiteral("tophit")), -1);
    // After an add, the same button that otherwise brings the main window back ends the program,
    // so the click runs inside endsProgram.
    EXPECT_TRUE(env.endsProgram([editor] { editor->Command2->click(); }));
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("The program will now END.")));
}

TEST_F(MainWindow, CatalogueWithoutMusicTableLetsTheUserChooseAnother)
{
    // The chosen catalogue sits in another folder.
    QDir().mkpath(env.path(QStringLiteral("other")));
    demo::writeDemoCatalogue(env.path(QStringLiteral("other")));
    // The replacement is a valid database with only a SONGS table, so it opens but has no MUSIC to
    // show.
    QFile::remove(env.path(QStringLiteral("music.mdb")));
    {
        auto db = dao::Database::create(env.path(QStringLiteral("music.mdb")));
        dao::FieldInfo id;
        id.name = QStringLiteral("ID");
        db->createTable(QStringLiteral("SONGS"), {id});
    }
    env.dialogs.open(env.path(QStringLiteral("other/music.mdb")));
    show();
    frmMusic *w = Forms::find<frmMusic>();
    ASSERT_NE(w, nullptr);
    // The folder of the chosen catalogue goes into both the run's state and the stored settings;
    // the two have to agree.
    EXPECT_EQ(state().ini[99], env.path(QStringLiteral("other")));
    EXPECT_EQ(env.settings.values.value(QStringLiteral("CurrentDatabasePath")), env.path(QStringLiteral("other")));
    EXPECT_TRUE(w->DBGrid1->isVisibleTo(w));
    EXPECT_EQ(w->DBGrid1->rowCount(), demo::demoSongCount());

    // Cancel on that road ends the program: there is nothing usable to show.
    Forms::destroyAll();
    // Points back at the folder with the unusable catalogue, because the choice above had moved
    // the state to the other one.
    state().ini[99] = env.folder();
    env.dialogs.cancelFile();
    EXPECT_TRUE(env.endsProgram([this] { show(); }));
    // The name is not stored on a cancelled choice; a key that is absent reads as an empty string
    // here.
    EXPECT_EQ(env.settings.values.value(QStringLiteral("CurrentDatabaseName")), QString());
}

TEST_F(MainWindow, DataControlErrorsAreShownWithTheirText)
{
    frmMusic *w = show();
    env.dialogs.clear();
    // The error is thrown on to the caller in both cases; the difference lies in the box, which
    // 3163 gets and 3265 does not.
    EXPECT_THROW(w->frmData->reportError(Error(3163, QStringLiteral("The field is too small"))), Error);
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("frmdata error The field is too small 3163"));
    env.dialogs.clear();
    EXPECT_THROW(w->frmData->reportError(Error(3265, QStringLiteral("Item not found"))), Error);
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

TEST_F(MainWindow, NarrowWindowIsWidenedAndTheGridFollowsTheSize)
{
    frmMusic *w = show();
    w->resize(100, 400);
    env.processEvents();
    // 3075 units are 205 pixels at 15 to the pixel, so the 100 asked for above must have been
    // widened.
    EXPECT_GE(w->frameGeometry().width() * 15, 3075);
    w->resize(900, 700);
    env.processEvents();
    const QSize grid = w->DBGrid1->size();
    w->resize(1000, 760);
    env.processEvents();
    // The window grew from 900 by 700 to 1000 by 760, and the grid has to take up exactly those
    // 100 and 60 pixels.
    EXPECT_EQ(w->DBGrid1->size(), grid + QSize(100, 60));
    EXPECT_LE(w->DBGrid1->geometry().right(), w->centralWidget()->width());
}

TEST_F(MainWindow, TheSizeSavedAtExitIsTheSizeRestoredAtEveryStart)
{
    // In pixels this is 1000 wide, 700 high and 100 from the top, the third line being the top
    // position.
    env.write(QStringLiteral("winset.txt"), "15000\r\n10500\r\n1500\r\n");
    // One round could hide a small error; if saving and restoring differed by the frame's
    // thickness, the size would drift further with each start.
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE(start);
        Forms::destroyAll();
        resetKeptState();
        frmMusic *w = show();
        ASSERT_NE(w, nullptr);
        // What the file holds is the window the user sees inside its frame.
        EXPECT_EQ(w->size(), QSize(1000, 700));
        EXPECT_EQ(w->geometry().top(), 100);
        ASSERT_TRUE(Forms::unload(w));
        EXPECT_EQ(env.read(QStringLiteral("winset.txt")), QByteArray("15000\r\n10500\r\n1500\r\n"));
    }
}

TEST_F(MainWindow, AWindowKeepsItsPlaceWhileHidden)
{
    frmMusic *w = show();
    w->move(40, 30);
    env.processEvents();
    const QRect before = w->frameGeometry();
    for (int round = 0; round < 3; ++round) {
        // Compared with its frame, since a window put back by its inner position would creep by
        // the frame's thickness in every round.
        w->link().hideWindow();
        env.processEvents();
        w->link().showWindow();
        env.processEvents();
        EXPECT_EQ(w->frameGeometry(), before) << round;
    }
}

TEST_F(MainWindow, AnotherCatalogueOpensWithoutTheRestrictionsOfThePreviousOne)
{
    env.write(QStringLiteral("music_p.txt"), "-R-\r\n");
    frmMusic *w = show();
    ASSERT_FALSE(w->cmdDelete->isVisibleTo(w));
    QDir().mkpath(env.path(QStringLiteral("other")));
    ASSERT_TRUE(QFile::copy(env.path(QStringLiteral("music.mdb")), env.path(QStringLiteral("other/songs.mdb"))));
    // The order file goes into the main folder under the new catalogue's base name, not into the
    // folder other. No songs_p.txt is written, so this catalogue comes without restrictions.
    env.write(QStringLiteral("songs_fieldord.txt"), env.read(QStringLiteral("music_fieldord.txt")));
    env.dialogs.open(env.path(QStringLiteral("other/songs.mdb")));
    w->menuItem(QStringLiteral("mnuOpen"))->trigger();
    env.processEvents();
    // Opening from the menu reuses the loaded window, so everything the earlier permissions had
    // hidden must be shown again in it.
    ASSERT_EQ(Forms::find<frmMusic>(), w);
    EXPECT_EQ(state().dbbase, QStringLiteral("songs"));
    EXPECT_TRUE(state().perms.isEmpty());
    EXPECT_TRUE(w->cmdDelete->isVisibleTo(w));
    EXPECT_TRUE(w->DBGrid1->allowUpdate());
    EXPECT_TRUE(w->menuItem(QStringLiteral("mnuAddField"))->isVisible());
    EXPECT_EQ(w->DBGrid1->rowCount(), demo::demoSongCount());

    // Cancel from the menu keeps the current catalogue.
    env.dialogs.cancelFile();
    w->menuItem(QStringLiteral("mnuOpen"))->trigger();
    EXPECT_EQ(state().dbbase, QStringLiteral("songs"));
    // Cancel ends the program only when there is no usable catalogue to fall back on; here there
    // is one.
    EXPECT_EQ(env.programEnd.ends, 0);
}

TEST_F(MainWindow, F4CategoryComesFromItsFileAndOutlivesAReload)
{
    env.write(QStringLiteral("music.mdb_pfld.txt"), "location\r\n");
    show();
    EXPECT_EQ(search::kept().f4field, QStringLiteral("location"));
    Forms::destroyAll();
    // With the file gone, the second load can get the category only from the kept state. The grid
    // lock word set next is likewise expected to survive a load that finds no grid.txt.
    QFile::remove(env.path(QStringLiteral("music.mdb_pfld.txt")));
    frmMusic::kept().gridlocktext = QStringLiteral("LOCKED");
    show();
    EXPECT_EQ(search::kept().f4field, QStringLiteral("location"));
    EXPECT_EQ(frmMusic::kept().gridlocktext, QStringLiteral("LOCKED"));
}

TEST_F(MainWindow, MissingOrderFileWhileLockedIsReadInPlace)
{
    frmMusic::kept().lockword = lockdigest::protect(QStringLiteral("secret"));
    env.write(QStringLiteral("lk.exe"), frmMusic::kept().lockword.toUtf8() + "\r\n");
    QFile::remove(env.path(QStringLiteral("music_fieldord.txt")));
    // Without a lock, a missing order file makes the window give way to a new one. Locked controls
    // refuse an unload, so here the same window must read the new order itself; a "Sorry close"
    // box would show that it had tried to close.
    frmMusic *w = show();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->DBGrid1->rowCount(), demo::demoSongCount());
    EXPECT_TRUE(env.dialogs.messages().filter(QStringLiteral("Sorry close")).isEmpty());
}

namespace {

// What the main window's count line said when its grid first painted rows
// after arm(), seen as the paint comes in from the event loop.
class CountLineAtFirstPaint final : public QObject {
public:
    void arm() { m_seen.reset(); }
    const std::optional<QString> &seen() const { return m_seen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Painting goes to the view's viewport, hence the look at the parent's name. Once a text
        // is held, later paints are ignored until arm() empties it.
        if (event->type() != QEvent::Paint || m_seen || !watched->parent()
            || watched->parent()->objectName() != QLatin1String("gridView"))
            return false;
        const auto *view = static_cast<const QAbstractItemView *>(watched->parent());
        const auto *line = static_cast<QWidget *>(watched)->window()->findChild<QLabel *>(QStringLiteral("lblNumberSongs"));
        // Paints of a grid that has no rows yet are passed over. An empty text is still a value,
        // so it stays distinct from nothing seen.
        if (line && view->model() && view->model()->rowCount() > 0)
            m_seen = line->text();
        // The event is only watched; returning true would keep the grid from painting.
        return false;
    }

private:
    std::optional<QString> m_seen;
};

// Lets the event loop run until cond holds (or a generous time passed).
bool eventually(const std::function<bool()> &cond)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asks once more, so a condition met in the last turn before the time ran out still counts.
    return cond();
}

} // namespace

// A catalogue past the first screen: the grid paints its first rows before
// the count is known, and the count line follows from the event loop, with
// the grid's whole scroll range.
TEST_F(MainWindow, TheFirstRowsArePaintedBeforeTheCountLineIsWritten)
{
    addSongs(env.path(QStringLiteral("music.mdb")), 700);
    const int total = songs();
    const QString whole = QLatin1Char(' ') + QString::number(total) + QStringLiteral(" matched");
    CountLineAtFirstPaint probe;
    // Installed on the application before the window exists, so that the first paint of the load
    // is caught as well.
    qApp->installEventFilter(&probe);
    frmMusic *w = nullptr;
    struct Case {
        const char *what;
        std::function<void()> act;
    };
    // The order matters: the first case sets w, which the later ones use through their reference
    // captures.
    const Case cases[] = {
        {"the window's load", [&] { w = Forms::show<frmMusic>(); }},
        {"List ALL data", [&] { w->Command9->click(); }},
        {"a search matching every song", [&] {
             search::selectEntry(w->Combo1, w->Combo1->findText(QStringLiteral("Song_Title")));
             w->txtC->setText(QStringLiteral("*"));
             w->Command4->click();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        probe.arm();
        c.act();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(eventually([&] { return probe.seen() && w->lblNumberSongs->text() == whole; }))
            << w->lblNumberSongs->text().toStdString();
        // The count line has to be empty when the first rows appear, so the two later cases must
        // also have cleared the previous count. The fallback text makes a paint that never came
        // fail instead of passing as empty.
        EXPECT_EQ(probe.seen().value_or(QStringLiteral("no paint")), QString());
        const QAbstractItemView *view = w->DBGrid1->findChild<QAbstractItemView *>(QStringLiteral("gridView"));
        // The model may hold only part of the rows at first; the scroll range is complete when its
        // count reaches the total.
        EXPECT_TRUE(eventually([&] { return view->model()->rowCount() == total; })) << view->model()->rowCount();
    }
    qApp->removeEventFilter(&probe);
}
