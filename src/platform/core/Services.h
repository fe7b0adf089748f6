// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The small services through which the program reaches the user and the
// system: message and input boxes, common dialogs, opening files and web
// pages, the clock, ending the program, the per-user settings store and the
// program folder. The real ones are installed at start-up; tests install
// scripted ones (tests/support). Logic reaches them only through services().

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace corvane {

// Message box buttons and results (VB values, so code can compare them).
enum class Buttons { OK = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4, RetryCancel = 5 };
enum class Icon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class Answer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct FileDialogRequest {
    QString title;
    QString initialDir;
    QString filter;       // "Catalogues (*.mdb)|*.mdb|All files (*.*)|*.*"
    int filterIndex = 1;
    QString fileName;     // proposed name
    QString defaultExt;   // without dot
};

struct FileDialogResult {
    bool cancelled = true;
    QString fileName;     // full path when chosen
};

struct FontChoice {
    QString name;
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual Answer msgBox(const QString &prompt, Buttons buttons = Buttons::OK, Icon icon = Icon::None,
                          const QString &title = {}) = 0;
    // Cancel gives the empty text, as an input box does.
    virtual QString inputBox(const QString &prompt, const QString &title = {}, const QString &preset = {}) = 0;
    // An input box that tells Cancel (nothing) apart from an empty answer.
    virtual std::optional<QString> askText(const QString &prompt, const QString &title = {},
                                           const QString &preset = {}) = 0;
    // An input box that masks what is typed (a password); Cancel gives the
    // empty text. A service that shows nothing on screen may answer it as
    // an input box.
    virtual QString passwordBox(const QString &prompt, const QString &title = {})
    {
        return inputBox(prompt, title);
    }
    virtual FileDialogResult openFile(const FileDialogRequest &request) = 0;
    virtual FileDialogResult saveFile(const FileDialogRequest &request) = 0;
    virtual QString chooseFolder(const QString &title, const QString &initialDir) = 0; // empty: cancelled
    // Returns false when cancelled; otherwise font holds the choice.
    virtual bool chooseFont(FontChoice &font, bool withColor) = 0;
    virtual bool chooseColor(QColor &color) = 0;
    // Printer setup under the given title; false when cancelled. printerName
    // is in/out.
    virtual bool choosePrinter(QString &printerName, const QString &title) = 0;
    // Runs a modal dialog of our own (print preview, page setup). The real
    // service runs exec(); the scripted one answers per its script. `name`
    // identifies it to scripts (the dialog's objectName).
    virtual int execDialog(QDialog *dialog, const QString &name) = 0;
    // Shows one of the program's windows modally and returns when it is
    // hidden or unloaded (the forms registry calls this; windows call
    // Forms::showModal). The scripted one runs the script's action on it.
    virtual void showModal(QWidget *window, const QString &name) = 0;
};

class ShellService {
public:
    virtual ~ShellService() = default;
    // Opens a file, folder or web address with the system's handler.
    virtual bool open(const QString &fileOrUrl) = 0;
    // Opens a text file in the system's text editor.
    virtual bool edit(const QString &file) = 0;
};

class ClockService {
public:
    virtual ~ClockService() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class ProgramEndService {
public:
    virtual ~ProgramEndService() = default;
    // Ends the program at once after closing open catalogues. The test one
    // records the end and throws ProgramEnded to stop the running handler.
    [[noreturn]] virtual void end() = 0;
};

// Work to do before the program ends (the engine closes its open
// catalogues). Hooks run in the order they were added; a hook that throws
// does not stop the others. Both the real and the scripted program end run
// them. Returns an id for removeProgramEndHook.
int addProgramEndHook(std::function<void()> hook);
void removeProgramEndHook(int id);
void runProgramEndHooks();

// Thrown by the scripted program end so the handler that ended the program
// stops; real runs never see it.
struct ProgramEnded {};

// Per-user settings store: application "CORVANE", section "Settings".
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString get(const QString &key, const QString &defaultValue = {}) const = 0;
    virtual void set(const QString &key, const QString &value) = 0;
};

struct Services {
    std::shared_ptr<DialogService> dialogs;
    std::shared_ptr<ShellService> shell;
    std::shared_ptr<ClockService> clock;
    std::shared_ptr<ProgramEndService> programEnd;
    std::shared_ptr<SettingsStore> settings;
    QString programFolder;   // where every program file lives
    QString installFolder;   // where the shipped files were installed (the executable's folder)
    // The per-user folder, outside the program folder, where the program
    // keeps what only this user may read (the key of the values it stores
    // protected, UserSecret.h). Empty: nothing can be kept protected.
    QString userFolder;
    // The user's short date pattern in the program's notation ("MM/DD/YYYY",
    // "D.M.YYYY"; see DateText.h), empty when the system gives none, and the
    // long time pattern in Qt notation without a zone ("HH:mm:ss",
    // "h:mm:ss AP"). main() reads them from the system locale; tests fix them.
    QString shortDatePattern;
    QString longTimePattern;
    // The user's long date pattern in Qt notation ("dddd, MMMM d, yyyy"),
    // written with the system's day and month names; empty gives that
    // pattern in English (tests leave it empty).
    QString longDatePattern;
};

// The services in force. main() installs the real ones; tests install theirs.
Services &services();
void installServices(const Services &s);

// Opens a web page, a file or a folder through the desktop (the shell
// service). When the desktop cannot, it throws a corvane::Error (68, "The web
// browser could not be started" for a page, "No program could open ..." for
// a file or folder), so the caller's own error report tells the user, as its
// window's rules say; never a silent failure.
void openThroughDesktop(const QString &fileOrUrl);
// The same for a caller without an error report of its own: the failure is
// said in a message; false then.
bool openThroughDesktopOrSay(const QString &fileOrUrl);

// The two message boxes most procedures need: a message with an OK button,
// and a Yes/No question (true on Yes).
inline void say(const QString &text, const QString &title = {})
{
    services().dialogs->msgBox(text, Buttons::OK, Icon::None, title);
}
inline bool askYes(const QString &question)
{
    return services().dialogs->msgBox(question, Buttons::YesNo) == Answer::Yes;
}

} // namespace corvane
