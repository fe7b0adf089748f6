// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/AudioImportLog.h"

#include "platform/core/Services.h"
#include "platform/core/TextFile.h"

#include <QDir>

namespace corvane::audio {

namespace {

// Builds the lines of errors.txt and appends them. The functions that build a line only join fixed
// words with the path and the values they are given; the file is touched in logImportError alone,
// which passes each line through oneLine first, so a path with a line break in it still takes up
// one entry.
QString oneLine(QString text)
{
    // The pair goes first, so a Windows line break becomes one blank; replacing the single
    // characters first would leave two.
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

QString importLogPath()
{
    return QDir(services().programFolder).filePath(QStringLiteral("errors.txt"));
}

void logImportError(const QString &line)
{
    textfile::appendLines(importLogPath(), {oneLine(line)});
}

QString invalidAudioLine(const QString &path)
{
    return QStringLiteral("invalid audio file ") + path;
}

QString unqueuedNameLine(const QString &path)
{
    return QStringLiteral("file name cannot be imported (it holds | or a line break, or cannot be read) ") + path;
}

QString unreadableFolderLine(const QString &path)
{
    return QStringLiteral("folder cannot be read ") + path;
}

QString shortNameLine(const QString &path)
{
    return QStringLiteral("file name too short to give a title ") + path;
}

QString refusedValueLine(const QString &path, const QString &category, const QString &value, const QString &why)
{
    return QStringLiteral("not imported ") + path + QStringLiteral("  category=") + category
           + QStringLiteral("  value=") + value + QStringLiteral("  ") + why;
}

} // namespace corvane::audio
