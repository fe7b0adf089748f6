// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Runtime.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace corvane {

namespace {
// Runs pending events and keeps the wait pointer as overrides on Qt's cursor stack. A Hourglass
// undoes its own override once, through release() or its destructor, while setHourglass() counts
// its overrides here so that clearing can undo them all. Without a GUI application the pointer
// code does nothing.
int &freeHourglasses()
{
    static int n = 0;
    return n;
}
bool haveGui()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}
} // namespace

void doEvents()
{
    // The 50 ms limit brings control back to the loop even if events keep arriving.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

Hourglass::Hourglass()
{
    if (haveGui()) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_active = true;
    }
}

Hourglass::~Hourglass()
{
    release();
}

void Hourglass::release()
{
    if (m_active) {
        QGuiApplication::restoreOverrideCursor();
        m_active = false;
    }
}

void setHourglass(bool on)
{
    if (!haveGui())
        return;
    if (on) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        ++freeHourglasses();
    } else {
        while (freeHourglasses() > 0) {
            QGuiApplication::restoreOverrideCursor();
            --freeHourglasses();
        }
    }
}

bool hourglassShown()
{
    return haveGui() && QGuiApplication::overrideCursor()
           && QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

} // namespace corvane
