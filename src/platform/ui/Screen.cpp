// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace corvane {

void centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        window->move(area.left() + (area.width() - window->width()) / 2,
                     area.top() + (area.height() - window->height()) / 2);
    }
}

} // namespace corvane
