// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a user meets it on a desktop: the main window's menus
// chosen with the mouse and the keys, windows that the window manager
// activates when they are shown and hidden, the main window's place over
// hides, reloads and restarts, and its close box. These tests run on the
// headless screen and again on a real X server with a window manager
// (scripts/xtest.sh), where activations arrive late, after the program has
// moved on.

#include "support/forms/MainWindowFixture.h"

#include "app/shared/MainWindowLink.h"
#include "app/shared/NotAvailable.h"
#include "audio/FDiscID.h"
#include "audio/frmMP3.h"
#include "audio/frmcdi.h"
#include "import/frmRPM.h"
#include "platform/core/Runtime.h"
#include "platform/core/Services.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/MenuWiring.h"
#include "reports/frmRep.h"
#include "reports/frmcrep.h"
#include "support/FakeCdControl.h"

#include <QAbstractNativeEventFilter>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <xcb/xcb.h>

#include <cmath>
#include <functional>

using namespace corvane;
using namespace corvane::test;

namespace {

// Lets the program and the window system run for ms milliseconds; true
// when the program ended meanwhile.
bool settle(TestEnvironment &env, int ms)
{
    return env.endsProgram([ms] { QTest::qWait(ms); });
}

// Waits until the window is on the screen with its frame and active, as the
// window manager makes it.
void waitShown(TestEnvironment &env, QWidget *w)
{
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w, 5000)) << w->objectName().toStdString();
    (void)QTest::qWaitForWindowActive(w, 2000);
    settle(env, 150);
}

// The windows of the program shown while it watches.
class ShownWindows : public QObject {
public:
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    struct Entry {
        QPointer<Form> window;
        QString name;
    };
    QList<Entry> shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *f = qobject_cast<Form *>(watched)) {
                const bool known =
                    std::any_of(shown.cbegin(), shown.cend(), [f](const Entry &e) { return e.window == f; });
                if (!known)
                    shown.append({f, f->objectName()});
            }
        return false;
    }
};

// What the main window and the program folder show, to tell an item that
// changed something without a word (an option kept in a file, a help line).
QStringList mainWindowAndFiles(TestEnvironment &env)
{
    QStringList seen;
    if (const frmMusic *w = Forms::find<frmMusic>()) {
        seen << w->windowTitle() << w->lblHelp->text() << w->lblNumberSongs->text() << w->DBGrid1->caption()
             << QString::number(w->DBGrid1->allowUpdate()) << QString::number(w->DBGrid1->columnCount());
        for (const QAction *a : w->findChildren<QAction *>())
            seen << a->text();
    }
    const QDir folder(env.folder());
    for (const QFileInfo &f : folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        seen << f.fileName() + QLatin1Char(' ') + QString::number(f.size());
    return seen;
}

QString where(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

class DesktopTest : public MainWindowGrid {
protected:
    void SetUp() override
    {
        env.settings.values[QStringLiteral("Email")] = QStringLiteral("dj@example.org");
        env.dialogs.answerTheRestSafely();
        // The option that clears the search box is on, so its item that
        // turns it off has something to do.
        env.write(QStringLiteral("clearsearch.txt"), "12-01-2026\r\n");
        // The CD window finds a drive with a disc.
        env.write(QStringLiteral("music_cdimport.txt"), "ARTIST=Artist\r\nDISCID=ID\r\n");
        FDiscID::setControlFactory([] {
            auto control = std::make_unique<FakeCdControl>();
            control->drives = {{QStringLiteral("/dev/sr0"), QStringLiteral("PIONEER DVD-RW"), fakeDisc(12)}};
            return control;
        });
    }
    void TearDown() override { FDiscID::setControlFactory({}); }

    // A fresh run's main window, shown and settled, after a search.
    frmMusic *freshMainWindow()
    {
        frmMusic *w = restart();
        if (!w)
            return nullptr;
        search(w, QStringLiteral("Artist"), QStringLiteral("e"));
        w->DBGrid1->setRow(2);
        w->DBGrid1->setCol(1);
        waitShown(env, w);
        env.dialogs.clear();
        return w;
    }

    // Chooses the item the way a user does: a click on the menu's title in
    // the menu bar, the down arrow to the item and Enter. On an X server the
    // click and the keys are real input of the X server (xdotool), which
    // the window system delivers with its focus changes; on the headless
    // screen they are Qt's. False when the menu did not open or the item
    // could not be reached.
    bool choose(frmMusic *w, QMenu *menu, QAction *item)
    {
        QMenuBar *bar = w->menuBar();
        const QPoint title = bar->actionGeometry(menu->menuAction()).center();
        if (onX()) {
            const QPoint at = bar->mapToGlobal(title);
            xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                     QStringLiteral("click"), QStringLiteral("1")});
        } else {
            QTest::mouseClick(bar, Qt::LeftButton, {}, title);
        }
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 3000))
            return false;
        for (int i = 0; i <= menu->actions().size() && menu->activeAction() != item; ++i) {
            const QAction *was = menu->activeAction();
            if (onX()) {
                xdotool({QStringLiteral("key"), QStringLiteral("Down")});
                (void)QTest::qWaitFor([menu, was] { return menu->activeAction() != was; }, 2000);
            } else {
                QTest::keyClick(menu, Qt::Key_Down);
            }
        }
        if (menu->activeAction() != item) {
            QTest::keyClick(menu, Qt::Key_Escape);
            return false;
        }
        if (onX()) {
            xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        } else {
            // As Return does: the menu closes, then its item runs. A scripted
            // program end (File > Exit) then unwinds through the item alone,
            // never through the menu's own key handling.
            menu->hide();
            env.endsProgram([item] { item->trigger(); });
        }
        return true;
    }

    static bool onX() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

    // Real input through the X server the test runs on.
    static void xdotool(const QStringList &arguments)
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        ASSERT_FALSE(program.isEmpty()) << "xdotool is missing (scripts/setup.sh installs it)";
        QProcess p;
        p.start(program, arguments);
        ASSERT_TRUE(p.waitForFinished(10000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }

    // A key pressed as the user does: on an X server through the X server,
    // to the window that has the focus.
    static void press(QWidget *w, Qt::Key key, const char *xName)
    {
        if (onX())
            xdotool({QStringLiteral("key"), QString::fromLatin1(xName)});
        else
            QTest::keyClick(w, key);
    }

    // A click of the left mouse button in the middle of the widget.
    static void click(QWidget *w)
    {
        if (onX()) {
            const QPoint at = w->mapToGlobal(w->rect().center());
            xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                     QStringLiteral("click"), QStringLiteral("1")});
        } else {
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        }
    }

    // Waits until the window is shown and the window manager has placed
    // it: framed, and the place the X server has for its inside is the one
    // the program sees (the window manager's last move reached the
    // program, and a move back the program asked for reached the window
    // manager).
    void waitPlaced(QWidget *w)
    {
        waitShown(env, w);
        if (!onX())
            return;
        EXPECT_TRUE(QTest::qWaitFor(
            [w] {
                QCoreApplication::sendPostedEvents();
                return w->frameGeometry() != w->geometry() && serverPlace(w) == w->geometry().topLeft();
            },
            5000))
            << "the X server has " << serverPlace(w).x() << "," << serverPlace(w).y() << ", the program "
            << where(w->geometry()).toStdString();
    }

    // The top left of a window's inside as the X server has it now.
    static QPoint serverPlace(const QWidget *w)
    {
        QProcess p;
        p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w->internalWinId())});
        if (!p.waitForFinished(10000))
            return {};
        QPoint at(-1, -1);
        for (const QString &line : QString::fromLocal8Bit(p.readAllStandardOutput()).split(u'\n')) {
            const QString t = line.trimmed();
            if (t.startsWith(QStringLiteral("Absolute upper-left X:")))
                at.setX(t.section(u':', 1).trimmed().toInt());
            else if (t.startsWith(QStringLiteral("Absolute upper-left Y:")))
                at.setY(t.section(u':', 1).trimmed().toInt());
        }
        return at;
    }
};

// --- every item of the menu bar -----------------------------------------
// Every item shown, enabled and not a heading does its work: it opens a
// window that stays, or says or changes something other than the answer of
// an item nobody connected.

class DesktopMenuWalk : public DesktopTest, public ::testing::WithParamInterface<const char *> { };

TEST_P(DesktopMenuWalk, EveryItemKeepsTheWindowItOpensOrSaysSomething)
{
    frmMusic *w = freshMainWindow();
    ASSERT_NE(w, nullptr);
    QMenu *menu = w->findChild<QMenu *>(QString::fromLatin1(GetParam()));
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (const QAction *a : menu->actions())
        if (!a->isSeparator() && a->isVisible() && a->isEnabled() && !MenuWiring::isInert(a) && !a->menu())
            items << a->objectName();
    ASSERT_FALSE(items.isEmpty());

    for (const QString &name : items) {
        SCOPED_TRACE(name.toStdString());
        w = freshMainWindow();
        ASSERT_NE(w, nullptr);
        menu = w->findChild<QMenu *>(QString::fromLatin1(GetParam()));
        const QRect mainBefore = w->frameGeometry();
        const QStringList shellBefore = env.shell.opened + env.shell.edited;
        const int endsBefore = env.programEnd.ends;
        const QStringList seenBefore = mainWindowAndFiles(env);
        // What an item nobody connected says instead of doing its work.
        const QString fallback = notAvailableText(w->menuItem(name)->text());

        ShownWindows watch;
        ASSERT_TRUE(choose(w, menu, w->menuItem(name))) << "the item cannot be reached from its menu";
        // A second, as a user looks at what came.
        settle(env, 1000);

        if (env.programEnd.ends != endsBefore)
            continue; // the item ends the program (File > Exit)
        bool windowStays = false;
        for (const ShownWindows::Entry &e : watch.shown) {
            if (e.name == QStringLiteral("frmMusic"))
                continue;
            const bool shown = e.window && Forms::isLoaded(e.window) && e.window->isVisible();
            EXPECT_TRUE(shown) << e.name.toStdString() << " closed again after it opened; it said: "
                               << env.dialogs.texts().join(QStringLiteral(" / ")).toStdString();
            windowStays = windowStays || shown;
        }
        // Saying only that the item is not available is not doing its work.
        const bool notConnected = env.dialogs.texts().contains(fallback);
        EXPECT_FALSE(notConnected) << "the item only says: " << fallback.toStdString();
        const bool said = (!env.dialogs.shown().isEmpty() && !notConnected)
                          || env.shell.opened + env.shell.edited != shellBefore
                          || mainWindowAndFiles(env) != seenBefore;
        EXPECT_TRUE(windowStays || said) << "the item showed nothing";

        // The main window, shown or hidden, is where it was (unless the
        // item is the one that maximizes every window).
        if (frmMusic *main = Forms::find<frmMusic>(); main && !(state().maxflag == 1 && main->isMaximized())) {
            if (main->isVisible())
                EXPECT_EQ(where(main->frameGeometry()), where(mainBefore));
            else
                EXPECT_EQ(main->pos(), mainBefore.topLeft());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, DesktopMenuWalk,
                         ::testing::Values("mnuFile", "mnuImport", "mnuReports", "Maintenance", "mnuChanging",
                                           "mnuGrid", "mnuPlaylist", "mnuHelp"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

// --- the main window ------------------------------------------------------

using DesktopMainWindow = DesktopTest;

TEST_F(DesktopMainWindow, KeepsItsPlaceThroughHidesReloadsAndRestarts)
{
    frmMusic *w = freshMainWindow();
    ASSERT_NE(w, nullptr);
    waitPlaced(w);
    const QRect was = w->frameGeometry();

    // The report list hides the main window; its close box shows it again.
    // A window manager that places it anew as it maps it does so in some
    // showings only, mostly when the window is hidden again soon after it
    // was shown: many rounds, three of four hiding it again once it is on
    // the screen, the fourth looking once the window manager has placed it.
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(choose(w, w->mnuFile, w->menuItem(QStringLiteral("mnuFileDetailedReports"))));
        ASSERT_TRUE(QTest::qWaitFor([] { return Forms::find<frmRep>() != nullptr; }, 3000));
        frmRep *list = Forms::find<frmRep>();
        waitShown(env, list);
        EXPECT_FALSE(w->isVisible());
        list->close();
        if (i % 4 != 3) {
            waitShown(env, w);
            continue;
        }
        waitPlaced(w);
        EXPECT_EQ(where(w->frameGeometry()), where(was));
    }

    // An import or a change of catalogue loads the main window again.
    ASSERT_TRUE(w->link().unloadWindow());
    env.processEvents();
    w = Forms::show<frmMusic>();
    ASSERT_NE(w, nullptr);
    waitPlaced(w);
    EXPECT_EQ(where(w->frameGeometry()), where(was));

    // The next run opens it at the top and in the size it had.
    ASSERT_TRUE(Forms::unload(w));
    w = restart();
    ASSERT_NE(w, nullptr);
    waitPlaced(w);
    EXPECT_EQ(w->frameGeometry().top(), was.top());
    EXPECT_EQ(w->frameGeometry().size(), was.size());
}

TEST_F(DesktopMainWindow, AMoveByTheUserRightAfterItShowsStays)
{
    if (!onX())
        GTEST_SKIP() << "a move by the user needs a window manager";
    frmMusic *w = freshMainWindow();
    ASSERT_NE(w, nullptr);
    // The report list hides the main window; its close box shows it again,
    // held at its place against the window manager.
    ASSERT_TRUE(choose(w, w->mnuFile, w->menuItem(QStringLiteral("mnuFileDetailedReports"))));
    ASSERT_TRUE(QTest::qWaitFor([] { return Forms::find<frmRep>() != nullptr; }, 3000));
    waitShown(env, Forms::find<frmRep>());
    Forms::find<frmRep>()->close();
    waitShown(env, w);

    // The window manager takes the keyboard from the window as its window
    // menu opens.
    struct Grabs : QAbstractNativeEventFilter {
        explicit Grabs(WId w) : window(w) { qApp->installNativeEventFilter(this); }
        ~Grabs() override { qApp->removeNativeEventFilter(this); }
        WId window;
        int count = 0;
        bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
        {
            const auto *e = static_cast<const xcb_focus_out_event_t *>(message);
            if (type == "xcb_generic_event_t" && (e->response_type & 0x7f) == XCB_FOCUS_OUT
                && e->mode == XCB_NOTIFY_MODE_GRAB && e->event == window)
                ++count;
            return false;
        }
    } grabs(w->internalWinId());
    int nudge = 0;
    const auto mouseTo = [&](const QPoint &to) {
        // Every call a real move of the mouse, a pixel to and fro.
        xdotool({QStringLiteral("mousemove"), QString::number(to.x() + (nudge++ % 2)), QString::number(to.y())});
    };
    // The user drags the title bar: the window manager moves the window
    // with each move of the mouse once the drag has begun.
    const auto drag = [&](const QPoint &start) {
        const QRect frame = w->frameGeometry();
        const QPoint title(frame.center().x(), frame.top() + (w->geometry().top() - frame.top()) / 2);
        const QPoint by(60, 40);
        xdotool({QStringLiteral("mousemove"), QString::number(title.x()), QString::number(title.y()),
                 QStringLiteral("mousedown"), QStringLiteral("1")});
        const bool began = QTest::qWaitFor([&] {
            mouseTo(title + QPoint(5, 5));
            return serverPlace(w) != start;
        }, 5000);
        nudge = 0;
        const bool there = began && QTest::qWaitFor([&] {
            mouseTo(title + by); // exactly there: nudge stays even
            ++nudge;
            return serverPlace(w) == start + by;
        }, 5000);
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
        EXPECT_TRUE(there) << "the window manager did not move the window";
    };
    // The user moves it with the keys: the window menu's Move, two steps to
    // the right and one down, Enter.
    const auto keys = [&](const QPoint &start) {
        const QRect frame = w->frameGeometry();
        xdotool({QStringLiteral("mousemove"), QString::number(frame.center().x()),
                 QString::number(frame.center().y())});
        const int before = grabs.count;
        xdotool({QStringLiteral("key"), QStringLiteral("alt+space")});
        EXPECT_TRUE(QTest::qWaitFor([&] { return grabs.count > before; }, 5000)) << "no window menu";
        xdotool({QStringLiteral("key"), QStringLiteral("m")});
        const bool moved = QTest::qWaitFor([&] {
            xdotool({QStringLiteral("key"), QStringLiteral("Right")});
            return serverPlace(w).x() >= start.x() + 30;
        }, 5000);
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        EXPECT_TRUE(moved) << "the window manager did not move the window";
    };
    const struct {
        const char *how;
        std::function<void(const QPoint &)> move;
    } cases[] = {{"a drag of the title bar", drag}, {"a move with the keys", keys}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        // The hold starts anew as the user starts, so the move falls in it
        // however slowly the window came.
        w->holdPlace(w->geometry().topLeft());
        ASSERT_TRUE(w->holdsPlace());
        const QPoint start = serverPlace(w);
        c.move(start);
        // The window manager reports the move once the user is done; the
        // window stays where the user put it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->geometry().topLeft() != start; }, 5000));
        const QPoint moved = w->geometry().topLeft();
        QCoreApplication::sendPostedEvents(); // a correction of the move, if any
        EXPECT_FALSE(w->holdsPlace());
        EXPECT_EQ(w->geometry().topLeft(), moved);
        EXPECT_TRUE(QTest::qWaitFor([&] { return serverPlace(w) == w->geometry().topLeft(); }, 5000));
        EXPECT_EQ(serverPlace(w), moved);
        EXPECT_NE(moved, start);
    }
}

TEST_F(DesktopMainWindow, KeepsToTheScreenWhateverTheCaptionAboveTheGrid)
{
    // A catalogue in a deep folder: the caption names it from the start.
    QString deep = env.folder();
    while (deep.size() < 389)
        deep = QDir(deep).filePath(QStringLiteral("a folder of the club's music collection"));
    ASSERT_TRUE(QDir().mkpath(deep));
    demo::writeDemoCatalogue(deep);
    state().ini[99] = deep;
    // The width such a caption made the window and the size file kept.
    env.write(QStringLiteral("winset.txt"), "35955\r\n9000\r\n600\r\n");
    frmMusic *w = restart();
    ASSERT_NE(w, nullptr);
    waitShown(env, w);
    const QRect area = w->screen()->availableGeometry();
    const QLabel *caption = w->DBGrid1->findChild<QLabel *>(QStringLiteral("captionBar"));
    ASSERT_NE(caption, nullptr);
    ASSERT_TRUE(w->DBGrid1->caption().contains(deep));
    const int width = w->frameGeometry().width();

    const struct {
        const char *what;
        QString search; // empty: the caption of the load
    } cases[] = {{"the folder's caption", {}},
                 {"a search that finds nothing", QStringLiteral("no song has this name ").repeated(11)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.search.isEmpty()) {
            search(w, QStringLiteral("Artist"), c.search);
            ASSERT_TRUE(w->DBGrid1->caption().contains(c.search));
            env.processEvents();
            settle(env, 100);
        }
        EXPECT_TRUE(area.contains(w->frameGeometry()))
            << where(w->frameGeometry()).toStdString() << " on a screen of " << where(area).toStdString();
        EXPECT_EQ(w->frameGeometry().width(), width);
        // The caption shows what fits, the whole text in its tip.
        EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->contentsRect().width());
        EXPECT_EQ(caption->toolTip(), w->DBGrid1->caption());
    }

    // The size the next run opens at is one that fits the screen.
    ASSERT_TRUE(Forms::unload(w));
    const QStringList saved = mainfiles::items(env.path(QStringLiteral("winset.txt")));
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_LE(pixelsFromTwips(saved[0].toInt()), area.width());
}

TEST_F(DesktopMainWindow, CloseBoxEndsTheProgramWhateverHiddenWindowsAreLoaded)
{
    frmMusic *w = freshMainWindow();
    ASSERT_NE(w, nullptr);
    // The report list stays loaded and hidden after an export window it
    // handed its rows to was closed.
    ASSERT_NE(Forms::get<frmRep>(), nullptr);
    EXPECT_FALSE(Forms::find<frmRep>()->isVisible());
    QFile::remove(env.path(QStringLiteral("winset.txt")));
    EXPECT_TRUE(env.endsProgram([w] { w->close(); }));
    EXPECT_FALSE(Forms::isLoaded<frmMusic>());
    EXPECT_TRUE(env.exists(QStringLiteral("winset.txt")));
}

TEST_F(DesktopMainWindow, CloseBoxIsRefusedWhileTheControlsAreLocked)
{
    frmMusic *w = freshMainWindow();
    ASSERT_NE(w, nullptr);
    frmMusic::kept().lockword = QStringLiteral("locked");
    EXPECT_FALSE(env.endsProgram([w] { w->close(); }));
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("Sorry close this program only using the FILE MENU"));
    EXPECT_TRUE(Forms::isLoaded<frmMusic>());
    frmMusic::kept().lockword.clear();
}

// --- windows as they load and change ---------------------------------------

using DesktopWindows = DesktopTest;

TEST_F(DesktopWindows, AudioImportRevealsTheSavedFolderInItsTree)
{
    QTemporaryDir music;
    QString deep = music.path();
    for (const char *part : {"Music", "Dance", "2026", "Club Hits"})
        deep = QDir(deep).filePath(QString::fromLatin1(part));
    ASSERT_TRUE(QDir().mkpath(deep));
    env.write(QStringLiteral("mp3.imp"), (deep + QStringLiteral("\r\n")).toUtf8());
    ASSERT_NE(freshMainWindow(), nullptr);
    frmMP3 *w = Forms::show<frmMP3>();
    ASSERT_NE(w, nullptr);
    waitShown(env, w);
    const auto *model = qobject_cast<const QFileSystemModel *>(w->dir1->model());
    ASSERT_NE(model, nullptr);
    const auto revealed = [w, model, deep] {
        const QModelIndex current = w->dir1->currentIndex();
        return current.isValid() && model->filePath(current) == deep
               && w->dir1->viewport()->rect().contains(w->dir1->visualRect(current));
    };
    EXPECT_TRUE(QTest::qWaitFor(revealed, 5000))
        << model->filePath(w->dir1->currentIndex()).toStdString() << " is current";
}

TEST_F(DesktopWindows, CdMatchingWindowTextsAreReadableOnItsNavyFrame)
{
    QFile::remove(env.path(QStringLiteral("music_cdimport.txt")));
    ASSERT_NE(freshMainWindow(), nullptr);
    frmcdi *w = Forms::show<frmcdi>();
    ASSERT_NE(w, nullptr);
    waitShown(env, w);
    ASSERT_TRUE(w->fr1->isVisible());
    // Contrast of two colours as the accessibility guidelines reckon it.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double navy = luminance(QColor(0x00, 0x00, 0x80));
    int labels = 0;
    for (QLabel *label : w->fr1->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(w) || label->text().isEmpty())
            continue;
        ++labels;
        label->ensurePolished();
        const double text = luminance(label->palette().color(label->foregroundRole()));
        EXPECT_GE((std::max(text, navy) + 0.05) / (std::min(text, navy) + 0.05), 4.5)
            << label->text().left(60).toStdString();
    }
    EXPECT_GE(labels, 10);
}

TEST_F(DesktopWindows, CdMatchingWindowOfAFirstOpeningStaysInFrontUntilItIsLeft)
{
    // No import specification: the CD window's load opens the matching
    // window, which takes the CD window's place.
    QFile::remove(env.path(QStringLiteral("music_cdimport.txt")));
    frmMusic *w = freshMainWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(choose(w, w->mnuImport, w->menuItem(QStringLiteral("mnuImportConnectDB"))));
    ASSERT_TRUE(QTest::qWaitFor([] { return Forms::find<frmcdi>() && Forms::find<frmcdi>()->isVisible(); }, 5000));
    frmcdi *matching = Forms::find<frmcdi>();
    waitShown(env, matching);
    FDiscID *cd = Forms::find<FDiscID>();
    ASSERT_NE(cd, nullptr);
    EXPECT_FALSE(cd->isVisible()) << "the CD window covers the matching window";
    EXPECT_TRUE(matching->isActiveWindow());
    EXPECT_TRUE(matching->fr1->isVisible());

    // Leaving it shows the CD window again.
    matching->cmdExit->click();
    ASSERT_TRUE(QTest::qWaitFor([cd] { return cd->isVisible(); }, 5000));
    waitShown(env, cd);
    EXPECT_FALSE(Forms::isLoaded<frmcdi>());
    EXPECT_TRUE(cd->isActiveWindow());
}

// A window of another program that takes dropped files, and what it got.
class DropTarget : public QWidget {
public:
    DropTarget()
    {
        setWindowTitle(QStringLiteral("Drop here"));
        // Above the main window, which comes to the front as the drag
        // starts on it.
        setWindowFlag(Qt::WindowStaysOnTopHint);
        setAcceptDrops(true);
        resize(220, 160);
    }
    bool entered = false;
    bool dropped = false;
    QStringList formats;
    QList<QUrl> urls;
    QString text;

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        entered = true;
        event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *event) override { event->acceptProposedAction(); }
    void dropEvent(QDropEvent *event) override
    {
        dropped = true;
        formats = event->mimeData()->formats();
        urls = event->mimeData()->urls();
        text = event->mimeData()->text();
        event->acceptProposedAction();
    }
};

TEST_F(DesktopWindows, SongDraggedFromTheGridReachesAnotherProgramAsAnAbsoluteFileOrNotAtAll)
{
    frmMusic *w = freshMainWindow();
    ASSERT_NE(w, nullptr);
    const QString catalogueFolder = QFileInfo(state().catalogPath()).absolutePath();
    DropTarget target;
    const QRect area = w->screen()->availableGeometry();
    target.move(area.right() - 300, area.top() + 120);
    target.show();
    target.raise();
    target.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&target, 5000));

    const struct {
        const char *title;
        const char *location;
        QString handed; // empty: nothing is dragged
    } cases[] = {
        // A relative location is a file beside the catalogue.
        {"Seven Summers", "music/song.mp3", catalogueFolder + QStringLiteral("/music/song.mp3")},
        {"Copper Skyline", "/music/copper.mp3", QStringLiteral("/music/copper.mp3")},
        // Line breaks would hand over further files, one of them no song.
        {"Glass Avenue", "music/song.mp3\r\n/etc/passwd", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        setSongValue(QString::fromUtf8(c.title), QStringLiteral("location"), QString::fromUtf8(c.location));
        search(w, QStringLiteral("Song_Title"), QString::fromUtf8(c.title));
        env.processEvents();
        target.entered = target.dropped = false;
        target.formats.clear();
        target.urls.clear();
        target.text.clear();

        // The user presses on the song's cell and drags it onto the other
        // program's window. While the drag runs, the program's own event
        // loop waits for its end: the steps after its start run from a
        // timer inside that loop.
        QTableView *view = w->DBGrid1->findChild<QTableView *>();
        ASSERT_NE(view, nullptr);
        const QModelIndex cell = view->model()->index(0, 1);
        const QPoint from = view->viewport()->mapToGlobal(view->visualRect(cell).center());
        const QPoint to = target.mapToGlobal(target.rect().center());
        const QList<QDrag *> dragsBefore = w->DBGrid1->findChildren<QDrag *>();
        bool moved = false; // the grid saw the mouse move with its button down
        bool done = false;
        bool released = false;
        QElapsedTimer since;
        since.start();
        const auto release = [&] {
            if (!std::exchange(released, true)) {
                if (onX())
                    xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
                else
                    QTest::mouseRelease(view->viewport(), Qt::LeftButton);
            }
        };
        QTimer steps;
        QObject::connect(&steps, &QTimer::timeout, [&] {
            const QList<QDrag *> drags = w->DBGrid1->findChildren<QDrag *>();
            const bool dragging = std::any_of(drags.cbegin(), drags.cend(),
                                              [&](QDrag *d) { return !dragsBefore.contains(d); });
            if (dragging && !target.entered && since.elapsed() < 5000) {
                xdotool({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
                return;
            }
            if (dragging && target.entered) {
                xdotool({QStringLiteral("mousemove"), QString::number(to.x() + 2), QString::number(to.y() + 2)});
                release();
                done = true;
                return;
            }
            if ((moved && !dragging) || since.elapsed() >= 5000) {
                if (dragging)
                    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
                release();
                done = true;
            }
        });
        struct MoveWatch : QObject {
            bool *moved;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::MouseMove && (static_cast<QMouseEvent *>(e)->buttons() & Qt::LeftButton))
                    *moved = true;
                return false;
            }
        } watch;
        watch.moved = &moved;
        view->viewport()->installEventFilter(&watch);
        steps.start(20);
        if (onX()) {
            xdotool({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                     QStringLiteral("mousedown"), QStringLiteral("1")});
            xdotool({QStringLiteral("mousemove"), QString::number(from.x() + 30), QString::number(from.y() + 5)});
        } else {
            // Headless there is no drag between windows: the grid's own
            // data is what a drop would receive.
            steps.stop();
            std::unique_ptr<QMimeData> data = w->DBGrid1->prepareDrag();
            target.dropped = data != nullptr;
            if (data) {
                target.urls = data->urls();
                target.text = data->text();
            }
            done = true;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
        steps.stop();
        view->viewport()->removeEventFilter(&watch);
        env.processEvents();

        if (c.handed.isEmpty()) {
            EXPECT_FALSE(target.dropped) << target.text.toStdString();
            continue;
        }
        EXPECT_TRUE(target.dropped);
        EXPECT_EQ(target.urls, QList<QUrl>{QUrl::fromLocalFile(c.handed)});
        for (const QUrl &u : target.urls)
            EXPECT_FALSE(u.isRelative()) << u.toString().toStdString();
        EXPECT_EQ(QDir::fromNativeSeparators(target.text), c.handed);
    }
}

TEST_F(DesktopWindows, HelpOpensOverTheWindowThatAskedAndClosesWithEscapeOrItsButton)
{
    const QDir pages(QStringLiteral(CORVANE_SOURCE_DIR) + QStringLiteral("/data/help"));
    ASSERT_TRUE(QDir().mkpath(env.path(QStringLiteral("help"))));
    for (const QString &f : pages.entryList(QDir::Files))
        QFile::copy(pages.filePath(f), QDir(env.path(QStringLiteral("help"))).filePath(f));
    frmMusic *w = freshMainWindow();
    ASSERT_NE(w, nullptr);
    const QRect area = w->screen()->availableGeometry();

    for (const char *how : {"Escape", "its Close button"}) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(choose(w, w->mnuHelp, w->menuItem(QStringLiteral("mnuHelpGeneral"))));
        ASSERT_TRUE(QTest::qWaitFor([] { return HelpWindow::instance() && HelpWindow::instance()->isVisible(); },
                                    5000));
        QPointer<HelpWindow> help = HelpWindow::instance();
        waitShown(env, help);
        EXPECT_TRUE(area.contains(help->frameGeometry())) << where(help->frameGeometry()).toStdString();
        // Over the main window, about its middle.
        const QPoint off = help->frameGeometry().center() - w->frameGeometry().center();
        const std::string seen =
            where(help->frameGeometry()).toStdString() + " over " + where(w->frameGeometry()).toStdString();
        EXPECT_LE(std::abs(off.x()), 40) << seen;
        EXPECT_LE(std::abs(off.y()), 40) << seen;

        if (QString::fromLatin1(how) == QLatin1String("Escape")) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(help, 3000));
            press(help, Qt::Key_Escape, "Escape");
        } else {
            auto *close = help->findChild<QPushButton *>(QStringLiteral("cmdClose"));
            ASSERT_NE(close, nullptr) << "the help window has no Close button";
            EXPECT_EQ(close->text(), QStringLiteral("Close"));
            click(close);
        }
        EXPECT_TRUE(QTest::qWaitFor([help] { return !help || !help->isVisible(); }, 5000));
        delete help.data();
        waitShown(env, w);
    }
}

// The test's scripted dialogs, with a look at the designer whenever it asks
// for a text.
class WatchingDialogs final : public DialogService {
public:
    WatchingDialogs(std::shared_ptr<DialogService> inner, std::function<void()> watch)
        : m_inner(std::move(inner)), m_watch(std::move(watch))
    {
    }
    Answer msgBox(const QString &p, Buttons b, Icon i, const QString &t) override
    {
        return m_inner->msgBox(p, b, i, t);
    }
    QString inputBox(const QString &p, const QString &t, const QString &preset) override
    {
        m_watch();
        return m_inner->inputBox(p, t, preset);
    }
    std::optional<QString> askText(const QString &p, const QString &t, const QString &preset) override
    {
        m_watch();
        return m_inner->askText(p, t, preset);
    }
    QString passwordBox(const QString &p, const QString &t) override { return m_inner->passwordBox(p, t); }
    FileDialogResult openFile(const FileDialogRequest &r) override { return m_inner->openFile(r); }
    FileDialogResult saveFile(const FileDialogRequest &r) override { return m_inner->saveFile(r); }
    QString chooseFolder(const QString &t, const QString &d) override { return m_inner->chooseFolder(t, d); }
    bool chooseFont(FontChoice &f, bool c) override { return m_inner->chooseFont(f, c); }
    bool chooseColor(QColor &c) override { return m_inner->chooseColor(c); }
    bool choosePrinter(QString &n, const QString &t) override { return m_inner->choosePrinter(n, t); }
    int execDialog(QDialog *d, const QString &n) override { return m_inner->execDialog(d, n); }
    void showModal(QWidget *w, const QString &n) override { m_inner->showModal(w, n); }

private:
    std::shared_ptr<DialogService> m_inner;
    std::function<void()> m_watch;
};

TEST_F(DesktopWindows, SaveAsNewShowsTheNewNumberBeforeAskingTheDescription)
{
    env.write(QStringLiteral("music_item.cnt"), " 7\r\n");
    ASSERT_NE(freshMainWindow(), nullptr);
    frmcrep *w = Forms::show<frmcrep>();
    ASSERT_NE(w, nullptr);
    QStringList seen;
    const std::shared_ptr<DialogService> scripted = services().dialogs;
    services().dialogs = std::make_shared<WatchingDialogs>(scripted, [&] { seen << w->lblItem->text(); });
    env.dialogs.input(QStringLiteral("Club hits"), QStringLiteral("Enter a new description"));
    w->cmdSave->click();
    services().dialogs = scripted;
    EXPECT_EQ(seen, QStringList{QStringLiteral("7")});
    EXPECT_EQ(w->lblItem->text(), QStringLiteral("7"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Create/Edit/Print Reports    Club hits"));
    EXPECT_TRUE(env.exists(QStringLiteral("music_7.lay")));
    EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("saved new report"));
}

// The Top Hits window reads a listing of 500 discs of 100 tracks (50,001
// lines) and shows its progress in the caption; the window manager has no
// backlog of captions to work through afterwards, so a click on the window
// right after the reading takes effect at once.
TEST_F(DesktopWindows, AClickRightAfterALongListingIsReadTakesEffectAtOnce)
{
    QByteArray csv = "\"Artist\",\"Title\"\r\n";
    for (int disc = 0; disc < 500; ++disc)
        for (int track = 1; track <= 100; ++track) {
            QStringList fields;
            for (int i = 1; i <= 11; ++i)
                fields << QStringLiteral("c%1").arg(i);
            fields << QStringLiteral("T%1").arg(1000 + disc) << QString::number(track) << QStringLiteral("Song");
            csv += ('"' + fields.join(QStringLiteral("\",\"")) + "\"\r\n").toUtf8();
        }
    env.write(QStringLiteral("rpm.csv"), csv);
    frmMusic *w = freshMainWindow();
    ASSERT_NE(w, nullptr);
    w->menuItem(QStringLiteral("mnuImportRPM"))->trigger();
    frmRPM *f = Forms::find<frmRPM>();
    ASSERT_NE(f, nullptr);
    waitShown(env, f);
    env.dialogs.open(env.path(QStringLiteral("rpm.csv")));
    f->Command2->click();
    ASSERT_TRUE(f->cmdImport->isVisible());
    ASSERT_EQ(f->List1->count(), 500);

    const bool before = f->chkartist->isChecked();
    const QPoint box = f->chkartist->rect().topLeft() + QPoint(8, f->chkartist->height() / 2);
    if (onX()) {
        const QPoint at = f->chkartist->mapToGlobal(box);
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
    } else {
        QTest::mouseClick(f->chkartist, Qt::LeftButton, {}, box);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->chkartist->isChecked() != before; }, 1000))
        << "the click had not taken effect a second later";
    f->close();
}

} // namespace
