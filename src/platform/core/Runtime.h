// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small run-time helpers every window uses: window measures in twips, letting
// pending window events run, and the hourglass pointer.

#include <QString>

namespace corvane {

// Window sizes and positions are kept in twips, 15 to a pixel.
constexpr int kTwipsPerPixel = 15;
constexpr int twipsFromPixels(int pixels) { return pixels * kTwipsPerPixel; }
constexpr int pixelsFromTwips(int twips) { return twips / kTwipsPerPixel; }

// Lets pending window events run (the program does this between records of
// long loops and after opening web pages).
void doEvents();

// The hourglass pointer over the whole program while an instance lives;
// instances nest. release() restores the pointer early.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
    void release();

private:
    bool m_active = false;
};

// Sets or clears the hourglass for the whole program without a scope (for
// code that sets the pointer in one handler and restores it in another).
// Clearing removes every hourglass set this way.
void setHourglass(bool on);
bool hourglassShown();

} // namespace corvane
