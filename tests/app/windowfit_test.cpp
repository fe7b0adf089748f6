// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the program, opened as a user opens it over the main
// window: it opens wholly on its screen, and every label, button and check
// box shows its whole text, at the desktop's usual font and at a large one.
//
// The windows come from the registry of window classes (Forms::
// windowClasses()), which lists every class the program opens through
// Forms: a new window joins this walk by itself. A window that needs more
// than the demo catalogue to open gets it from the table of preparations
// below.

#include "support/forms/MainWindowFixture.h"

#include "audio/FDiscID.h"
#include "audio/frmMP3.h"
#include "support/AudioFiles.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RealServices.h"
#include "support/FakeCdControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

using namespace corvane;
using namespace corvane::test;

namespace {

// What a window needs before it opens, beyond the main window on the demo
// catalogue with a search done, and what brings it to the state with its
// longest texts once it is open.
struct Preparation {
    std::function<void(TestEnvironment &)> before;
    std::function<void(TestEnvironment &, Form *)> after;
};

const std::map<QString, Preparation> &preparations()
{
    static const std::map<QString, Preparation> table{
        // The entry window asks its first question with its instructions.
        {QStringLiteral("frmAdd"),
         {[](TestEnvironment &env) {
              env.write(QStringLiteral("addnew.txt"), "ID\r\nArtist\r\nSong_Title\r\nAlbum Title\r\nBPM\r\n");
          },
          [](TestEnvironment &, Form *window) {
              if (auto *start = window->findChild<QPushButton *>(QStringLiteral("cmdAddNewSongs")))
                  start->click();
          }}},
        // The audio-file import after a folder search, its steps shown.
        {QStringLiteral("frmMP3"),
         {{},
          [](TestEnvironment &env, Form *window) {
              static QTemporaryDir music;
              audiofiles::writeSilent(QDir(music.path()).filePath(QStringLiteral("Artist - Title.mp3")),
                                      audiofiles::Kind::Mp3, 61000);
              auto *w = qobject_cast<frmMP3 *>(window);
              w->setDir1Path(music.path());
              env.dialogs.answer(Answer::Yes, QStringLiteral("Read files and sub-directories within this folder"));
              w->cmdAddimportAll->click();
          }}},
        // The CD window needs its category matching and a drive with a disc.
        {QStringLiteral("FDiscID"),
         {[](TestEnvironment &env) {
              env.write(QStringLiteral("music_cdimport.txt"), "ARTIST=Artist\r\nDISCID=ID\r\n");
              FDiscID::setControlFactory([] {
                  auto control = std::make_unique<FakeCdControl>();
                  control->drives = {{QStringLiteral("/dev/sr0"), QStringLiteral("PIONEER DVD-RW"), fakeDisc(12)}};
                  return control;
              });
          },
          {}}},
    };
    return table;
}

QString plainText(QString text)
{
    // "&&" is an ampersand; a single one marks the mnemonic and takes no room.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Why the widget does not show its whole text, or nothing when it does.
QString cutText(QWidget *w)
{
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->text().isEmpty() || !label->pixmap().isNull())
            return {};
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                return QStringLiteral("needs %1 px of height, has %2").arg(needed).arg(label->height());
            return {};
        }
        const QSize needed = label->minimumSizeHint();
        if (needed.width() > label->width() || needed.height() > label->height())
            return QStringLiteral("needs %1x%2, has %3x%4")
                .arg(needed.width())
                .arg(needed.height())
                .arg(label->width())
                .arg(label->height());
        return {};
    }
    auto *button = qobject_cast<QAbstractButton *>(w);
    if (!button || button->text().isEmpty())
        return {};
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.rect = button->rect();
    opt.text = button->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox *>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton *>(button))
        contents = QStyle::SE_RadioButtonContents;
    const QRect room = button->style()->subElementRect(contents, &opt, button);
    const QFontMetrics fm(button->font());
    const QRect needed = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::TextShowMnemonic, plainText(button->text()));
    if (needed.width() > room.width() || fm.height() > room.height())
        return QStringLiteral("text needs %1x%2, has %3x%4")
            .arg(needed.width())
            .arg(fm.height())
            .arg(room.width())
            .arg(room.height());
    return {};
}

// Every fault of the window as it stands.
QStringList faults(Form *window)
{
    QStringList out;
    const QScreen *screen = window->screen();
    const QRect area = screen->availableGeometry();
    if (!area.contains(window->frameGeometry()))
        out << QStringLiteral("the window (%1,%2 %3x%4) is not wholly on the screen (%5x%6)")
                   .arg(window->frameGeometry().x())
                   .arg(window->frameGeometry().y())
                   .arg(window->frameGeometry().width())
                   .arg(window->frameGeometry().height())
                   .arg(area.width())
                   .arg(area.height());
    if (window->minimumSize().width() > area.width() || window->minimumSize().height() > area.height())
        out << QStringLiteral("the window cannot be made smaller than the screen");
    const QList<QWidget *> children = window->findChildren<QWidget *>();
    for (QWidget *w : children) {
        if (!w->isVisibleTo(window) || !(qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)))
            continue;
        const QString why = cutText(w);
        if (!why.isEmpty()) {
            const QString text = qobject_cast<QLabel *>(w) ? qobject_cast<QLabel *>(w)->text()
                                                            : qobject_cast<QAbstractButton *>(w)->text();
            out << QStringLiteral("%1 \"%2\": %3").arg(w->objectName(), text.left(60), why);
        }
    }
    return out;
}

class WindowFit : public MainWindowGrid {
protected:
    void SetUp() override
    {
        env.settings.values[QStringLiteral("Email")] = QStringLiteral("dj@example.org");
        env.dialogs.answerTheRestSafely();
        m_font = QApplication::font();
    }
    void TearDown() override
    {
        QApplication::setFont(m_font);
        FDiscID::setControlFactory({});
    }

    // Opens the window over the main window, as its menu item would, and
    // gives its faults; a window that does not open gives none.
    QStringList open(const WindowClass &c)
    {
        Forms::destroyAll();
        resetKeptState();
        const auto prepared = preparations().find(c.name);
        if (prepared != preparations().end() && prepared->second.before)
            prepared->second.before(env);
        frmMusic *w = show();
        if (!w)
            return {QStringLiteral("the main window did not open")};
        search(w, QStringLiteral("Artist"), QStringLiteral("Marisol"));
        // On an X server, the main window is up and active first, as a
        // user finds it before choosing anything.
        if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
            (void)QTest::qWaitForWindowActive(w, 2000);
            env.endsProgram([] { QTest::qWait(100); });
        }
        Form *window = nullptr;
        env.endsProgram([&] { window = c.show(); });
        env.processEvents();
        // On an X server the window manager frames and places the window
        // a moment later.
        if (QGuiApplication::platformName() == QStringLiteral("xcb"))
            env.endsProgram([] { QTest::qWait(150); });
        if (!window || !Forms::isLoaded(window))
            return {QStringLiteral("the window did not open")};
        if (prepared != preparations().end() && prepared->second.after) {
            env.endsProgram([&] { prepared->second.after(env, window); });
            if (!Forms::isLoaded(window))
                return {QStringLiteral("the window closed")};
        }
        // After a change its controls ask for other room, then the window
        // answers (and a window manager with it), each a moment later: the
        // faults are those left once that has settled, or after 5 s.
        QStringList found;
        env.endsProgram([&] {
            (void)QTest::qWaitFor(
                [&] {
                    if (!Forms::isLoaded(window))
                        return true;
                    found = faults(window);
                    return found.isEmpty();
                },
                5000);
        });
        if (!Forms::isLoaded(window))
            return {QStringLiteral("the window closed")};
        return found;
    }

    QFont m_font;
};

TEST_F(WindowFit, EveryWindowOpensOnTheScreenWithEveryTextWhole)
{
    const QList<WindowClass> classes = Forms::windowClasses();
    // The registry finds the windows by itself; these are some it must.
    QStringList names;
    for (const WindowClass &c : classes)
        names << c.name;
    for (const char *known : {"frmMusic", "Welcome", "frmAdd", "frmCustom", "Backup", "frmPermissions"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(known))) << known;

    QFont large = m_font;
    large.setPointSizeF(12);
    for (const QFont &font : {m_font, large}) {
        QApplication::setFont(font);
        for (const WindowClass &c : classes) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 pt").arg(c.name).arg(font.pointSizeF()).toStdString());
            const QStringList found = open(c);
            EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
        }
    }
}

} // namespace

namespace {

// The program's longest prompts, in the boxes the dialog service shows.
TEST_F(WindowFit, MessageAndInputBoxesWrapTheirPromptsAndFitTheScreen)
{
    frmMusic *w = show();
    ASSERT_NE(w, nullptr);
    const QString playlistWidth = QStringLiteral(
        "OPTIONAL: Currently the limit on the number of characters to export in each column is listed below "
        "(0=unlimited) Change it if you like or leave it 0 for unlimited (default setting). The maximum in general "
        "should be 255 at this time.");
    const QString backupReminder = QStringLiteral(
        "It has been over 30 days since you backed up the database on this computer.  Go to setup/backup/maint "
        "maintenance menu to do a backup to hard drive so you don't lose data");
    QString longest;
    for (int i = 0; i < 12; ++i)
        longest += backupReminder + QLatin1Char(' ');
    struct Box {
        const char *name;
        std::function<std::unique_ptr<QDialog>()> make;
    } boxes[] = {
        {"input box", [&] { return std::unique_ptr<QDialog>(makeInputBox(playlistWidth, {}, QStringLiteral("0"),
                                                                          QLineEdit::Normal, w)); }},
        {"password box", [&] { return std::unique_ptr<QDialog>(makeInputBox(longest, {}, {}, QLineEdit::Password, w)); }},
        {"message box", [&] { return std::unique_ptr<QDialog>(makeMessageBox(backupReminder, Buttons::YesNoCancel,
                                                                              Icon::Question, {}, w)); }},
        {"long message box", [&] { return std::unique_ptr<QDialog>(makeMessageBox(longest, Buttons::OKCancel,
                                                                                   Icon::None, {}, w)); }},
    };
    for (const Box &b : boxes) {
        SCOPED_TRACE(b.name);
        const std::unique_ptr<QDialog> box = b.make();
        box->show();
        (void)QTest::qWaitForWindowExposed(box.get(), 3000);
        QTest::qWait(QGuiApplication::platformName() == QStringLiteral("xcb") ? 200 : 0);
        const QRect area = box->screen()->availableGeometry();
        EXPECT_TRUE(area.contains(box->frameGeometry()))
            << box->frameGeometry().width() << "x" << box->frameGeometry().height() << " at "
            << box->frameGeometry().x() << "," << box->frameGeometry().y();
        for (QAbstractButton *button : box->findChildren<QPushButton *>()) {
            if (!button->isVisibleTo(box.get()))
                continue;
            const QRect at(button->mapTo(box.get(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(box->rect().contains(at)) << button->text().toStdString();
        }
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (!label->isVisibleTo(box.get()) || label->text().isEmpty())
                continue;
            EXPECT_TRUE(label->wordWrap());
            EXPECT_LE(label->width(), area.width() * 2 / 3);
            EXPECT_EQ(cutText(label), QString());
        }
        box->hide();
    }
}

} // namespace

namespace {

// The menus, the grid's pop-up menus among them, at the large font and
// popped up at the screen's far corner.
TEST_F(WindowFit, MenusFitTheScreen)
{
    QFont large = m_font;
    large.setPointSizeF(12);
    QApplication::setFont(large);
    frmMusic *w = show();
    ASSERT_NE(w, nullptr);
    const QRect area = w->screen()->availableGeometry();
    for (QMenu *menu : w->findChildren<QMenu *>()) {
        SCOPED_TRACE(menu->objectName().toStdString());
        menu->popup(area.bottomRight() - QPoint(5, 5));
        (void)QTest::qWaitForWindowExposed(menu, 3000);
        EXPECT_TRUE(area.contains(menu->geometry()))
            << menu->geometry().width() << "x" << menu->geometry().height() << " at " << menu->geometry().x() << ","
            << menu->geometry().y();
        menu->hide();
    }
}

} // namespace
