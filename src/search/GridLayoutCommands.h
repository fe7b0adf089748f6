// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The result grid's layout per catalogue: loading it when the main window
// loads (importcol), saving it after every change of the look, resetting it,
// and the Grid Options help items. The layout file dbbase + "_gridx_col.grx"
// in the program folder holds one layout named dbbase + "_gridx_col"; its
// format belongs to the grid. The search's router (SearchMenu) owns this object and routes
// its menu items here.

#include <QString>

#include <functional>

namespace corvane {
class DBGrid;
class MainWindowLink;
}

namespace corvane::search {

struct GridLayoutArea {
    MainWindowLink *main = nullptr; // its results and grid
    // The permission-flag steps that follow a loaded layout; not set while
    // the permission flags are not offered.
    std::function<void()> applyFlagsAfterLayout;
};

class GridLayoutCommands {
public:
    explicit GridLayoutCommands(GridLayoutArea area);

    QString layoutName() const;     // dbbase + "_gridx_col"
    QString layoutFilePath() const; // in the program folder

    void importcol();
    // Brings the kept layout back on columns a refresh rebuilt (after "List
    // ALL data"), when the layout fits the fields now shown; otherwise, and
    // when there is no layout file, the grid stays as it is.
    void restoreLayout();
    void mnuSetupSaveGrid_Click();
    void mnuSetupGridReset_Click();
    void mnuGridTutorial_Click();
    void mnuGridWhat_Click();
    void mnugridTaller_Click();
    void mnuSetupF_Click();

    // The check-box pass: Yes/No categories as check boxes, text wrapping on.
    // counter follows the category loop, for the error texts.
    static void checkBoxPass(DBGrid *grid, int &counter);

private:
    void resetAfterFailedLoad();

    GridLayoutArea a;
};

} // namespace corvane::search
