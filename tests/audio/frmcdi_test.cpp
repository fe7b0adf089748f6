// SPDX-License-Identifier: GPL-3.0-or-later
// The CD category matching window: listing, preselection, saving, leaving.
#include "audio/FDiscID.h"
#include "audio/frmcdi.h"

#include "support/FakeCdControl.h"
#include "support/forms/MainWindowFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Fixture for the matching window, on a catalogue described by hand: the category names go
// straight into AppState. A CD control with one drive is installed as well, because leaving the
// matching window loads the CD window, which needs a drive to stay open.
class frmcdiTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        AppState &s = state();
        // The base name is the first part of the file the window reads and writes,
        // music_cdimport.txt.
        s.dbbase = QStringLiteral("music");
        // The names are stored from index 1, as the count is raised before each one: fieldname[1]
        // is ID, [2] Artist, [3] Song_Title. The tests below overwrite entries by these numbers.
        s.fieldcount = 0;
        for (const char *name : {"ID", "Artist", "Song_Title", "TrackNumber", "Album"})
            s.fieldname[++s.fieldcount] = QString::fromLatin1(name);
        FDiscID::setControlFactory([] {
            auto control = std::make_unique<FakeCdControl>();
            control->drives = {{"/dev/sr0", "X", fakeDisc(2)}};
            return control;
        });
    }
    // Takes the scripted control out again so that it does not reach tests outside this fixture.
    void TearDown() override { FDiscID::setControlFactory({}); }

    frmcdi *open()
    {
        frmcdi *w = Forms::show<frmcdi>();
        env.processEvents();
        return w;
    }
    static QStringList listed(const frmcdi *w)
    {
        QStringList out;
        for (int i = 0; i < w->List1->count(); ++i)
            out << w->List1->item(i)->text();
        return out;
    }
    // The current choice of each row, top to bottom. Index 2 is the ID row.
    static QStringList shown(const frmcdi *w)
    {
        QStringList out;
        for (QComboBox *c : w->Combo)
            out << c->currentText();
        return out;
    }
    // Chooses an entry by its exact text, case included. A missing entry fails the assertion and
    // leaves this helper, but the calling test goes on.
    static void pick(frmcdi *w, int row, const QString &entry)
    {
        const int i = w->Combo[row]->findText(entry);
        ASSERT_GE(i, 0) << entry.toStdString();
        w->Combo[row]->setCurrentIndex(i);
    }
    const QString no = QStringLiteral("DO NOT IMPORT");
};

} // namespace

// A missing file opens the frame for choosing at once. The ID row has a single entry, so even an
// untouched window saves DISCID=ID; rows at DO NOT IMPORT write no line.
TEST_F(frmcdiTest, NoSpecificationOpensTheFrameAndSavesTheIdLine)
{
    frmcdi *w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Select your import CDDB category names");
    EXPECT_FALSE(w->fr1->isHidden());
    EXPECT_TRUE(listed(w).isEmpty());
    EXPECT_EQ(shown(w), QStringList({no, no, "ID", no, no, no, no, no}));
    EXPECT_EQ(w->Combo[2]->count(), 1);
    EXPECT_EQ(w->Combo[0]->count(), 5); // DO NOT IMPORT and the four categories besides ID
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(env.read("music_cdimport.txt"), "DISCID=ID\r\n");
    EXPECT_TRUE(w->fr1->isHidden());
    EXPECT_EQ(listed(w), QStringList{"DISCID=ID"});
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}

// Stored lines are listed as they stand in the file, while the rows show what the catalogue can
// still match.
TEST_F(frmcdiTest, StoredChoicesAreListedAndPreselected)
{
    // The file says "Artist" and the catalogue now "ARTIST": the match ignores case, and the
    // catalogue's spelling is what gets saved. "Gone" matches nothing, so its row falls back to DO
    // NOT IMPORT.
    state().fieldname[2] = QStringLiteral("ARTIST");
    env.write("music_cdimport.txt", "ARTIST=Artist\r\nSONGTITLE=Song_Title\r\nDISCID=ID\r\nYEAR=Gone\r\n");
    frmcdi *w = open();
    EXPECT_TRUE(w->fr1->isHidden());
    EXPECT_EQ(listed(w), QStringList({"ARTIST=Artist", "SONGTITLE=Song_Title", "DISCID=ID", "YEAR=Gone"}));
    EXPECT_EQ(shown(w), QStringList({"ARTIST", "Song_Title", "ID", no, no, no, no, no}));
    QTest::mouseClick(w->cmdChange, Qt::LeftButton);
    EXPECT_FALSE(w->fr1->isHidden());
    // Picked from the bottom up, yet saved in row order: ALBUM comes before YEAR. Two rows may
    // share one category.
    pick(w, 7, "Album");
    pick(w, 4, "Album");
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(env.read("music_cdimport.txt"),
              "ARTIST=ARTIST\r\nSONGTITLE=Song_Title\r\nDISCID=ID\r\nALBUM=Album\r\nYEAR=Album\r\n");
}

// An empty file is not treated like a missing one: the list shows a request to match, and the
// frame stays closed until Change is clicked.
TEST_F(frmcdiTest, EmptyFileAsksForAMatchingAndExitDoesNotSave)
{
    env.write("music_cdimport.txt", "");
    frmcdi *w = open();
    EXPECT_EQ(listed(w), QStringList{"Please match your categories--->"});
    EXPECT_TRUE(w->fr1->isHidden());
    QTest::mouseClick(w->cmdChange, Qt::LeftButton);
    pick(w, 0, "Artist");
    QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    env.processEvents();
    EXPECT_EQ(env.read("music_cdimport.txt"), "");
    EXPECT_FALSE(Forms::isLoaded<frmcdi>());
    // Leaving shows the CD window (loading it, as it was not open).
    ASSERT_TRUE(Forms::isLoaded<FDiscID>());
    EXPECT_TRUE(Forms::find<FDiscID>()->isVisible());
}

// Two saves that must fail, one refused before any file is written and one stopped by the file
// system. Both leave the frame open so that the choices are not lost.
TEST_F(frmcdiTest, CommaInACategoryIsRefusedAndAFailedSaveKeepsTheFrame)
{
    state().fieldname[3] = QStringLiteral("Title, Main");
    frmcdi *w = open();
    pick(w, 1, "Title, Main");
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(env.dialogs.messages(), QStringList{"A category name cannot hold a comma: Title, Main"});
    EXPECT_FALSE(env.exists("music_cdimport.txt"));
    EXPECT_FALSE(w->fr1->isHidden());

    env.dialogs.clear();
    pick(w, 1, no);
    // A folder with the file's name makes opening it for writing fail, whatever rights the test
    // runs with.
    QDir(env.folder()).mkdir("music_cdimport.txt");
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    ASSERT_EQ(env.dialogs.messages().size(), 1);
    EXPECT_TRUE(env.dialogs.messages()[0].startsWith("import specification saving error      "));
    EXPECT_TRUE(env.dialogs.messages()[0].endsWith("  line= 0"));
    EXPECT_FALSE(w->fr1->isHidden());

    QTest::mouseClick(w->cmdHelpMatch, Qt::LeftButton);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith("Match up the categories on the left"));
}
