// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Services.h"

#include "platform/core/Error.h"

#include <QDebug>
#include <QDir>

#include <map>

namespace corvane {

namespace {
// Keeps the installed services and the program-end hooks in function-local statics, built on first
// use, so they can be reached even during static initialisation. installServices() replaces the
// whole set by copy. The desktop openers go through the shell in that set and turn its refusal
// into an Error or a message.
Services &instance()
{
    static Services s;
    return s;
}
} // namespace

Services &services()
{
    return instance();
}

void installServices(const Services &s)
{
    instance() = s;
}

namespace {
struct Hooks {
    int next = 1;
    // Keyed by rising id, so walking the map runs the hooks in the order they were added.
    std::map<int, std::function<void()>> list;
};
Hooks &hooks()
{
    static Hooks h;
    return h;
}
} // namespace

int addProgramEndHook(std::function<void()> hook)
{
    const int id = hooks().next++;
    hooks().list.emplace(id, std::move(hook));
    return id;
}

void removeProgramEndHook(int id)
{
    hooks().list.erase(id);
}

void runProgramEndHooks()
{
    // Copy first: a hook may remove itself.
    const auto list = hooks().list;
    for (const auto &[id, hook] : list) {
        try {
            hook();
        } catch (const std::exception &e) {
            qWarning() << "program end hook failed:" << e.what();
        } catch (...) {
            qWarning() << "program end hook failed";
        }
    }
}

void openThroughDesktop(const QString &fileOrUrl)
{
    if (services().shell && services().shell->open(fileOrUrl))
        return;
    constexpr int kDeviceUnavailable = 68;
    const bool page = fileOrUrl.contains(QStringLiteral("://")) || fileOrUrl.startsWith(QStringLiteral("www."))
                      || fileOrUrl.startsWith(QStringLiteral("mailto:"));
    if (page)
        throw Error(kDeviceUnavailable, QStringLiteral("The web browser could not be started"), fileOrUrl);
    throw Error(kDeviceUnavailable,
                QStringLiteral("No program could open ") + QDir::toNativeSeparators(fileOrUrl), fileOrUrl);
}

bool openThroughDesktopOrSay(const QString &fileOrUrl)
{
    // Only an Error becomes a message; any other exception passes on to the caller.
    try {
        openThroughDesktop(fileOrUrl);
        return true;
    } catch (const Error &e) {
        say(e.description() + QStringLiteral(" (") + fileOrUrl + QStringLiteral(")."));
        return false;
    }
}

} // namespace corvane
