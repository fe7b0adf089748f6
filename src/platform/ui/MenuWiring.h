// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How the parts of the program connect their menu items, buttons and keys
// in a window whose menus are built from a table.
//
// The window builds its menu bar and pop-up menus from one table (captions,
// shortcuts, object names, order; see buildMenus). Each part of the program
// has a router (MenuRouter) in its own folder that connects the items it
// owns, by object name, to one-line handlers that call the class doing the
// work:
//
//     void EditMenu::wire(MenuWiring &w)
//     {
//         w.on("mnuRCDelete", [this] { m_rows.mnuRCDelete_Click(); });
//         w.on("cmdDelete", [this] { m_rows.cmdDelete_Click(); });   // a button
//         w.inert("mnuChangeitem");                                   // hidden, no action
//     }
//
// When every router has wired its part, offerTheRest() gives each menu item
// nobody connected (items of submenus included) the window's answer for
// what is not there yet. Connecting an item twice, or one the window does
// not have, is a mistake of the program and throws.

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QObject;
class QWidget;

namespace corvane {

// One row of a window's menu table.
struct MenuEntry {
    enum Kind { BarMenu, PopupMenu, Item, HiddenItem, Separator };
    Kind kind;
    const char *menu; // the object name of the menu it is in (items and separators)
    const char *name; // object name (menus and items)
    const char *caption;
    int shortcut = 0; // a Qt key; 0: none
};

// Builds the menus of window from table, in the table's order: bar menus
// in its menu bar, pop-up menus as children of the window (shown by code).
void buildMenus(QMainWindow *window, const QList<MenuEntry> &table);

class MenuWiring {
public:
    // Set on every item a router connected (or marked inert).
    static constexpr const char *kWiredProperty = "corvaneHandled";
    static constexpr const char *kInertProperty = "corvaneInert";

    explicit MenuWiring(QWidget *window);

    QWidget *window() const { return m_window; }
    // The menu item (a QAction) or button (a QPushButton) of that object
    // name runs handler when chosen or pressed.
    void on(const QString &objectName, std::function<void()> handler);
    // An item that does nothing on purpose (a heading, a hidden item).
    void inert(const QString &objectName);
    // The menu item of that object name; throws when the window has none.
    QAction *item(const QString &objectName) const;
    // A control of the window by object name; throws when there is none.
    template <class T> T *control(const QString &objectName) const
    {
        return static_cast<T *>(find(objectName, [](QObject *o) { return qobject_cast<T *>(o) != nullptr; }));
    }

    // Every menu item of the window that nobody connected says
    // fallback(its caption) when chosen.
    void offerTheRest(const std::function<void(const QString &caption)> &fallback);

    // True when a router connected the item (or marked it inert).
    static bool isWired(const QAction *item);
    // True when a router marked the item as doing nothing on purpose.
    static bool isInert(const QAction *item);

private:
    QObject *find(const QString &objectName, const std::function<bool(QObject *)> &isKind) const;
    void markWired(QObject *object, const QString &objectName);
    QWidget *m_window;
};

// A part of the program's presence in a window's menus: connects the items,
// buttons and keys the part owns. Created by the window, which owns it.
class MenuRouter {
public:
    virtual ~MenuRouter() = default;
    virtual void wire(MenuWiring &wiring) = 0;
};

} // namespace corvane
