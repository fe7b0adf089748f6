// SPDX-License-Identifier: GPL-3.0-or-later
// The report windows on a catalogue with a password: each opens from the
// main window's menu and previews, prints and exports with the password the
// user typed at start.

#include "audio/frmMP3.h"
#include "reports/ReportPrintFixture.h"
#include "reports/frmSimplePrint.h"
#include "reports/frmxdji.h"
#include "reports/frmxwedj.h"

#include <QAction>

using namespace corvane;
using namespace corvane::test;

namespace {

// The report designer and the two DJ exports word this question differently, and each answer below
// is queued for the exact wording.
const QString kOpen = QStringLiteral("Do you want to open the file you just created?");
const QString kOpenView = QStringLiteral("Do you want to open/view the file you just created?");

void unloadEveryWindow()
{
    for (Form *f : Forms::loaded())
        Forms::unload(f);
}

// Each test starts with the main window open on a catalogue that has a password, typed at the
// prompt as a user would. The base fixture is built first, so its windows have to be closed before
// the password can be set.
class PasswordCatalogue : public ReportPrinting {
protected:
    PasswordCatalogue()
    {
        unloadEveryWindow();
        env.processEvents();
        {
            // The block ends the life of this handle, so the catalogue is no longer held here when
            // the main window opens it.
            auto db = openCatalogue(env.path(QStringLiteral("music.mdb")));
            db->setPassword(QString(), QStringLiteral("disco"));
        }
        // A password remembered from before would let the window open without asking, and the
        // prompt under test would not appear.
        state().dbpassword.clear();
        env.dialogs.clear();
        env.dialogs.input(QStringLiteral("disco"), "password");
        Forms::show<frmMusic>();
        env.processEvents();
        // Fails if the main window opened without asking for the password.
        env.dialogs.expectAllUsed();
        env.dialogs.clear();
    }

    void fromMainMenu(const char *item)
    {
        mainWindow()->menuItem(QString::fromLatin1(item))->trigger();
        env.processEvents();
    }

    // No message names the password, a failure or an error number.
    void expectNoError()
    {
        // The list is emptied at the end, so each call covers just the messages since the last
        // clearing and a failure points to the step before it.
        for (const QString &m : env.dialogs.messages()) {
            EXPECT_FALSE(m.contains("password", Qt::CaseInsensitive)) << m.toStdString();
            EXPECT_FALSE(m.contains("error", Qt::CaseInsensitive)) << m.toStdString();
        }
        env.dialogs.clear();
    }
};

} // namespace

TEST_F(PasswordCatalogue, EveryReportWindowPreviewsAndExports)
{
    ASSERT_NE(mainWindow(), nullptr);
    // The password travels in the connect string of the data control.
    ASSERT_EQ(mainWindow()->frmData->connect(), QStringLiteral(";pwd=disco"));

    // The report designer: preview, the exports and a column printout.
    fromMainMenu("mnuReportsScreen");
    ASSERT_NE(Forms::find<frmRep>(), nullptr);
    // The fields and their order decide every line exported below: ID, title, artist.
    frmcrep *designer = previewed({"ID", "Song_Title", "Artist"});
    EXPECT_EQ(designer->DBGrid1->rowCount(), 5);
    expectNoError();
    // The answer is No throughout, so that no outside program is started on the exported file.
    env.dialogs.answer(Answer::No, kOpen);
    designer->mnuFileExcel->trigger();
    env.dialogs.answer(Answer::No, kOpen);
    designer->mnuFileExportText2->trigger();
    // Prompts are answered in the order they come: first the separator, which shows up in the file
    // as "B02|Love Of My Life|Queen", then the question about opening it.
    env.dialogs.input("|").answer(Answer::No, kOpen);
    designer->mnuExportText->trigger();
    env.dialogs.input("page").answer(Answer::Yes).answer(Answer::No, kOpen);
    designer->mnuFileExportHTML->trigger();
    // With no maximum given, the line comes out whole: "B02 Love Of My Life Queen".
    env.dialogs.input("", "maximum # of characters").answer(Answer::No, kOpen);
    designer->mnuEXPText->trigger();
    env.dialogs.input("5", "Left Margin").input("2", "number of columns");
    env.dialogs.answer(Answer::No, "Do you want to print a test page").answer(Answer::No, "DO YOU WISH TO OPEN");
    designer->mnuPrint3col->trigger();
    env.dialogs.expectAllUsed();
    EXPECT_TRUE(env.read("music.xls").contains("B02\tLove Of My Life\tQueen\r\n"));
    EXPECT_TRUE(env.read("music_.txt").contains("B02|Love Of My Life|Queen\r\n"));
    EXPECT_TRUE(env.read("page.html").contains("Love Of My Life"));
    EXPECT_TRUE(env.read("music.txt").contains("B02 Love Of My Life Queen"));
    // Only the column printout sends a job; the preview and the exports must not.
    EXPECT_EQ(jobs().size(), 1);
    EXPECT_EQ(designer->lblnumbersongs->text(), QStringLiteral("DONE Processing "));
    expectNoError();
    Forms::unload(designer);
    if (frmRep *list = Forms::find<frmRep>())
        Forms::unload(list);
    env.processEvents();
    // The next window is opened from the main window's menu, so that window has to be there again.
    Forms::show<frmMusic>();
    env.processEvents();
    env.dialogs.clear();

    // The quick print on the main window's results.
    fromMainMenu("mnuPrintSimpleGrid");
    frmSimplePrint *quick = Forms::find<frmSimplePrint>();
    ASSERT_NE(quick, nullptr);
    EXPECT_GT(quick->grid1->rowCount(), 0);
    expectNoError();
    Forms::unload(quick);
    env.processEvents();

    // The two DJ exports.
    env.write("music_wedjx.txt", "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\n");
    // The file written above pairs each name in the export with a field of the catalogue, and is
    // in place before the window opens.
    fromMainMenu("mnuExportWeDJ");
    frmxwedj *wedj = Forms::find<frmxwedj>();
    ASSERT_NE(wedj, nullptr);
    env.dialogs.answer(Answer::No, kOpenView);
    wedj->cmdWedjexport->click();
    env.processEvents();
    EXPECT_TRUE(env.read("wedj.txt").contains("\"Queen\"\t\"Love Of My Life\""));
    expectNoError();
    Forms::unload(wedj);
    env.processEvents();
    // The menu is needed once more, and the main window may no longer be loaded after the export
    // window has closed.
    if (!Forms::isLoaded<frmMusic>()) {
        Forms::show<frmMusic>();
        env.processEvents();
    }
    env.dialogs.clear();

    env.write("music_djix.txt", "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\n");
    fromMainMenu("mnuExpDJWEDJ");
    frmxdji *dji = Forms::find<frmxdji>();
    ASSERT_NE(dji, nullptr);
    env.dialogs.answer(Answer::No, kOpenView);
    dji->cmdWedjexport->click();
    env.processEvents();
    // The same song as in the first export, again in quotes, but with a comma between the values
    // instead of a tab.
    EXPECT_TRUE(env.read("djix.txt").contains("\"Queen\",\"Love Of My Life\""));
    expectNoError();

    Forms::unload(dji);
    env.processEvents();

    // The audio-file import's data control opens the catalogue too.
    ASSERT_NE(Forms::show<frmMP3>(), nullptr);
    env.processEvents();
    EXPECT_EQ(mainWindow()->data3->connect(), QStringLiteral(";pwd=disco"));
    ASSERT_NE(mainWindow()->data3->recordset(), nullptr);
    // The right connect string alone would not prove access; counting all five songs shows that
    // the catalogue was really read.
    EXPECT_EQ(mainWindow()->data3->recordset()->fullCount(), 5);
    expectNoError();
}
