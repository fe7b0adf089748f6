// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The search's part of the main window: the search itself (MusicSearch),
// the grid's layout, events, look and range searches, and the options of
// the Grid Options menu. It owns those objects; the main window routes its
// search area and its own procedures (searchit, numbersongs, importcol...)
// to them, and wire() connects the search's menu items, the grid's pop-up
// items and the grid's events by object name.

#include "platform/ui/MenuWiring.h"

#include <functional>
#include <memory>

namespace corvane {

class MainWindowLink;

namespace search {

class GridEvents;
class GridLayoutCommands;
class GridLook;
class MusicSearch;
class RangeSearches;
class SearchOptions;

class SearchMenu final : public MenuRouter {
public:
    // What only the main window itself can do for the search.
    struct Hooks {
        std::function<bool()> alive;          // false once the window was unloaded
        std::function<void()> afterLayout;    // the permission-flag steps after a loaded layout
        std::function<void()> maximizeWindow; // maximizes and lays the window out again
    };

    // The search area's controls are found in window by their names.
    SearchMenu(MainWindowLink &main, QWidget *window, Hooks hooks);
    ~SearchMenu() override;

    void wire(MenuWiring &wiring) override;

    MusicSearch &search() { return *m_search; }
    GridLayoutCommands &layout() { return *m_layout; }
    RangeSearches &ranges() { return *m_ranges; }

private:
    MainWindowLink &m_main;
    std::unique_ptr<MusicSearch> m_search;
    std::unique_ptr<GridLayoutCommands> m_layout;
    std::unique_ptr<RangeSearches> m_ranges;
    std::unique_ptr<GridEvents> m_events;
    std::unique_ptr<SearchOptions> m_options;
    std::unique_ptr<GridLook> m_look;
};

} // namespace search
} // namespace corvane
