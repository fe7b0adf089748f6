// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Placing windows on the screen.

class QWidget;

namespace corvane {

// Centres the window on the primary screen:
// left = (screen width - window width) / 2, top likewise.
void centreOnScreen(QWidget *window);

} // namespace corvane
