// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Forms.h"

#include "platform/core/Services.h"
#include "platform/ui/Screen.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <map>

namespace corvane {

namespace {

struct Registry {
    std::map<std::type_index, QPointer<Form>> defaults;
    QList<QPointer<Form>> loaded;
    QPointer<Form> active;
    std::function<void()> lastUnloaded;
};

Registry &registry()
{
    static Registry r;
    return r;
}

std::map<QString, WindowClass> &windowClassList()
{
    static std::map<QString, WindowClass> classes;
    return classes;
}

// How long after its showing a window is kept at its place against the
// window manager.
constexpr qint64 kHoldMs = 2000;

void forget(Form *form)
{
    auto &r = registry();
    for (auto it = r.defaults.begin(); it != r.defaults.end();) {
        if (it->second == form || it->second.isNull())
            it = r.defaults.erase(it);
        else
            ++it;
    }
    r.loaded.removeIf([form](const QPointer<Form> &p) { return p.isNull() || p == form; });
    if (r.active == form)
        r.active = nullptr;
}

} // namespace

// Tells a window held at its place that the user took it. On X a window
// manager takes the keyboard while the user moves a window (a drag of its
// title bar, a keyboard move, its window menu): the window that has the
// focus hears of it before the window manager reports the move.
class WindowManagerGrabs final : public QAbstractNativeEventFilter {
public:
    static void watch()
    {
        static WindowManagerGrabs *grabs = nullptr;
        if (!grabs && qApp && QGuiApplication::platformName() == QLatin1String("xcb")) {
            grabs = new WindowManagerGrabs;
            qApp->installNativeEventFilter(grabs);
        }
    }
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) != XCB_FOCUS_OUT)
            return false;
        const auto *focus = static_cast<const xcb_focus_out_event_t *>(message);
        // A menu of the program's own takes the keyboard too: that is no
        // move of a window.
        if (focus->mode != XCB_NOTIFY_MODE_GRAB || QApplication::activePopupWidget())
            return false;
        for (Form *form : Forms::loaded())
            if (form->internalWinId() == focus->event)
                form->m_holding = 0;
        return false;
    }
};

Form::Form(QWidget *parent) : QMainWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Form::~Form()
{
    forget(this);
}

QWidget *Form::body()
{
    if (!centralWidget()) {
        setCentralWidget(new QWidget(this));
        centralWidget()->installEventFilter(this);
    }
    return centralWidget();
}

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    // The controls asked for other room (a text changed): once the layout
    // has done its work, the window grows when it must.
    if (watched == centralWidget() && event->type() == QEvent::LayoutRequest && isVisible())
        QMetaObject::invokeMethod(this, &Form::growToFit, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}

void Form::growToFit()
{
    QWidget *inside = centralWidget();
    QLayout *layout = inside ? inside->layout() : nullptr;
    if (!layout || !isVisible() || isMaximized() || isFullScreen() || !screen())
        return;
    int needed = layout->totalMinimumSize().height();
    if (layout->hasHeightForWidth())
        needed = std::max(needed, layout->totalHeightForWidth(inside->width()));
    const int missing = needed - inside->height();
    const QRect area = screen()->availableGeometry();
    if (missing > 0) {
        const int frame = frameGeometry().height() - height();
        resize(width(), std::min(height() + missing, area.height() - frame));
    }
    // Whatever its controls asked for, the window stays wholly on its
    // screen: wider or taller than the screen it is made to fit (its layout
    // then lets the user resize it), and past an edge it comes back.
    // (Not framed yet, it gets room for the frame a window manager adds.)
    const bool framed = frameGeometry() != geometry();
    const QMargins frame = windowFrame(this);
    const QSize room = area.marginsRemoved(frame).size();
    if (width() > room.width() || height() > room.height())
        resize(size().boundedTo(room));
    const QRect outer = geometry().marginsAdded(frame);
    if (!area.contains(outer)) {
        const QPoint at = keptWithin(outer.topLeft(), outer.size(), area);
        // move() places the frame; a window not framed yet is its inside.
        const QPoint inside(at.x() + frame.left(), at.y() + frame.top());
        move(framed ? at : inside);
        // A place the program chose is the one a hold keeps.
        if (m_holding)
            m_keptPlace = inside;
    }
}

void Form::closeEvent(QCloseEvent *event)
{
    // The close box unloads the window; the registry destroys it.
    event->ignore();
    if (m_loaded && !m_unloading)
        Forms::unload(this, vbFormControlMenu);
    else if (!m_loaded)
        hide();
}

void Form::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        QMetaObject::invokeMethod(this, &Form::growToFit, Qt::QueuedConnection);
}

void Form::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
}

void Form::setVisible(bool visible)
{
    // A window hidden by the program comes back where it was. Its place is
    // taken while the window manager still frames it (once unmapped, the
    // window system reports other places), and kept against the window
    // manager, which may place a window anew when it is mapped again.
    const bool hiding = !visible && isVisible() && !isMinimized() && !isMaximized() && !isFullScreen();
    const QPoint at = geometry().topLeft();
    const bool returning = visible && !isVisible() && m_keepsPlace;
    if (returning)
        setGeometry(QRect(m_keptPlace, size()));
    QMainWindow::setVisible(visible);
    if (hiding) {
        m_keptPlace = at;
        m_keepsPlace = true;
    }
    if (returning)
        holdPlace(m_keptPlace);
}

void Form::holdPlace(const QPoint &insideTopLeft)
{
    WindowManagerGrabs::watch();
    m_keptPlace = insideTopLeft;
    m_keepsPlace = true;
    m_holding = 10; // corrections at most
    m_holdUntil.start();
    if (isVisible() && geometry().topLeft() != insideTopLeft)
        QMetaObject::invokeMethod(this, &Form::returnToKeptPlace, Qt::QueuedConnection);
}

bool Form::holdsPlace() const
{
    return m_holding > 0 && m_holdUntil.isValid() && m_holdUntil.elapsed() <= kHoldMs;
}

void Form::returnToKeptPlace()
{
    if (!m_holding || !isVisible() || isMinimized() || isMaximized() || isFullScreen())
        return;
    if (geometry().topLeft() != m_keptPlace) {
        --m_holding;
        setGeometry(QRect(m_keptPlace, size()));
    }
}

void Form::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // The window system gave the window its new size (and the window
    // manager its frame): once more, the window stays on its screen.
    if (event->spontaneous() && isVisible())
        QMetaObject::invokeMethod(this, &Form::growToFit, Qt::QueuedConnection);
    if (m_loaded && !m_loading && !m_unloaded)
        Form_Resize();
}

void Form::keyPressEvent(QKeyEvent *event)
{
    int code = vbKeyCode(event->key());
    if (!code || !m_loaded || m_unloaded) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    Form_KeyDown(code, vbShift(event->modifiers()));
    if (code)
        QMainWindow::keyPressEvent(event);
    else
        event->accept();
}

bool Form::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    // The window manager placed the window while it is to keep its place:
    // it goes back (for a short while after it was shown, and never once
    // the user took the window: a move by the user stays).
    if (event->type() == QEvent::Move && event->spontaneous() && m_holding) {
        if (m_holdUntil.elapsed() > kHoldMs)
            m_holding = 0;
        else if (geometry().topLeft() != m_keptPlace)
            QMetaObject::invokeMethod(this, &Form::returnToKeptPlace, Qt::QueuedConnection);
    }
    // The window system made the window active (the user switched to it, or
    // a window manager activated it after a change of windows). Its handler
    // runs once the window system's event is done, never inside it (the
    // handler may unload windows and let events run), and only when the
    // window still is the shown, active window then: an activation that
    // arrives after the window was hidden, or after another window became
    // active, is stale and ignored.
    if (event->type() == QEvent::WindowActivate && m_loaded && !m_unloaded && isVisible())
        QMetaObject::invokeMethod(this, &Form::activatedByWindowSystem, Qt::QueuedConnection);
    return handled;
}

void Form::activatedByWindowSystem()
{
    if (m_loaded && !m_loading && !m_unloaded && isVisible() && !isMinimized() && registry().active != this
        && QApplication::activeWindow() == this)
        Forms::activate(this);
}

void Forms::setDefault(std::type_index type, Form *form)
{
    registry().defaults[type] = form;
}

Form *Forms::defaultInstance(std::type_index type)
{
    auto &d = registry().defaults;
    const auto it = d.find(type);
    if (it == d.end())
        return nullptr;
    Form *f = it->second.data();
    if (!f || f->m_unloaded) {
        d.erase(it);
        return nullptr;
    }
    return f;
}

void Forms::load(Form *form)
{
    if (!form || form->m_loaded)
        return;
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1(form->metaObject()->className()).section(u':', -1));
    form->m_loaded = true;
    form->m_unloaded = false;
    registry().loaded.append(form);
    form->m_loading = true;
    try {
        form->Form_Load();
    } catch (...) {
        form->m_loading = false;
        throw;
    }
    form->m_loading = false;
}

void Forms::reload(Form *form)
{
    if (!form || !form->m_loaded)
        return;
    form->m_loading = true;
    try {
        form->Form_Load();
    } catch (...) {
        form->m_loading = false;
        throw;
    }
    form->m_loading = false;
}

void Forms::activate(Form *form)
{
    registry().active = form;
    form->Form_Activate();
}

void Forms::place(Form *form)
{
    if (form->m_placed || form->isVisible())
        return;
    form->m_placed = true;
    // Its layout sets the smallest size that shows every control whole.
    form->ensurePolished();
    if (QLayout *layout = form->layout())
        layout->activate();
    if (!form->testAttribute(Qt::WA_Resized))
        form->adjustSize();
    form->resize(form->size().expandedTo(form->minimumSize()));
    const Form *anchor = Forms::active();
    if (anchor && (anchor == form || !anchor->isVisible()))
        anchor = nullptr;
    QScreen *screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = windowFrame(form);
    // Larger than the screen: made to fit; its layout lets the user resize it.
    const QSize room = area.marginsRemoved(frame).size();
    if (form->width() > room.width() || form->height() > room.height())
        form->resize(form->size().boundedTo(room).expandedTo(form->minimumSize().boundedTo(room)));
    const QSize outer = form->size().grownBy(frame);
    QPoint at;
    if (form->testAttribute(Qt::WA_Moved))
        at = form->frameGeometry().topLeft(); // where its load put it
    else if (anchor)
        at = anchor->frameGeometry().center() - QPoint(outer.width() / 2, outer.height() / 2);
    else
        at = area.center() - QPoint(outer.width() / 2, outer.height() / 2);
    form->move(keptWithin(at, outer, area));
}

void Forms::show(Form *form)
{
    if (!form)
        return;
    load(form);
    if (form->m_unloaded)
        return;
    // A window that another window hid during its load (a window it opened
    // there takes its place) stays hidden after the show that loaded it.
    if (form->m_loading) {
        form->m_hiddenInLoad = false;
    } else if (form->m_hiddenInLoad) {
        form->m_hiddenInLoad = false;
        return;
    }
    place(form);
    form->show();
    form->raise();
    form->activateWindow();
    if (registry().active != form && !form->m_unloaded)
        activate(form);
}

void Forms::showModal(Form *form)
{
    if (!form)
        return;
    load(form);
    if (form->m_unloaded)
        return;
    FormGuard alive(form);
    const Qt::WindowModality before = form->windowModality();
    if (!form->isVisible())
        form->setWindowModality(Qt::ApplicationModal);
    place(form);
    if (registry().active != form)
        activate(form);
    if (alive)
        services().dialogs->showModal(form, form->objectName());
    if (alive && !form->isVisible())
        form->setWindowModality(before);
}

void Forms::hide(Form *form)
{
    if (!form)
        return;
    if (form->m_loading)
        form->m_hiddenInLoad = true;
    form->hide();
}

bool Forms::unload(Form *form, int mode)
{
    if (!form || !form->m_loaded || form->m_unloaded)
        return true;
    if (form->m_unloading)
        return false;
    form->m_unloading = true;
    struct Reset {
        Form *f;
        ~Reset() { f->m_unloading = false; }
    } reset{form};

    int cancel = 0;
    form->Form_QueryUnload(cancel, mode);
    if (cancel)
        return false;
    form->Form_Unload(cancel);
    if (cancel)
        return false;

    form->m_loaded = false;
    form->m_unloaded = true;
    forget(form);
    form->hide();
    form->deleteLater();
    if (registry().loaded.isEmpty() && registry().lastUnloaded)
        registry().lastUnloaded();
    return true;
}

QList<WindowClass> Forms::windowClasses()
{
    QList<WindowClass> out;
    for (const auto &[name, c] : windowClassList())
        out.append(c);
    return out;
}

namespace detail {
bool registerWindowClass(const char *className, Form *(*show)())
{
    const QString name = QString::fromLatin1(className).section(u':', -1);
    windowClassList()[name] = WindowClass{name, show};
    return true;
}
} // namespace detail

bool Forms::isLoaded(const Form *form)
{
    if (!form)
        return false;
    for (const QPointer<Form> &p : registry().loaded)
        if (p == form)
            return true;
    return false;
}

QList<Form *> Forms::loaded()
{
    QList<Form *> out;
    for (const QPointer<Form> &p : registry().loaded)
        if (p && !p->m_unloaded)
            out.append(p.data());
    return out;
}

Form *Forms::active()
{
    Form *f = registry().active.data();
    return f && !f->m_unloaded ? f : nullptr;
}

void Forms::setLastUnloadedHandler(std::function<void()> handler)
{
    registry().lastUnloaded = std::move(handler);
}

void Forms::destroyAll()
{
    QList<QPointer<Form>> all = registry().loaded;
    for (const auto &[type, p] : registry().defaults)
        all.append(p);
    for (const QPointer<Form> &p : all)
        delete p.data(); // null when already gone
    registry().defaults.clear();
    registry().loaded.clear();
    registry().active = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace detail {
std::map<std::type_index, std::shared_ptr<void>> &keptStates()
{
    static std::map<std::type_index, std::shared_ptr<void>> m;
    return m;
}
std::shared_ptr<void> &keptSlot(std::type_index type)
{
    return keptStates()[type];
}
} // namespace detail

void resetKeptState()
{
    detail::keptStates().clear();
}

bool IsFormLoaded(const Form *form)
{
    return Forms::isLoaded(form);
}

} // namespace corvane
