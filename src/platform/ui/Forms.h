// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Windows and their life cycle.
//
// Every window of the program is a class derived from Form, named as the
// window is named (frmMusic, Welcome), with its controls as members of the
// same names and objectNames (so tests find them with findChild). The
// constructor builds the controls with their design-time values; the events
// run when their names say:
//
//   Form_Load         once per load, before the window is first shown
//   Form_Activate     when the window becomes the program's active window
//                     (shown by Forms::show, or the user switches to it);
//                     never while it is hidden
//   Form_Resize       when its size changes
//   Form_QueryUnload  before an unload; set cancel non-zero to refuse
//   Form_Unload       during an unload; set cancel non-zero to refuse
//
// The registry Forms gives the life cycle:
//
//   Forms::get<frmMusic>()       the window, loading it first when it is not
//                                loaded (reaching a window loads it);
//                                nullptr when its Form_Load unloaded it
//   Forms::find<frmMusic>()      the window when loaded, else nullptr
//   Forms::show<frmMusic>()      loads when needed, shows, activates
//   Forms::showModal<frmX>()     the same, returning when it is hidden or
//                                unloaded (through the dialog service, so a
//                                test scripts what happens inside)
//   Forms::hide(w)               hides; stays loaded (hidden during its
//                                own load, by a window the load opened, it
//                                stays hidden after the show that loaded it)
//   Forms::unload(w, mode)       query-unload, unload, then the widget is
//                                destroyed (deferred: a handler of the
//                                window that is still running stays safe)
//   Forms::reload(w)             runs Form_Load again on a loaded window
//   Forms::isLoaded(w) / isLoaded<T>()
//   Forms::windowClasses()       every window class the program reaches
//                                through the calls above (one entry per
//                                class, found by the compiler: a class joins
//                                as soon as any code names it in them)
//
// A window shown for the first time opens wholly on its screen: where its
// load put it, else centred over the window that was active, else centred
// on the screen; a window larger than the screen is made to fit (its
// layout then lets the user resize it). A window keeps its place while it
// is hidden.
//
// The close box unloads the window (mode vbFormControlMenu); it is refused
// when a query-unload or unload cancels. The program ends only through the
// program-end service or, in a real run, when the last loaded window is
// unloaded (main() installs that through setLastUnloadedHandler); Qt never
// quits on its own because a window closed.
//
// A handler whose own window may be unloaded while it waits (a message box,
// doEvents, a call into another window) checks a guard before going on:
//
//   void frmX::cmdGo_Click()
//   {
//       FormGuard alive(this);
//       services().dialogs->msgBox(...);
//       if (!alive) return;      // unloaded meanwhile: stop here
//       ...
//   }
//
// Form-level values that must outlive an unload within one run (a window's
// module variables) live in a kept struct reached through keptState<T>(),
// not in members, which return to their design values at every load:
//
//   struct frmMusicKept { QString lockword; bool clearsearchflag = false; };
//   auto &kept = keptState<frmMusicKept>();   // same object all run long
//
// Tests start each case with fresh kept state (resetKeptState).

#include "platform/core/KeyCodes.h"

#include <QElapsedTimer>
#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace corvane {

// Why a window is being unloaded (passed to Form_QueryUnload).
enum UnloadMode {
    vbFormControlMenu = 0, // the close box
    vbFormCode = 1,        // Forms::unload from code
    vbAppWindows = 2,      // the session is ending
    vbAppTaskManager = 3,
    vbFormMDIForm = 4,
    vbFormOwner = 5,
};

class Form : public QMainWindow {
    Q_OBJECT
public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Resize() {}
    virtual void Form_QueryUnload(int &cancel, int unloadMode)
    {
        (void)cancel;
        (void)unloadMode;
    }
    virtual void Form_Unload(int &cancel) { (void)cancel; }
    // A key pressed while the window has the focus and no control used it:
    // keyCode in the system's key codes (F1 = 112 .. F12 = 123, letters and
    // digits their upper-case character code), shift a sum of 1 (Shift),
    // 2 (Ctrl) and 4 (Alt). Setting keyCode to 0 swallows the key.
    virtual void Form_KeyDown(int &keyCode, int shift)
    {
        (void)keyCode;
        (void)shift;
    }

    bool isLoaded() const { return m_loaded; }
    // True once the window has been unloaded; its running handlers should
    // stop at their next step.
    bool isUnloaded() const { return m_unloaded; }

    // The central widget that holds the controls (created on first use).
    QWidget *body();

    // Grows the window, within its screen, until its layout has the room to
    // show every control whole: a text set later (a longer help line) makes
    // its row taller rather than cut. Runs by itself when a shown window's
    // controls ask for more room, and once each time it is shown.
    void growToFit();

    void setVisible(bool visible) override;
    // Puts the window's inside at this place and keeps it there against a
    // window manager that places the window anew as it maps it: for a short
    // while, and only until the user takes the window (a drag of its title
    // bar, a keyboard move); a move the program makes is the new place.
    void holdPlace(const QPoint &insideTopLeft);
    // True while the window is kept at its place against the window manager.
    bool holdsPlace() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    friend class Forms;
    friend class WindowManagerGrabs;
    void activatedByWindowSystem();
    void returnToKeptPlace();
    bool m_loaded = false;
    bool m_loading = false;
    bool m_unloaded = false;
    bool m_unloading = false;
    bool m_placed = false; // placed on its screen at its first showing
    bool m_hiddenInLoad = false; // hidden while its load ran: the show after it leaves it hidden
    bool m_keepsPlace = false; // hidden by the program: comes back where it was
    QPoint m_keptPlace;        // the top left of its inside
    int m_holding = 0;         // corrections left against the window manager
    QElapsedTimer m_holdUntil;
};

// True while the guarded window is still loaded.
class FormGuard {
public:
    explicit FormGuard(const Form *form) : m_form(const_cast<Form *>(form)) {}
    explicit operator bool() const { return m_form && !m_form->isUnloaded(); }

private:
    QPointer<Form> m_form;
};

namespace detail {
// Adds a window class to Forms::windowClasses(); returns true.
bool registerWindowClass(const char *className, Form *(*show)());
// One entry per window class, made when the program is built: naming a
// class in Forms::find<T> (which every other call of the registry uses)
// defines it.
template <class T> struct WindowClassEntry;
} // namespace detail

// A window class of the program and how to show its default instance.
struct WindowClass {
    QString name;          // the class name ("frmMusic")
    Form *(*show)();       // Forms::show<T>()
};

class Forms {
public:
    template <class T> static T *get()
    {
        if (T *f = find<T>())
            return f;
        T *f = new T();
        setDefault(typeid(T), f);
        load(f);
        return f->isUnloaded() ? nullptr : f;
    }
    template <class T> static T *find()
    {
        (void)detail::WindowClassEntry<T>::registered;
        return static_cast<T *>(defaultInstance(typeid(T)));
    }
    template <class T> static bool isLoaded() { return find<T>() != nullptr; }
    // Loads without showing (the same as get).
    template <class T> static T *load() { return get<T>(); }
    // Loads when needed, shows and activates; nullptr when the window
    // unloaded itself during its load.
    template <class T> static T *show()
    {
        T *f = get<T>();
        if (f)
            show(f);
        return f && !f->isUnloaded() ? f : nullptr;
    }
    template <class T> static void showModal()
    {
        if (T *f = get<T>())
            showModal(f);
    }
    // Unloads the window of that class when it is loaded; false when the
    // window refused.
    template <class T> static bool unload(int mode = vbFormCode)
    {
        T *f = find<T>();
        return f ? unload(f, mode) : true;
    }

    // Loads a window that was created outside the registry (a second
    // instance of a class): runs its Form_Load and counts it as loaded.
    static void load(Form *form);
    static void show(Form *form);
    static void showModal(Form *form);
    static void hide(Form *form);
    // False when the window refused (query-unload or unload cancelled).
    static bool unload(Form *form, int mode = vbFormCode);
    static void reload(Form *form);
    static bool isLoaded(const Form *form);
    // The loaded windows, in the order they were loaded.
    static QList<Form *> loaded();
    // The window the program last activated, if still loaded.
    static Form *active();

    // Every window class the program reaches through the registry, in
    // class-name order.
    static QList<WindowClass> windowClasses();

    // Runs after an unload leaves no window loaded.
    static void setLastUnloadedHandler(std::function<void()> handler);
    // Destroys every window at once without running its events (tests,
    // between cases).
    static void destroyAll();

private:
    static void setDefault(std::type_index type, Form *form);
    static Form *defaultInstance(std::type_index type);
    static void activate(Form *form);
    static void place(Form *form);
    friend class Form;
};

namespace detail {
std::shared_ptr<void> &keptSlot(std::type_index type);

template <class T> bool registerIfShowable()
{
    // A base class of windows, named only to find its windows, is none.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        return registerWindowClass(T::staticMetaObject.className(), []() -> Form * { return Forms::show<T>(); });
    else
        return false;
}

template <class T> struct WindowClassEntry {
    static inline const bool registered = registerIfShowable<T>();
};
} // namespace detail

// The one run-long instance of a window's kept values.
template <class T> T &keptState()
{
    auto &slot = detail::keptSlot(typeid(T));
    if (!slot)
        slot = std::make_shared<T>();
    return *static_cast<T *>(slot.get());
}
// Drops every kept state; the next keptState<T>() starts from its defaults.
void resetKeptState();

// A control or menu given its object name as it is built:
//     cmdAdd = named(new QPushButton(QStringLiteral("Add >>>>"), b), "cmdAdd");
template <class W> W *named(W *w, const QString &objectName)
{
    w->setObjectName(objectName);
    return w;
}

// IsFormLoaded: whether a window is among the loaded windows. Loads nothing.
bool IsFormLoaded(const Form *form);

} // namespace corvane
