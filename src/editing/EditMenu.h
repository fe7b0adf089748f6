// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The editing part's items of the main window: manual entry, the mass
// corrections, the category editor and the chooser of the grid's
// categories, and the result grid's commands (the value changes, row
// deletion and cell edits, duplicating, renumbering, the album list, the
// Delete and Re-Number buttons). It owns the grid's command objects; each
// item goes to the command or window of the same name.

#include "editing/grid/GridEditArea.h"
#include "platform/ui/MenuWiring.h"

#include <functional>
#include <memory>

namespace corvane {

class MainWindowLink;

namespace gridedit {

class AlbumCommands;
class RowCommands;
class ValueChanges;

class EditMenu final : public MenuRouter {
public:
    // window: the main window, where the Delete button is found;
    // showQuickPrint: opens the quick print on the album the paper-list
    // item has just listed (GridEditArea::showQuickPrint).
    EditMenu(MainWindowLink &main, QWidget *window, std::function<bool()> showQuickPrint = {});
    ~EditMenu() override;

    void wire(MenuWiring &wiring) override;

    void mnuAddManual_Click();
    void mnuAddField_Click();
    void mnuChangesmass_Click();
    void mnuGridOrder_Click();

private:
    MainWindowLink &m_main;
    std::unique_ptr<ValueChanges> m_values;
    std::unique_ptr<RowCommands> m_rows;
    std::unique_ptr<AlbumCommands> m_albums;
};

} // namespace gridedit
} // namespace corvane
