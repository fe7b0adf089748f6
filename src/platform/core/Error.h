// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

namespace corvane {

// The one error type of the program. It carries the number the windows
// dispatch on (run-time numbers such as 53 file not found, 75 path/file
// access error, 9 subscript out of range, 62 input past end of file; database
// numbers such as 3021 or 3343 from the engine), the message text, and the
// source that raised it.
class Error : public std::runtime_error {
public:
    Error(int number, const QString &description, const QString &source = {});

    int number() const noexcept { return m_number; }
    const QString &description() const noexcept { return m_description; }
    const QString &source() const noexcept { return m_source; }

private:
    int m_number;
    QString m_description;
    QString m_source;
};

// Run-time error numbers used across the program.
namespace err {
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int BadFileNameOrNumber = 52;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int FileAlreadyOpen = 55;
constexpr int FileAlreadyExists = 58;
constexpr int DiskFull = 61;
constexpr int InputPastEndOfFile = 62;
constexpr int PermissionDenied = 70;
constexpr int PathFileAccessError = 75;
constexpr int PathNotFound = 76;
constexpr int ObjectVariableNotSet = 91;
constexpr int InvalidProcedureCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int InternalError = 51;
constexpr int DeviceIOError = 57;
constexpr int TooManyFiles = 67;
} // namespace err

// The system's message text for a run-time error number ("File not found"
// for 53, "Path/File access error" for 75); "Application-defined or
// object-defined error" for numbers it does not know.
QString runtimeErrorText(int number);

// An Error with that number and its system text.
Error runtimeError(int number, const QString &source = {});

} // namespace corvane
