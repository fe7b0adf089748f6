// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ui/Forms.h"

#include "platform/core/Services.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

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
    if (!centralWidget())
        setCentralWidget(new QWidget(this));
    return centralWidget();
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

void Form::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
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
    // A stale activation (another window became active since) is ignored.
    if (event->type() == QEvent::WindowActivate && m_loaded && !m_loading && !m_unloaded
        && registry().active != this && QApplication::activeWindow() == this)
        Forms::activate(this);
    return handled;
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

void Forms::show(Form *form)
{
    if (!form)
        return;
    load(form);
    if (form->m_unloaded)
        return;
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
    if (registry().active != form)
        activate(form);
    if (alive)
        services().dialogs->showModal(form, form->objectName());
    if (alive && !form->isVisible())
        form->setWindowModality(before);
}

void Forms::hide(Form *form)
{
    if (form)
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
