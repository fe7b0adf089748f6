// SPDX-License-Identifier: GPL-3.0-or-later
#include "editing/grid/GridEditArea.h"

#include "platform/core/Services.h"
#include "platform/db/Dao.h"
#include "platform/grid/DBGrid.h"

#include <QCoreApplication>

namespace corvane::gridedit {

namespace {

int g_walks = 0;
QPointer<QWidget> g_blocked;

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::Wheel:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// The window an object belongs to: a widget's own window, or the window of
// the widget that owns a shortcut or an action.
QWidget *windowOf(QObject *obj)
{
    for (QObject *o = obj; o; o = o->parent())
        if (auto *w = qobject_cast<QWidget *>(o))
            return w->window();
    return nullptr;
}

class InputFilter : public QObject {
public:
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        return WalkBlock::blocks(obj, event->type());
    }
};

} // namespace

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

WalkBlock::WalkBlock(QWidget *window)
{
    if (g_walks++ == 0)
        g_blocked = window;
    if (window && QCoreApplication::instance()) {
        m_filter = std::make_unique<InputFilter>();
        QCoreApplication::instance()->installEventFilter(m_filter.get());
    }
}

WalkBlock::~WalkBlock()
{
    if (--g_walks == 0)
        g_blocked = nullptr;
}

bool WalkBlock::blocks(QObject *obj, QEvent::Type type)
{
    return g_walks > 0 && g_blocked && isUserInput(type) && windowOf(obj) == g_blocked;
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
