// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Progress.h"

#include "platform/core/Runtime.h"

namespace corvane {

// Holds the step text and counts of a run and passes them to the display. setStep() and setCount()
// store their values and go through show(), which under Shown::AtEvents only sets m_unshown;
// events() or showNow() then delivers the latest state, so changes in between are never drawn.
Progress::Progress()
{
    // breathe() reads elapsed() on this timer, which has no defined value until the timer is
    // started.
    m_sinceEvents.start();
}

Progress::Progress(Display display) : Progress()
{
    m_display = std::move(display);
}

void Progress::setDisplay(Display display, Shown when)
{
    m_display = std::move(display);
    m_when = when;
    m_unshown = false;
    m_sinceShown.invalidate();
}

void Progress::setStep(const QString &text)
{
    // An empty step gives the window its own text back at once, after the
    // last change made has been shown.
    if (text.isEmpty())
        showNow();
    m_step = text;
    show();
    if (text.isEmpty())
        showNow();
}

void Progress::setCount(long long done, long long total)
{
    m_done = done;
    m_total = total;
    show();
}

void Progress::breathe()
{
    if (m_sinceEvents.elapsed() >= kBreatheMs)
        events();
}

void Progress::events()
{
    if (m_unshown && (!m_sinceShown.isValid() || m_sinceShown.elapsed() >= kBreatheMs))
        showNow();
    doEvents();
    m_sinceEvents.restart();
}

void Progress::show()
{
    if (m_when == Shown::AtEvents) {
        m_unshown = true;
        return;
    }
    if (m_display)
        m_display(*this);
}

void Progress::showNow()
{
    if (!m_unshown)
        return;
    // Cleared before the call, so a display that gets back to showNow() does not run twice for the
    // same change.
    m_unshown = false;
    m_sinceShown.start();
    if (m_display)
        m_display(*this);
}

QString stoppedMessage(long long rowsChanged)
{
    return QStringLiteral("Stopped. ") + QString::number(rowsChanged)
           + QStringLiteral(" changes were made before the stop and are kept.");
}

} // namespace corvane
