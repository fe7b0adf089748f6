// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system's key codes and shift states, as the windows' key events hand
// them to their handlers (Form_KeyDown, the grid's KeyDown, a box's
// KeyPress): F1 is 112, Enter 13, Esc 27, letters and digits their
// upper-case character code. The one translation from Qt's keys.

#include <Qt>

namespace corvane {

constexpr int vbKeyBack = 8;
constexpr int vbKeyTab = 9;
constexpr int vbKeyReturn = 13;
constexpr int vbKeyEscape = 27;
constexpr int vbKeySpace = 32;
constexpr int vbKeyEnd = 35;
constexpr int vbKeyHome = 36;
constexpr int vbKeyDelete = 46;
constexpr int vbKeyC = 67;
constexpr int vbKeyF1 = 112;
constexpr int vbKeyF4 = 115;
constexpr int vbKeyF5 = 116;
constexpr int vbKeyF6 = 117;
constexpr int vbKeyF7 = 118;
constexpr int vbKeyF12 = 123;

// The shift argument: a sum of these.
constexpr int vbShiftMask = 1;
constexpr int vbCtrlMask = 2;
constexpr int vbAltMask = 4;

// The system key code of a Qt key (Qt::Key_F1 -> 112), 0 when it has none.
int vbKeyCode(int qtKey);
// The shift argument of Qt's modifiers.
int vbShift(Qt::KeyboardModifiers modifiers);

} // namespace corvane
