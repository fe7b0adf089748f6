// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/EditMenu.h"

#include "app/shared/AppState.h"
#include "app/shared/MainWindowLink.h"
#include "app/shared/PermissionFlags.h"
#include "editing/frmAdd.h"
#include "editing/frmAddField.h"
#include "editing/frmCorrect.h"
#include "editing/grid/AlbumCommands.h"
#include "editing/grid/RowCommands.h"
#include "editing/grid/ValueChanges.h"
#include "editing/grid/frmFields.h"
#include "platform/core/Services.h"

#include <QPushButton>

namespace corvane::gridedit {

// Routes the main window's editing items and buttons to the code that carries them out.
// Construction looks up the delete button, puts it with the main window and the quick-print
// callback into one GridEditArea, and builds the three command objects from that. wire then
// registers a handler under each control name. Grid items go to the command objects, while the
// four click methods here open other windows, some after a permission check. The handlers hold
// plain pointers to this object and its command objects, so it must outlive them.
EditMenu::EditMenu(MainWindowLink &main, QWidget *window, std::function<bool()> showQuickPrint) : m_main(main)
{
    GridEditArea a;
    a.main = &main;
    a.cmdDelete = MenuWiring(window).control<QPushButton>(QStringLiteral("cmdDelete"));
    a.showQuickPrint = std::move(showQuickPrint);
    m_values = std::make_unique<ValueChanges>(a);
    m_rows = std::make_unique<RowCommands>(a);
    m_albums = std::make_unique<AlbumCommands>(a);
}

// Defined here rather than in the header because the unique_ptr members need the complete command
// classes to delete them, and the header only forward-declares those.
EditMenu::~EditMenu() = default;

void EditMenu::wire(MenuWiring &m)
{
    m.on("mnuAddManual", [this] { mnuAddManual_Click(); });
    m.on("mnuAddField", [this] { mnuAddField_Click(); });
    m.on("mnuChangesmass", [this] { mnuChangesmass_Click(); });
    m.on("mnuGridOrder", [this] { mnuGridOrder_Click(); });

    // Plain pointers for the lambdas to capture; ownership stays with the unique_ptr members,
    // which must not be reset once the handlers are registered.
    ValueChanges *vc = m_values.get();
    RowCommands *rc = m_rows.get();
    AlbumCommands *ac = m_albums.get();
    m.on("mnuChangedatawithinsearchresultsonly", [vc] { vc->changeWithinResults(); });
    m.on("mnuchangewithindatabase", [vc] { vc->changeWithinCatalogue(); });
    m.on("mnuRCDelete", [rc] { rc->deleteFromPopUp(); });
    m.on("mnuRCedit", [rc] { rc->editCell(); });
    m.on("mnuCopy", [rc] { rc->copyCell(); });
    m.on("mnuPaste", [rc] { rc->pasteIntoCell(); });
    m.on("mnucolorboxRED", [rc] { rc->colourRed(); });
    m.on("mnucolorboxgreen", [rc] { rc->colourGreen(); });
    m.on("mnuDeleteGridData", [rc] { rc->deleteAllResults(); });
    m.on("mnuEditDuplicatethisitem", [ac] { ac->duplicateSong(); });
    m.on("mnuRCPrintLabel", [ac] { ac->listAlbumForPrint(); });
    m.inert("mnuChangeitem"); // hidden, no action
    m.on("cmdDelete", [rc] { rc->deleteCurrentSong(); });
    m.on("cmdrenum", [ac] { ac->renumberTracks(); });
}

void EditMenu::mnuAddManual_Click()
{
    if (!permissions::allowed(permissions::Command::AddManually))
        return;
    // The main window hides only behind a manual entry window that opened.
    if (Forms::show<frmAdd>())
        m_main.hideWindow();
}

void EditMenu::mnuAddField_Click()
{
    // Read-only flags saved during this run apply at once.
    if (!permissions::allowed(permissions::Command::CategoryEditor))
        return;
    // A corvane Error raised while the category editor opens ends here as a message, so it does
    // not travel on into the menu's event handling.
    try {
        Forms::show<frmAddField>();
    } catch (const Error &e) {
        say(QStringLiteral("program error in mnuaddfield.click error is ") + e.description());
    }
}

void EditMenu::mnuChangesmass_Click()
{
    // The flag is read from the shared state at each click, so a catalogue that turns read-only
    // after wiring is still refused.
    if (permissions::has(state().perms, permissions::kReadOnly)) {
        say(QStringLiteral("sorry this database is marked read only"));
        return;
    }
    Forms::show<frmCorrect>();
    m_main.hideWindow();
}

void EditMenu::mnuGridOrder_Click()
{
    // The chooser takes the main window's place; leaving it loads the main
    // window anew with the chosen columns.
    if (Forms::show<frmFields>())
        m_main.unloadWindow();
}

} // namespace corvane::gridedit
