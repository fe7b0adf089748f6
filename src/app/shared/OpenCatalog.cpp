// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shared/OpenCatalog.h"

#include "app/shared/AppState.h"
#include "platform/db/Dao.h"

namespace corvane {

// Opens or binds the catalogue that state() names at the moment of each call, adding the typed
// password as connect text when there is one.
QString catalogConnect()
{
    const QString &pw = state().dbpassword;
    return pw.isEmpty() ? QString() : QStringLiteral(";pwd=") + pw;
}

std::shared_ptr<dao::Database> openCatalog(bool readOnly)
{
    return dao::Database::open(state().catalogPath(), catalogConnect(), readOnly);
}

void bindToCatalog(dao::DataControl &control)
{
    control.setDatabaseName(state().catalogPath());
    // An empty password leaves the control's existing connect text untouched.
    if (!state().dbpassword.isEmpty())
        control.setConnect(catalogConnect());
}

} // namespace corvane
