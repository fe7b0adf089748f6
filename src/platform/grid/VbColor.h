// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Colours as the program stores them: a 32-bit value 0x00BBGGRR for a plain
// colour, or 0x800000nn for the system colour nn (window background, window
// text, button face...). Layout and settings files keep the value as a signed
// 32-bit number, so system colours are negative there.

#include <QColor>

namespace corvane::vbcolor {

constexpr int White = 0x00FFFFFF;
constexpr int Black = 0x00000000;
constexpr int WindowBackground = int(0x80000005u);
constexpr int WindowText = int(0x80000008u);
constexpr int ButtonFace = int(0x8000000Fu);
constexpr int ButtonText = int(0x80000012u);
constexpr int Highlight = int(0x8000000Du);
constexpr int HighlightText = int(0x8000000Eu);

bool isSystemColor(int value);
// The colour a value shows on screen; system colours come from the palette.
QColor toQColor(int value);
// The value of a plain colour (alpha dropped).
int fromQColor(const QColor &color);
// From red, green and blue parts (as RGB() does).
constexpr int rgb(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }

} // namespace corvane::vbcolor
