// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/RealServices.h"

#include "platform/core/DateText.h"
#include "platform/core/SystemServices.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace corvane {

namespace {

// Puts the desktop behind the program's service interfaces: dialogs, the opening of files and
// pages, and the end of the process. installRealServices builds the service objects, fills in
// folders and date patterns, and hands the whole set to installServices. The dialogs made here
// look up their parent at the moment of the call, so they open over the window in use. Message and
// input boxes are built by one function and run by another, and dialog calls wait in a nested
// event loop, so other events of the program still run meanwhile.
QWidget *parentWindow()
{
    if (QWidget *w = QApplication::activeWindow())
        return w;
    return Forms::active();
}

QString titleOr(const QString &title)
{
    return title.isEmpty() ? QStringLiteral("ollinar") : title;
}

// Ends a local event loop when the watched window hides or is destroyed.
class HideWatcher : public QObject {
public:
    // The loop is held but not owned, so it must outlive the watcher; showModal declares the loop
    // first, which makes it the last to go.
    HideWatcher(QWidget *w, QEventLoop *loop) : m_loop(loop) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Hide is the one event acted on here; a destroyed window is covered by the connection
        // showModal makes. The event itself is passed on untouched.
        if (e->type() == QEvent::Hide)
            m_loop->quit();
        return false;
    }

private:
    QEventLoop *m_loop;
};

} // namespace

namespace {

// Pairs each Qt button with the answer it stands for. The order counts: the first pair gives
// makeMessageBox its default button, so YesNoCancel starts on Yes and AbortRetryIgnore on Abort.
// msgBox reads the same list backwards to turn the pressed button into an answer.
const QList<std::pair<QMessageBox::StandardButton, Answer>> &buttonMap(Buttons buttons)
{
    static const QList<std::pair<QMessageBox::StandardButton, Answer>> ok{{QMessageBox::Ok, Answer::OK}},
        okCancel{{QMessageBox::Ok, Answer::OK}, {QMessageBox::Cancel, Answer::Cancel}},
        abortRetryIgnore{{QMessageBox::Abort, Answer::Abort},
                         {QMessageBox::Retry, Answer::Retry},
                         {QMessageBox::Ignore, Answer::Ignore}},
        yesNoCancel{
            {QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}, {QMessageBox::Cancel, Answer::Cancel}},
        yesNo{{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}},
        retryCancel{{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}};
    switch (buttons) {
    case Buttons::OK: return ok;
    case Buttons::OKCancel: return okCancel;
    case Buttons::AbortRetryIgnore: return abortRetryIgnore;
    case Buttons::YesNoCancel: return yesNoCancel;
    case Buttons::YesNo: return yesNo;
    case Buttons::RetryCancel: return retryCancel;
    }
    // A value with no case above gets the single OK button.
    return ok;
}

// The widest a box's prompt is laid out: two thirds of the screen, and
// never past the screen with the box's margins.
int promptWidth(QWidget *box)
{
    const QScreen *screen = box->parentWidget() ? box->parentWidget()->screen() : QGuiApplication::primaryScreen();
    // With no screen to measure, a width of 1024 is assumed.
    const int available = screen ? screen->availableGeometry().width() : 1024;
    // A 1920 pixel wide area gives min(1280, 1800) = 1280. Below 360 pixels the 120 pixel
    // allowance is the tighter limit, and below 320 the floor of 200 takes over.
    return std::max(200, std::min(available * 2 / 3, available - 120));
}

} // namespace

// The caller owns the box even when it has a parent, and must drop it before the parent goes,
// because a Qt parent deletes its children too.
std::unique_ptr<QMessageBox> makeMessageBox(const QString &prompt, Buttons buttons, Icon icon, const QString &title,
                                            QWidget *parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(titleOr(title));
    box->setText(prompt);
    switch (icon) {
    case Icon::Critical: box->setIcon(QMessageBox::Critical); break;
    case Icon::Question: box->setIcon(QMessageBox::Question); break;
    case Icon::Exclamation: box->setIcon(QMessageBox::Warning); break;
    case Icon::Information: box->setIcon(QMessageBox::Information); break;
    case Icon::None: break;
    }
    const auto &map = buttonMap(buttons);
    QMessageBox::StandardButtons set;
    for (const auto &m : map)
        set |= m.first;
    box->setStandardButtons(set);
    // Qt looks the default button up among those the box already has, so the standard buttons must
    // be set first.
    box->setDefaultButton(map.front().first);
    // The prompt wraps within the screen.
    if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
        // The label is found by the object name Qt gives it; where no such child turns up, the box
        // keeps Qt's own layout. The width limit needs the word wrap, or a long line would be cut
        // off instead of broken.
        label->setWordWrap(true);
        label->setMaximumWidth(promptWidth(box.get()));
    }
    return box;
}

std::unique_ptr<QInputDialog> makeInputBox(const QString &prompt, const QString &title, const QString &preset,
                                           QLineEdit::EchoMode echo, QWidget *parent)
{
    auto box = std::make_unique<QInputDialog>(parent);
    box->setWindowTitle(titleOr(title));
    box->setInputMode(QInputDialog::TextInput);
    box->setTextEchoMode(echo);
    box->setTextValue(preset);
    // The text is set before the search for labels below, so that its label is there to be found.
    box->setLabelText(prompt);
    // Qt's input box lays its prompt on one line, however long: here it
    // wraps within the screen, and the box keeps its buttons on it.
    for (QLabel *label : box->findChildren<QLabel *>()) {
        label->setWordWrap(true);
        // The minimum stops a wrapping label from shrinking to a tall, narrow column. On a 1920
        // pixel wide screen a prompt of 150 pixels asks for 150, while one of 3000 asks for 640
        // and may grow to 1280.
        label->setMinimumWidth(std::min(label->fontMetrics().horizontalAdvance(prompt), promptWidth(box.get()) / 2));
        label->setMaximumWidth(promptWidth(box.get()));
    }
    return box;
}

// Looks the result up in the list the box was built from. When it is not there, Cancel, No and OK
// are tried in that order against the answers this box offers: a YesNo box gives No, an OK box
// gives OK.
Answer QtDialogs::msgBox(const QString &prompt, Buttons buttons, Icon icon, const QString &title)
{
    const auto box = makeMessageBox(prompt, buttons, icon, title, parentWindow());
    const auto &map = buttonMap(buttons);
    const auto pressed = static_cast<QMessageBox::StandardButton>(box->exec());
    for (const auto &m : map)
        if (m.first == pressed)
            return m.second;
    // Closed by Escape or the close box: the cancelling answer.
    for (Answer a : {Answer::Cancel, Answer::No, Answer::OK})
        for (const auto &m : map)
            if (m.second == a)
                return a;
    // Reached for a set with none of those three answers, such as AbortRetryIgnore.
    return Answer::Cancel;
}

namespace {

// Keeps a cancelled box (no value) apart from one accepted with an empty text (an empty string).
// askText passes that difference on; inputBox and passwordBox fold both into an empty string.
std::optional<QString> askWith(const QString &prompt, const QString &title, const QString &preset,
                               QLineEdit::EchoMode echo)
{
    const auto box = makeInputBox(prompt, title, preset, echo, parentWindow());
    if (box->exec() != QDialog::Accepted)
        return std::nullopt;
    return box->textValue();
}

} // namespace

QString QtDialogs::inputBox(const QString &prompt, const QString &title, const QString &preset)
{
    return askWith(prompt, title, preset, QLineEdit::Normal).value_or(QString());
}

std::optional<QString> QtDialogs::askText(const QString &prompt, const QString &title, const QString &preset)
{
    return askWith(prompt, title, preset, QLineEdit::Normal);
}

QString QtDialogs::passwordBox(const QString &prompt, const QString &title)
{
    return askWith(prompt, title, QString(), QLineEdit::Password).value_or(QString());
}

QString qtFileFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // The parts are taken in pairs of name and patterns. A last name without patterns is dropped,
    // and an empty filter gives an empty result.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        const QString name = parts[i];
        // Patterns already written in the name are cut off at the first parenthesis, so they do
        // not show twice: "Music (*.mp3)" with "*.mp3;*.m3u" becomes "Music (*.mp3 *.m3u)".
        out << (name.contains(u'(') ? name.section(u'(', 0, 0).trimmed() : name) + QStringLiteral(" (")
                   + patterns + u')';
    }
    return out.join(QStringLiteral(";;"));
}

namespace {
FileDialogResult runFileDialog(const FileDialogRequest &r, bool save)
{
    QFileDialog dlg(parentWindow(), r.title);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Skipping empty parts turns an empty filter into an empty list, and the dialog then keeps
    // Qt's own default.
    const QStringList filters = qtFileFilter(r.filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        // filterIndex counts from 1 and is forced into range: with three filters, 2 picks the
        // second, 0 the first and 9 the last.
        dlg.selectNameFilter(filters.value(qBound(0, r.filterIndex - 1, int(filters.size()) - 1)));
    }
    if (!r.initialDir.isEmpty())
        dlg.setDirectory(r.initialDir);
    // Selected after the folder is set, so that a bare file name belongs to initialDir.
    if (!r.fileName.isEmpty())
        dlg.selectFile(r.fileName);
    if (!r.defaultExt.isEmpty())
        dlg.setDefaultSuffix(r.defaultExt);
    FileDialogResult result;
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) {
        // Only an accepted dialog with a file gets here; otherwise the result goes back just as it
        // was constructed.
        result.cancelled = false;
        result.fileName = dlg.selectedFiles().front();
    }
    return result;
}
} // namespace

FileDialogResult QtDialogs::openFile(const FileDialogRequest &request)
{
    return runFileDialog(request, false);
}

FileDialogResult QtDialogs::saveFile(const FileDialogRequest &request)
{
    return runFileDialog(request, true);
}

// A cancelled dialog gives an empty string.
QString QtDialogs::chooseFolder(const QString &title, const QString &initialDir)
{
    return QFileDialog::getExistingDirectory(parentWindow(), title, initialDir);
}

// Writes to font only once the font dialog is accepted. Cancelling the colour dialog after it
// keeps the old colour and still returns true, since the font choice stands.
bool QtDialogs::chooseFont(FontChoice &font, bool withColor)
{
    QFont initial(font.name);
    // Qt takes no point size of zero or less, so such a font opens at the default size.
    if (font.size > 0)
        initial.setPointSizeF(font.size);
    initial.setBold(font.bold);
    initial.setItalic(font.italic);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, initial, parentWindow());
    if (!ok)
        return false;
    font.name = chosen.family();
    font.size = chosen.pointSizeF();
    font.bold = chosen.bold();
    font.italic = chosen.italic();
    if (withColor) {
        const QColor c = QColorDialog::getColor(font.color, parentWindow());
        if (c.isValid())
            font.color = c;
    }
    return true;
}

bool QtDialogs::chooseColor(QColor &color)
{
    const QColor c = QColorDialog::getColor(color, parentWindow());
    // Qt reports a cancelled colour dialog as an invalid colour; color then stays as it was.
    if (!c.isValid())
        return false;
    color = c;
    return true;
}

bool QtDialogs::choosePrinter(QString &printerName, const QString &title)
{
    QPrinter printer;
    // An empty name would switch the QPrinter to PDF output, so it is left on the printer it
    // started with.
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    QPrintDialog dlg(&printer, parentWindow());
    if (!title.isEmpty())
        dlg.setWindowTitle(title);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    printerName = printer.printerName();
    return true;
}

// A null dialog answers as if the user had cancelled it.
int QtDialogs::execDialog(QDialog *dialog, const QString &)
{
    return dialog ? dialog->exec() : QDialog::Rejected;
}

// Shows the window and returns once it is hidden or destroyed. The window's modality is left as
// the caller set it.
void QtDialogs::showModal(QWidget *window, const QString &)
{
    if (!window)
        return;
    // A window may delete itself on closing; the guard then turns null and keeps the code below
    // from touching it.
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    HideWatcher watcher(window, &loop);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    // The window may already have closed while it was being shown. Entering the loop then would
    // wait for a Hide that has passed.
    if (guard && guard->isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (guard)
        guard->removeEventFilter(&watcher);
}

namespace {

// How long the desktop's opener may take to say it could not open a page
// or a file. One still running then has started the program it chose (a
// browser may stay in the foreground until it is closed).
constexpr int kOpenerAnswerMs = 5000;

// Runs the desktop's opener (xdg-open) on the target and takes its exit
// status: Qt starts it without waiting, so an opener that finds no browser
// ("no method available") would fail unseen. Empty when there is no opener;
// the window's input waits meanwhile, while it repaints.
std::optional<bool> openWithOpener(const QString &target)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return std::nullopt;
    // On the heap because destroying a QProcess kills its program, and an opener still running
    // after the wait has to outlive this call.
    auto *process = new QProcess;
    process->setProgram(opener);
    process->setArguments({target});
    process->setStandardInputFile(QProcess::nullDevice());
    // Without the null device QProcess would collect output that is not read here, for as long as
    // a browser stays open.
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QEventLoop answered;
    QTimer wait;
    wait.setSingleShot(true);
    QObject::connect(&wait, &QTimer::timeout, &answered, &QEventLoop::quit);
    // Connected before the start, so that an early end or error is not missed.
    QObject::connect(process, &QProcess::finished, &answered, &QEventLoop::quit);
    QObject::connect(process, &QProcess::errorOccurred, &answered, &QEventLoop::quit);
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        // False and not empty: the opener exists but failed, so DesktopShell::open reports that
        // and does not try Qt's way.
        return false;
    }
    wait.start(kOpenerAnswerMs);
    // A quick opener may have ended during waitForStarted, when quit had no running loop to stop.
    // Entering the loop then would sit out the full five seconds.
    if (process->state() != QProcess::NotRunning)
        answered.exec(QEventLoop::ExcludeUserInputEvents);
    if (process->state() != QProcess::NotRunning) {
        // Left to run on; it goes when it ends.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return true;
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    delete process;
    return opened;
#else
    (void)target;
    return std::nullopt;
#endif
}

} // namespace

bool DesktopShell::open(const QString &fileOrUrl)
{
    // An address that starts with "www." is a page too (a service's site as
    // the user types it), not a file of the current folder.
    const bool bare = fileOrUrl.startsWith(QStringLiteral("www."));
    // A mailto address has no "://", so it needs its own test. Anything left over is a file name,
    // made absolute from the current folder.
    const bool isUrl = bare || fileOrUrl.contains(QStringLiteral("://")) || fileOrUrl.startsWith(QStringLiteral("mailto:"));
    const QUrl url = bare    ? QUrl(QStringLiteral("http://") + fileOrUrl, QUrl::TolerantMode)
                     : isUrl ? QUrl(fileOrUrl, QUrl::TolerantMode)
                             : QUrl::fromLocalFile(QFileInfo(fileOrUrl).absoluteFilePath());
    // Only an empty result, meaning no opener, falls through to Qt; a failed opener is the final
    // answer. Pages are passed encoded, files as plain paths.
    if (const std::optional<bool> opened = openWithOpener(isUrl ? url.toString(QUrl::FullyEncoded) : url.toLocalFile()))
        return *opened;
    return QDesktopServices::openUrl(url);
}

bool DesktopShell::edit(const QString &file)
{
    // The system's handler of text files is its text editor.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
}

// The hooks run first, while the program's objects are still alive. std::exit runs static
// destructors but does not unwind the stack, so locals of the callers are never destroyed: what
// must be closed has to be closed by a hook.
void ExitProgramEnd::end()
{
    runProgramEndHooks();
    std::fflush(nullptr);
    std::exit(0);
}

QString installRealServices(const QString &executableFolder)
{
    QString problem;
    Services s;
    s.dialogs = std::make_shared<QtDialogs>();
    s.shell = std::make_shared<DesktopShell>();
    s.clock = std::make_shared<SystemClock>();
    s.programEnd = std::make_shared<ExitProgramEnd>();
    // A message left in problem does not stop the rest: the services are still installed, so the
    // caller has dialogs to show it with.
    s.settings = openSettingsStore(&problem);
    s.installFolder = executableFolder;
    s.programFolder = resolveProgramFolder(executableFolder);
    // Worked out from the program folder, which must therefore be resolved first.
    s.userFolder = resolveUserFolder(s.programFolder);
    s.shortDatePattern = datetext::systemShortDatePattern();
    s.longTimePattern = datetext::systemLongTimePattern();
    s.longDatePattern = QLocale::system().dateFormat(QLocale::LongFormat);
    installServices(s);
    return problem;
}

} // namespace corvane
