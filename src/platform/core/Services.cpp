// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Services.h"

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

} // namespace corvane
