// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DemoCatalogue.h"
#include "app/frmMusic.h"
#include "app/frmOpenDB.h"
#include "app/frmPermissions.h"
#include "app/shared/AppState.h"
#include "platform/core/LockDigest.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/MenuWiring.h"
#include "search/MusicSearch.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"
#include "support/forms/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// These tests drive the main window's menus through their actions and judge the result by what
// remains afterwards: dialogs, loaded windows, action visibility, grid settings and files in the
// program folder. Permission flags reach the window in two ways, from music_p.txt when it loads
// and from state().perms while it runs, and the tests cover both. A restart replaces the window,
// so its return value must take the place of the old pointer.
class MainMenus : public MainWindowTest {
protected:
    // The main window as loaded, its load's dialogs forgotten.
    frmMusic *show()
    {
        frmMusic *w = MainWindowTest::show();
        // Many tests compare the whole message list or its size, so a message left over from
        // loading would make them fail.
        env.dialogs.clear();
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Lists what a menu offers: hidden actions are left out and a visible separator counts as "-".
    // Sizes taken from this list therefore include separators, as in the playlist menu's 18.
    static QStringList captions(const QMenu *menu)
    {
        QStringList out;
        for (const QAction *a : menu->actions())
            if (a->isVisible())
                out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
};

} // namespace

TEST_F(MainMenus, MenuBarHoldsEveryMenuAndItemInOrder)
{
    frmMusic *w = show();
    QStringList bar;
    for (const QAction *a : w->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, (QStringList{"&File", "Add/Import", "Print/Export", "&Setup/Backup/Maint.", "Changing Data",
                                "Grid Options", "Playlist", "&Help/Order/Upgrades"}));
    // The File and Help menus are compared word for word and in order. The menus between them are
    // checked mainly by size, so a renamed item there can go unnoticed, but an added or removed
    // one cannot.
    EXPECT_EQ(captions(w->mnuFile),
              (QStringList{"&Delete the current demo database and start your new database NOW",
                           "Open MDB Data&bases in this folder", "&Open MDB databases outside of this folder",
                           "&Create a NEW corvane database", "Create detailed reports of your data",
                           "&Quickly print the data in the search grid", "Create a list of songs for a cd sleeve",
                           "&Import Your Current Database into CORVANE",
                           "Lock/Unlock ALL controls so other people can't change any data (this session only)",
                           "Backup Database/Restore Database", "E&xit the program and close database"}));
    EXPECT_EQ(captions(w->mnuImport).size(), 14);
    EXPECT_EQ(captions(w->mnuImport).first(), QStringLiteral("Help-What are all these import options?"));
    EXPECT_EQ(captions(w->mnuReports).size(), 6);
    EXPECT_EQ(captions(w->Maintenance).size(), 12); // the hidden program options item is not offered
    EXPECT_EQ(captions(w->Maintenance).first(), QStringLiteral("Change Selected &Printer"));
    EXPECT_EQ(captions(w->mnuChanging).size(), 4);
    EXPECT_EQ(captions(w->mnuGrid).size(), 10);
    EXPECT_EQ(captions(w->mnuPlaylist).size(), 18); // with its two separator lines
    EXPECT_EQ(captions(w->mnuHelp),
              (QStringList{"&Help / Getting Started", "How to sort songs on the search grid",
                           "&Check the website for software update/upgrade",
                           "Install the latest update from the website right now",
                           "Install the latest FULL version from the website right now",
                           "Where is the program installed", "Feedback / Let us know your comments/suggestions",
                           "View My Database Categories (fields)", "&Telephone Numbers for Tech Support",
                           "Take me to the corvane website", "Open the corvane folder", "&About"}));
    EXPECT_EQ(w->menuItem(QStringLiteral("mnuM3uAddSelectedSongtoplaylist"))->shortcut(), QKeySequence(Qt::Key_F12));
    EXPECT_EQ(w->menuItem(QStringLiteral("mnuPlaylistCopy"))->shortcut(), QKeySequence(Qt::Key_F8));
}

TEST_F(MainMenus, ItemsWithoutTheirWindowSaySoAndNeverCrash)
{
    frmMusic *w = show();
    for (QMenu *menu : {w->mnuFile, w->mnuImport, w->mnuReports, w->Maintenance, w->mnuChanging, w->mnuGrid,
                        w->mnuPlaylist, w->mnuHelp}) {
        for (QAction *a : menu->actions()) {
            // Actions marked as wired have a handler of their own and are skipped, since
            // triggering them here would really run them. The ones left must each answer with
            // exactly one message.
            if (a->isSeparator() || !a->isVisible() || a->property(MenuWiring::kWiredProperty).toBool())
                continue;
            env.dialogs.clear();
            a->trigger();
            env.processEvents();
            // Comparing pointers, not just asking whether a main window is loaded, also catches an
            // item that closes the window and opens a new one.
            ASSERT_EQ(Forms::find<frmMusic>(), w) << a->text().toStdString();
            ASSERT_EQ(env.dialogs.messages().size(), 1) << a->text().toStdString();
            QString caption = a->text();
            // The message is searched for the caption without its mnemonic mark, so "&About" would
            // be looked for as "About".
            caption.remove(QLatin1Char('&'));
            EXPECT_TRUE(env.dialogs.lastMessage().contains(caption.trimmed()));
            EXPECT_TRUE(env.dialogs.lastMessage().contains(QStringLiteral("is not available")));
        }
    }
    // The playlist menu's heading is no command: it says nothing.
    env.dialogs.clear();
    w->menuItem(QStringLiteral("mnuPlaylistfutureref"))->trigger();
    EXPECT_TRUE(env.dialogs.shown().isEmpty());
}

namespace {

// What a user can see of the program after choosing an item: the dialogs
// and windows shown, the pages and files opened, the program's end, the
// main window's captions, help line, grid and results, the clipboard, and
// the files of the program folder.
QStringList whatTheUserSees(TestEnvironment &env)
{
    // The result is one flat list in a fixed order, so two snapshots are equal only when each
    // entry matches. Callers compare whole lists and never look up a single entry.
    QStringList seen;
    // Dialogs are counted, not quoted. A caller must not clear them between two snapshots, or the
    // count changes without any item having acted.
    seen << QString::number(env.dialogs.shown().size()) << env.shell.opened << env.shell.edited
         << QString::number(env.programEnd.ends) << QGuiApplication::clipboard()->text();
    for (const Form *f : Forms::loaded())
        seen << f->objectName() + (f->isVisible() ? QStringLiteral(" shown") : QStringLiteral(" hidden"));
    // The item may have closed the main window. Its entries are then missing from the list, which
    // is itself a difference.
    if (const frmMusic *w = Forms::find<frmMusic>()) {
        seen << w->windowTitle() << w->lblHelp->text() << w->DBGrid1->caption() << w->DBGrid1->text()
             << QString::number(w->DBGrid1->row()) << w->frmData->recordSource()
             << QString::number(w->DBGrid1->allowUpdate());
        // Action texts are included because some items show their effect there, such as the grid
        // lock item, whose caption changes between LOCK and UNLOCK.
        for (const QAction *a : w->findChildren<QAction *>())
            seen << a->text();
    }
    const QDir folder(env.folder());
    // Size and modification time together reveal a file rewritten at the same length. Folders are
    // listed but not entered.
    for (const QFileInfo &f : folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        seen << f.fileName() + QLatin1Char(' ') + QString::number(f.size()) + QLatin1Char(' ')
                    + QString::number(f.lastModified().toMSecsSinceEpoch());
    return seen;
}

} // namespace

TEST_F(MainMenus, EveryVisibleItemOfTheMenusAndPopUpMenusDoesSomething)
{
    frmMusic *w = show();
    // Names are kept instead of action pointers, because the window that owns the actions is
    // replaced on each pass of the loop below.
    QStringList items;
    for (const QMenu *menu : {w->mnuFile, w->mnuImport, w->mnuReports, w->Maintenance, w->mnuChanging, w->mnuGrid,
                              w->mnuPlaylist, w->mnuHelp, w->mnuRC, w->mnucolorbox}) {
        for (const QAction *a : menu->actions()) {
            // A heading does nothing on purpose; its router says so.
            if (!a->isSeparator() && a->isVisible() && !MenuWiring::isInert(a))
                items << a->objectName();
        }
    }
    // A lower bound keeps the test from passing with few or no items collected, for instance if
    // the filter above dropped too many.
    ASSERT_GE(items.size(), 95);
    // The loop below queues no answers of its own, so whatever the items ask is left to this
    // setting.
    env.dialogs.answerTheRestSafely();
    for (const QString &name : items) {
        SCOPED_TRACE(name.toStdString());
        // A fresh run each time, on the third song of a search, with a text
        // on the clipboard.
        w = restart();
        ASSERT_NE(w, nullptr);
        search(w, QStringLiteral("Artist"), QStringLiteral("e"));
        w->DBGrid1->setRow(2);
        w->DBGrid1->setCol(1);
        // Known text on the clipboard gives a paste something to work with and lets a copy show up
        // as a change.
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted text"));
        env.processEvents();
        // The clearing must come before the first snapshot. If one dialog were counted and then
        // cleared, the count would go from 1 to 0 and an item that did nothing would pass.
        env.dialogs.clear();
        const QStringList before = whatTheUserSees(env);
        QAction *item = w->menuItem(name);
        // Some items end the program, so the trigger runs inside endsProgram. Its result is not
        // needed here, because the snapshot holds the count of program ends.
        env.endsProgram([item] { item->trigger(); });
        env.processEvents();
        // The second snapshot finds the main window through Forms and does not use w, which may be
        // gone by now.
        EXPECT_NE(whatTheUserSees(env), before) << "the item did nothing";
    }
}

TEST_F(MainMenus, ReadOnlyAloneHidesEveryWritePathAndAnotherFlagKeepsThem)
{
    const char *const writePaths[] = {"mnuFileDeleteDemoData", "mnuAddManual", "mnuAddManGet", "mnuImportText",
                                      "mnuAddMP3", "mnuImportMMS", "mnuImportERG", "mnuImportTM",
                                      "mnuImportXmix", "mnuImportMDBdatabase"};
    struct Case {
        const char *perms;
        bool offered;
    } cases[] = {{"-R-", false}, {"-R--A-", true}, {nullptr, true}};
    // The flags "-R-" alone hide the write paths, "-R--A-" keeps them, and so does having no
    // permission file.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.perms ? c.perms : "no file");
        // The file of the previous case is removed first; otherwise the last case, which writes
        // none, would run with "-R--A-" still in place.
        QFile::remove(env.path(QStringLiteral("music_p.txt")));
        if (c.perms)
            env.write(QStringLiteral("music_p.txt"), QByteArray(c.perms) + "\r\n");
        // Item visibility is settled when the window loads, so each case needs a restart after its
        // file is written.
        frmMusic *w = restart();
        for (const char *name : writePaths) {
            const QAction *a = w->findChild<QAction *>(QString::fromLatin1(name));
            ASSERT_NE(a, nullptr) << name;
            EXPECT_EQ(a->isVisible(), c.offered) << name;
        }
        // This demands that deleting be off whenever a permission file exists, even for "-R--A-",
        // which keeps the write paths. Without a file the expression is false whatever the grid
        // says, so nothing is checked then.
        EXPECT_FALSE(w->DBGrid1->allowDelete() && c.perms);
    }
}

TEST_F(MainMenus, ControlLockHidesTheSetSurvivesARestartAndUnlockEndsTheProgram)
{
    frmMusic *w = show();
    // The answer is queued before the trigger, because the lock item asks for the password while
    // it runs.
    env.dialogs.input(QStringLiteral("Pass Word"));
    w->menuItem(QStringLiteral("mnuFileLock"))->trigger();
    // Despite its extension, lk.exe is read below as plain text. The file exists while the lock is
    // on and is gone after the unlock.
    ASSERT_TRUE(env.exists(QStringLiteral("lk.exe")));
    // The file keeps a digest of the password, never the password itself.
    const QString stored = QString::fromUtf8(env.read(QStringLiteral("lk.exe"))).trimmed();
    EXPECT_TRUE(lockdigest::isProtected(stored));
    // The stored text is lowered before comparing, so a password that was merely changed in case
    // would be caught too.
    EXPECT_NE(stored.toLower(), QStringLiteral("pass word"));
    EXPECT_FALSE(w->mnuHelp->menuAction()->isVisible());
    EXPECT_FALSE(w->menuItem(QStringLiteral("mnuFileExit"))->isVisible());
    EXPECT_FALSE(w->cmdExit2->isVisibleTo(w));
    EXPECT_FALSE(w->DBGrid1->allowUpdate());
    // The lock item must stay visible under the lock, as it is also the item that unlocks. The
    // detailed reports stay on offer as well.
    EXPECT_TRUE(w->menuItem(QStringLiteral("mnuFileLock"))->isVisible());
    EXPECT_TRUE(w->menuItem(QStringLiteral("mnuFileDetailedReports"))->isVisible());
    // With the exit items hidden, the window's own close box is the remaining way out, and the
    // locked window refuses that too.
    EXPECT_FALSE(Forms::unload(w, vbFormControlMenu));

    // A new run comes up locked; the layout steps give nothing back.
    env.write(QStringLiteral("music_p.txt"), "-D--B-\r\n");
    // The locked window has just refused to unload, so the forms are destroyed outright before the
    // new run. The lock file stays in the folder and is what carries the lock over.
    Forms::destroyAll();
    w = show();
    EXPECT_FALSE(w->mnuImport->menuAction()->isVisible());
    // The layout steps apply permission flags again, here "-D--B-". The checks after this call
    // make sure that they do not bring back controls the lock has hidden.
    w->applyPermissionsAfterLayout();
    EXPECT_FALSE(w->cmdDelete->isVisibleTo(w));
    EXPECT_FALSE(w->mnuChanging->menuAction()->isVisible());
    EXPECT_FALSE(w->DBGrid1->allowDelete());

    // The password was "Pass Word", so leaving out the inner space is a mismatch. The program goes
    // on running and stays locked.
    env.dialogs.input(QStringLiteral("password"));
    w->menuItem(QStringLiteral("mnuFileLock"))->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("SORRY, password did not match."));
    EXPECT_TRUE(Forms::isLoaded<frmMusic>());

    // Letter case and outer spaces do not count, so " pass word " matches "Pass Word". The right
    // password ends the program instead of giving the controls back in the open window.
    env.dialogs.input(QStringLiteral(" pass word "));
    EXPECT_TRUE(env.endsProgram([w] { w->menuItem(QStringLiteral("mnuFileLock"))->trigger(); }));
    EXPECT_FALSE(env.exists(QStringLiteral("lk.exe")));
    EXPECT_FALSE(Forms::isLoaded<frmMusic>());
}

TEST_F(MainMenus, GridLockItemTogglesAndIsFrozenByFlags)
{
    frmMusic *w = show();
    // The item is a toggle: the first trigger locks and the next one unlocks. Each time the grid
    // settings, the delete button, the item's caption and grid.txt must change together.
    w->menuItem(QStringLiteral("mnuSetupLock"))->trigger();
    EXPECT_FALSE(w->DBGrid1->allowUpdate());
    EXPECT_FALSE(w->DBGrid1->allowDelete());
    EXPECT_EQ(w->DBGrid1->marqueeStyle(), 4);
    EXPECT_FALSE(w->cmdDelete->isVisibleTo(w));
    // grid.txt carries the state to the next run, which is why the restart below comes up locked.
    EXPECT_EQ(env.read(QStringLiteral("grid.txt")), QByteArray("Locked\r\n"));
    EXPECT_EQ(w->menuItem(QStringLiteral("mnuSetupLock"))->text(),
              QStringLiteral("UNLOCK Grid so you can EDIT/Delete data"));
    EXPECT_EQ(w->lblHelp->text(), QStringLiteral("Grid is locked so that no accidental changes can be made"));

    // The next run starts with the grid locked.
    w = restart();
    EXPECT_FALSE(w->DBGrid1->allowUpdate());
    w->menuItem(QStringLiteral("mnuSetupLock"))->trigger();
    EXPECT_TRUE(w->DBGrid1->allowUpdate());
    EXPECT_TRUE(w->DBGrid1->allowDelete());
    EXPECT_EQ(w->DBGrid1->marqueeStyle(), 6);
    EXPECT_TRUE(w->cmdDelete->isVisibleTo(w));
    EXPECT_EQ(env.read(QStringLiteral("grid.txt")), QByteArray("OPEN\r\n"));
    EXPECT_EQ(w->menuItem(QStringLiteral("mnuSetupLock"))->text(),
              QStringLiteral("LOCK Grid so no edits/deletes can be made"));
    // Unlocked by hand, the grid stays editable when the layout steps run again.
    w->applyPermissionsAfterLayout();
    EXPECT_TRUE(w->DBGrid1->allowUpdate());
    EXPECT_TRUE(w->DBGrid1->allowDelete());

    // The flag is set in memory only, with no file and no restart. The item must then refuse,
    // leaving both the grid and grid.txt as the last unlock left them.
    state().perms = QStringLiteral("-U-");
    w->menuItem(QStringLiteral("mnuSetupLock"))->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(),
              QStringLiteral("no changes made as specific permissions are set on this computer for this database. "
                             "See setup above"));
    EXPECT_TRUE(w->DBGrid1->allowUpdate());
    EXPECT_EQ(env.read(QStringLiteral("grid.txt")), QByteArray("OPEN\r\n"));
}

TEST_F(MainMenus, PermissionWindowReplacesTheMainWindowAndItsFlagsRuleAtOnce)
{
    frmMusic *w = show();
    w->menuItem(QStringLiteral("mnuSetupPermissions"))->trigger();
    frmPermissions *p = Forms::find<frmPermissions>();
    ASSERT_NE(p, nullptr);
    // The main window is only hidden here, not unloaded, so w stays usable and is the same window
    // that returns below.
    EXPECT_FALSE(w->isVisible());
    p->chkU->click();
    p->cmdSaveUpdate->click();
    p->cmdExit->click();
    env.processEvents();
    EXPECT_TRUE(w->isVisible());
    // Saving updates the flags in memory at once. Commands read them when triggered, while item
    // visibility waits for the next load, so the two can disagree for the rest of the run.
    EXPECT_EQ(state().perms, QStringLiteral("-U-"));
    // Commands test the new flags at once; the menus change at the next load.
    env.dialogs.clear();
    w->menuItem(QStringLiteral("mnuFileDeleteDemoData"))->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(),
              QStringLiteral("You do not have permissions to delete items in this database.  See your software "
                             "administrator."));
    // The item that "-U-" hides is still visible in the window loaded before the flag was set, and
    // disappears only after the restart.
    EXPECT_TRUE(w->menuItem(QStringLiteral("mnuAddField"))->isVisible());
    w = restart();
    EXPECT_FALSE(w->menuItem(QStringLiteral("mnuAddField"))->isVisible());
}

TEST_F(MainMenus, OpenInFolderReplacesTheMainWindowUntilTheListCloses)
{
    frmMusic *w = show();
    w->menuItem(QStringLiteral("mnuFileOpenDBinFolder"))->trigger();
    env.processEvents();
    // Unlike the permission window, the list unloads the main window, so w must not be used from
    // here on.
    EXPECT_FALSE(Forms::isLoaded<frmMusic>());
    frmOpenDB *list = Forms::find<frmOpenDB>();
    ASSERT_NE(list, nullptr);
    list->cmdExit->click();
    env.processEvents();
    ASSERT_TRUE(Forms::isLoaded<frmMusic>());
    // Closing the list without choosing leaves the catalogue as it was. The reopened grid must
    // show the full demo count, not just be present.
    EXPECT_EQ(state().dbfile, QStringLiteral("music.mdb"));
    EXPECT_EQ(Forms::find<frmMusic>()->DBGrid1->rowCount(), demo::demoSongCount());
}

TEST_F(MainMenus, QuickPrintOfAnEmptyResultSaysSo)
{
    // The demo catalogue is swapped for one with no songs, and the restart is needed for the
    // window to read the new file.
    QFile::remove(env.path(QStringLiteral("music.mdb")));
    makeCatalogue(env.path(QStringLiteral("music.mdb")), 0);
    frmMusic *w = restart();
    ASSERT_NE(w, nullptr);
    // cmdPrintGrid is looked up as a menu item like the other three, despite its different prefix.
    for (QAction *item :
         {w->menuItem(QStringLiteral("cmdPrintGrid")), w->menuItem(QStringLiteral("mnuPrintSimpleGrid")),
          w->menuItem(QStringLiteral("mnuFileSimpleCDSleeve")),
          w->menuItem(QStringLiteral("mnuPrintCDSleeveLayout"))}) {
        env.dialogs.clear();
        item->trigger();
        // Comparing the whole list also rules out a second message, such as one from a print that
        // went ahead after the warning.
        EXPECT_EQ(env.dialogs.messages(), QStringList{QStringLiteral("nothing in the search grid to print")});
        EXPECT_TRUE(w->isVisible());
    }
}

TEST_F(MainMenus, DeleteAllSongsFromTheMenuIsRefusedWhileTheGridIsLocked)
{
    frmMusic *w = show();
    w->menuItem(QStringLiteral("mnuSetupLock"))->trigger();
    // Only the refusal should be in the list, so anything said while locking is dropped first.
    env.dialogs.clear();
    w->menuItem(QStringLiteral("mnuFileDeleteDemoData"))->trigger();
    EXPECT_EQ(env.dialogs.messages(), QStringList{QStringLiteral("grid is locked. unlock first to delete data")});
    // Songs are counted in the database file itself, because the grid could still show rows that
    // had been deleted from the file.
    EXPECT_EQ(songCount(env.path(QStringLiteral("music.mdb"))), demo::demoSongCount());
}

TEST_F(MainMenus, CategoriesReportFromEitherItem)
{
    frmMusic *w = show();
    w->menuItem(QStringLiteral("mnuViewFields"))->trigger();
    EXPECT_TRUE(env.read(QStringLiteral("music_data.txt")).contains("\tArtist\ttype=10\t"));
    // The first report is removed so that the second item has to write the file itself; a leftover
    // would satisfy the check below.
    QFile::remove(env.path(QStringLiteral("music_data.txt")));
    w->menuItem(QStringLiteral("mnuViewData"))->trigger();
    EXPECT_TRUE(env.exists(QStringLiteral("music_data.txt")));
    // Two opened entries from two triggers show that each report was also opened for the user, not
    // just written.
    EXPECT_EQ(env.shell.opened.size(), 2);
}

TEST_F(MainMenus, ReadOnlySavedDuringTheRunRefusesTheWritePathsAtOnce)
{
    frmMusic *w = show();
    // The flag is set after the window has loaded, so the items are still on offer and the refusal
    // has to come from the commands themselves.
    state().perms = QStringLiteral("-R-");
    for (QAction *item :
         {w->menuItem(QStringLiteral("mnuAddField")), w->menuItem(QStringLiteral("mnuFileDeleteDemoData")),
          w->menuItem(QStringLiteral("mnuImportText")), w->menuItem(QStringLiteral("mnuAddManGet")),
          w->menuItem(QStringLiteral("mnuAddManual"))}) {
        env.dialogs.clear();
        item->trigger();
        env.processEvents();
        EXPECT_EQ(env.dialogs.messages(), QStringList{QStringLiteral("sorry this database is marked read only")})
            << item->objectName().toStdString();
        // The same window must still be there after the events have run, so a refused item has not
        // gone on to replace it with its own window.
        EXPECT_EQ(Forms::find<frmMusic>(), w);
    }
}
