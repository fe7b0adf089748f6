// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A failure of a numbered step: the error and the statement number at which
// it arose, which the caller's messages and the error report show.

#include "platform/core/Error.h"

namespace corvane {

struct StepError {
    Error error;
    int line = 0;
};

// Runs f; an Error it throws leaves as a StepError of the given line.
template <typename F>
void atStep(int line, F &&f)
{
    try {
        f();
    } catch (const Error &e) {
        throw StepError{e, line};
    }
}

} // namespace corvane
