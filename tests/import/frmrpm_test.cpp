// SPDX-License-Identifier: GPL-3.0-or-later
// The Top Hits import window end to end: a listing read into the list of
// entries, entries chosen and imported from the listing database beside
// the listing; and what the reader does with a Cancel, a missing file, a
// line it cannot take and a window closed while it reads.
#include "import/frmRPM.h"

#include "app/frmMusic.h"
#include "platform/core/Progress.h"
#include "platform/core/Runtime.h"
#include "platform/ui/LongRun.h"
#include "support/TestCatalogue.h"
#include "support/forms/MainWindowFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// A search that ends in Cancel leaves this text standing in lblHelp, while a completed reading
// replaces it with the next one.
const QString kReadingHelp = QStringLiteral("********IMPORTING ITEMS TO SELECT FROM...PLEASE WAIT");
const QString kReadyHelp = QStringLiteral(
    "Select Items above by dbl-clicking on them to move them to the next box or select many by holding down the "
    "CTRL or SHIFT keys and then clicking the >> button");

// Copies the entries in the order shown, so one comparison checks their order and that none is
// doubled, along with the text.
QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// A listing line: fields 1 to 11 a track's other columns, 12 the disc, 13
// the track, 14 the title.
QByteArray line(const QString &disc, const QString &track, const QString &title)
{
    QStringList fields;
    // line("T100", "1", "x") gives "c1" to "c11", then "T100", "1" and "x": 14 quoted fields ended
    // by a CRLF.
    for (int i = 1; i <= 11; ++i)
        fields << QStringLiteral("c%1").arg(i);
    fields << disc << track << title;
    // The separator carries the inner quotes and the two ends add the outer ones. Nothing is
    // escaped, so a value passed in must hold no double quote.
    return ('"' + fields.join(QStringLiteral("\",\"")) + "\"\r\n").toUtf8();
}

// Counts the caption changes of a window while it lives: each one is a
// property the window manager must redraw the frame for.
class CaptionChanges : public QObject {
public:
    // The destructor uses the window again to take the filter off, so the window must outlive this
    // object.
    explicit CaptionChanges(QWidget *window) : m_window(window) { window->installEventFilter(this); }
    ~CaptionChanges() override { m_window->removeEventFilter(this); }
    int count = 0;
    QStringList last; // the last two

protected:
    // Qt sends the event after the new title is stored, so windowTitle() already returns the new
    // caption. Returning false lets the window handle the event as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowTitleChange) {
            ++count;
            last << m_window->windowTitle();
            if (last.size() > 2)
                last.removeFirst();
        }
        return false;
    }

private:
    QWidget *m_window;
};

// Opens the window through the main menu and answers its file dialog from a queue, so the tests
// take the same path as a user.
class RpmWindow : public ShownMainWindowTest {
protected:
    void SetUp() override
    {
        // The base comes first: it prepares the environment and the main window. The separate
        // folder lets tests tell the listing's folder from the program folder.
        ShownMainWindowTest::SetUp();
        QDir(env.folder()).mkpath(QStringLiteral("listings"));
    }

    frmRPM *open()
    {
        w->menuItem(QStringLiteral("mnuImportRPM"))->trigger();
        return Forms::find<frmRPM>();
    }

    // Reads the listing file `name` of the program folder through the
    // search button.
    void readListing(frmRPM *f, const QString &name)
    {
        // The answer has to be queued before the click, because click() returns only after the
        // dialog has been answered and the reading has ended.
        env.dialogs.open(env.path(name));
        f->Command2->click();
    }
};

} // namespace

// Follows three discs through the window: all are listed, two are chosen, and only the rows of
// those two may reach the catalogue.
TEST_F(RpmWindow, AListingIsReadAndItsChosenEntriesImportedEndToEnd)
{
    QByteArray csv = "\"Artist\",\"Title\"\r\n";
    // The three T100 lines must give one entry. For RA and RH the trimmed track is joined to the
    // disc, so "RH" and " 7 " become RH7.
    csv += line("T100", "1", "Rocket Man") + line("T100", "2", "Daniel") + line("RA", "59", "Waterloo")
           + line("RH", " 7 ", "Fernando") + line("T100", "3", "Nikita");
    env.write("listings/rpm2026.csv", csv);
    const auto track = [](const QVariant &disc, const QVariant &trackNo, const QVariant &first, const QVariant &artist,
                          const QVariant &title,
                          const QVariant &bpm) { return QVariantList{disc, trackNo, first, artist, title, bpm}; };
    // The file name differs from the listing's only in letter case and extension. No answer is
    // queued for a database question, so it has to be found beside the listing.
    TestCatalogue(env.path("listings/RPM2026.mdb"))
        .table(QStringLiteral("music"))
        .fields({fld("DISC", dao::dbText, 10), fld("TRACK", dao::dbText, 10), fld("First", dao::dbText, 30),
                 fld("Artist", dao::dbText, 30), fld("title", dao::dbText, 50), fld("bpm", dao::dbText, 10)})
        .row(track("T100", "1", "Elton", "John", "Rocket Man", "136"))
        .row(track("T100", "2", "Elton", "John", "Daniel", "132"))
        .row(track("RA", "59", QVariant(), "ABBA", "Waterloo", "147"))
        .row(track("RH", "7", QVariant(), "ABBA", "Fernando", "108"))
        .row(track("T100", "3", "Elton", "John", "Nikita", "118"))
        .create()
        ->close();
    // Each line pairs a key with a catalogue field. The import needs this file in place before
    // cmdImport is clicked.
    env.write("music_rpimport.txt",
              "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\nBPM=BPM\r\nDISCID=ID\r\nTRACK=TrackNumber\r\n"
              "ALBUMTITLE=Album Title\r\n");
    // Later checks are made relative to this, so rows the catalogue already holds do not matter.
    const int before = count();

    frmRPM *f = open();
    ASSERT_NE(f, nullptr);
    readListing(f, "listings/rpm2026.csv");
    ASSERT_EQ(env.dialogs.fileRequests().size(), 1);
    EXPECT_EQ(env.dialogs.fileRequests()[0].fileName, "*.csv");
    EXPECT_EQ(env.dialogs.fileRequests()[0].initialDir, env.folder());
    // The list is in sorted order, not file order: T100 comes first in the listing and last here.
    EXPECT_EQ(texts(f->List1), (QStringList{"RA59", "RH7", "T100"}));
    EXPECT_EQ(f->windowTitle(), "TOP HITS READY FOR IMPORTING");
    EXPECT_EQ(f->lblfilename->text(), env.path("listings/rpm2026.csv"));
    EXPECT_EQ(f->lblHelp->text(), kReadyHelp);
    EXPECT_TRUE(f->cmdImport->isVisible());
    EXPECT_TRUE(f->Command2->isEnabled());
    EXPECT_FALSE(hourglassShown());
    EXPECT_TRUE(env.dialogs.messages().isEmpty());

    // Rows 2 and 0 are T100 and RA59. RH7 stays behind to show that listing an entry does not
    // import it.
    f->List1->item(2)->setSelected(true);
    f->List1->item(0)->setSelected(true);
    f->Command1->click();
    f->chkartist->setChecked(true);
    env.dialogs.input("yes", "type the word    yes");
    f->cmdImport->click();
    EXPECT_EQ(env.dialogs.lastMessage(),
              "done.  Remember to click the button LIST ALL when you close this import window");
    // Three rows of T100 and one of RA59.
    EXPECT_EQ(count(), before + 4);
    EXPECT_EQ(values("Song_Title", "[ID] = 'T100'"), (QStringList{"Rocket Man", "Daniel", "Nikita"}));
    // First and Artist are joined with a space. Where First is Null, as for ABBA, no leading space
    // may appear.
    EXPECT_EQ(values("Artist", "[ID] = 'T100'"), QStringList(3, "Elton John"));
    EXPECT_EQ(values("BPM", "[ID] = 'T100'"), (QStringList{"136", "132", "118"}));
    EXPECT_EQ(values("TrackNumber", "[ID] = 'T100'"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(values("Album Title", "[ID] = 'RA59'"), QStringList{"RA59"});
    EXPECT_EQ(values("Artist", "[ID] = 'RA59'"), QStringList{"ABBA"});
    EXPECT_EQ(count("[ID] = 'RH7'"), 0);
    EXPECT_FALSE(LongRun::running());
    EXPECT_TRUE(f->cmdImport->isEnabled());
}

TEST_F(RpmWindow, TheListingDatabaseIsAskedForOnceWhileTheWindowStaysOpen)
{
    env.write("listings/rpm.csv", "\"h\"\r\n" + line("T100", "1", "Rocket Man"));
    // This database lies in the program folder, not beside the listing, and has another name, so
    // the import has to ask for it.
    TestCatalogue(env.path("tracks.mdb"))
        .table(QStringLiteral("music"))
        .fields({fld("DISC", dao::dbText, 10), fld("TRACK", dao::dbText, 10), fld("First", dao::dbText, 30),
                 fld("Artist", dao::dbText, 30), fld("title", dao::dbText, 50)})
        .row({"T100", "1", "Elton", "John", "Rocket Man"})
        .create()
        ->close();
    env.write("music_rpimport.txt", "SONGTITLE=Song_Title\r\nDISCID=ID\r\n");
    const int before = count();

    frmRPM *f = open();
    ASSERT_NE(f, nullptr);
    readListing(f, "listings/rpm.csv");
    ASSERT_EQ(texts(f->List1), QStringList{"T100"});
    f->List1->item(0)->setSelected(true);
    f->Command1->click();
    // Nothing beside the listing: asked in the listing's folder, then the
    // confirmation; the second import asks only for the confirmation.
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first);
        // Clearing also drops the recorded requests, so the counts below belong to this pass
        // alone.
        env.dialogs.clear();
        if (first)
            env.dialogs.open(env.path("tracks.mdb"));
        env.dialogs.input("yes", "type the word    yes");
        f->cmdImport->click();
        EXPECT_EQ(env.dialogs.lastMessage(),
                  "done.  Remember to click the button LIST ALL when you close this import window");
        ASSERT_EQ(env.dialogs.fileRequests().size(), first ? 1 : 0);
        if (first) {
            EXPECT_EQ(env.dialogs.fileRequests()[0].fileName, "*.mdb");
            // Compared as QDir, so that the spelling of the path does not decide the result.
            EXPECT_EQ(QDir(env.dialogs.fileRequests()[0].initialDir), QDir(env.path("listings")));
        }
    }
    // One row for each of the two imports: the same entry chosen again is added again.
    EXPECT_EQ(count(), before + 2);
    EXPECT_EQ(values("Song_Title", "[ID] = 'T100'"), QStringList(2, "Rocket Man"));

    // A new window asks again; after a cancelled search no listing is named
    // and the question opens on the program folder; Cancel there ends the
    // import before the confirmation.
    f->close();
    f = open();
    ASSERT_NE(f, nullptr);
    readListing(f, "listings/rpm.csv");
    env.dialogs.cancelFile();
    f->Command2->click();
    // The cancelled search emptied both lists, so an entry is put in by hand to give the import
    // something to work on.
    f->List2->addItem(QStringLiteral("T100"));
    env.dialogs.clear();
    env.dialogs.cancelFile();
    f->cmdImport->click();
    ASSERT_EQ(env.dialogs.fileRequests().size(), 1);
    EXPECT_EQ(QDir(env.dialogs.fileRequests()[0].initialDir), QDir(env.folder()));
    EXPECT_EQ(env.dialogs.messages(), QStringList{"import cancelled"});
    // Without a database the run has to end before its confirmation is shown, and both buttons
    // must be usable again.
    EXPECT_FALSE(env.dialogs.texts().join('|').contains("type the word"));
    EXPECT_EQ(count(), before + 2);
    EXPECT_TRUE(f->cmdImport->isEnabled());
    EXPECT_TRUE(f->Command2->isEnabled());
}

TEST_F(RpmWindow, CancelEmptiesTheListsAndKeepsTheStartButtonAsItWas)
{
    env.write("listings/rpm.csv", "\"h\"\r\n" + line("T100", "1", "x"));
    frmRPM *f = open();
    ASSERT_NE(f, nullptr);
    // Both passes use the same window. In the first no listing has been read and cmdImport is
    // still hidden; in the second a reading has shown it, and Cancel must not hide it again.
    for (const bool readBefore : {false, true}) {
        SCOPED_TRACE(readBefore);
        if (readBefore)
            readListing(f, "listings/rpm.csv");
        // Gives List2 something to lose, so that an emptied list can be told from one that was
        // empty already.
        f->List2->addItem(QStringLiteral("chosen"));
        env.dialogs.cancelFile();
        f->Command2->click();
        EXPECT_EQ(f->List1->count() + f->List2->count(), 0);
        EXPECT_EQ(f->lblHelp->text(), kReadingHelp);
        EXPECT_EQ(f->cmdImport->isVisible(), readBefore);
        EXPECT_TRUE(f->Command2->isEnabled());
        // The dialog's pattern stands where a listing's name would be, which means that no listing
        // is named.
        EXPECT_EQ(f->listingFiles().listing, "*.csv");
        EXPECT_TRUE(env.dialogs.messages().isEmpty());
    }
}

TEST_F(RpmWindow, AMissingFileGoesBackToTheMainWindow)
{
    frmRPM *f = open();
    ASSERT_NE(f, nullptr);
    readListing(f, "listings/none.csv");
    // Lets closing work that waits in the event queue finish before the window is looked for.
    env.processEvents();
    EXPECT_EQ(env.dialogs.messages(), QStringList{"FILE NOT FOUND or NO FILE SELECTED"});
    EXPECT_FALSE(Forms::isLoaded<frmRPM>());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(hourglassShown());
}

TEST_F(RpmWindow, ALineOfTooManyFieldsStopsTheReadingWithItsStep)
{
    // 31 fields are more than the reader takes from one line, so it fails with error 9, subscript
    // out of range.
    QStringList fields31;
    for (int i = 1; i <= 31; ++i)
        fields31 << QStringLiteral("\"f%1\"").arg(i);
    // The long line is the third of the file, counting the heading. T100 before it stays listed,
    // T200 after it is not reached, and the caption stops at 000000003.
    env.write("listings/rpm.csv",
              "\"h\"\r\n" + line("T100", "1", "x") + fields31.join(',').toUtf8() + "\r\n" + line("T200", "1", "y"));
    frmRPM *f = open();
    ASSERT_NE(f, nullptr);
    readListing(f, "listings/rpm.csv");
    EXPECT_EQ(env.dialogs.messages(),
              QStringList{"PROGRAM ERROR   RPM IMPORT FORM   command2.click  error$=Subscript out of range err= 9 "
                          "line= 61"});
    EXPECT_EQ(texts(f->List1), QStringList{"T100"});
    EXPECT_EQ(f->windowTitle(), "reading data 000000003");
    EXPECT_TRUE(f->lblHelp->text().isEmpty());
    EXPECT_TRUE(f->Command2->isEnabled());
    // The button appears only after a completed reading, and this one broke off.
    EXPECT_FALSE(f->cmdImport->isVisible());
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(hourglassShown());
}

TEST_F(RpmWindow, ClosingTheWindowStopsAReading)
{
    QByteArray csv = "\"h\"\r\n";
    // Each line is a disc of its own, and there are enough of them for the reading to last until
    // the timer gets its turn.
    for (int i = 1; i <= 60000; ++i)
        csv += line(QStringLiteral("T%1").arg(i), "1", "x");
    env.write("listings/big.csv", csv);
    frmRPM *f = open();
    ASSERT_NE(f, nullptr);
    // The results are kept in locals because the window may be gone by the time they are checked.
    bool closedWhileReading = false;
    bool searchDisabled = false;
    bool listedSoFar = false;
    // Closed once the reading has listed something (or has ended).
    QTimer poll;
    // With interval 0 the timer fires whenever events are handled; during a reading that is when
    // the reader lets them run.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, f, [&] {
        // Waits only while a reading runs with nothing listed. If the reading has already ended
        // the window is closed all the same, and the test fails instead of hanging.
        if (LongRun::running() && f->List1->count() == 0)
            return;
        poll.stop();
        closedWhileReading = LongRun::running();
        // The window's state has to be read before close(), after which its widgets may not be
        // used.
        searchDisabled = !f->Command2->isEnabled();
        listedSoFar = f->List1->count() > 0 && f->windowTitle().startsWith("reading data ");
        f->close();
    });
    // Started first, because readListing blocks until the reading is over.
    poll.start();
    readListing(f, "listings/big.csv");
    env.processEvents();
    EXPECT_TRUE(closedWhileReading);
    EXPECT_TRUE(searchDisabled);
    EXPECT_TRUE(listedSoFar);
    EXPECT_FALSE(Forms::isLoaded<frmRPM>());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(LongRun::running());
    EXPECT_FALSE(hourglassShown());
}

// The caption counts the lines read where the window's events run, once a
// time slice, and once more at the end; never on every line (a window
// manager handed 50,000 captions takes minutes to catch up, the window deaf
// to the mouse meanwhile). The bound holds however fast the machine reads.
TEST_F(RpmWindow, TheCaptionCountsTheLinesOnceATimeSliceNotOnEveryLine)
{
    constexpr int kLines = 20000;
    QByteArray csv = "\"h\"\r\n";
    for (int i = 1; i < kLines; ++i)
        csv += line(QStringLiteral("T%1").arg(100 + i / 100), QString::number(i % 100), "x");
    env.write("listings/big.csv", csv);
    frmRPM *f = open();
    ASSERT_NE(f, nullptr);
    // Installed after the window is open, so the captions set while opening are not counted.
    CaptionChanges changes(f);
    QElapsedTimer reading;
    reading.start();
    readListing(f, "listings/big.csv");
    const qint64 took = reading.elapsed();
    EXPECT_EQ(f->List1->count(), kLines / 100);
    EXPECT_EQ(f->windowTitle(), "TOP HITS READY FOR IMPORTING");
    // A caption a time slice, the last count and the closing caption.
    EXPECT_LE(changes.count, 2 + took / Progress::kBreatheMs) << changes.count << " captions in " << took << " ms";
    // The final count must be shown even when the last lines fall between two time slices.
    EXPECT_EQ(changes.last, (QStringList{"reading data 000020000", "TOP HITS READY FOR IMPORTING"}));
}
