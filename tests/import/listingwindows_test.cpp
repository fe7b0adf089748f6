// SPDX-License-Identifier: GPL-3.0-or-later
// The listing import windows: opened from the main window, their family
// differences, the two lists, the web pages, and an import run going on in
// the window while the user leaves it.
#include "import/frmPromo.h"
#include "import/frmRPM.h"
#include "import/frmTM.h"
#include "import/frmpmi.h"
#include "import/frmrpi.h"
#include "import/frmtmi.h"

#include "app/frmMusic.h"
#include "app/shared/AppState.h"
#include "app/shared/MakerInfo.h"
#include "platform/core/Progress.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/LongRun.h"
#include "platform/ui/RealServices.h"
#include "support/TestCatalogue.h"
#include "support/forms/MainWindowFixture.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Keeps the list's own row order, so comparing the result checks the sorting and the repeats as
// well as the content.
QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Counts the redraws of the main window's grid while it lives.
class RedrawCounter {
public:
    explicit RedrawCounter(frmMusic *main)
    {
        // The signal is taken from the model the view has at this moment, so the grid must already
        // have its view and model when a counter is made. Changes of a model set later would not
        // be counted.
        auto *view = main->DBGrid1->findChild<QAbstractItemView *>();
        m_connection = QObject::connect(view->model(), &QAbstractItemModel::dataChanged, [this] { ++count; });
    }
    // The connection has no receiver object, so Qt would not end it with the counter. Without
    // this, the next redraw would write to a count that is gone, since the main window lives
    // longer than the counter.
    ~RedrawCounter() { QObject::disconnect(m_connection); }
    // The lambda holds the address of the first object. A copy would never count, and its end
    // would cut the connection of the original.
    RedrawCounter(const RedrawCounter &) = delete;
    RedrawCounter &operator=(const RedrawCounter &) = delete;
    // Counts signals, not cells: one dataChanged may cover many cells. The tests therefore ask
    // only whether it is zero or more than zero.
    int count = 0;

private:
    QMetaObject::Connection m_connection;
};

class ListingWindows : public ShownMainWindowTest {};

} // namespace

TEST_F(ListingWindows, EachOpensFromTheImportMenuWithItsOwnDifferences)
{
    // One entry for each member of the family. The windows are looked up through functions because
    // they do not exist until the menu item is triggered, and the same lookup serves after the
    // exit to see that the window is gone.
    struct Case {
        const char *item;
        std::function<ListingImportForm *()> find;
        std::function<Form *()> mapping;
        const char *caption;
        const char *help;
        const char *add; // the label beside ">>"
        // The first three say whether lblfilename, cmdClear and chkDup exist at all. setupHides:
        // this window is hidden while its mapping window is open. exitRefreshes: File, Exit
        // redraws the main grid.
        bool fileLabel, clear, duplicates, setupHides, exitRefreshes;
        QStringList extras; // controls only this member has
    };
    const QList<Case> cases = {
        {"mnuImportRPM", [] { return Forms::find<frmRPM>(); }, [] { return Forms::find<frmrpi>(); },
         "IMPORT RPM Database", "HELP LABEL", "Add", true, true, true, true, true, {"chkartist"}},
        {"mnuImportPromo", [] { return Forms::find<frmPromo>(); }, [] { return Forms::find<frmpmi>(); },
         "IMPORT PROMO ONLY CD LISTINGS", "Promo Only Import Screen", "Add>", false, false, false, false, false,
         {"chkartist", "chkShortID", "Command3", "txtSystemID"}},
        {"mnuImportTM", [] { return Forms::find<frmTM>(); }, [] { return Forms::find<frmtmi>(); },
         "IMPORT TM Century Database", "HELP LABEL", "Add", false, true, true, true, true, {"chkTM"}},
    };
    // Every name that occurs in some member's extras. Each window is asked for all of them, so a
    // control that turns up in the wrong member fails too: chkTM must be missing from the first
    // two, while chkartist belongs to both of them.
    const QStringList allExtras = {"chkartist", "chkShortID", "Command3", "txtSystemID", "chkTM"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        w->menuItem(QLatin1String(c.item))->trigger();
        ListingImportForm *f = c.find();
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(f->windowTitle(), QLatin1String(c.caption));
        EXPECT_EQ(f->lblHelp->text(), QLatin1String(c.help));
        // An ASSERT, since the next line uses the label and a missing one must end the test
        // instead of crashing it.
        ASSERT_NE(f->findChild<QLabel *>(QStringLiteral("Label5")), nullptr);
        EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("Label5"))->text(), QLatin1String(c.add));
        EXPECT_FALSE(f->cmdImport->isVisible());
        // Counts are never negative, so a sum of 0 means that both lists are empty.
        EXPECT_EQ(f->List1->count() + f->List2->count(), 0);
        EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("lblfilename")) != nullptr, c.fileLabel);
        EXPECT_EQ(f->findChild<QPushButton *>(QStringLiteral("cmdClear")) != nullptr, c.clear);
        EXPECT_EQ(f->findChild<QCheckBox *>(QStringLiteral("chkDup")) != nullptr, c.duplicates);
        for (const QString &name : allExtras)
            EXPECT_EQ(f->findChild<QWidget *>(name) != nullptr, c.extras.contains(name)) << name.toStdString();
        // The window has a data control of its own; it must show as many rows as the one of the
        // main window.
        EXPECT_EQ(f->Data1->recordset()->fullCount(), w->frmData->recordset()->fullCount());

        // The setup button: the mapping window, this window hidden or not;
        // leaving the mapping window brings this one back as it was.
        f->List2->addItem(QStringLiteral("kept"));
        // The entry "kept" was put in just before as a marker: if the window were built anew on
        // the way back, List2 would come back empty.
        f->cmdimportfields->click();
        Form *mapping = c.mapping();
        ASSERT_NE(mapping, nullptr);
        EXPECT_TRUE(mapping->isVisible());
        EXPECT_EQ(f->isVisible(), !c.setupHides);
        // The mapping windows are of three types, so the exit button is found by its name through
        // the common base. The events are then handled so that whatever the click left queued has
        // run before the checks.
        mapping->findChild<QPushButton *>(QStringLiteral("cmdExit"))->click();
        env.processEvents();
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(texts(f->List2), QStringList{"kept"});

        // File, Exit: the grid redrawn first where the member says so.
        RedrawCounter redraws(w);
        // The counter is made right before the exit, so redraws caused by opening the window or by
        // the mapping window are not counted. From here on f is not used any more; the window is
        // looked up anew.
        f->mnuExit->trigger();
        env.processEvents();
        EXPECT_EQ(c.find(), nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(redraws.count > 0, c.exitRefreshes);
        EXPECT_TRUE(env.dialogs.messages().isEmpty());
    }
}

// frmRPM is a member whose File, Exit does redraw the grid (exitRefreshes in the table above), so
// a count of 0 here shows that the close box takes another way out.
TEST_F(ListingWindows, TheCloseBoxGoesBackWithoutRedrawingTheGrid)
{
    w->menuItem(QStringLiteral("mnuImportRPM"))->trigger();
    frmRPM *f = Forms::find<frmRPM>();
    ASSERT_NE(f, nullptr);
    RedrawCounter redraws(w);
    f->close();
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmRPM>());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(redraws.count, 0);
    // The next opening starts empty.
    w->menuItem(QStringLiteral("mnuImportRPM"))->trigger();
    EXPECT_EQ(Forms::find<frmRPM>()->List2->count(), 0);
}

TEST_F(ListingWindows, ChosenEntriesAreCopiedSortedWithRepeatsAndCleared)
{
    w->menuItem(QStringLiteral("mnuImportTM"))->trigger();
    frmTM *f = Forms::find<frmTM>();
    ASSERT_NE(f, nullptr);
    // Added out of order and in mixed case. The expected order ignores case: by character codes
    // "RA59" and "T200" would stand before "c3".
    for (const char *e : {"t100", "RA59", "c3", "T200"})
        ListingImportForm::addSorted(f->List1, QLatin1String(e));
    EXPECT_EQ(texts(f->List1), (QStringList{"c3", "RA59", "t100", "T200"}));

    f->Command1->click(); // nothing selected: nothing copied
    EXPECT_EQ(f->List2->count(), 0);
    // Rows 3 and 0 are "T200" and "c3", selected against the list order; the copies are sorted all
    // the same.
    f->List1->item(3)->setSelected(true);
    f->List1->item(0)->setSelected(true);
    f->Command1->click();
    // The selection survives the copying, so the second click adds the same two entries again: 2 +
    // 2 = 4.
    f->Command1->click();
    EXPECT_EQ(texts(f->List2), (QStringList{"c3", "c3", "T200", "T200"}));

    // A double-click copies every entry selected at that moment.
    f->List1->item(1)->setSelected(true);
    // The signal is emitted directly, so no mouse press changes the selection first. "RA59" has
    // joined "c3" and "T200", and the three of them are added to the four already there, which
    // makes seven.
    emit f->List1->itemDoubleClicked(f->List1->item(1));
    EXPECT_EQ(texts(f->List2), (QStringList{"c3", "c3", "c3", "RA59", "T200", "T200", "T200"}));

    f->cmdClear->click();
    EXPECT_EQ(f->List2->count(), 0);
    EXPECT_EQ(f->List1->count(), 4);
    // Clear empties List2 only; List1 keeps its four entries and the three selected ones.
    EXPECT_EQ(f->List1->selectedItems().size(), 3);
}

TEST_F(ListingWindows, WebPagesAndHelpOfEachMember)
{
    const QString site = maker::webSite();
    w->menuItem(QStringLiteral("mnuImportRPM"))->trigger();
    frmRPM *rpm = Forms::find<frmRPM>();
    rpm->mnuWhereFrom->trigger();
    rpm->mnuSupport->trigger();
    // Two menu items were triggered but one page was opened: the support item answers with a
    // message that holds the e-mail address and the phone number.
    EXPECT_EQ(env.shell.opened, QStringList{site + "/rpm/"});
    EXPECT_TRUE(env.dialogs.lastMessage().contains(maker::supportEmail()));
    EXPECT_TRUE(env.dialogs.lastMessage().contains(maker::supportPhone()));
    EXPECT_FALSE(hourglassShown());
    rpm->close();

    // The opened pages and the messages add up over the test, and the checks compare whole lists,
    // so both are emptied before the next window.
    env.shell.opened.clear();
    env.dialogs.clear();
    w->menuItem(QStringLiteral("mnuImportTM"))->trigger();
    frmTM *tm = Forms::find<frmTM>();
    // This member asks before it opens the page. No must leave the browser alone, and the same
    // item with Yes opens it.
    env.dialogs.answer(Answer::No, site + "/TM for the update files");
    tm->mnuWhereFrom->trigger();
    EXPECT_TRUE(env.shell.opened.isEmpty());
    env.dialogs.answer(Answer::Yes);
    tm->mnuWhereFrom->trigger();
    EXPECT_EQ(env.shell.opened, QStringList{site + "/tm/"});
    tm->mnuHelpImport->trigger();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("Help section for TM Century is on the website."));
    tm->close();

    env.shell.opened.clear();
    env.dialogs.clear();
    w->menuItem(QStringLiteral("mnuImportPromo"))->trigger();
    frmPromo *promo = Forms::find<frmPromo>();
    promo->mnuDownloadGet->trigger();
    EXPECT_EQ(env.dialogs.messages(), QStringList{"when saving the file from promo only make sure it saves it with a "
                                                  ".txt extension on the end of the filename"});
    EXPECT_EQ(env.shell.opened, QStringList{site + "/promo_only"});
    // The two options of the Promo Only run exclude each other.
    promo->chkAsk->click();
    // Tried in both directions: choosing chkShortID clears chkAsk, then choosing chkAsk clears
    // chkShortID.
    promo->chkShortID->click();
    EXPECT_FALSE(promo->chkAsk->isChecked());
    promo->chkAsk->click();
    EXPECT_FALSE(promo->chkShortID->isChecked());
    EXPECT_TRUE(promo->chkAsk->isChecked());
}

TEST_F(ListingWindows, ALoadThatCannotOpenTheCatalogueSaysSoAndTheWindowOpens)
{
    // Set before the window is shown, because the catalogue is opened while the window loads.
    state().dbfile = QStringLiteral("gone.mdb");
    frmRPM *f = Forms::show<frmRPM>();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(env.dialogs.messages().size(), 1);
    // Only the two ends of the message are compared; the error text between them is left open.
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("frmRPM.frm_load ERROR   program error   error$="));
    EXPECT_TRUE(env.dialogs.lastMessage().endsWith(" line#= 0"));
    EXPECT_TRUE(f->isVisible());
}

namespace {

// A source of two rows for every entry, and a window whose Start runs the
// shared import run over it; the test acts from inside the run.
class TwoRows final : public ImportSource {
public:
    // Called after each stored row, from within the run. Left empty, the rows are just stored.
    std::function<void(ImportRun &)> onStore;
    int row = 0;
    bool selectRows(ImportRun &) override
    {
        // Called for each entry, so the count starts again and every entry gets its own two rows.
        row = 0;
        return true;
    }
    // Counts before comparing: the calls give 1 and 2, which are rows, then 3, which ends the
    // entry.
    bool nextRow(ImportRun &) override { return ++row <= 2; }
    void store(const QString &, ImportRun &run) override
    {
        // The row is stored before the test steps in, so a run that is stopped there has something
        // to take back.
        run.store(run.item());
        if (onStore)
            onStore(run);
    }
};

class RunningRPM final : public frmRPM {
public:
    TwoRows source;
    ImportRun::Outcome outcome = ImportRun::Outcome::Done;
    // Replaces the window's own Start, so the run takes its rows from the source above. runImport
    // returns only when the run has ended.
    void cmdImport_Click() override { outcome = runImport({}, source); }
};

} // namespace

TEST_F(ListingWindows, LeavingDuringARunStopsItAtTheNextRowThenCloses)
{
    env.write("music_rpimport.txt", "DISCID=ID\r\n");
    // Taken once before both cases: neither may leave a row behind, so the number holds for the
    // second case as well.
    int expected = songCount(catalogue());
    struct Case {
        const char *name;
        bool byExit;
    };
    for (const Case &c : {Case{"close box", false}, Case{"File, Exit", true}}) {
        SCOPED_TRACE(c.name);
        RunningRPM *f = Forms::show<RunningRPM>();
        ASSERT_NE(f, nullptr);
        // The window was shown directly and not from the menu, so the main window is hidden by
        // hand; otherwise finding it visible at the end would prove nothing.
        w->hide();
        f->List2->addItem(QStringLiteral("ZZ1"));
        // With a second entry the run would still have work to do after the first, so its end must
        // come from the user leaving.
        f->List2->addItem(QStringLiteral("ZZ2"));
        f->cmdImport->show();
        int stores = 0;
        f->source.onStore = [&](ImportRun &run) {
            // Acts on the first stored row only, so that the user leaves once.
            if (++stores != 1)
                return;
            EXPECT_TRUE(LongRun::running());
            EXPECT_FALSE(f->cmdImport->isEnabled());
            EXPECT_FALSE(f->Command2->isEnabled());
            // A second Start is refused while the run goes on.
            f->cmdImport_Click();
            EXPECT_EQ(env.dialogs.lastMessage(), "Please wait: an import is still running.");
            // The refused Start must leave the run that is going on untouched.
            EXPECT_EQ(run.progress().isCancelled(), false);
            if (c.byExit)
                f->mnuExit->trigger();
            else
                f->close();
            // The run was started by a method of this window and still has to return into it, so
            // the window may go only afterwards.
            EXPECT_TRUE(Forms::isLoaded(f)); // not while the run goes on
        };
        // Must be in place before the click: the whole run, the hook included, takes place inside
        // click().
        env.dialogs.input("yes");
        f->cmdImport->click();
        env.processEvents();
        EXPECT_FALSE(Forms::isLoaded<RunningRPM>());
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(LongRun::running());
        // The entry being imported when the user left is taken back whole.
        EXPECT_EQ(songCount(catalogue()), expected);
        EXPECT_EQ(rowCount(catalogue(), QStringLiteral("[ID] = 'ZZ1' OR [ID] = 'ZZ2'")), 0);
        // The closing words of a finished import must not appear after one that was broken off.
        EXPECT_FALSE(env.dialogs.messages().contains(
            "done.  Remember to click the button LIST ALL when you close this import window"));
        env.dialogs.clear();
    }
}

// A web page the desktop cannot open is reported as each window reports a
// failed page: the error report naming the trouble, or the window's own
// message; never nothing.
TEST_F(ListingWindows, AWebPageTheDesktopCannotOpenIsReported)
{
    env.shell.succeed = false;
    env.dialogs.answerTheRestSafely();

    frmRPM *rpm = Forms::show<frmRPM>();
    ASSERT_NE(rpm, nullptr);
    // Drops whatever the opening said, so that only the menu item's messages are looked at.
    env.dialogs.clear();
    rpm->mnuWhereFrom->trigger();
    const QStringList shown = env.dialogs.texts();
    // Both parts must stand in the same message; which of the messages it is does not matter.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QString &t) {
        return t.contains(QLatin1String("Error is [The web browser could not be started]")) &&
               t.contains(QLatin1String("Error Code is [ 68]"));
    })) << shown.join('\n').toStdString();
    EXPECT_TRUE(env.read("error.txt").contains("trouble connecting to the website"));
    // The hourglass must also be taken down on the way out through an error.
    EXPECT_FALSE(hourglassShown());
    rpm->close();

    frmPromo *promo = Forms::show<frmPromo>();
    ASSERT_NE(promo, nullptr);
    env.dialogs.clear();
    promo->mnuDownloadGet->trigger();
    // This window puts the same error, number 68, into a message of its own wording.
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(
        "error in PROMO ONLY DOWNLOAD SCREEN    CONNECT TO WEBSITE promo_only   program error  The web browser could "
        "not be started err= 68"))
        << env.dialogs.lastMessage().toStdString();
    promo->close();
}

// The desktop's opener may be there and still open nothing: without a
// browser xdg-open says "no method available" and ends with status 3. The
// real shell runs it and takes that status, so the window reports the
// failed start as it does when there is no opener at all; an opener that
// ends well opens the page without a word.
TEST_F(ListingWindows, TheDesktopOpenersExitStatusDecidesWhetherThePageOpened)
{
    const QString bin = env.path("bin");
    ASSERT_TRUE(QDir().mkpath(bin));
    const QByteArray pathBefore = qgetenv("PATH");
    // PATH belongs to the whole process. The guard puts it back even when an ASSERT leaves the
    // test early, so later tests find it as it was.
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", pathBefore); });
    // The folder replaces PATH instead of being put in front of it, so an xdg-open installed on
    // the machine cannot be found. The script manages without PATH: its shell is named by full
    // path, and printf and exit are built into it.
    qputenv("PATH", QFile::encodeName(bin));
    services().shell = std::make_shared<DesktopShell>();
    env.dialogs.answerTheRestSafely();
    frmRPM *rpm = Forms::show<frmRPM>();
    ASSERT_NE(rpm, nullptr);
    struct Case {
        const char *name;
        int status;
        bool reported;
    };
    // Any status but 0 counts as a failure, not just 3. The good case stands between two failing
    // ones, so a report left over from the first would show up in it.
    for (const Case &c : {Case{"no method available", 3, true}, Case{"the page opened", 0, false},
                          Case{"the browser failed", 4, true}}) {
        SCOPED_TRACE(c.name);
        const QString opener = bin + QStringLiteral("/xdg-open");
        // The script writes its first argument to the file "asked" and ends with the status of the
        // case: %1 is the folder, %2 the status.
        env.write("bin/xdg-open", QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1/asked'\nexit %2\n")
                                      .arg(bin)
                                      .arg(c.status)
                                      .toUtf8());
        // A newly written file may not be run; the owner needs the right to execute it, and the
        // shell needs to read it.
        QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Both files are removed so that what is found after the click comes from this case alone.
        QFile::remove(bin + QStringLiteral("/asked"));
        QFile::remove(env.path("error.txt"));
        env.dialogs.clear();
        rpm->mnuWhereFrom->trigger();
        // The opener must have been run with the full address in all three cases, the failing ones
        // included.
        EXPECT_EQ(QString::fromUtf8(env.read("bin/asked")), maker::webSite() + rpm->kind().webPath);
        const QStringList shown = env.dialogs.texts();
        const bool said = std::any_of(shown.begin(), shown.end(), [](const QString &t) {
            return t.contains(QLatin1String("Error is [The web browser could not be started]"));
        });
        EXPECT_EQ(said, c.reported) << shown.join('\n').toStdString();
        // A page that opened may leave no error.txt at all, so its existence is asked before it is
        // read.
        EXPECT_EQ(QFile::exists(env.path("error.txt")) && env.read("error.txt").contains("trouble connecting to the website"),
                  c.reported);
        EXPECT_FALSE(hourglassShown());
    }
    rpm->close();

    // An address written as www... goes to the opener as a page, not as a
    // file of the current folder.
    env.write("bin/xdg-open", QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1/asked'\n").arg(bin).toUtf8());
    QFile::setPermissions(bin + QStringLiteral("/xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_TRUE(services().shell->open(QStringLiteral("www.example.org/charts")));
    EXPECT_EQ(QString::fromUtf8(env.read("bin/asked")), "http://www.example.org/charts");
}
