// SPDX-License-Identifier: GPL-3.0-or-later
#include "importers/ImportersMenu.h"

#include "app/shared/NotAvailable.h"
#include "app/shared/PermissionFlags.h"
#include "platform/core/Services.h"

#include <QAction>

namespace corvane::importers {

void ImportersMenu::wire(MenuWiring &m)
{
    m_textImport = m.item(QStringLiteral("mnuImportText"));
    m.on("mnuImportText", [this] { mnuImportText_Click(); });
}

void ImportersMenu::mnuImportText_Click()
{
    if (!permissions::allowed(permissions::Command::Import))
        return;
    say(QStringLiteral("Please backup your database before running this as sometimes people make mistakes on this "
                       "feature."));
    notAvailable(m_textImport->text());
}

} // namespace corvane::importers
