// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Placing windows on the screen.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace corvane {

// Centres the window on the primary screen:
// left = (screen width - window width) / 2, top likewise.
void centreOnScreen(QWidget *window);

// The frame around a top-level window: the window manager's once it framed
// the window, else room for the frame a window manager usually adds.
QMargins windowFrame(const QWidget *window);

// The top left of a frame of this size placed at `at` and moved as little
// as it takes to lie wholly within area (at the area's top left edges when
// it is larger).
QPoint keptWithin(const QPoint &at, const QSize &outer, const QRect &area);

// Moves a window that is not shown yet so that it opens centred over the
// window `over` (when shown), else in the middle of the primary screen, and
// wholly on that screen.
void placeOver(QWidget *window, const QWidget *over);

} // namespace corvane
