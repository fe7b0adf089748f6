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
#include "audio/FDiscID.h"
#include "audio/frmMP3.h"
#include "audio/frmcdi.h"
#include "import/frmRPM.h"
#include "platform/core/Services.h"
#include "platform/ui/MenuWiring.h"
#include "reports/frmRep.h"
#include "reports/frmcrep.h"
#include "support/FakeCdControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <cmath>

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
};

// --- every item of the menu bar -----------------------------------------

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
        const bool said = !env.dialogs.shown().isEmpty() || env.shell.opened + env.shell.edited != shellBefore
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
    const QRect was = w->frameGeometry();

    // The report list hides the main window; its close box shows it again.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(choose(w, w->mnuFile, w->menuItem(QStringLiteral("mnuFileDetailedReports"))));
        ASSERT_TRUE(QTest::qWaitFor([] { return Forms::find<frmRep>() != nullptr; }, 3000));
        frmRep *list = Forms::find<frmRep>();
        waitShown(env, list);
        EXPECT_FALSE(w->isVisible());
        list->close();
        waitShown(env, w);
        EXPECT_EQ(where(w->frameGeometry()), where(was));
    }

    // An import or a change of catalogue loads the main window again.
    ASSERT_TRUE(w->link().unloadWindow());
    env.processEvents();
    w = Forms::show<frmMusic>();
    ASSERT_NE(w, nullptr);
    waitShown(env, w);
    EXPECT_EQ(where(w->frameGeometry()), where(was));

    // The next run opens it at the top and in the size it had.
    ASSERT_TRUE(Forms::unload(w));
    w = restart();
    ASSERT_NE(w, nullptr);
    waitShown(env, w);
    EXPECT_EQ(w->frameGeometry().top(), was.top());
    EXPECT_EQ(w->frameGeometry().size(), was.size());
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
