// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/Error.h"

namespace corvane {

// Pairs an error number with its message text and the source that raised it in one throwable
// value. The text is held twice: as a std::string in the base, which what() returns, and as the
// QString that description() gives. runtimeError() looks the text up through runtimeErrorText()
// and returns the Error, so the caller has to throw it.
Error::Error(int number, const QString &description, const QString &source)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description),
      m_source(source)
{
}

} // namespace corvane

namespace corvane {

QString runtimeErrorText(int number)
{
    // Each constant in namespace err has a case here; a new one added without a case gets the
    // general text of the default branch.
    switch (number) {
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 7: return QStringLiteral("Out of memory");
    case 9: return QStringLiteral("Subscript out of range");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 51: return QStringLiteral("Internal error");
    case 52: return QStringLiteral("Bad file name or number");
    case 53: return QStringLiteral("File not found");
    case 54: return QStringLiteral("Bad file mode");
    case 55: return QStringLiteral("File already open");
    case 57: return QStringLiteral("Device I/O error");
    case 58: return QStringLiteral("File already exists");
    case 61: return QStringLiteral("Disk full");
    case 62: return QStringLiteral("Input past end of file");
    case 67: return QStringLiteral("Too many files");
    case 68: return QStringLiteral("Device unavailable");
    case 70: return QStringLiteral("Permission denied");
    case 71: return QStringLiteral("Disk not ready");
    case 75: return QStringLiteral("Path/File access error");
    case 76: return QStringLiteral("Path not found");
    case 91: return QStringLiteral("Object variable or With block variable not set");
    case 94: return QStringLiteral("Invalid use of Null");
    case 380: return QStringLiteral("Invalid property value");
    case 490: return QStringLiteral("Property cannot be set at run time");
    // 482, which the print queue raises, would land here, so its code builds the Error directly
    // with its own words.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

Error runtimeError(int number, const QString &source)
{
    return Error(number, runtimeErrorText(number), source);
}

} // namespace corvane
