// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's items that open the backup and new-catalogue windows.
#include "app/Backup.h"
#include "app/DemoCatalogue.h"
#include "app/frmMusic.h"
#include "app/frmNewDB.h"
#include "app/shared/AppState.h"
#include "platform/grid/DBGrid.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Each test starts from a demo catalogue in the environment's folder, with the application state
// already pointing at it. The constructor sets this up before a test calls show(), so the main
// window loads against a ready folder. The tests then swap the main window for another one and
// leave that again, asking Forms which windows are loaded after each step.
class MainWindowAdmin : public CorvaneTest {
protected:
    MainWindowAdmin()
    {
        AppState &s = state();
        s.version = QStringLiteral("2.324");
        s.dbfile = QStringLiteral("music.mdb");
        s.dbbase = QStringLiteral("music");
        s.dateformat = QStringLiteral("MM/DD/YYYY");
        s.ini[99] = env.folder();
        s.ini[31] = s.dbfile;
        s.ini[32] = QStringLiteral("20260101");
        demo::writeDemoCatalogue(env.folder());
        env.write(QStringLiteral("firsttime.txt"), "01-01-2026\r\n");
        env.write(QStringLiteral("music.bkp"), "03/01/2026\r\n");
    }
    // The event loop runs before the window is handed over, so work queued while loading is done.
    // The pointer is good only until an item replaces the window; after that, look the window up
    // through Forms.
    frmMusic *show()
    {
        frmMusic *w = Forms::show<frmMusic>();
        env.processEvents();
        return w;
    }
};

} // namespace

TEST_F(MainWindowAdmin, EveryBackupItemOpensTheBackupWindowInPlaceOfTheMainWindow)
{
    // Each pass calls show() afresh, because the item chosen in the previous pass unloaded the
    // main window that pass had used.
    for (const char *item : {"mnuBackupRestoremenu", "mnusetupbackuphere", "mnuSetupRestore", "mnuBackupCopy"}) {
        frmMusic *main = show();
        ASSERT_NE(main, nullptr);
        main->findChild<QAction *>(item)->trigger();
        env.processEvents();
        EXPECT_FALSE(Forms::isLoaded<frmMusic>()) << item;
        Backup *backup = Forms::find<Backup>();
        ASSERT_NE(backup, nullptr) << item;
        backup->cmdExit->click();
        env.processEvents();
        EXPECT_FALSE(Forms::isLoaded<Backup>()) << item;
        EXPECT_TRUE(Forms::isLoaded<frmMusic>()) << item;
    }
}

TEST_F(MainWindowAdmin, ARestoreShowsInTheMainWindowOnceTheBackupWindowIsLeft)
{
    makeCatalogue(env.path("saved.mdb"), 2);
    frmMusic *main = show();
    ASSERT_NE(main, nullptr);
    // The saved file holds 2 songs, so the starting catalogue must not, or the count at the end
    // would prove nothing.
    ASSERT_NE(main->DBGrid1->rowCount(), 2);
    main->menuItem(QStringLiteral("mnuSetupRestore"))->trigger();
    env.processEvents();

    // The file choice and the typed "yes" are queued first, because the restore asks for them
    // while its handler is still running.
    env.dialogs.open(env.path("saved.mdb")).input("yes");
    Forms::find<Backup>()->mnuRestorefromnetdrive_Click();
    EXPECT_EQ(env.dialogs.lastMessage(), "Complete.");
    Forms::find<Backup>()->mnuExit_Click();
    env.processEvents();

    // The old pointer belonged to the window that the menu item replaced, so the new one has to be
    // looked up.
    frmMusic *reopened = Forms::find<frmMusic>();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->DBGrid1->rowCount(), 2);
}

TEST_F(MainWindowAdmin, NewCatalogueItemOpensItsWindowInPlaceOfTheMainWindow)
{
    frmMusic *main = show();
    ASSERT_NE(main, nullptr);
    main->menuItem(QStringLiteral("mnuNewDatabase"))->trigger();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmMusic>());
    frmNewDB *w = Forms::find<frmNewDB>();
    ASSERT_NE(w, nullptr);
    w->cmdExiit->click();
    env.processEvents();
    EXPECT_TRUE(Forms::isLoaded<frmMusic>());
    EXPECT_FALSE(Forms::isLoaded<frmNewDB>());
}
