// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Statement numbers and error dispatch.
//
// Every procedure that reacts to errors keeps the number of the step it is
// at in a Step (0 before the first numbered step). When something fails, the
// trap turns whatever was thrown into a corvane::Error with currentError()
// and chooses its reaction by (error number, statement number); the error
// report records the statement number.
//
//     void Welcome::firstrun()
//     {
//         Step at;
//         try {
//             at = 10;
//             if (!textfile::exists(path))       // ...
//                 throw Error(err::FileNotFound, runtimeErrorText(53));
//             at = 20;
//             textfile::writeLines(path, {today});
//         } catch (...) {
//             const Error e = currentError();   // ProgramEnded passes through
//             if (at.is(e, err::FileNotFound, 10)) { /* expected: create it */ }
//             else reportError(QStringLiteral("welcome.firstrun"), e, at, QStringLiteral("-"));
//         }
//     }
//
// A procedure that runs a few numbered steps one after another with a retry
// simply loops around the try block; the Step keeps the last number set.

#include "platform/core/Error.h"

#include <initializer_list>

namespace corvane {

class Step {
public:
    Step() = default;
    Step &operator=(int line) noexcept
    {
        m_line = line;
        return *this;
    }
    // The statement number, as the error report wants it.
    int erl() const noexcept { return m_line; }
    operator int() const noexcept { return m_line; }

    // True when e has the given number and arose at the given step.
    bool is(const Error &e, int number, int line) const noexcept
    {
        return e.number() == number && m_line == line;
    }
    // True when e has the given number and arose at one of the given steps.
    bool is(const Error &e, int number, std::initializer_list<int> lines) const noexcept
    {
        if (e.number() != number)
            return false;
        for (int l : lines)
            if (l == m_line)
                return true;
        return false;
    }

private:
    int m_line = 0;
};

// Inside a catch (...) block: the exception in flight as an Error. An Error
// is returned as it is; a ProgramEnded (the program is ending) is thrown on;
// out of memory becomes error 7; any other exception error 51 with its text.
Error currentError();

} // namespace corvane
