// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Scripted services for tests: the dialogs answer from a script, the shell
// and program end record what they were asked, the clock is fixed, the
// settings store lives in memory. TestEnvironment (TestEnvironment.h)
// installs them all; most tests only touch env.dialogs and env.clock.
//
// ScriptedDialogs
//   Questions are answered from a script, in the order given:
//       env.dialogs.answer(Answer::Yes)           // next Yes/No (any box with
//                                                 // more than an OK button)
//                  .input("me@example.org")       // next input box
//                  .cancelInput()                 // the one after: Cancel
//                  .password("s3cret")            // next masked input box
//                  .open("/tmp/x.mdb")            // next open dialog
//                  .cancelFile();                 // next open/save: Cancel
//   An optional text checks that the question is the expected one:
//       env.dialogs.answer(Answer::No, "submit this error");
//   Message boxes with only an OK button are not questions: they take no
//   script entry, are answered OK and recorded like everything else.
//   Every text shown is recorded in order: shown() (kind, text, title,
//   buttons), messages() (message-box prompts), texts(), lastMessage().
//   A question that was not scripted (or of another kind than the next
//   entry) fails the test and gets a safe answer: Cancel, else No, else
//   Abort; an empty input; a cancelled dialog. Script entries still unused
//   when the environment ends fail the test too.
//   Windows shown modally (Forms::showModal) and dialogs run with
//   execDialog take a modal(...)/exec(...) entry whose action runs while
//   the window is up (press its buttons there).

#include "platform/core/Services.h"

#include <QList>
#include <QMap>

#include <deque>
#include <functional>

namespace corvane::test {

struct Shown {
    QString kind;      // "msgbox", "inputbox", "passwordbox", "open", "save", "folder", "font", "color",
                       // "printer", "exec", "modal"
    QString text;      // prompt, or the dialog's title / name
    QString title;
    Buttons buttons = Buttons::OK;
    QString preset;    // input boxes: the preset answer; printer: the printer chosen before
};

class ScriptedDialogs final : public DialogService {
public:
    ScriptedDialogs &answer(Answer a, const QString &expectContains = {});
    ScriptedDialogs &input(const QString &text, const QString &expectContains = {});
    ScriptedDialogs &cancelInput(const QString &expectContains = {});
    // The next masked input box (passwordBox).
    ScriptedDialogs &password(const QString &text, const QString &expectContains = {});
    ScriptedDialogs &open(const QString &path);
    ScriptedDialogs &save(const QString &path);
    ScriptedDialogs &cancelFile();
    ScriptedDialogs &folder(const QString &path); // empty: cancelled
    ScriptedDialogs &font(const FontChoice &choice);
    ScriptedDialogs &cancelFont();
    ScriptedDialogs &color(const QColor &c);
    ScriptedDialogs &cancelColor();
    ScriptedDialogs &printer(const QString &name);
    ScriptedDialogs &cancelPrinter();
    ScriptedDialogs &exec(int result, std::function<void(QDialog *)> action = {});
    ScriptedDialogs &modal(std::function<void(QWidget *)> action = {});
    // Runs action whenever a message, input or password box comes up, as
    // the events a real box lets run would (not again while it runs).
    void whileShown(std::function<void()> action) { m_whileShown = std::move(action); }

    // How a window shown modally without a script entry is put away so the
    // test goes on (it is hidden). The tests of windows install it; the
    // other tests never show a window.
    static void setUnscriptedWindowCloser(std::function<void(QWidget *)> close);

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    QStringList messages() const;
    QString lastMessage() const;
    QList<FileDialogRequest> fileRequests() const { return m_fileRequests; }
    int pending() const { return int(m_script.size()); }
    // Fails the test for every script entry not used yet, then forgets them.
    void expectAllUsed();
    // Questions asked once the script is used up get the safe answer
    // without failing the test (a test that tries every item of a menu).
    void answerTheRestSafely(bool on = true) { m_answerRestSafely = on; }
    void clear();

    Answer msgBox(const QString &prompt, Buttons buttons, Icon icon, const QString &title) override;
    QString inputBox(const QString &prompt, const QString &title, const QString &preset) override;
    std::optional<QString> askText(const QString &prompt, const QString &title, const QString &preset) override;
    QString passwordBox(const QString &prompt, const QString &title) override;
    FileDialogResult openFile(const FileDialogRequest &request) override;
    FileDialogResult saveFile(const FileDialogRequest &request) override;
    QString chooseFolder(const QString &title, const QString &initialDir) override;
    bool chooseFont(FontChoice &font, bool withColor) override;
    bool chooseColor(QColor &color) override;
    bool choosePrinter(QString &printerName, const QString &title) override;
    int execDialog(QDialog *dialog, const QString &name) override;
    void showModal(QWidget *window, const QString &name) override;

private:
    struct Entry {
        QString kind;           // as Shown::kind; "file" matches open and save
        bool cancel = false;
        Answer answer = Answer::OK;
        QString text;
        QString expect;
        FontChoice font;
        QColor color;
        int result = 0;
        std::function<void(QDialog *)> dialogAction;
        std::function<void(QWidget *)> windowAction;
    };
    // The next entry when it fits the kind asked, else a test failure.
    bool take(const QString &kind, const QString &shownText, Entry &out);
    void runWhileShown();
    std::function<void()> m_whileShown;
    bool m_inWhileShown = false;
    std::deque<Entry> m_script;
    bool m_answerRestSafely = false;
    QList<Shown> m_shown;
    QList<FileDialogRequest> m_fileRequests;
};

class RecordingShell final : public ShellService {
public:
    bool open(const QString &fileOrUrl) override;
    bool edit(const QString &file) override;
    QStringList opened;   // in order
    QStringList edited;
    bool succeed = true;  // false: every call fails (no handler found)
};

class FixedClock final : public ClockService {
public:
    QDateTime now() const override { return at; }
    void advance(int seconds) { at = at.addSecs(seconds); }
    QDateTime at;
};

// Records the end, runs the program-end hooks, and throws ProgramEnded so
// the handler that ended the program stops.
class RecordingProgramEnd final : public ProgramEndService {
public:
    [[noreturn]] void end() override;
    int ends = 0;
};

class MemorySettings final : public SettingsStore {
public:
    QString get(const QString &key, const QString &defaultValue = {}) const override;
    void set(const QString &key, const QString &value) override;
    QMap<QString, QString> values;
    bool keepsNothing = false; // a store that loses every write
    int writes = 0;
};

} // namespace corvane::test
