// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace corvane {

// Works out where windows go on the screen. placeOver adds the frame from windowFrame to the
// window's size, centres the result on another window or the screen, and has keptWithin pull it
// inside the usable area. centreOnScreen stands apart: it uses the full screen and the window's
// size without its frame.
void centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        window->move(area.left() + (area.width() - window->width()) / 2,
                     area.top() + (area.height() - window->height()) / 2);
    }
}

QMargins windowFrame(const QWidget *window)
{
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    // Equal rectangles mean that no frame is known yet, so a guess stands in for it.
    if (outer == inner)
        return QMargins(8, 32, 8, 8);
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

QPoint keptWithin(const QPoint &at, const QSize &outer, const QRect &area)
{
    // QRect's right() is left + width - 1, hence the + 1: in an area from 0 to 1919 a frame 400
    // wide starts at 1520 at most. The inner max keeps the clamp's bounds in order when the frame
    // is larger than the area.
    return QPoint(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
                  std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height())));
}

void placeOver(QWidget *window, const QWidget *over)
{
    if (over && !over->isVisible())
        over = nullptr;
    const QScreen *screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize outer = window->size().grownBy(windowFrame(window));
    const QPoint centre = over ? over->frameGeometry().center() : area.center();
    window->move(keptWithin(centre - QPoint(outer.width() / 2, outer.height() / 2), outer, area));
}

} // namespace corvane
