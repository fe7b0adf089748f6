// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/ImportersMenu.h"

#include "app/shared/MainWindowLink.h"
#include "app/shared/PermissionFlags.h"
#include "importers/frmERG.h"
#include "importers/frmImportDB.h"
#include "importers/frmImportText.h"
#include "importers/frmMMS.h"
#include "importers/frmxmix.h"
#include "platform/core/Services.h"
#include "platform/ui/Forms.h"

namespace corvane::importers {

// Connects the menu items of the further imports to handlers that each open one import window and
// hide the main window only when Forms::show returns true. The text and database handlers ask for
// the Import permission first and return without a message here when it is refused. The wired
// lambdas hold this object's address, so it must live as long as the menu items can fire.
void ImportersMenu::wire(MenuWiring &m)
{
    m.on("mnuImportText", [this] { mnuImportText_Click(); });
    m.on("mnuImportMDBdatabase", [this] { mnuImportMDBdatabase_Click(); });
    m.on("mnuImportMMS", [this] { mnuImportMMS_Click(); });
    m.on("mnuImportERG", [this] { mnuImportERG_Click(); });
    m.on("mnuImportXmix", [this] { mnuImportXmix_Click(); });
}

void ImportersMenu::mnuImportText_Click()
{
    if (!permissions::allowed(permissions::Command::Import))
        return;
    // Comes after the permission check, so a refused user is not told to make a backup.
    say(QStringLiteral("Please backup your database before running this as sometimes people make mistakes on this "
                       "feature."));
    if (Forms::show<frmImportText>())
        mainWindow().hideWindow();
}

void ImportersMenu::mnuImportMDBdatabase_Click()
{
    if (!permissions::allowed(permissions::Command::Import))
        return;
    // On false the main window stays visible, so the user still has a window to work in.
    if (Forms::show<frmImportDB>())
        mainWindow().hideWindow();
}

void ImportersMenu::mnuImportMMS_Click()
{
    if (Forms::show<frmMMS>())
        mainWindow().hideWindow();
}

void ImportersMenu::mnuImportERG_Click()
{
    if (Forms::show<frmERG>())
        mainWindow().hideWindow();
}

void ImportersMenu::mnuImportXmix_Click()
{
    if (Forms::show<frmxmix>())
        mainWindow().hideWindow();
}

} // namespace corvane::importers
