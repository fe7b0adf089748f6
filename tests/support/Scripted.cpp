// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Scripted.h"

#include <gtest/gtest.h>

namespace corvane::test {

namespace {

// Test code queues entries with the chaining methods; the dialog methods record what they were
// asked, then have take() match the front entry by kind and turn it into their return value. When
// take() refuses, they fall back to a cancel or another harmless result, so the program under test
// keeps going after a failure. The script is strictly first in, first out, so entries must be
// queued in the order the program asks. The function held here is one for the whole process, empty
// until set, and showModal uses it for windows without an entry. The small services at the end
// record calls in public fields.
std::function<void(QWidget *)> &unscriptedWindowCloser()
{
    static std::function<void(QWidget *)> close;
    return close;
}

} // namespace

// The closer stays set for later ScriptedDialogs objects too, until another call replaces it. An
// empty function takes it away, since showModal tests it before calling.
void ScriptedDialogs::setUnscriptedWindowCloser(std::function<void(QWidget *)> close)
{
    unscriptedWindowCloser() = std::move(close);
}

namespace {
QString describe(const QString &kind, const QString &text)
{
    return kind + QStringLiteral(" \"") + text + QStringLiteral("\"");
}
} // namespace

// The answer is not checked here, as the buttons are known once the box comes up: a Yes queued for
// an OK/Cancel box fails in msgBox, which then returns Cancel.
ScriptedDialogs &ScriptedDialogs::answer(Answer a, const QString &expectContains)
{
    Entry e;
    e.kind = QStringLiteral("msgbox");
    e.answer = a;
    e.expect = expectContains;
    m_script.push_back(e);
    return *this;
}

// Serves inputBox and askText alike. With an empty text, inputBox gives the same result as a
// cancel, while askText returns a present but empty string.
ScriptedDialogs &ScriptedDialogs::input(const QString &text, const QString &expectContains)
{
    Entry e;
    e.kind = QStringLiteral("inputbox");
    e.text = text;
    e.expect = expectContains;
    m_script.push_back(e);
    return *this;
}

// A cancel reaches the caller as an empty string from inputBox and as nullopt from askText.
ScriptedDialogs &ScriptedDialogs::cancelInput(const QString &expectContains)
{
    Entry e;
    e.kind = QStringLiteral("inputbox");
    e.cancel = true;
    e.expect = expectContains;
    m_script.push_back(e);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::password(const QString &text, const QString &expectContains)
{
    Entry e;
    e.kind = QStringLiteral("passwordbox");
    e.text = text;
    e.expect = expectContains;
    m_script.push_back(e);
    return *this;
}

// An empty path is still a choice: openFile then reports cancelled as false with an empty name.
// Use cancelFile() for a cancel.
ScriptedDialogs &ScriptedDialogs::open(const QString &path)
{
    Entry e;
    e.kind = QStringLiteral("open");
    e.text = path;
    m_script.push_back(e);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::save(const QString &path)
{
    Entry e;
    e.kind = QStringLiteral("save");
    e.text = path;
    m_script.push_back(e);
    return *this;
}

// The kind "file" fits an open and a save request in take(), so the test need not know which
// comes. It does not fit a folder request.
ScriptedDialogs &ScriptedDialogs::cancelFile()
{
    Entry e;
    e.kind = QStringLiteral("file");
    e.cancel = true;
    m_script.push_back(e);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::folder(const QString &path)
{
    Entry e;
    e.kind = QStringLiteral("folder");
    e.text = path;
    e.cancel = path.isEmpty();
    m_script.push_back(e);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::font(const FontChoice &choice)
{
    Entry e;
    e.kind = QStringLiteral("font");
    e.font = choice;
    m_script.push_back(e);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::cancelFont()
{
    Entry e;
    e.kind = QStringLiteral("font");
    e.cancel = true;
    m_script.push_back(e);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::color(const QColor &c)
{
    Entry e;
    e.kind = QStringLiteral("color");
    e.color = c;
    m_script.push_back(e);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::cancelColor()
{
    Entry e;
    e.kind = QStringLiteral("color");
    e.cancel = true;
    m_script.push_back(e);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::printer(const QString &name)
{
    Entry e;
    e.kind = QStringLiteral("printer");
    e.text = name;
    m_script.push_back(e);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::cancelPrinter()
{
    Entry e;
    e.kind = QStringLiteral("printer");
    e.cancel = true;
    m_script.push_back(e);
    return *this;
}

// The action runs first, on the dialog itself; result is then returned whatever the action did to
// the dialog.
ScriptedDialogs &ScriptedDialogs::exec(int result, std::function<void(QDialog *)> action)
{
    Entry e;
    e.kind = QStringLiteral("exec");
    e.result = result;
    e.dialogAction = std::move(action);
    m_script.push_back(e);
    return *this;
}

ScriptedDialogs &ScriptedDialogs::modal(std::function<void(QWidget *)> action)
{
    Entry e;
    e.kind = QStringLiteral("modal");
    e.windowAction = std::move(action);
    m_script.push_back(e);
    return *this;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        out << s.text;
    return out;
}

// Includes boxes with just an OK button, since msgBox records before it looks at the buttons.
QStringList ScriptedDialogs::messages() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        if (s.kind == QLatin1String("msgbox"))
            out << s.text;
    return out;
}

// Null when no message box was shown yet, so back() is not called on an empty list.
QString ScriptedDialogs::lastMessage() const
{
    const QStringList m = messages();
    return m.isEmpty() ? QString() : m.back();
}

// Each leftover entry gives its own non-fatal failure. The script is emptied afterwards so that a
// second call does not report the same entries again.
void ScriptedDialogs::expectAllUsed()
{
    for (const Entry &e : m_script)
        ADD_FAILURE() << "scripted " << e.kind.toStdString() << " answer was never asked for"
                      << (e.expect.isEmpty() ? std::string() : " (\"" + e.expect.toStdString() + "\")");
    m_script.clear();
}

// Callers run this after recording the text and before taking an entry, so the action can read
// shown() and still queue the answer. The flag stops recursion when the action itself raises a
// box; that inner box is recorded and takes its entry ahead of the outer one.
void ScriptedDialogs::runWhileShown()
{
    if (!m_whileShown || m_inWhileShown)
        return;
    m_inWhileShown = true;
    m_whileShown();
    m_inWhileShown = false;
}

// Drops unused entries without failing the test. The whileShown action and the answerTheRestSafely
// setting stay in force.
void ScriptedDialogs::clear()
{
    m_script.clear();
    m_shown.clear();
    m_fileRequests.clear();
}

// Returns false, with out untouched, when the script is empty or the front entry is of another
// kind. A wrong kind leaves that entry queued for a later question, while a wrong text is reported
// but the entry is still used up and its answer given. answerTheRestSafely silences the
// empty-script case, not a mismatch.
bool ScriptedDialogs::take(const QString &kind, const QString &shownText, Entry &out)
{
    if (m_script.empty()) {
        if (!m_answerRestSafely)
            ADD_FAILURE() << "unscripted " << describe(kind, shownText).toStdString();
        return false;
    }
    const Entry &next = m_script.front();
    const bool fits = next.kind == kind
                      || (next.kind == QLatin1String("file")
                          && (kind == QLatin1String("open") || kind == QLatin1String("save")));
    if (!fits) {
        ADD_FAILURE() << "expected a scripted " << next.kind.toStdString() << " but got "
                      << describe(kind, shownText).toStdString();
        return false;
    }
    // Copied before the pop, because next refers into the deque and dangles once the entry is
    // removed.
    out = next;
    m_script.pop_front();
    if (!out.expect.isEmpty() && !shownText.contains(out.expect))
        ADD_FAILURE() << "scripted answer expected a text holding \"" << out.expect.toStdString()
                      << "\" but got " << describe(kind, shownText).toStdString();
    return true;
}

Answer ScriptedDialogs::msgBox(const QString &prompt, Buttons buttons, Icon, const QString &title)
{
    m_shown.append({QStringLiteral("msgbox"), prompt, title, buttons, {}});
    runWhileShown();
    // Returns before take(), so a plain notice cannot use up the answer meant for the next real
    // question.
    if (buttons == Buttons::OK)
        return Answer::OK;
    QList<Answer> allowed;
    switch (buttons) {
    case Buttons::OK: allowed = {Answer::OK}; break;
    case Buttons::OKCancel: allowed = {Answer::OK, Answer::Cancel}; break;
    case Buttons::AbortRetryIgnore: allowed = {Answer::Abort, Answer::Retry, Answer::Ignore}; break;
    case Buttons::YesNoCancel: allowed = {Answer::Yes, Answer::No, Answer::Cancel}; break;
    case Buttons::YesNo: allowed = {Answer::Yes, Answer::No}; break;
    case Buttons::RetryCancel: allowed = {Answer::Retry, Answer::Cancel}; break;
    }
    Entry e;
    if (take(QStringLiteral("msgbox"), prompt, e)) {
        if (allowed.contains(e.answer))
            return e.answer;
        // The entry is already consumed at this point, so the next question gets the one after it.
        ADD_FAILURE() << "scripted answer " << int(e.answer) << " is not a button of the box \""
                      << prompt.toStdString() << "\"";
    }
    // The order decides the fallback: Yes/No/Cancel gives Cancel, Yes/No gives No,
    // Abort/Retry/Ignore gives Abort.
    for (Answer safe : {Answer::Cancel, Answer::No, Answer::Abort})
        if (allowed.contains(safe))
            return safe;
    return allowed.front();
}

QString ScriptedDialogs::inputBox(const QString &prompt, const QString &title, const QString &preset)
{
    m_shown.append({QStringLiteral("inputbox"), prompt, title, Buttons::OKCancel, preset});
    runWhileShown();
    Entry e;
    if (!take(QStringLiteral("inputbox"), prompt, e) || e.cancel)
        return {};
    return e.text;
}

// Unlike inputBox, tells a cancel (nullopt) from an empty text that was confirmed.
std::optional<QString> ScriptedDialogs::askText(const QString &prompt, const QString &title, const QString &preset)
{
    m_shown.append({QStringLiteral("inputbox"), prompt, title, Buttons::OKCancel, preset});
    runWhileShown();
    Entry e;
    if (!take(QStringLiteral("inputbox"), prompt, e) || e.cancel)
        return std::nullopt;
    return e.text;
}

// The prompt is recorded, the scripted password is not.
QString ScriptedDialogs::passwordBox(const QString &prompt, const QString &title)
{
    m_shown.append({QStringLiteral("passwordbox"), prompt, title, Buttons::OKCancel, {}});
    runWhileShown();
    Entry e;
    if (!take(QStringLiteral("passwordbox"), prompt, e) || e.cancel)
        return {};
    return e.text;
}

// The whole request is kept for fileRequests(), even when no entry fits. The scripted path is
// handed back unchecked, so a test can name a file that does not exist. The whileShown action is
// not run for file dialogs.
FileDialogResult ScriptedDialogs::openFile(const FileDialogRequest &request)
{
    m_shown.append({QStringLiteral("open"), request.title, request.title, Buttons::OKCancel, request.fileName});
    m_fileRequests.append(request);
    Entry e;
    FileDialogResult r;
    if (take(QStringLiteral("open"), request.title, e) && !e.cancel) {
        r.cancelled = false;
        r.fileName = e.text;
    }
    return r;
}

FileDialogResult ScriptedDialogs::saveFile(const FileDialogRequest &request)
{
    m_shown.append({QStringLiteral("save"), request.title, request.title, Buttons::OKCancel, request.fileName});
    m_fileRequests.append(request);
    Entry e;
    FileDialogResult r;
    if (take(QStringLiteral("save"), request.title, e) && !e.cancel) {
        r.cancelled = false;
        r.fileName = e.text;
    }
    return r;
}

QString ScriptedDialogs::chooseFolder(const QString &title, const QString &initialDir)
{
    m_shown.append({QStringLiteral("folder"), title, title, Buttons::OKCancel, initialDir});
    Entry e;
    if (!take(QStringLiteral("folder"), title, e) || e.cancel)
        return {};
    return e.text;
}

// On success the scripted choice replaces the whole FontChoice, not just its name; on false the
// caller's font is untouched. The name it had before is what gets recorded.
bool ScriptedDialogs::chooseFont(FontChoice &font, bool)
{
    m_shown.append({QStringLiteral("font"), font.name, {}, Buttons::OKCancel, {}});
    Entry e;
    if (!take(QStringLiteral("font"), font.name, e) || e.cancel)
        return false;
    font = e.font;
    return true;
}

// Records the colour set before the choice, in the form QColor::name() gives, such as "#ff0000"
// for red.
bool ScriptedDialogs::chooseColor(QColor &color)
{
    m_shown.append({QStringLiteral("color"), color.name(), {}, Buttons::OKCancel, {}});
    Entry e;
    if (!take(QStringLiteral("color"), color.name(), e) || e.cancel)
        return false;
    color = e.color;
    return true;
}

// printerName is recorded as the preset before it is overwritten, and keeps its value when false
// is returned.
bool ScriptedDialogs::choosePrinter(QString &printerName, const QString &title)
{
    m_shown.append({QStringLiteral("printer"), title, title, Buttons::OKCancel, printerName});
    Entry e;
    if (!take(QStringLiteral("printer"), title, e) || e.cancel)
        return false;
    printerName = e.text;
    return true;
}

// Does not call the dialog's own exec(): the action stands in for the user, and the entry's result
// for the dialog's.
int ScriptedDialogs::execDialog(QDialog *dialog, const QString &name)
{
    m_shown.append({QStringLiteral("exec"), name, {}, Buttons::OKCancel, {}});
    Entry e;
    if (!take(QStringLiteral("exec"), name, e))
        return 0; // rejected
    if (e.dialogAction)
        e.dialogAction(dialog);
    return e.result;
}

// The closer is used just when no entry fits; with an entry, the window is left to its action.
void ScriptedDialogs::showModal(QWidget *window, const QString &name)
{
    m_shown.append({QStringLiteral("modal"), name, {}, Buttons::OK, {}});
    Entry e;
    if (!take(QStringLiteral("modal"), name, e)) {
        if (window && unscriptedWindowCloser())
            unscriptedWindowCloser()(window);
        return;
    }
    if (e.windowAction)
        e.windowAction(window);
}

// The request is recorded even when succeed is false, so a test of the failure path can still see
// what was asked.
bool RecordingShell::open(const QString &fileOrUrl)
{
    opened << fileOrUrl;
    return succeed;
}

bool RecordingShell::edit(const QString &file)
{
    edited << file;
    return succeed;
}

// Counts first, so ends is right even if a hook throws. The hooks must run before the throw, which
// leaves the function and keeps its noreturn promise.
void RecordingProgramEnd::end()
{
    ++ends;
    runProgramEndHooks();
    throw ProgramEnded{};
}

// The default applies when the key is absent; a stored empty string is returned as it is.
QString MemorySettings::get(const QString &key, const QString &defaultValue) const
{
    return values.value(key, defaultValue);
}

// Counts the attempt even with keepsNothing, where get() goes on returning the earlier value or
// the default.
void MemorySettings::set(const QString &key, const QString &value)
{
    ++writes;
    if (!keepsNothing)
        values.insert(key, value);
}

} // namespace corvane::test
