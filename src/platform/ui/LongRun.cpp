// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/LongRun.h"

#include "platform/core/Services.h"

#include <QCoreApplication>
#include <QLabel>
#include <QWidget>

namespace corvane {

namespace {

// Keeps user input away from a window while a long command runs in it, and shows the command's
// progress in a caption or label. Nested runs form a chain from g_current through m_outer, and
// g_runs counts them. A run given a window installs an application-wide event filter that asks
// LongRun::blocks about each event. end() undoes all of this, whether called directly, by finish()
// or by the destructor. A run must outlive the runs started inside it, because m_outer is a plain
// pointer.
LongRun *g_current = nullptr;
int g_runs = 0;
QPointer<QWidget> g_blocked;

bool isUserInput(QEvent::Type type)
{
    // Types not listed pass, such as Paint, Timer and Close, so the window goes on repainting
    // during the run.
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::Wheel:
    case QEvent::Drop: return true;
    default: return false;
    }
}

// The window an object belongs to: a widget's own window, or the window of
// the widget that owns a shortcut or an action.
QWidget *windowOf(QObject *obj)
{
    for (QObject *o = obj; o; o = o->parent())
        if (auto *w = qobject_cast<QWidget *>(o))
            return w->window();
    // With no widget above the object there is no window to compare, so blocks() lets the event
    // through.
    return nullptr;
}

class InputFilter : public QObject {
public:
    bool eventFilter(QObject *obj, QEvent *event) override { return LongRun::blocks(obj, event->type()); }
};

} // namespace

LongRun::LongRun(QWidget *window, Pointer pointer) : m_window(window ? window->window() : nullptr), m_outer(g_current)
{
    if (pointer == Pointer::Hourglass)
        m_hourglass = std::make_unique<Hourglass>();
    // Only the outermost run picks the blocked window; a nested run for another window leaves it
    // as it is. If the outermost run has no window, nothing is blocked.
    if (g_runs++ == 0)
        g_blocked = m_window;
    g_current = this;
    if (window && QCoreApplication::instance()) {
        m_filter = std::make_unique<InputFilter>();
        QCoreApplication::instance()->installEventFilter(m_filter.get());
    }
}

LongRun::~LongRun()
{
    end();
}

void LongRun::end()
{
    // The destructor calls end() again after an explicit call; without this flag g_runs would be
    // lowered twice for one run.
    if (m_ended)
        return;
    m_ended = true;
    // Destroying the filter also takes it off the application, so no removeEventFilter call is
    // needed.
    m_filter.reset();
    m_hourglass.reset();
    restoreDisplay();
    if (g_current == this)
        g_current = m_outer;
    if (--g_runs == 0)
        g_blocked = nullptr;
}

bool LongRun::finish(long long rowsChanged)
{
    const bool stopped = m_progress.isCancelled();
    end();
    if (stopped)
        say(stoppedMessage(rowsChanged));
    return stopped;
}

void LongRun::showInCaption()
{
    if (!m_window)
        return;
    m_captionOf = m_window;
    showIn(m_window->windowTitle());
}

void LongRun::showInLabel(QLabel *label)
{
    if (!label)
        return;
    m_label = label;
    showIn(label->text());
}

void LongRun::showIn(const QString &saved)
{
    m_savedText = saved;
    // The display captures this, so it must be cleared before the run is gone; restoreDisplay does
    // that.
    m_progress.setDisplay([this](const Progress &p) { putText(p.step().isEmpty() ? m_savedText : p.step()); },
                          Progress::Shown::AtEvents);
}

void LongRun::putText(const QString &text)
{
    if (m_captionOf)
        m_captionOf->setWindowTitle(text);
    if (m_label)
        m_label->setText(text);
}

void LongRun::restoreDisplay()
{
    // Removed before the old text is put back, so no later step can overwrite it.
    m_progress.setDisplay({});
    // Does nothing when no caption or label was chosen, or when it was deleted during the run.
    putText(m_savedText);
    m_captionOf = nullptr;
    m_label = nullptr;
}

bool LongRun::running()
{
    return g_runs > 0;
}

LongRun *LongRun::current()
{
    return g_current;
}

QString LongRun::defaultRefusal()
{
    return QStringLiteral("Please wait: a change of the search results is still running.");
}

bool LongRun::refuse(const QString &message)
{
    if (!running())
        return false;
    say(message);
    return true;
}

void LongRun::allowInput(QWidget *control)
{
    m_allowed << control;
}

bool LongRun::blocks(QObject *obj, QEvent::Type type)
{
    if (!(g_runs > 0 && g_blocked && isUserInput(type) && windowOf(obj) == g_blocked))
        return false;
    // Controls allowed by outer runs count too, so an outer Stop button keeps working during a
    // nested run. The walk up the parents also admits the children of an allowed control.
    for (const LongRun *run = g_current; run; run = run->m_outer)
        for (const QPointer<QWidget> &allowed : run->m_allowed)
            for (QObject *o = obj; o; o = o->parent())
                if (allowed && o == allowed)
                    return false;
    return true;
}

} // namespace corvane
