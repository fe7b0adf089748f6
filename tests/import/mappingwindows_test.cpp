// SPDX-License-Identifier: GPL-3.0-or-later
// The category mapping windows of the first listing importers, opened from
// their import windows on the demo catalogue.
#include "import/frmPromo.h"
#include "import/frmRPM.h"
#include "import/frmTM.h"
#include "import/frmpmi.h"
#include "import/frmrpi.h"
#include "import/frmtmi.h"

#include "app/frmMusic.h"
#include "app/shared/AppState.h"
#include "support/forms/MainWindowFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// The tests go the way a user goes: a menu item opens the import window and its cmdimportfields
// button opens the mapping window, so the path between the windows is tested along with the boxes.
class MappingWindows : public ShownMainWindowTest {
protected:
    struct Member {
        const char *item;   // the main window's menu item of the import window
        const char *file;   // the specification written
        std::function<ListingImportForm *()> importWindow;
        std::function<CategoryMappingForm *()> mapping;
    };
    // The windows come and go during a test, so they are looked up afresh by these functions
    // instead of being held as pointers. The order counts: the test of the TM window takes its
    // member as members[2].
    const QList<Member> members = {
        {"mnuImportRPM", "music_rpimport.txt", [] { return Forms::find<frmRPM>(); },
         [] { return Forms::find<frmrpi>(); }},
        {"mnuImportPromo", "music_pmimport.txt", [] { return Forms::find<frmPromo>(); },
         [] { return Forms::find<frmpmi>(); }},
        {"mnuImportTM", "music_tmimport.txt", [] { return Forms::find<frmTM>(); },
         [] { return Forms::find<frmtmi>(); }},
    };

    // The result is null when no mapping window came up, so callers assert on it before they touch
    // its boxes.
    CategoryMappingForm *open(const Member &m)
    {
        w->menuItem(QLatin1String(m.item))->trigger();
        m.importWindow()->cmdimportfields->click();
        return m.mapping();
    }
};

} // namespace

TEST_F(MappingWindows, BoxesOfferTheCategoriesAndASaveWritesWhatTheyShow)
{
    const int categories = state().fieldcount;
    ASSERT_GT(categories, 3);
    // Entry 0 of a box is "DO NOT IMPORT" and the categories follow from entry 1, so choosing
    // entry 2 below must write fieldname[2].
    const QString second = state().fieldname[2];
    for (const Member &m : members) {
        SCOPED_TRACE(m.file);
        CategoryMappingForm *f = open(m);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->windowTitle(), f->member().caption);
        EXPECT_EQ(f->cmdSave->text(), f->member().saveCaption);
        EXPECT_EQ(f->cmdExit->text(), QStringLiteral("E&xit back to import screen"));
        EXPECT_EQ(f->boxes().size(), f->member().boxes.size());
        for (int i = 0; i < f->boxes().size(); ++i) {
            const MappingBox &b = f->member().boxes[i];
            QComboBox *box = f->boxes()[i];
            EXPECT_EQ(box->objectName(), b.box);
            // A box with a fixed ID offers that one entry; the others offer the categories and one
            // entry more for "DO NOT IMPORT".
            EXPECT_EQ(box->count(), b.fixedId ? 1 : categories + 1) << b.key.toStdString();
            EXPECT_EQ(box->currentIndex(), 0);
            EXPECT_EQ(box->isEditable(), b.editable);
            // A label shares its box's name from the sixth character on, which is how the pair is
            // matched here.
            EXPECT_EQ(f->findChild<QLabel *>("Label" + b.box.mid(5))->text(), b.label);
        }
        f->box("ARTIST=")->setCurrentIndex(2);
        // Set for all three windows because the TM window refuses to save without a disc ID.
        f->box("DISCID=")->setCurrentText(QStringLiteral("ID"));
        f->cmdSave->click();
        EXPECT_EQ(env.dialogs.lastMessage(), "SAVED");
        // Boxes left at "DO NOT IMPORT" write no line, so two choices give a file of exactly two
        // lines.
        EXPECT_EQ(env.read(QLatin1String(m.file)), "ARTIST=" + second.toUtf8() + "\r\nDISCID=ID\r\n");

        // Exit brings the import window back; the next opening starts again
        // at the first entries, whatever the file holds.
        f->cmdExit->click();
        env.processEvents();
        EXPECT_EQ(m.mapping(), nullptr);
        EXPECT_TRUE(m.importWindow()->isVisible());
        m.importWindow()->cmdimportfields->click();
        f = m.mapping();
        EXPECT_EQ(f->box("ARTIST=")->currentText(), "DO NOT IMPORT");
        // The close box brings it back too.
        f->close();
        env.processEvents();
        EXPECT_EQ(m.mapping(), nullptr);
        EXPECT_TRUE(m.importWindow()->isVisible());
        // Closed so that the next member starts again from the main window's menu.
        m.importWindow()->close();
        env.processEvents();
    }
}

TEST_F(MappingWindows, TheTmWindowWantsADiscIdAndRefusesACommaTypedIn)
{
    CategoryMappingForm *f = open(members[2]);
    ASSERT_NE(f, nullptr);
    f->cmdSave->click();
    EXPECT_EQ(env.dialogs.lastMessage(), "You need to match DISC ID before you save format");
    f->box("DISCID=")->setEditText(QStringLiteral("ID"));
    f->box("ARTIST=")->setEditText(QStringLiteral("Artist, Main"));
    f->cmdSave->click();
    EXPECT_EQ(env.dialogs.lastMessage(), "A category name cannot hold a comma: Artist, Main");
    EXPECT_FALSE(env.exists("music_tmimport.txt"));
    // A text that is no category is accepted and written as typed; of the two texts tried here,
    // the one with the comma is refused and leaves no file behind.
    f->box("ARTIST=")->setEditText(QStringLiteral("Not A Category"));
    f->cmdSave->click();
    EXPECT_EQ(env.read("music_tmimport.txt"), "ARTIST=Not A Category\r\nDISCID=ID\r\n");
}

TEST_F(MappingWindows, AMissingSpecificationOpensTheMappingWindowFromTheRun)
{
    // The run's own answer to a missing file: the mapping window, no message.
    w->menuItem(QStringLiteral("mnuImportRPM"))->trigger();
    frmRPM *f = Forms::find<frmRPM>();
    ASSERT_NE(f, nullptr);
    // The import window is hidden, not closed, so f can still be asked for its state afterwards.
    f->showMappingWindow();
    EXPECT_TRUE(Forms::find<frmrpi>()->isVisible());
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(env.dialogs.messages().isEmpty());
}
