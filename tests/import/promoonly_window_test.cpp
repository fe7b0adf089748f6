// SPDX-License-Identifier: GPL-3.0-or-later
// The Promo Only import window over the demo catalogue: reading a listing
// into its list, its reader's errors, an import from the chosen entries,
// STOP during a run and without one, and its help.
#include "import/PromoOnlySource.h"
#include "import/frmPromo.h"

#include "app/frmMusic.h"
#include "platform/ui/LongRun.h"
#include "support/TestCatalogue.h"
#include "support/forms/MainWindowFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// The advice comes up before the file dialog does, so a cancelled dialog still leaves this one
// message behind.
const QString kSearchAdvice =
    QStringLiteral("search for the location where you downloaded the data from promo only in the box that opens next");
// The help label holds this text after a complete reading and is empty after a failed one, so
// comparing it tells the two apart.
const QString kSelectHelp = QStringLiteral(
    "Select Items above by dbl-clicking on them to move them to the next box or select many by holding down the CTRL "
    "or SHIFT keys and then clicking the >> button");

// Copies the entries in row order, so one comparison checks content and order together.
QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// One record of the listing. Fields count by position: track, date, series, title, artist, and a
// record may stop after the title.
QString line(const QStringList &fields)
{
    return fields.join(u'\t');
}

// Counts how often a list lays its entries out: a list given entries lays
// them all out again (on a timer of its own) the next time events run.
class ListRelayouts : public QObject {
public:
    // The list is not owned and has to outlive this object, since the destructor still calls it to
    // take the filter off.
    explicit ListRelayouts(QListWidget *list) : m_list(list) { list->installEventFilter(this); }
    ~ListRelayouts() override { m_list->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The timer's id is not looked at, so other timers of the list count too: the total is an
        // upper bound on the layouts, which suits a test that sets a maximum.
        if (watched == m_list && event->type() == QEvent::Timer)
            ++count;
        // False hands the event on to the list. True would swallow the timer, and the list would
        // not lay itself out at all.
        return false;
    }

private:
    QListWidget *m_list;
};

class PromoWindow : public ShownMainWindowTest {
protected:
    // Takes the window's class so that a test can show a subclass instead. The main window is
    // hidden here, so a later check that it is visible proves that the closing window brought it
    // back.
    template <class Window = frmPromo> Window *open()
    {
        auto *f = Forms::show<Window>();
        w->hide();
        return f;
    }
    QString listing(const QStringList &lines, const QString &name = QStringLiteral("promo.txt"))
    {
        // The line ends stand between the lines, with none after the last, so the final release is
        // read from a line without an end.
        env.write(name, lines.join(QStringLiteral("\r\n")).toUtf8());
        return env.path(name);
    }
    // Reads a listing through the search button.
    void read(frmPromo *f, const QString &file)
    {
        // The file has to be queued before the click, because the click runs the dialog and the
        // reading before it returns.
        env.dialogs.open(file);
        f->Command2->click();
    }
};

// The window's run, with STOP pressed as the second entry begins.
class StoppedPromo final : public frmPromo {
public:
    // Builds the run from the window's own configuration and wraps one callback, so everything but
    // the press of STOP goes the usual way.
    void cmdImport_Click() override
    {
        ImportRunConfig config = promoOnlyRunConfig();
        // The capture copies the old callback before the assignment replaces it. Calling
        // config.importingText from inside would call this lambda again, and config itself is
        // moved away below.
        config.importingText = [this, text = config.importingText](const QString &item, const QString &id) {
            // The first entry passes, the second presses STOP from within the run, and a third
            // would not press it again. The usual text is returned in each case.
            if (++entries == 2)
                Command3->click();
            return text(item, id);
        };
        PromoOnlySource source(listingFile(), {});
        runImport(std::move(config), source);
    }
    int entries = 0;
};

} // namespace

TEST_F(PromoWindow, TheReaderListsTheReleasesAndShowsTheStartButton)
{
    frmPromo *f = open();
    // The heading line and the empty line give no entry. 2/15/2008 and 2/15/08 are the same day,
    // so tracks 1 and 2 make one release, U-CLUB-2008-02-15. The twelve-letter series is cut to
    // ten letters, and its entry comes first although it was read last, because the list is in
    // text order.
    const QString file = listing({line({"Track", "Date", "Series", "Title", "Artist", "BPM", "Mix", "Time", "End"}),
                                  line({"1", "2/15/2008", "U-CLUB", "T", "A", "1"}),
                                  line({"2", "2/15/08", "U-CLUB", "T", "A", "1"}), "",
                                  line({"1", "1/4/2008", "ABCDEFGHIJKL", "T", "A", "1"})});
    // A leftover in the right-hand list, which the new reading has to clear.
    f->List2->addItem(QStringLiteral("old"));
    read(f, file);
    EXPECT_EQ(env.dialogs.texts(), (QStringList{kSearchAdvice, QString()}));
    ASSERT_EQ(env.dialogs.fileRequests().size(), 1);
    EXPECT_EQ(env.dialogs.fileRequests()[0].fileName, "*.txt");
    EXPECT_EQ(env.dialogs.fileRequests()[0].initialDir, env.folder());
    EXPECT_EQ(texts(f->List1), (QStringList{"ABCDEFGHIJ-2008-01-04", "U-CLUB-2008-02-15"}));
    EXPECT_EQ(f->List2->count(), 0);
    EXPECT_EQ(f->lblHelp->text(), kSelectHelp);
    EXPECT_TRUE(f->cmdImport->isVisible());
    EXPECT_TRUE(f->Command2->isEnabled());
    EXPECT_FALSE(LongRun::running());

    // A cancelled dialog empties both lists without a word.
    f->List1->item(0)->setSelected(true);
    // Puts an entry into List2, so that the cancelled dialog has something to empty there too.
    f->Command1->click();
    env.dialogs.clear();
    env.dialogs.cancelFile();
    f->Command2->click();
    EXPECT_EQ(env.dialogs.messages(), QStringList{kSearchAdvice});
    // Counts cannot be negative, so a sum of 0 means that both lists are empty.
    EXPECT_EQ(f->List1->count() + f->List2->count(), 0);
    EXPECT_TRUE(f->Command2->isEnabled());
    EXPECT_TRUE(f->cmdImport->isVisible());
}

TEST_F(PromoWindow, ReaderErrorsKeepTheEntriesFoundOrLeaveTheWindow)
{
    frmPromo *f = open();
    // The second line ends after its date and has no series to take, which raises error 5. The
    // release before it stays listed, and the one of March after it is not reached.
    read(f, listing({line({"1", "2/15/2008", "U-CLUB", "T"}), "1\t2/16/2008", line({"1", "3/1/2008", "X", "T"})}));
    EXPECT_EQ(env.dialogs.lastMessage(), "PROGRAM ERROR  PROMO ONLY IMPORT FORM   command2.click  "
                                         "error$=Invalid procedure call or argument err=5  in line# 63");
    EXPECT_EQ(texts(f->List1), QStringList{"U-CLUB-2008-02-15"});
    EXPECT_EQ(f->lblHelp->text(), "");
    // A listing read in part is not offered for import: the Start button stays hidden while the
    // search button works again.
    EXPECT_FALSE(f->cmdImport->isVisible());
    EXPECT_TRUE(f->Command2->isEnabled());
    EXPECT_FALSE(hourglassShown());

    // No such file was written. Unlike a bad line, a missing file closes the window and goes back
    // to the main one.
    read(f, env.path("gone.txt"));
    EXPECT_EQ(env.dialogs.lastMessage(), "FILE NOT FOUND or NO FILE SELECTED");
    EXPECT_FALSE(Forms::isLoaded<frmPromo>());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(PromoWindow, TheChosenReleasesAreImportedIntoTheCatalogue)
{
    // Each line maps a key of the listing to a category. None maps the ID, yet the songs are found
    // by it below: the run stores the entry's own text there.
    env.write("music_pmimport.txt", "SONGTITLE=Song_Title\r\nARTIST=Artist\r\nTRACK=TrackNumber\r\n");
    // The demo catalogue has songs of its own, so the tests compare with a count taken first.
    const int before = songCount(catalogue());
    frmPromo *f = open();
    read(f, listing({line({"1", "2/15/2008", "HOT", "One", "Doe, Jane"}),
                     line({"2", "2/15/2008", "HOT", "Two", "Solo"}), line({"1", "3/1/2008", "HOT", "Other", "X"})}));
    ASSERT_EQ(texts(f->List1), (QStringList{"HOT-2008-02-15", "HOT-2008-03-01"}));
    // The first entry holds two songs, so the count grows by 2 and "Other" of March stays out.
    f->List1->item(0)->setSelected(true);
    f->Command1->click();
    // With this box checked "Doe, Jane" is stored as "Jane Doe". "Solo" has no comma and stays as
    // it is.
    f->chkartist->setChecked(true);
    env.dialogs.clear();
    env.dialogs.answer(Answer::Yes, "are you sure you want to IMPORT");
    f->cmdImport->click();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("DONE!  Don't forget"));
    EXPECT_EQ(songCount(catalogue()), before + 2);
    EXPECT_EQ(test::values(catalogue(), "Artist", "[ID] = 'HOT-2008-02-15' ORDER BY [TrackNumber]"),
              (QStringList{"Jane Doe", "Solo"}));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(texts(f->List2), QStringList{"HOT-2008-02-15"});
}

TEST_F(PromoWindow, StopDuringARunKeepsTheSongsSavedAndLeaves)
{
    env.write("music_pmimport.txt", "SONGTITLE=Song_Title\r\n");
    const int before = songCount(catalogue());
    auto *f = open<StoppedPromo>();
    // Two releases: the first with two songs, the second with one. STOP comes as the second
    // begins, so the two songs are kept and the third is not added.
    read(f, listing({line({"1", "2/15/2008", "HOT", "One"}), line({"2", "2/15/2008", "HOT", "Two"}),
                     line({"1", "3/1/2008", "HOT", "Other"})}));
    f->List1->selectAll();
    f->Command1->click();
    env.dialogs.clear();
    env.dialogs.answer(Answer::Yes);
    f->cmdImport->click();
    // STOP was pressed inside the Start button's own handler, so events run once more before the
    // test looks whether the window has gone.
    env.processEvents();
    EXPECT_EQ(env.dialogs.lastMessage(), "error 52   NOT-CRITICAL or USER stopped importing.");
    EXPECT_EQ(songCount(catalogue()), before + 2);
    EXPECT_EQ(rowCount(catalogue(), "[ID] = 'HOT-2008-03-01'"), 0);
    EXPECT_FALSE(Forms::isLoaded<StoppedPromo>());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(LongRun::running());
}

TEST_F(PromoWindow, StopWithoutARunLeavesAndHelpNamesTheListingService)
{
    // The help message takes the name of the site from this setting.
    env.settings.values[QStringLiteral("PromoOnlyWebSite")] = QStringLiteral("listings.example.org");
    frmPromo *f = open();
    f->mnuHelpPromo->trigger();
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(
        "You need to download the tabtext files from listings.example.org website for this import to work."));
    // With no run to end, STOP closes the window within the click, and no events need to run
    // first.
    f->Command3->click();
    EXPECT_FALSE(Forms::isLoaded<frmPromo>());
    EXPECT_TRUE(w->isVisible());
}

// A listing of thousands of releases is read whole (the list filled as the
// reading goes, events run by time, not after each entry: events after each
// entry lay the whole list out again each time, work that grows with the
// square of the entries).
TEST_F(PromoWindow, AListingOfThousandsOfReleasesIsReadWhole)
{
    constexpr int kReleases = 4000;
    QStringList lines;
    // Months go from 1 to 12 and days from 1 to 28, so each date exists. Four padded digits make
    // each series different and keep text order equal to number order: i = 0 gives
    // S0000-2008-01-01, the first item.
    for (int i = 0; i < kReleases; ++i)
        lines << line({"1", QStringLiteral("%1/%2/2008").arg(i % 12 + 1).arg(i % 28 + 1),
                       QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0')), "T", "A"});
    frmPromo *f = open();
    ListRelayouts relayouts(f->List1);
    read(f, listing(lines));
    EXPECT_EQ(f->List1->count(), kReleases);
    // The limit is 4000 / 8 = 500 layouts. One layout for each entry would come to about 4000 and
    // fail by a wide margin.
    EXPECT_LE(relayouts.count, kReleases / 8) << "the list was laid out " << relayouts.count << " times";
    EXPECT_EQ(f->List1->item(0)->text(), "S0000-2008-01-01");
    EXPECT_TRUE(f->cmdImport->isVisible());
    EXPECT_EQ(f->lblHelp->text(), kSelectHelp);
    EXPECT_FALSE(LongRun::running());
    EXPECT_FALSE(hourglassShown());
}

// STOP, File, Exit and the close box end a reading; the window then goes.
TEST_F(PromoWindow, StopExitAndTheCloseBoxEndAReading)
{
    QStringList lines;
    // The many rows keep the reading busy long enough to be interrupted, while i % 2000 holds the
    // list to 2000 different releases.
    for (int i = 0; i < 300000; ++i)
        lines << line({"1", "2/15/2008", QStringLiteral("S%1").arg(i % 2000), "T", "A"});
    const QString file = listing(lines);
    for (const char *way : {"STOP", "Exit", "close box"}) {
        SCOPED_TRACE(way);
        frmPromo *f = open();
        ASSERT_NE(f, nullptr);
        bool whileReading = false;
        int listedThen = 0;
        QTimer poll;
        // An interval of 0 fires whenever events run, so the timer gets its turn inside the
        // reading.
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, f, [&] {
            // Waits while a reading runs with nothing listed yet. A tick outside a reading goes
            // on, leaves whileReading false and so fails the test instead of hanging it.
            if (LongRun::running() && f->List1->count() == 0)
                return;
            // Stopped before the press, so that each way out is tried once even if events run
            // again during it.
            poll.stop();
            whileReading = LongRun::running();
            listedThen = f->List1->count();
            if (QLatin1String(way) == QLatin1String("STOP"))
                f->Command3->click();
            else if (QLatin1String(way) == QLatin1String("Exit"))
                f->mnuExit->trigger();
            else
                f->close();
        });
        poll.start();
        read(f, file);
        // The press only ends the reading; the window may need another turn of events to go.
        env.processEvents();
        EXPECT_TRUE(whileReading);
        EXPECT_GT(listedThen, 0);
        EXPECT_FALSE(Forms::isLoaded<frmPromo>());
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(LongRun::running());
        EXPECT_FALSE(hourglassShown());
        env.dialogs.clear();
    }
}
