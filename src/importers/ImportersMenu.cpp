// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/ImportersMenu.h"

#include "app/shared/MainWindowLink.h"
#include "app/shared/PermissionFlags.h"
#include "importers/frmImportDB.h"
#include "importers/frmImportText.h"
#include "platform/core/Services.h"
#include "platform/ui/Forms.h"

namespace corvane::importers {

void ImportersMenu::wire(MenuWiring &m)
{
    m.on("mnuImportText", [this] { mnuImportText_Click(); });
    m.on("mnuImportMDBdatabase", [this] { mnuImportMDBdatabase_Click(); });
}

void ImportersMenu::mnuImportText_Click()
{
    if (!permissions::allowed(permissions::Command::Import))
        return;
    say(QStringLiteral("Please backup your database before running this as sometimes people make mistakes on this "
                       "feature."));
    if (Forms::show<frmImportText>())
        mainWindow().hideWindow();
}

void ImportersMenu::mnuImportMDBdatabase_Click()
{
    if (!permissions::allowed(permissions::Command::Import))
        return;
    if (Forms::show<frmImportDB>())
        mainWindow().hideWindow();
}

} // namespace corvane::importers
