// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/grid/GridEditArea.h"

#include "app/shared/AppState.h"
#include "app/shared/MainWindowLink.h"
#include "platform/core/Services.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/LongRun.h"

namespace corvane::gridedit {

// Holds the checks that grid commands chain before they change data, and the lookup of the results
// they work on. A GridGuard starts from the long-run check, and a chained call can only turn
// m_pass from true to false, so the order of the chain decides which refusal the user sees.
GridEditKept &kept()
{
    return keptState<GridEditKept>();
}

QString gridLockedMessage()
{
    return QStringLiteral("grid is locked. unlock first to past into this field/category");
}

bool gridLocked(const GridEditArea &a)
{
    // With no main window the grid counts as locked, so a chain that includes unlocked() stops
    // before the command uses a.main.
    return !a.main || !a.main->DBGrid1().allowUpdate();
}

GridGuard::GridGuard(const GridEditArea &area) : a(area)
{
    m_pass = !LongRun::refuse();
}

GridGuard &GridGuard::check(bool refused, const QString &message)
{
    if (m_pass && refused) {
        say(message);
        m_pass = false;
    }
    return *this;
}

GridGuard &GridGuard::readOnly(const QString &message)
{
    // Testing m_pass first keeps the flags from being read once an earlier check has failed.
    return check(m_pass && permissions::has(state().perms, permissions::kReadOnly), message);
}

GridGuard &GridGuard::unlocked(const QString &message)
{
    return check(m_pass && gridLocked(a), message);
}

GridGuard &GridGuard::permitted(permissions::Command command)
{
    if (m_pass)
        m_pass = permissions::allowed(command);
    return *this;
}

GridGuard &GridGuard::hasResults(const QString &message)
{
    return check(m_pass && noResults(a), message);
}

dao::Recordset *results(const GridEditArea &a)
{
    return a.main ? a.main->frmData().recordset() : nullptr;
}

bool noResults(const GridEditArea &a)
{
    const dao::Recordset *rs = results(a);
    return !rs || (rs->bof() && rs->eof());
}

} // namespace corvane::gridedit
