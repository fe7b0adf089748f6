// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/MenuWiring.h"

#include "platform/core/Error.h"

#include <QAction>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <stdexcept>

namespace corvane {

// Builds a window's menus from a table, then ties their items and the window's buttons to handlers
// by object name. buildMenus must run first, since MenuWiring looks up the objects it creates.
// on() and inert() mark what they connect, and offerTheRest comes last because it gives the
// fallback to each menu item still unmarked. The marks are properties on the objects themselves,
// so several MenuWiring objects for one window see the same state.
void buildMenus(QMainWindow *window, const QList<MenuEntry> &table)
{
    QMap<QString, QMenu *> menus;
    for (const MenuEntry &e : table) {
        const QString name = QString::fromUtf8(e.name ? e.name : "");
        const QString caption = QString::fromUtf8(e.caption ? e.caption : "");
        switch (e.kind) {
        case MenuEntry::BarMenu: {
            QMenu *m = window->menuBar()->addMenu(caption);
            m->setObjectName(name);
            // The bar entry's action now shares the menu's name, which is why item() and on()
            // reject actions that carry a menu.
            m->menuAction()->setObjectName(name);
            menus.insert(name, m);
            break;
        }
        case MenuEntry::PopupMenu: {
            // Not added to the bar; as a child of the window it is found by findChildren and
            // deleted with the window.
            auto *m = new QMenu(caption, window);
            m->setObjectName(name);
            menus.insert(name, m);
            break;
        }
        case MenuEntry::Item:
        case MenuEntry::HiddenItem:
        case MenuEntry::Separator: {
            // The lookup goes by name, so an entry need not directly follow its menu's row, only
            // come somewhere after it.
            QMenu *m = menus.value(QString::fromUtf8(e.menu));
            if (!m)
                throw std::logic_error("menu table: an entry before its menu");
            if (e.kind == MenuEntry::Separator) {
                m->addSeparator();
                break;
            }
            QAction *a = m->addAction(caption);
            a->setObjectName(name);
            if (e.shortcut)
                a->setShortcut(e.shortcut);
            // A hidden item still has its action and name, so routers can wire it or mark it
            // inert.
            if (e.kind == MenuEntry::HiddenItem)
                a->setVisible(false);
            break;
        }
        }
    }
}

MenuWiring::MenuWiring(QWidget *window) : m_window(window) { }

QObject *MenuWiring::find(const QString &objectName, const std::function<bool(QObject *)> &isKind) const
{
    // Searches the whole tree below the window. Several objects may share a name, so isKind
    // decides and the first that fits is returned.
    for (QObject *o : m_window->findChildren<QObject *>(objectName))
        if (isKind(o))
            return o;
    throw std::logic_error("the window has no control named " + objectName.toStdString());
}

QAction *MenuWiring::item(const QString &objectName) const
{
    // A menu's own action carries the menu's name too: items only.
    return static_cast<QAction *>(find(objectName, [](QObject *o) {
        auto *a = qobject_cast<QAction *>(o);
        // QMenu::addAction(caption) makes the menu the action's parent, which is how an item is
        // told from an action owned by something else.
        return a && !a->menu() && qobject_cast<QMenu *>(a->parent());
    }));
}

void MenuWiring::markWired(QObject *object, const QString &objectName)
{
    // Tested before any connection is made, so a second attempt throws and leaves the first
    // handler alone in place.
    if (object->property(kWiredProperty).toBool())
        throw std::logic_error("connected twice: " + objectName.toStdString());
    object->setProperty(kWiredProperty, true);
}

void MenuWiring::on(const QString &objectName, std::function<void()> handler)
{
    QObject *o = find(objectName, [](QObject *c) {
        auto *a = qobject_cast<QAction *>(c);
        return (a && !a->menu()) || qobject_cast<QPushButton *>(c);
    });
    markWired(o, objectName);
    // m_window is the context object, so the connection ends when the window is destroyed.
    if (auto *button = qobject_cast<QPushButton *>(o))
        QObject::connect(button, &QPushButton::clicked, m_window, [handler] { handler(); });
    else
        QObject::connect(static_cast<QAction *>(o), &QAction::triggered, m_window, [handler] { handler(); });
}

void MenuWiring::inert(const QString &objectName)
{
    QAction *a = item(objectName);
    // Marked as wired too, so offerTheRest passes over it and a later on() for the same item
    // throws.
    markWired(a, objectName);
    a->setProperty(kInertProperty, true);
}

bool MenuWiring::isWired(const QAction *item)
{
    return item->property(kWiredProperty).toBool();
}

bool MenuWiring::isInert(const QAction *item)
{
    return item->property(kInertProperty).toBool();
}

void MenuWiring::offerTheRest(const std::function<void(const QString &caption)> &fallback)
{
    // Submenus are reached as QMenu children in their own right, so the entry that opens one is
    // skipped. Items given the fallback are not marked: a second call would connect it again, and
    // a handler wired afterwards would run beside it.
    for (QMenu *menu : m_window->findChildren<QMenu *>()) {
        for (QAction *a : menu->actions()) {
            if (a->isSeparator() || a->menu() || isWired(a))
                continue;
            // The caption is read when the item is chosen, so a text changed after wiring is
            // passed in its present form.
            QObject::connect(a, &QAction::triggered, m_window, [a, fallback] { fallback(a->text()); });
        }
    }
}

} // namespace corvane
