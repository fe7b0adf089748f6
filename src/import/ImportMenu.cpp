// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportMenu.h"

#include "app/shared/MainWindowLink.h"
#include "import/frmPromo.h"
#include "import/frmRPM.h"
#include "import/frmTM.h"

namespace corvane::import {

namespace {

// The import window takes the main window's place (when it opened).
template <class Window> void open(MainWindowLink &main)
{
    // When show() reports failure the main window stays visible, so the user is not left without a
    // window.
    if (Forms::show<Window>())
        main.hideWindow();
}

} // namespace

ImportMenu::ImportMenu(MainWindowLink &main) : m_main(main) {}

void ImportMenu::wire(MenuWiring &w)
{
    // The handlers capture this object, so it must live as long as the wiring can call them. Each
    // name must match its menu item's exactly, since the text alone links them.
    w.on("mnuImportRPM", [this] { mnuImportRPM_Click(); });
    w.on("mnuImportPromo", [this] { mnuImportPromo_Click(); });
    w.on("mnuImportTM", [this] { mnuImportTM_Click(); });
}

void ImportMenu::mnuImportRPM_Click()
{
    open<frmRPM>(m_main);
}

void ImportMenu::mnuImportPromo_Click()
{
    open<frmPromo>(m_main);
}

void ImportMenu::mnuImportTM_Click()
{
    open<frmTM>(m_main);
}

} // namespace corvane::import
