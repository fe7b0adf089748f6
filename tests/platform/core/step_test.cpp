// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Step.h"

#include "platform/core/Services.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace corvane;

// Checks the two parts of error dispatch. A Step remembers the number of the statement being run,
// so a handler can match an error by number and place together, and currentError() turns the
// exception being handled into an Error.
TEST(Step, DispatchesOnNumberAndStatement)
{
    Step at;
    EXPECT_EQ(at.erl(), 0);
    at = 10;
    const Error e(53, "File not found");
    EXPECT_TRUE(at.is(e, 53, 10));
    EXPECT_FALSE(at.is(e, 53, 20));
    EXPECT_FALSE(at.is(e, 75, 10));
    // With a list, one matching statement is enough.
    EXPECT_TRUE(at.is(e, 53, {5, 10}));
    EXPECT_FALSE(at.is(e, 53, {5, 20}));
    at = 20;
    EXPECT_EQ(int(at), 20);
}

TEST(Step, CurrentErrorTurnsEveryExceptionIntoAnError)
{
    // currentError() has to be called inside a catch block, where an exception is still in flight.
    auto caught = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            return currentError();
        }
        return Error(0, {});
    };
    EXPECT_EQ(caught([] { throw Error(3021, "No current record."); }).number(), 3021);
    const Error other = caught([] { throw std::runtime_error("boom"); });
    EXPECT_EQ(other.number(), 51);
    EXPECT_EQ(other.description(), "boom");
    EXPECT_EQ(caught([] { throw std::bad_alloc(); }).number(), 7);
    // ProgramEnded is no error: it must pass through currentError() so that the program can still
    // end.
    EXPECT_THROW(
        {
            try {
                throw ProgramEnded{};
            } catch (...) {
                currentError();
            }
        },
        ProgramEnded);
    EXPECT_EQ(runtimeErrorText(75), "Path/File access error");
}
