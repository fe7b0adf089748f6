// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/grid/GridEditArea.h"

#include "platform/core/Services.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"

namespace corvane::gridedit {

namespace {
int g_walks = 0;
}

QString gridLockedMessage()
{
    return QStringLiteral("grid is locked. unlock first to past into this field/category");
}

bool gridLocked(const GridEditArea &a)
{
    return !a.DBGrid1 || !a.DBGrid1->allowUpdate();
}

bool walkRunning()
{
    return g_walks > 0;
}

bool refuseDuringWalk()
{
    if (!walkRunning())
        return false;
    services().dialogs->msgBox(
        QStringLiteral("Please wait: a change of the search results is still running."));
    return true;
}

WalkBlock::WalkBlock(QWidget *window) : m_window(window)
{
    ++g_walks;
    if (m_window) {
        m_wasEnabled = m_window->isEnabled();
        m_window->setEnabled(false);
    }
}

WalkBlock::~WalkBlock()
{
    --g_walks;
    if (m_window)
        m_window->setEnabled(m_wasEnabled);
}

dao::Recordset *results(const GridEditArea &a)
{
    return a.frmData ? a.frmData->recordset() : nullptr;
}

bool noResults(const GridEditArea &a)
{
    const dao::Recordset *rs = results(a);
    return !rs || (rs->bof() && rs->eof());
}

} // namespace corvane::gridedit
