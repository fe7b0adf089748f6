// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Grid Options items that restyle the result grid's columns: the font
// (name, size, bold, text colour) and the background colour of one column or
// of all of them. Each ends by saving the grid layout, so the look comes
// back with the layout file.

#include <functional>

namespace corvane {
class MainWindowLink;
}

namespace corvane::search {

struct GridLookArea {
    MainWindowLink *main = nullptr; // its grid
    std::function<void()> saveGrid;
};

class GridLook {
public:
    explicit GridLook(GridLookArea area);

    void mnuGridFont_Click();
    void mnubackcolor_Click();

private:
    GridLookArea a;
};

} // namespace corvane::search
