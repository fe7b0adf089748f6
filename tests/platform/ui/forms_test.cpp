// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Forms.h"

#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// Follows windows through their life in Forms: loading, showing, activation, refusal to unload,
// and destruction. frmProbe counts its events here and takes from here whether to refuse, while
// frmOther is a second window to switch to. The counts are static because they must outlive the
// window they describe, so the fixture clears them before each test. Unloading takes a window off
// the list at once, but the widget is destroyed only when events are processed later, which
// several tests rely on.
struct Counts {
    int load = 0, activate = 0, queryUnload = 0, unload = 0;
    int lastMode = -1;
    bool refuseQuery = false, refuseUnload = false;
};

// Holds what must survive the unloading of the window; it is reached through keptState and not
// through the form.
struct frmProbeKept {
    QString lockword;
};

class frmProbe : public Form {
    Q_OBJECT
public:
    frmProbe()
    {
        Text1 = new QLineEdit(body());
        Text1->setObjectName("Text1");
        // The text a new window starts with. Finding it again after an unload proves that the
        // widget was built anew.
        Text1->setText("design");
    }
    void Form_Load() override { ++counts().load; }
    void Form_Activate() override { ++counts().activate; }
    void Form_QueryUnload(int &cancel, int mode) override
    {
        ++counts().queryUnload;
        counts().lastMode = mode;
        // True becomes 1, and a cancel other than 0 keeps the window.
        cancel = counts().refuseQuery;
    }
    void Form_Unload(int &cancel) override
    {
        ++counts().unload;
        cancel = counts().refuseUnload;
    }
    // A handler that unloads its own window half way.
    bool cmdClose_Click()
    {
        // Made before the unload, so that it can notice the unload and tell the handler
        // afterwards.
        FormGuard alive(this);
        Forms::unload(this);
        // Handling events here tries to provoke the destruction while the handler is still
        // running; the window has to survive until the handler returns.
        QCoreApplication::processEvents();
        if (!alive)
            return false;
        Text1->setText("went on");
        return true;
    }
    // One set of counts for all instances, created at the first call.
    static Counts &counts()
    {
        static Counts c;
        return c;
    }
    QLineEdit *Text1;
};

class frmOther : public Form {
    Q_OBJECT
};

class FormsTest : public CorvaneTest {
protected:
    void SetUp() override { frmProbe::counts() = {}; }
};

} // namespace

// Showing the window that is already active neither loads nor activates it again. Only after
// another window was in front does showing it count as a second activation.
TEST_F(FormsTest, ShowLoadsOnceThenActivates)
{
    EXPECT_EQ(Forms::find<frmProbe>(), nullptr);
    frmProbe *f = Forms::show<frmProbe>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->objectName(), "frmProbe");
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(IsFormLoaded(f));
    EXPECT_EQ(Forms::show<frmProbe>(), f);
    EXPECT_EQ(frmProbe::counts().load, 1);
    EXPECT_EQ(frmProbe::counts().activate, 1);
    Forms::show<frmOther>();
    Forms::show<frmProbe>();
    EXPECT_EQ(frmProbe::counts().activate, 2);
    EXPECT_EQ(frmProbe::counts().load, 1);
}

TEST_F(FormsTest, UserSwitchingBackActivatesAgain)
{
    frmProbe *f = Forms::show<frmProbe>();
    Forms::show<frmOther>();
    // Pending activations are handled first, or they would be counted as the effect of the switch
    // below.
    env.processEvents();
    const int before = frmProbe::counts().activate;
    QApplication::setActiveWindow(f);
    env.processEvents();
    EXPECT_EQ(Forms::active(), f);
    EXPECT_EQ(frmProbe::counts().activate, before + 1);
}

// Getting a window runs Form_Load but not Form_Activate, and getting it again returns the same
// one. A reload runs Form_Load once more on the existing window.
TEST_F(FormsTest, ReachingAWindowLoadsItWithoutShowing)
{
    frmProbe *f = Forms::get<frmProbe>();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(Forms::isLoaded<frmProbe>());
    EXPECT_EQ(frmProbe::counts().load, 1);
    EXPECT_EQ(frmProbe::counts().activate, 0);
    EXPECT_EQ(Forms::get<frmProbe>(), f);
    Forms::reload(f);
    EXPECT_EQ(frmProbe::counts().load, 2);
}

// Form_QueryUnload is asked first, and its refusal means Form_Unload is not called at all. In the
// second round the query agrees and Form_Unload refuses, which keeps the window just as well.
TEST_F(FormsTest, RefusedUnloadKeepsTheWindow)
{
    frmProbe *f = Forms::show<frmProbe>();
    frmProbe::counts().refuseQuery = true;
    EXPECT_FALSE(Forms::unload(f));
    EXPECT_EQ(frmProbe::counts().unload, 0);
    frmProbe::counts().refuseQuery = false;
    frmProbe::counts().refuseUnload = true;
    EXPECT_FALSE(Forms::unload(f));
    EXPECT_TRUE(IsFormLoaded(f));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(env.lastUnloadedCount, 0);
}

TEST_F(FormsTest, UnloadDestroysTheWidgetAndTheNextLoadStartsFresh)
{
    frmProbe *f = Forms::show<frmProbe>();
    f->Text1->setText("typed");
    keptState<frmProbeKept>().lockword = "secret";
    // The pointer f says nothing about whether the window still exists; the QPointer turns null
    // once it is destroyed.
    QPointer<frmProbe> watch(f);
    EXPECT_TRUE(Forms::unload(f));
    EXPECT_EQ(frmProbe::counts().lastMode, vbFormCode);
    EXPECT_FALSE(IsFormLoaded(f));
    EXPECT_EQ(Forms::find<frmProbe>(), nullptr);
    EXPECT_EQ(env.lastUnloadedCount, 1);
    // Up to here the widget still exists although it no longer counts as loaded; its destruction
    // waits for the event loop.
    env.processEvents();
    EXPECT_TRUE(watch.isNull());

    frmProbe *again = Forms::get<frmProbe>();
    EXPECT_EQ(again->Text1->text(), "design");
    EXPECT_EQ(keptState<frmProbeKept>().lockword, "secret");
    EXPECT_EQ(frmProbe::counts().load, 2);
}

// The close box takes the same path as an unload from code, but the handlers get another mode, and
// a refusal makes close() return false.
TEST_F(FormsTest, CloseBoxUnloadsUnlessRefused)
{
    frmProbe *f = Forms::show<frmProbe>();
    frmProbe::counts().refuseQuery = true;
    EXPECT_FALSE(f->close());
    EXPECT_EQ(frmProbe::counts().lastMode, vbFormControlMenu);
    EXPECT_TRUE(Forms::isLoaded<frmProbe>());
    frmProbe::counts().refuseQuery = false;
    f->close();
    EXPECT_FALSE(Forms::isLoaded<frmProbe>());
}

TEST_F(FormsTest, HandlerOfAnUnloadedWindowStopsAtItsNextStep)
{
    frmProbe *f = Forms::show<frmProbe>();
    QPointer<frmProbe> watch(f);
    // False means the handler left at its guard and did not go on to change the text.
    EXPECT_FALSE(f->cmdClose_Click());
    EXPECT_FALSE(watch.isNull()); // still alive until the handler is left
    env.processEvents();
    EXPECT_TRUE(watch.isNull());
}

TEST_F(FormsTest, LastUnloadCountsOnlyWhenNoWindowIsLeft)
{
    Forms::show<frmProbe>();
    // Loaded but never shown, and still enough to keep the last-unload count at 0.
    frmOther *o = Forms::get<frmOther>();
    Forms::hide(o);
    Forms::unload<frmProbe>();
    EXPECT_EQ(env.lastUnloadedCount, 0); // a hidden window is still loaded
    Forms::unload(o);
    EXPECT_EQ(env.lastUnloadedCount, 1);
    EXPECT_TRUE(Forms::loaded().isEmpty());
}

TEST_F(FormsTest, ModalShowingGoesThroughTheDialogService)
{
    bool sawWindow = false;
    // This function stands in for the user while the dialog is open. It has to unload the window,
    // as the test expects none to be loaded once showModal returns.
    env.dialogs.modal([&](QWidget *w) {
        sawWindow = w && w->objectName() == "frmProbe";
        Forms::unload(static_cast<Form *>(w));
    });
    Forms::showModal<frmProbe>();
    // Guards against a showing that bypasses the dialog service, in which case the function above
    // would never have run.
    EXPECT_TRUE(sawWindow);
    EXPECT_EQ(frmProbe::counts().activate, 1);
    EXPECT_FALSE(Forms::isLoaded<frmProbe>());
}

#include "forms_test.moc"
