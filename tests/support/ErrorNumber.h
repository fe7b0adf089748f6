// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/core/Error.h"

#include <functional>

namespace corvane::test {

// The number of the corvane::Error a call throws; 0 when it throws none.
inline int errorNumberOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.number();
    }
    return 0;
}

} // namespace corvane::test
