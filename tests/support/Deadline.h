// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For tests of what must never wait forever (a pipe named like a file the
// program opens): the body runs in a child process, which is killed when it
// has not returned within the time given.
//
//     EXPECT_TRUE(returnsWithin(2000, [&] { open(fifo); }));
//
// The child's results do not come back: check them again in the test once
// the body is known to return.

#include <functional>

namespace corvane::test {

// True when body returned (or threw) within ms milliseconds.
bool returnsWithin(int ms, const std::function<void()> &body);

} // namespace corvane::test
