// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/frmImportText.h"

#include "app/shared/MainWindowLink.h"
#include "importers/TextImportRun.h"
#include "platform/core/Progress.h"
#include "platform/grid/DBGrid.h"

#include "app/frmMusic.h"
#include "app/shared/AppState.h"
#include "app/shared/MakerInfo.h"
#include "support/TestCatalogue.h"
#include "support/forms/MainWindowFixture.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <optional>

using namespace corvane;
using namespace corvane::test;

namespace {

const char *const kBackup =
    "Please backup your database before running this as sometimes people make mistakes on this feature.";
const char *const kDelimiterPrompt = "Enter the delimiter (either | or , or TAB)";
const char *const kBatchPrompt = "If you want to add and ID to each item in this import";

QStringList items(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

class frmImportTextTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        env.settings.values[QStringLiteral("Email")] = QStringLiteral("dj@example.org");
        main = show();
        ASSERT_NE(main, nullptr);
        env.dialogs.clear();
    }

    // The wizard from the main window's menu, its help text in place.
    frmImportText *open()
    {
        if (!env.exists("txtimp.txt"))
            QFile::copy(QStringLiteral(CORVANE_SOURCE_DIR "/data/txtimp.txt"), env.path("txtimp.txt"));
        Forms::find<frmMusic>()->menuItem("mnuImportText")->trigger();
        env.processEvents();
        return Forms::find<frmImportText>();
    }

    // Chooses and reads a file through the wizard's button.
    void readFile(frmImportText *w, const QString &name, const QByteArray &bytes, const QString &delimiter)
    {
        env.write(name, bytes);
        env.dialogs.open(env.path(name)).input(delimiter, kDelimiterPrompt);
        w->cmdSelectFile->click();
    }

    // Sets field `entry` of the field list to a category with the Set button.
    static void set(frmImportText *w, int entry, const QString &category)
    {
        w->List1->setCurrentRow(entry);
        w->Combo1->setCurrentIndex(w->Combo1->findText(category));
        w->cmdSet->click();
    }

    frmMusic *main = nullptr;
};

} // namespace

TEST_F(frmImportTextTest, OpensAfterTheBackupWarningWithItsDesignValues)
{
    Forms::find<frmMusic>()->menuItem("mnuImportText")->trigger();
    env.processEvents();
    frmImportText *w = Forms::find<frmImportText>();
    ASSERT_NE(w, nullptr);
    // Without its help file the wizard says so and goes on.
    EXPECT_EQ(env.dialogs.messages(),
              (QStringList{kBackup, "missing a file called txtimp.txt located in " + QDir::toNativeSeparators(env.folder())
                                        + " Please try re-installing the latest CORVANE program update from "
                                        + maker::webSite()
                                        + " to enable the help text to show in the first box on the screen after "
                                          "this."}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(Forms::isLoaded(main));

    EXPECT_EQ(w->windowTitle(), "Text File Import (use at own risk)");
    ASSERT_EQ(w->SSTab1->count(), 4);
    EXPECT_EQ(w->SSTab1->tabText(0), "1. Getting Started");
    EXPECT_EQ(w->SSTab1->tabText(1), "2. Select Text File");
    EXPECT_EQ(w->SSTab1->tabText(2), "3. Match Data");
    EXPECT_EQ(w->SSTab1->tabText(3), "4. Import");
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(w->txtStart->toPlainText(), "");
    EXPECT_FALSE(w->cmdRead->isVisibleTo(w));
    EXPECT_EQ(w->Label1->text(), "Sample data for (not selected)");
    EXPECT_EQ(w->Combo1->currentIndex(), -1);
    QStringList combo{"DO NOT IMPORT"};
    for (int i = 1; i <= state().fieldcount; ++i)
        combo << state().fieldname[size_t(i)];
    QStringList shown;
    for (int i = 0; i < w->Combo1->count(); ++i)
        shown << w->Combo1->itemText(i);
    EXPECT_EQ(shown, combo);
    EXPECT_TRUE(shown.contains("Album Title"));
    QStringList menus;
    for (QAction *a : w->menuBar()->actions()) {
        menus << a->text();
        for (QAction *i : a->menu()->actions())
            menus << "  " + i->text();
    }
    EXPECT_EQ(menus, (QStringList{"E&xit", "  Exit", "Video Tutorials", "  online video tutorial about text importing",
                                  "Help", "  I have a program that can't export to text"}));

    // Its menus: the video page, a hint, and Exit back to the main window.
    w->mnuvideoonline->trigger();
    EXPECT_EQ(env.shell.opened, QStringList{maker::webSite() + "/flash.htm"});
    env.dialogs.clear();
    w->mnuImportNoText->trigger();
    ASSERT_EQ(env.dialogs.shown().size(), 1);
    EXPECT_EQ(env.dialogs.shown()[0].buttons, Buttons::OK);
    w->mnuExit1->trigger();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmImportText>());
    EXPECT_TRUE(Forms::find<frmMusic>()->isVisible());

    // With its help file the first tab shows it.
    env.dialogs.clear();
    w = open();
    EXPECT_EQ(env.dialogs.messages(), QStringList{kBackup});
    EXPECT_TRUE(w->txtStart->toPlainText().startsWith("Importing your own text file into your catalogue\n"));
}

TEST_F(frmImportTextTest, TheWizardImportsEveryLineAndPutsTheResultsBack)
{
    search(main, "Artist", "Island");
    const QString query = main->frmData->recordSource();
    const QStringList found = shown(main, "Artist");
    ASSERT_FALSE(found.isEmpty());
    const int before = songCount(catalogue());
    frmImportText *w = open();

    readFile(w, "songs.csv",
             "T1,\"Night, Again\",The Commas,97\r\n"
             "T2,Quiet Song,,60\r\n"
             "T3,Loud Song,Noise Unit,fast\r\n",
             ",");
    EXPECT_EQ(env.dialogs.lastMessage(), "There are  4 Fields per line");
    EXPECT_EQ(w->SSTab1->currentIndex(), 2);
    EXPECT_EQ(items(w->List1), (QStringList{"DATA TO IMPORT", " 1-T3", " 2-Loud Song", " 3-Noise Unit", " 4-fast"}));

    // A double click shows a field's values in the first lines.
    w->List1->setCurrentRow(3);
    emit w->List1->itemDoubleClicked(w->List1->item(3));
    EXPECT_EQ(items(w->List2), (QStringList{"Sample data field#= 3", "The Commas", "Noise Unit"}));
    w->List1->setCurrentRow(0);
    emit w->List1->itemDoubleClicked(w->List1->item(0));
    EXPECT_EQ(items(w->List2), QStringList{"Sample data field#= 0"});

    set(w, 1, "ID");
    set(w, 2, "Artist");
    set(w, 2, "Song_Title"); // the later choice holds; the list shows both
    set(w, 3, "Artist");
    set(w, 4, "BPM");
    EXPECT_EQ(items(w->List3), (QStringList{" 1-T3 >>>>>> ID", " 2-Loud Song >>>>>> Artist",
                                            " 2-Loud Song >>>>>> Song_Title", " 3-Noise Unit >>>>>> Artist",
                                            " 4-fast >>>>>> BPM"}));
    // Set without a field chosen in the list does nothing but say so.
    env.dialogs.clear();
    w->List1->setCurrentRow(-1);
    w->cmdSet->click();
    EXPECT_EQ(env.dialogs.messages(), QStringList{"Select one of the first 25 fields in the list first."});
    EXPECT_EQ(w->List3->count(), 5);

    w->SSTab1->setCurrentIndex(3);
    EXPECT_EQ(w->txtFinal->toPlainText(), " 1=ID\n 2=Song_Title\n 3=Artist\n 4=BPM\n");

    env.dialogs.input("", kBatchPrompt);
    w->cmdFinalImport->click();
    EXPECT_EQ(env.dialogs.lastMessage(), "DONE.  Some values could not be stored in their category and were left "
                                         "empty: 1. The first one is on line 3, category BPM.");
    EXPECT_EQ(w->windowTitle(), "DONE IMPORTING");
    EXPECT_EQ(songCount(catalogue()), before + 3);
    EXPECT_EQ(values(catalogue(), "Song_Title", "[ID] LIKE 'T*' ORDER BY [ID]"),
              (QStringList{"Night, Again", "Quiet Song", "Loud Song"}));
    EXPECT_EQ(values(catalogue(), "Artist", "[ID] LIKE 'T*' ORDER BY [ID]"), (QStringList{"The Commas", " ", "Noise Unit"}));
    EXPECT_EQ(values(catalogue(), "BPM", "[ID] LIKE 'T*' ORDER BY [ID]"), (QStringList{"97", "60", "<null>"}));
    // The main window's results are back on the search, run again.
    EXPECT_EQ(main->frmData->recordSource(), query);
    EXPECT_EQ(shown(main, "Artist"), found);

    w->mnuExit1->trigger();
    env.processEvents();
    EXPECT_TRUE(Forms::find<frmMusic>()->isVisible());
}

TEST_F(frmImportTextTest, TheWizardKeepsItsStateForTheRunButNotARefusedFile)
{
    frmImportText *w = open();
    readFile(w, "first.txt", "K1|Kept Song\r\n", "|");
    set(w, 1, "ID");
    set(w, 2, "Song_Title");
    w->mnuExit1->trigger();
    env.processEvents();

    // Reopened: the lists start empty but the matches are still in force.
    env.dialogs.clear();
    w = open();
    EXPECT_EQ(w->List1->count(), 0);
    EXPECT_EQ(w->List3->count(), 0);
    w->SSTab1->setCurrentIndex(3);
    EXPECT_EQ(w->txtFinal->toPlainText(), " 1=ID\n 2=Song_Title\n");

    // A spreadsheet is refused and imports nothing of its own: the file read
    // before is still the one imported.
    env.write("sheet.xls", QByteArray("\xd0\xcf\x11\xe0 binary|junk\r\n"));
    env.dialogs.open(env.path("sheet.xls"));
    w->cmdSelectFile->click();
    EXPECT_EQ(env.dialogs.lastMessage(),
              "Take your excel file and export it to tab delimited text format and then import it here");
    env.dialogs.input("", kBatchPrompt);
    w->cmdFinalImport->click();
    EXPECT_EQ(env.dialogs.lastMessage(), "DONE");
    EXPECT_EQ(values(catalogue(), "Song_Title", "[ID] = 'K1'"), QStringList{"Kept Song"});
    EXPECT_EQ(rowCount(catalogue(), "[Song_Title] LIKE '*junk*'"), 0);

    // Cancelling the dialog leaves no file to import.
    env.dialogs.cancelFile();
    w->cmdSelectFile->click();
    env.dialogs.clear();
    w->cmdFinalImport->click();
    EXPECT_EQ(env.dialogs.messages(), QStringList{"No file to import from. Menu item to select a file to import from"});
}

// The wizard hides the main window, whose grid stays bound to the data
// control the import writes through: while the import lets events run, that
// hidden grid counts nothing (a grid that stays shown, bound to the same
// data control, does count meanwhile). Shown again, it counts.
TEST_F(frmImportTextTest, TheHiddenMainWindowCountsNothingWhileTheImportRuns)
{
    addSongs(catalogue(), 700);
    main = restart();
    const int before = songCount(catalogue());
    const auto rowsOf = [](DBGrid *grid) {
        return grid->findChild<QAbstractItemView *>(QStringLiteral("gridView"))->model()->rowCount();
    };
    QWidget other;
    auto *shownGrid = new DBGrid(&other);
    shownGrid->setDataSource(main->frmData);
    other.show();
    mainWindow().hideWindow();
    ASSERT_FALSE(main->DBGrid1->isVisible());

    env.write("songs.txt", "ID|Song_Title\r\nT1|One\r\nT2|Two\r\n");
    importers::TextImportState wizard;
    wizard.importfile = env.path("songs.txt");
    wizard.txtdelim = QStringLiteral("|");
    wizard.fieldsperline = 2;
    wizard.fieldmatch[1] = QStringLiteral("ID");
    wizard.fieldmatch[2] = QStringLiteral("Song_Title");
    std::optional<int> hiddenRows;
    Progress progress([&](const Progress &) {
        if (hiddenRows || main->frmData->recordSource() != QLatin1String("Select * from [music]"))
            return;
        // The shown grid was bound to the import's result after the hidden
        // one: once it has counted, the hidden one's count came due too.
        QElapsedTimer t;
        t.start();
        while (rowsOf(shownGrid) != before && t.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(rowsOf(shownGrid), before);
        hiddenRows = rowsOf(main->DBGrid1);
    });
    EXPECT_EQ(importers::importTextFile(wizard, *main->frmData, progress).lines, 3);
    ASSERT_TRUE(hiddenRows.has_value());
    EXPECT_LT(*hiddenRows, before);

    mainWindow().showWindow();
    QElapsedTimer t;
    t.start();
    while (rowsOf(main->DBGrid1) != before + 3 && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(rowsOf(main->DBGrid1), before + 3);
}
