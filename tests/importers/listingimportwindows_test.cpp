// SPDX-License-Identifier: GPL-3.0-or-later
// The MMS, ERG and X-Mix import windows and their category mapping windows,
// opened from the main window's menu on the demo catalogue.
#include "importers/MmsListing.h"
#include "importers/frmERG.h"
#include "importers/frmMMS.h"
#include "importers/frmergi.h"
#include "importers/frmmmsi.h"
#include "importers/frmxmix.h"
#include "importers/frmxmixi.h"

#include "app/frmMusic.h"
#include "app/shared/AppState.h"
#include "platform/db/PlainSqlite.h"
#include "support/TestCatalogue.h"
#include "support/forms/MainWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// The text lblHelp must show once a listing has been read and its items can be picked. The MMS,
// ERG and X-Mix reader tests all compare against this one copy, so a change of wording is made
// here once.
const QString kSelectHelp = QStringLiteral(
    "Select Items above by dbl-clicking on them to move them to the next box or select many by holding down the "
    "CTRL or SHIFT keys and then clicking the >> button");

// Holds the three import windows as rows of one table, so that most tests run the same steps for
// each and name the row with SCOPED_TRACE. Each pass through such a loop closes the windows it
// opened, because openMapping takes up an import window that is still loaded, and the next row
// expects to start from the main window.
class ListingImportWindows : public ShownMainWindowTest {
protected:
    // What differs between the import windows, as data. The two functions look a window up at the
    // moment of the call: windows come and go during a test, so a stored pointer would dangle,
    // while a lookup gives null once the window is gone.
    struct Member {
        const char *item;      // the main window's menu item
        bool asksAtLoad;       // the load offers the maker's page
        const char *file;      // the specification the mapping window writes
        // Boxes left on their first entry write no line, except a DISCID box fixed to ID. MMS has
        // no fixed box, so its file comes out empty; ERG and X-Mix still write "DISCID=ID".
        QByteArray untouched;  // what a save of untouched boxes writes
        const char *saved;     // the confirmation
        const char *errorWords;
        bool typedNames;       // the artist box may be typed into
        std::function<ListingImportForm *()> importWindow;
        std::function<CategoryMappingForm *()> mapping;
    };
    // The order matters: tests pick rows by index, 0 for MMS, 1 for ERG and 2 for X-Mix. A new row
    // belongs at the end, or the Case tables below point at the wrong window.
    const QList<Member> members = {
        {"mnuImportMMS", true, "music_mmsimport.txt", "", "SAVED", "MMS import specification saving error      ",
         true, [] { return Forms::find<frmMMS>(); }, [] { return Forms::find<frmmmsi>(); }},
        {"mnuImportERG", false, "music_ERGimport.txt", "DISCID=ID\r\n", "SAVED",
         "ERG import specification saving error      ", false, [] { return Forms::find<frmERG>(); },
         [] { return Forms::find<frmergi>(); }},
        {"mnuImportXmix", true, "music_xmiximport.txt", "DISCID=ID\r\n", "SAVED.",
         "XMiX import specification saving error      ", true, [] { return Forms::find<frmxmix>(); },
         [] { return Forms::find<frmxmixi>(); }},
    };

    // Opens an import window by way of the main window's menu and returns it, or null if it did
    // not load; callers assert on that before using it.
    ListingImportForm *openImport(const Member &m)
    {
        // The answer is queued before the menu item is triggered, because the question comes up
        // while the window loads. ERG asks nothing, so nothing is queued for it.
        if (m.asksAtLoad)
            env.dialogs.answer(Answer::No, "download the latest file");
        w->menuItem(QLatin1String(m.item))->trigger();
        env.processEvents();
        return m.importWindow();
    }

    // Goes through the import window's own button, opening that window first only if it is not
    // loaded. A test can therefore call this again after leaving a mapping window and get a new
    // one from the same import window.
    CategoryMappingForm *openMapping(const Member &m)
    {
        ListingImportForm *f = m.importWindow() ? m.importWindow() : openImport(m);
        f->cmdimportfields->click();
        return m.mapping();
    }

    // The folder and file name of the last MMS listing outlive the window that read it. Emptying
    // them keeps a listing read in one test from satisfying the run in another, which would break
    // the check that a run with no listing read is refused.
    void TearDown() override
    {
        importers::mmsfolder().clear();
        importers::mmsfile().clear();
        ShownMainWindowTest::TearDown();
    }
};

} // namespace

// Each window must take the main window's place and give it back on Exit. The import button stays
// hidden until a listing has been read, and the duplicates box starts checked for X-Mix alone.
TEST_F(ListingImportWindows, TheMenuItemsOpenTheImportWindowsInTheMainWindowsPlace)
{
    for (const Member &m : members) {
        SCOPED_TRACE(m.item);
        ListingImportForm *f = openImport(m);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(w->isVisible());
        EXPECT_FALSE(f->cmdImport->isVisible());
        EXPECT_EQ(f->chkDup->isChecked(), m.item == QLatin1String("mnuImportXmix"));
        EXPECT_FALSE(f->chkAsk->isChecked());
        f->mnuExit->trigger();
        // Exit takes full effect only once events have run; the lookup below expects null, so it
        // has to come after this.
        env.processEvents();
        EXPECT_EQ(m.importWindow(), nullptr);
        EXPECT_TRUE(w->isVisible());
    }
}

// Saves twice per window, first with the boxes untouched and then with two of them set, and
// compares the whole file each time. That catches stray lines as well as missing ones.
TEST_F(ListingImportWindows, MappingWindowsStartAtTheFirstEntriesAndSaveWhatTheyShow)
{
    const int categories = state().fieldcount;
    for (const Member &m : members) {
        SCOPED_TRACE(m.item);
        CategoryMappingForm *f = openMapping(m);
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(m.importWindow()->isVisible());
        for (int i = 0; i < f->boxes().size(); ++i) {
            // The description and the combo box share an index: entry i of the member's table
            // describes box i on the form.
            const MappingBox &b = f->member().boxes[i];
            QComboBox *box = f->boxes()[i];
            // A fixed box offers ID and nothing else. The others offer the categories plus one
            // leading entry for not importing, hence categories + 1.
            EXPECT_EQ(box->count(), b.fixedId ? 1 : categories + 1) << b.key.toStdString();
            EXPECT_EQ(box->currentIndex(), 0);
        }
        EXPECT_EQ(f->box("ARTIST=")->isEditable(), m.typedNames);
        f->cmdSave->click();
        EXPECT_EQ(env.dialogs.lastMessage(), QLatin1String(m.saved));
        EXPECT_EQ(env.read(QLatin1String(m.file)), m.untouched);

        // A name typed into an editable box is kept exactly as typed; a
        // pick-only box takes a category.
        if (m.typedNames)
            f->box("ARTIST=")->setEditText(QStringLiteral(" my Artist "));
        else
            f->box("ARTIST=")->setCurrentText(QStringLiteral("Artist"));
        // Entry 0 means no import and the category names count from 1, so entry 2 is fieldname[2],
        // the name expected in the file below.
        f->box("YEAR=")->setCurrentIndex(2);
        f->cmdSave->click();
        const QByteArray artist = m.typedNames ? " my Artist " : "Artist";
        // The lines follow the order ARTIST, DISCID, YEAR, whatever was set first, so the
        // untouched text sits in the middle. For MMS it is empty and the two chosen lines meet.
        // The blanks around " my Artist " must survive the save.
        EXPECT_EQ(env.read(QLatin1String(m.file)),
                  "ARTIST=" + artist + "\r\n" + m.untouched + "YEAR=" + state().fieldname[2].toUtf8() + "\r\n");

        // Leaving shows the import window; the next opening starts afresh.
        f->cmdExit->click();
        env.processEvents();
        EXPECT_EQ(m.mapping(), nullptr);
        EXPECT_TRUE(m.importWindow()->isVisible());
        f = openMapping(m);
        EXPECT_EQ(f->box("ARTIST=")->currentIndex(), 0);
        // Closing the window directly must lead back to the import window just as the Exit button
        // did above.
        f->close();
        env.processEvents();
        EXPECT_TRUE(m.importWindow()->isVisible());
        m.importWindow()->close();
        env.processEvents();
    }
}

// Two conditions a mapping window has to survive: no categories to offer, and a specification file
// that cannot be written.
TEST_F(ListingImportWindows, MappingWindowsWithoutCategoriesOrAWritableFolder)
{
    for (const Member &m : members) {
        SCOPED_TRACE(m.item);
        const int saved = state().fieldcount;
        // The count is zero only while the window fills its boxes. It is put back before the first
        // assertion, since a failing ASSERT returns at once and would leave the shared state
        // without categories.
        state().fieldcount = 0;
        CategoryMappingForm *f = openMapping(m);
        state().fieldcount = saved;
        ASSERT_NE(f, nullptr);
        for (int i = 0; i < f->boxes().size(); ++i)
            EXPECT_EQ(f->boxes()[i]->count(), 1);
        // With no categories each box is down to its first entry. An empty untouched text marks
        // the window whose DISCID box is not fixed, so there the entry left is the one for not
        // importing.
        EXPECT_EQ(f->box("DISCID=")->currentText(), m.untouched.isEmpty() ? "DO NOT IMPORT" : "ID");

        // A folder where the file should be: the save fails and says why.
        QDir(env.folder()).mkdir(QLatin1String(m.file));
        f->cmdSave->click();
        EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QLatin1String(m.errorWords)))
            << env.dialogs.lastMessage().toStdString();
        EXPECT_TRUE(env.dialogs.lastMessage().endsWith(QLatin1String("  line= 0")));
        f->close();
        env.processEvents();
        m.importWindow()->close();
        env.processEvents();
    }
}

// Follows one MMS listing from the text file through the work file and the two lists into the
// catalogue, after first checking that a run without a listing is refused.
TEST_F(ListingImportWindows, TheMmsReaderWritesTheWorkFileListsTheIdsAndTheRunImportsThem)
{
    QDir(env.folder()).mkdir(QStringLiteral("downloads"));
    env.write("downloads/mms.csv", "ARTIST_NAME,TITLE,CD,CATEGORY,TRACK,TIME,YEAR,BPM\n"
                                   "Abba,Waterloo,mm2,Pop,1,2:45,74,120\n"
                                   "\"Smith, John\",Song,MM1,Rock,2,3:00,85\n"
                                   "broken,line\n"
                                   "Band,Other,mm2,Pop,2,3:10,07\n");
    // The specification has to be there before the run, which takes from it the category each
    // listing field goes to. Only three fields are matched here.
    env.write("music_mmsimport.txt", "ARTIST=Artist\r\nDISCID=ID\r\nSONGTITLE=Song_Title\r\n");
    frmMMS *f = static_cast<frmMMS *>(openImport(members[0]));
    ASSERT_NE(f, nullptr);

    // Without a listing read in this run of the program the run refuses.
    f->cmdImport_Click();
    EXPECT_EQ(env.dialogs.lastMessage(),
              "You have to open the text file you downloaded from MMS top left of this screen first before "
              "importing - error code 10a");

    env.dialogs.clear();
    env.dialogs.open(env.path("downloads/mms.csv"));
    f->Command2->click();
    EXPECT_EQ(env.dialogs.fileRequests().last().fileName, "*.csv");
    EXPECT_EQ(env.dialogs.messages(),
              (QStringList{"this may take a few minutes",
                           "Read of data file completed. Please continue now\n\n1 line(s) with fewer than 7 fields "
                           "were skipped; the first is line 4."}));
    QStringList listed;
    for (int i = 0; i < f->List1->count(); ++i)
        listed << f->List1->item(i)->text();
    // Each ID is listed once and in order, although mm2 stands on two lines of the listing and
    // comes first in it.
    EXPECT_EQ(listed, (QStringList{"MM1", "mm2"}));
    EXPECT_EQ(f->lblHelp->text(), kSelectHelp);
    EXPECT_TRUE(f->cmdImport->isVisible());
    EXPECT_EQ(importers::mmsfile(), "mms.csv");
    // The work file is written beside the listing, not in the program's folder. It holds the three
    // accepted lines, without the heading or the skipped one, as records of 282 bytes plus a line
    // end: 3 * 284 = 852 bytes.
    const QByteArray work = env.read("downloads/corvanemms.txt");
    EXPECT_EQ(work.count("\r\n"), 3);
    EXPECT_EQ(work.size(), 3 * (282 + 2));

    const int before = rowCount(catalogue());
    f->List1->item(0)->setSelected(true);
    f->List1->item(1)->setSelected(true);
    // Moves the selected IDs to the second list, from which the run takes what to import.
    f->Command1->click();
    ASSERT_EQ(f->List2->count(), 2);
    env.dialogs.clear();
    // Queued ahead of the click because the run asks for a typed confirmation before it imports.
    env.dialogs.input("yes");
    f->cmdImport->click();
    EXPECT_EQ(env.dialogs.lastMessage(),
              "done.  Remember to click the button LIST ALL SONGS when you close this import window");
    // Two IDs were chosen but three songs arrive, since mm2 brings both Abba and Band.
    EXPECT_EQ(rowCount(catalogue()), before + 3);
    EXPECT_EQ(test::values(catalogue(), "Artist", "[ID] = 'mm2' ORDER BY [Artist]"), (QStringList{"Abba", "Band"}));
    EXPECT_EQ(test::values(catalogue(), "Artist", "[Song_Title] = 'Song'"), QStringList{"Smith, John"});
}

// Checks how the database readers build, sort and merge the entries of their lists, and what a
// cancelled file dialog leaves on the form.
TEST_F(ListingImportWindows, TheErgAndXmixReadersListTheListingsItems)
{
    const QString erg = env.path("tracklist5.mdb");
    // An entry is SERIES, a hyphen and CD padded to three digits, so "DJ" and 7 give "DJ-007". The
    // two DJ 7 rows make one entry, and "A-B" shows that a series may hold a hyphen itself.
    TestCatalogue(erg)
        .table(QStringLiteral("tracklist"))
        .fields({fld("SERIES", dao::dbText, 20), fld("CD", dao::dbLong), fld("Artist", dao::dbText, 50)})
        .row({"dj", 12, "A"})
        .row({"DJ", 7, "B"})
        .row({"DJ", 7, "C"})
        .row({"A-B", 3, "D"})
        .create()
        ->close();
    const QString xmix = env.path("xmix5.mdb");
    // The row without an ID is left out and the repeated X2 is listed once. "x1" comes before
    // "X2", so the order ignores letter case; by character code the capital would come first.
    TestCatalogue(xmix)
        .table(QStringLiteral("music"))
        .fields({fld("ID", dao::dbText, 20), fld("Artist", dao::dbText, 50)})
        .row({"X2", "A"})
        .row({"x1", "B"})
        .row({QVariant(), "C"})
        .row({"X2", "D"})
        .create()
        ->close();
    struct Case {
        int member;
        QString file;
        QStringList listed;
    };
    for (const Case &c : {Case{1, erg, {"A-B-003", "DJ-007", "dj-012"}}, Case{2, xmix, {"x1", "X2"}}}) {
        const Member &m = members[c.member];
        SCOPED_TRACE(m.item);
        ListingImportForm *f = openImport(m);
        ASSERT_NE(f, nullptr);
        env.dialogs.open(c.file);
        f->Command2->click();
        QStringList listed;
        for (int i = 0; i < f->List1->count(); ++i)
            listed << f->List1->item(i)->text();
        EXPECT_EQ(listed, c.listed);
        EXPECT_TRUE(f->cmdImport->isVisible());
        EXPECT_EQ(f->lblHelp->text(), kSelectHelp);

        // A cancelled dialog empties the lists; ERG says nothing, X-Mix
        // reports the missing name at statement 60.
        env.dialogs.clear();
        // The lists were filled by the read just above, so the count of 0 below shows that the
        // second click emptied them.
        env.dialogs.cancelFile();
        f->Command2->click();
        EXPECT_EQ(f->List1->count(), 0);
        if (c.member == 1) {
            EXPECT_TRUE(env.dialogs.messages().isEmpty());
            EXPECT_EQ(f->lblHelp->text(), "********IMPORTING ITEMS TO SELECT FROM...PLEASE WAIT");
        } else {
            EXPECT_TRUE(env.dialogs.lastMessage().startsWith(
                QLatin1String("PROGRAM ERROR   xmix IMPORT FORM   command2.click  error$=")));
            EXPECT_TRUE(env.dialogs.lastMessage().endsWith(QLatin1String(" line= 60")));
            EXPECT_TRUE(f->lblHelp->text().isEmpty());
        }
        f->close();
        env.processEvents();
    }
}

// A listing made by another tool may keep its keys in Memo columns, which
// the engine makes no distinct values of: the readers drop the repeats
// themselves, letter case ignored as the run's "=" ignores it.
TEST_F(ListingImportWindows, KeysInMemoColumnsAreListedOnceWhateverTheirLetterCase)
{
    const QString erg = env.path("tracklist6.mdb");
    // Three rows amount to DJ 7 in two spellings and must give the single entry "DJ-007". DJ 12
    // stays apart, so the merging compares the whole key and not just the series.
    TestCatalogue(erg)
        .table(QStringLiteral("tracklist"))
        .fields({fld("SERIES", dao::dbMemo), fld("CD", dao::dbLong), fld("Artist", dao::dbText, 50)})
        .row({"DJ", 7, "A"})
        .row({"dj", 7, "B"})
        .row({"DJ", 12, "C"})
        .row({"DJ", 7, "D"})
        .create()
        ->close();
    const QString xmix = env.path("xmix6.mdb");
    // "x2" and "X2" are the same key, and the spelling listed is that of the row added first,
    // "x2".
    TestCatalogue(xmix)
        .table(QStringLiteral("music"))
        .fields({fld("ID", dao::dbMemo), fld("Artist", dao::dbText, 50)})
        .row({"x2", "A"})
        .row({"X1", "B"})
        .row({QVariant(), "C"})
        .row({"X2", "D"})
        .create()
        ->close();
    struct Case {
        int member;
        QString file;
        QStringList listed;
    };
    for (const Case &c : {Case{1, erg, {"DJ-007", "DJ-012"}}, Case{2, xmix, {"X1", "x2"}}}) {
        const Member &m = members[c.member];
        SCOPED_TRACE(m.item);
        ListingImportForm *f = openImport(m);
        ASSERT_NE(f, nullptr);
        env.dialogs.clear();
        env.dialogs.open(c.file);
        f->Command2->click();
        EXPECT_TRUE(env.dialogs.messages().isEmpty()) << env.dialogs.lastMessage().toStdString();
        QStringList listed;
        for (int i = 0; i < f->List1->count(); ++i)
            listed << f->List1->item(i)->text();
        EXPECT_EQ(listed, c.listed);
        EXPECT_TRUE(f->cmdImport->isVisible());
        f->close();
        env.processEvents();
    }
}

// A failure to open the catalogue during the load is reported but does not stop the window from
// opening. The statement number in the message differs: 0 for ERG, 20 for the other two.
TEST_F(ListingImportWindows, ALoadThatCannotOpenTheCatalogueNamesTheBindingsStatement)
{
    struct Case {
        int member;
        const char *words;
        const char *line;
    };
    const QString dbfile = state().dbfile;
    for (const Case &c : {Case{0, "frmMMS.frm_load ERROR   program error   error$=", " line#= 20"},
                          Case{1, "frmERG.frm_load ERROR   program error   error$=", " line#= 0"},
                          Case{2, "frmxmix.frm_load ERROR   program error   error$=", " line#= 20"}}) {
        const Member &m = members[c.member];
        SCOPED_TRACE(m.item);
        state().dbfile = QStringLiteral("gone.mdb");
        env.dialogs.clear();
        ListingImportForm *f = openImport(m);
        // The real name goes back before the assertions, as an ASSERT that fails leaves the test
        // at once and the shared state would keep naming a catalogue that does not exist.
        state().dbfile = dbfile;
        ASSERT_NE(f, nullptr);
        // Only the start and the end of the message are compared; the error text between them is
        // left open.
        EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QLatin1String(c.words)))
            << env.dialogs.lastMessage().toStdString();
        EXPECT_TRUE(env.dialogs.lastMessage().endsWith(QLatin1String(c.line)))
            << env.dialogs.lastMessage().toStdString();
        EXPECT_TRUE(f->isVisible());
        f->close();
        env.processEvents();
    }
}

TEST_F(ListingImportWindows, AListingThatIsNotThereIsAMissingFileToTheReaderOnly)
{
    // The reader is told of a listing that is not there as of any missing
    // file: the window closes and the main window comes back. A listing
    // gone by the time the run opens it is a program error of the run, and
    // never taken for a missing specification.
    TestCatalogue(env.path("tracklist5.mdb"))
        .table(QStringLiteral("tracklist"))
        .fields({fld("SERIES", dao::dbText, 20), fld("CD", dao::dbLong), fld("Artist", dao::dbText, 50)})
        .row({"DJ", 7, "B"})
        .create()
        ->close();
    TestCatalogue(env.path("xmix5.mdb"))
        .table(QStringLiteral("music"))
        .fields({fld("ID", dao::dbText, 20), fld("Artist", dao::dbText, 50)})
        .row({"X2", "A"})
        .create()
        ->close();
    // With both specifications in place, a run can fail only over its listing, which is the case
    // the second half of the loop is after.
    env.write("music_ERGimport.txt", "ARTIST=Artist\r\n");
    env.write("music_xmiximport.txt", "ARTIST=Artist\r\n");
    // A null listing ends the case after the reader's part, as for MMS; the words for the run's
    // error are then not used.
    struct Case {
        int member;
        const char *missing;
        const char *listing;
        const char *runError;
    };
    for (const Case &c :
         {Case{0, "gone.csv", nullptr, nullptr},
          Case{1, "tracklist9.mdb", "tracklist5.mdb", "program error   ERG IMPORT .cmd.import.click  error$="},
          Case{2, "xmix9.mdb", "xmix5.mdb", "program error   xmix IMPORT .cmd.import.click  error$="}}) {
        const Member &m = members[c.member];
        SCOPED_TRACE(m.item);
        ListingImportForm *f = openImport(m);
        ASSERT_NE(f, nullptr);
        env.dialogs.clear();
        env.dialogs.open(env.path(QLatin1String(c.missing)));
        f->Command2->click();
        env.processEvents();
        EXPECT_EQ(env.dialogs.lastMessage(), "FILE NOT FOUND or NO FILE SELECTED");
        EXPECT_EQ(m.importWindow(), nullptr);
        EXPECT_TRUE(w->isVisible());
        if (!c.listing)
            continue;

        // The failed read closed the import window, so the old pointer is no longer valid and the
        // window is opened again.
        f = openImport(m);
        ASSERT_NE(f, nullptr);
        env.dialogs.open(env.path(QLatin1String(c.listing)));
        f->Command2->click();
        ASSERT_EQ(f->List1->count(), 1);
        f->List1->item(0)->setSelected(true);
        f->Command1->click();
        // The listing is closed before it is renamed, because Windows can refuse to rename a file
        // that is still open. The rename then makes it vanish between the read and the run.
        f->Data2->close();
        ASSERT_TRUE(QFile::rename(env.path(QLatin1String(c.listing)), env.path(QLatin1String(c.missing))));
        const int before = rowCount(catalogue());
        env.dialogs.clear();
        f->cmdImport->click(); // the listing is opened before the question
        env.processEvents();
        EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QLatin1String(c.runError)))
            << env.dialogs.lastMessage().toStdString();
        // 3024 is the DAO error number for a file that was not found. The statement number tells
        // the two runs apart, 60 for ERG and 61 for X-Mix.
        EXPECT_TRUE(env.dialogs.lastMessage().endsWith(c.member == 1 ? QLatin1String(" code= 3024 line= 60")
                                                                     : QLatin1String(" code= 3024 line= 61")))
            << env.dialogs.lastMessage().toStdString();
        // A missing specification would be a matter for the mapping window, so its absence shows
        // that the two failures are kept apart. Unlike after a failed read, the import window
        // stays open.
        EXPECT_EQ(m.mapping(), nullptr);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(rowCount(catalogue()), before);
        f->close();
        env.processEvents();
    }
}

// A listing whose table is a view or a virtual table keeps no rows of its
// own: the reader refuses it in the words the run uses, and lists nothing.
TEST_F(ListingImportWindows, TheReadersRefuseAListingWhoseTableIsAView)
{
    struct Case {
        int member;
        const char *file;
        const char *table;
        const char *make;
    };
    // Both views have two rows behind them that could be listed, so an empty list shows a refusal
    // and not just an empty table. The fts5 table covers the virtual kind.
    const Case cases[] = {
        {1, "tracklist7.mdb", "tracklist",
         "CREATE TABLE rows (SERIES TEXT(20), CD INTEGER, Artist TEXT(50));"
         "INSERT INTO rows VALUES ('DJ', 7, 'A'), ('DJ', 8, 'B');"
         "CREATE VIEW tracklist AS SELECT * FROM rows"},
        {1, "tracklist8.mdb", "tracklist", "CREATE VIRTUAL TABLE tracklist USING fts5(SERIES, CD, Artist)"},
        {2, "xmix7.mdb", "music",
         "CREATE TABLE rows (ID TEXT(20), Artist TEXT(50));"
         "INSERT INTO rows VALUES ('X1', 'A'), ('X2', 'B');"
         "CREATE VIEW music AS SELECT * FROM rows"},
    };
    for (const Case &c : cases) {
        const Member &m = members[c.member];
        // The file name is part of the trace because two of the cases use the ERG window and the
        // menu item alone would not tell them apart.
        SCOPED_TRACE(std::string(m.item) + " " + c.file);
        plain::exec(env.path(QLatin1String(c.file)), QLatin1String(c.make));
        ListingImportForm *f = openImport(m);
        ASSERT_NE(f, nullptr);
        env.dialogs.clear();
        env.dialogs.open(env.path(QLatin1String(c.file)));
        f->Command2->click();
        EXPECT_EQ(f->List1->count(), 0);
        EXPECT_EQ(env.dialogs.messages(),
                  QStringList{QStringLiteral("This listing database cannot be imported: its table %1 is a view or a "
                                             "virtual table, not a table of listings. Nothing was imported.")
                                  .arg(QLatin1String(c.table))});
        EXPECT_FALSE(f->cmdImport->isVisible());
        f->close();
        env.processEvents();
    }
}

// A listing another tool left in WAL mode, its last rows still in the log:
// the readers list those rows too and leave the file, its log and the log's
// index byte for byte as they were.
TEST_F(ListingImportWindows, TheReadersLeaveAListingInWalModeAsItWas)
{
    // The rows come in two steps: make creates the table with its first row in the file itself,
    // and inLog adds the row that must stay in the log.
    struct Case {
        int member;
        const char *file;
        const char *make;
        const char *inLog;
        QStringList listed;
    };
    const Case cases[] = {
        {1, "tracklist7.mdb", "CREATE TABLE tracklist (SERIES TEXT(20), CD INTEGER, Artist TEXT(50));"
                              "INSERT INTO tracklist VALUES ('DJ', 7, 'A');",
         "INSERT INTO tracklist VALUES ('DJ', 8, 'B');", {"DJ-007", "DJ-008"}},
        {2, "xmix7.mdb", "CREATE TABLE music (ID TEXT(20), Artist TEXT(50)); INSERT INTO music VALUES ('X1', 'A');",
         "INSERT INTO music VALUES ('X2', 'B');", {"X1", "X2"}},
    };
    for (const Case &c : cases) {
        const Member &m = members[c.member];
        SCOPED_TRACE(m.item);
        const QString path = env.path(QLatin1String(c.file));
        plain::exec(path, QLatin1String(c.make));
        // The other tool's last rows stay in the log, the log beside the file.
        plain::leaveInWalMode(path, QLatin1String(c.inLog));
        // Taken before the window opens the listing, as the state to compare with at the end. The
        // check that follows guards the setup: without a log the test would pass and prove
        // nothing.
        const QStringList before = plain::bytesOf(path);
        ASSERT_NE(before[1], QStringLiteral("absent"));

        ListingImportForm *f = openImport(m);
        ASSERT_NE(f, nullptr);
        env.dialogs.open(path);
        f->Command2->click();
        QStringList listed;
        for (int i = 0; i < f->List1->count(); ++i)
            listed << f->List1->item(i)->text();
        // The second entry of each list exists only in the log, so a reader that looked at the
        // main file alone would miss it.
        EXPECT_EQ(listed, c.listed);
        f->close();
        env.processEvents();
        // Compared after the window has closed, since SQLite normally copies the log into the
        // database and deletes it when the last connection closes. A comparison made earlier would
        // miss that change.
        EXPECT_EQ(plain::bytesOf(path), before);
    }
}
