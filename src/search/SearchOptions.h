// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small options and commands of the main window's menus: emptying the search
// boxes after each search (clearsearch.txt), always maximized windows
// (max.txt), the width IDs are padded to (dbbase + "_id.txt"), the album
// count, the first and last row of the results and forgetting the F4
// category. The marker files live in the program folder and their presence
// is the setting; the main window and the start-up read them.

#include <QString>

#include <functional>

namespace corvane {
class MainWindowLink;
}

namespace corvane::search {

struct OptionsArea {
    MainWindowLink *main = nullptr;       // its results and grid
    std::function<void()> maximizeWindow; // maximizes and lays the window out again
};

class SearchOptions {
public:
    explicit SearchOptions(OptionsArea area);

    void mnuGridYDel_Click();
    void mnuSearchND_Click();
    void mnuScreenMax_Click();
    void mnuMaxResize_Click();
    void mnuPadID_Click();
    void mnuPrintCountAlbums_Click();
    void mnuHOME_Click();
    void mnuLastItem_Click();
    void mnuSetupResetF4_Click();

private:
    OptionsArea a;
};

// The width an answer to the ID-width question gives: a number is the width
// ("4"), any other text its own length ("0000" is 4 wide). 0 for nothing.
int idWidthFromAnswer(const QString &answer);

} // namespace corvane::search
