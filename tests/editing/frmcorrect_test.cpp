// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/frmCorrect.h"

#include "app/frmMusic.h"
#include "app/shared/AppState.h"
#include "platform/db/Dao.h"
#include "support/TestEnvironment.h"
#include "support/forms/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// The main window on the demo catalogue, as a user meets it.
class MassCorrections : public CorvaneTest {
protected:
    // The catalogue has to be in place before the window is shown, because the window loads from
    // it. GoogleTest's fatal assertions cannot be used in a constructor, so both tests check main
    // for null first.
    MassCorrections()
    {
        prepareMainWindow(env);
        main = Forms::show<frmMusic>();
        env.processEvents();
    }
    frmMusic *main = nullptr;
};

} // namespace

TEST_F(MassCorrections, OpensFromTheMainWindowWithItsBoxesFilledAndGoesBack)
{
    ASSERT_NE(main, nullptr);
    main->menuItem(QStringLiteral("mnuChangesmass"))->trigger();
    frmCorrect *w = Forms::find<frmCorrect>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Mass Corrections/Edit Form"));
    const AppState &s = state();
    // Combo1 has one entry more than there are categories, for USER INPUT. The category arrays
    // count from 1, so fieldname[1] is the first category.
    EXPECT_EQ(w->Combo1->count(), s.fieldcount + 1);
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("USER INPUT"));
    EXPECT_EQ(w->Combo2->currentText(), s.fieldname[1]);
    EXPECT_EQ(w->Combo5->currentText(), QStringLiteral("replace"));
    EXPECT_EQ(w->Combo14->currentText(), QStringLiteral("Upper Lower Case"));
    EXPECT_EQ(w->txtMax->text(), QStringLiteral("255"));
    // Letter case and the conditional change offer Text categories only.
    for (QComboBox *c : {w->Combo7, w->Combo11, w->Combo13}) {
        // findText gives -1 for an entry that is not in the box, so Artist must be offered and BPM
        // must not.
        EXPECT_NE(c->findText(QStringLiteral("Artist")), -1);
        EXPECT_EQ(c->findText(QStringLiteral("BPM")), -1);
    }
    EXPECT_NE(w->Combo6->findText(QStringLiteral("BPM")), -1);

    // A search and replace over the whole catalogue, then back to the grid.
    w->txtSearch->setText(QStringLiteral("velvet static"));
    w->Combo6->setCurrentText(QStringLiteral("Artist"));
    w->txtReplace->setText(QStringLiteral("Velvet Statics"));
    w->cmdGo1->click();
    // The message is read straight after the click, so the replace has to finish inside it.
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("DONE"));
    EXPECT_TRUE(main->frmData->recordSource().startsWith(QStringLiteral("SELECT * from [music] WHERE [Artist] LIKE")));
    EXPECT_EQ(main->frmData->recordset()->fullCount(), 3);
    w->mnufileexit->trigger();
    // Lets the events posted by the exit run before the state of both windows is checked.
    env.processEvents();
    EXPECT_FALSE(Forms::isLoaded<frmCorrect>());
    EXPECT_TRUE(main->isVisible());
}

TEST_F(MassCorrections, ReadOnlyCatalogueKeepsTheWindowClosed)
{
    ASSERT_NE(main, nullptr);
    // Set after the main window has loaded, so the refusal comes from the menu command and not
    // from loading.
    state().perms = QStringLiteral("-R-");
    main->menuItem(QStringLiteral("mnuChangesmass"))->trigger();
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("sorry this database is marked read only"));
    EXPECT_FALSE(Forms::isLoaded<frmCorrect>());
    EXPECT_TRUE(main->isVisible());
}
