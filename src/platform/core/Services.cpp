// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Services.h"

#include <QDebug>

#include <map>

namespace corvane {

namespace {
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

} // namespace corvane
