// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Changing the size of a Text category of the song table (the category
// editor's "Make this category larger"): asks the new size and a typed YES,
// then moves the category into a new Text column of that size, which takes
// its name and stands last in the table. Everything happens in one
// transaction of the engine, so a failure leaves the category as it was,
// with its values. Values longer than the new size are shortened, after a
// warning, and the closing message says how many.

#include <QString>

namespace corvane {

class CategoryResize {
public:
    enum class Result { Unchanged, Failed, Resized };

    // Resized: the program is to end (the user was told to start it again).
    // Failed with refillBox set: the category box is to be filled again.
    Result run(const QString &category);
    bool refillBox = false;

    static constexpr const char *kTemporary = "TEMP99023";
};

} // namespace corvane
