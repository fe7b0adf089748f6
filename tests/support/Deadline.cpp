// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Deadline.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace corvane::test {

// Forks a child for the body and polls for its end every 10 ms; a child that overruns is killed
// and reaped, and a failed fork counts as false.
bool returnsWithin(int ms, const std::function<void()> &body)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        try {
            body();
        } catch (...) {
        }
        ::_exit(0);
    }
    for (int waited = 0; waited <= ms; waited += 10) {
        // A body that crashes by a signal gives false too.
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status);
        ::usleep(10 * 1000);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return false;
}

} // namespace corvane::test
