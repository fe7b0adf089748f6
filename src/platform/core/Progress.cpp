// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Progress.h"

#include "platform/core/Runtime.h"

namespace corvane {

Progress::Progress()
{
    m_sinceEvents.start();
}

Progress::Progress(Display display) : Progress()
{
    m_display = std::move(display);
}

void Progress::setStep(const QString &text)
{
    m_step = text;
    show();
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
    doEvents();
    m_sinceEvents.restart();
}

void Progress::show()
{
    if (m_display)
        m_display(*this);
}

QString stoppedMessage(long long rowsChanged)
{
    return QStringLiteral("Stopped. ") + QString::number(rowsChanged)
           + QStringLiteral(" changes were made before the stop and are kept.");
}

} // namespace corvane
