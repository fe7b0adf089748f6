// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Step.h"

#include "platform/core/Services.h"

#include <exception>
#include <new>

namespace corvane {

// Throws the exception in flight again to sort it by type; with none in flight, the bare throw
// ends the program. std::bad_alloc is caught before its base std::exception, which would otherwise
// take it.
Error currentError()
{
    try {
        throw;
    } catch (const Error &e) {
        return e;
    } catch (const ProgramEnded &) {
        throw;
    } catch (const std::bad_alloc &) {
        return runtimeError(err::OutOfMemory);
    } catch (const std::exception &e) {
        return Error(err::InternalError, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return runtimeError(err::InternalError);
    }
}

} // namespace corvane
