// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/M3uList.h"

#include "app/shared/MainWindowFiles.h"
#include "platform/core/TextFile.h"
#include "playlists/PlaylistFiles.h"

#include <QDir>

namespace corvane::playlists {

// Builds the paths of the lists, tests song paths and list names, and appends to or copies the
// current list. The writing functions do not run the tests, so a caller has to call
// isUsableSongPath before addToCurrentList, and isTooLongForAFile and isUsableListName before
// saveCurrentList.
QString currentM3uPath()
{
    return programFile(QStringLiteral("m3u.txt"));
}

QString m3uFolder()
{
    return programFile(QStringLiteral("m3u"));
}

void addToCurrentList(const QString &path)
{
    textfile::appendLines(currentM3uPath(), {path});
}

bool isUsableSongPath(const QString &path)
{
    if (path.isEmpty())
        return false;
    for (const QChar c : path)
        if (breaksPlaylistLine(c))
            return false;
    return true;
}

bool isUsableListName(const QString &name)
{
    if (name.startsWith(QLatin1Char('.')) || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || breaksPlaylistLine(c))
            return false;
    return true;
}

QString listFileName(const QString &name)
{
    // "Mix.M3U" stays as typed, "Mix" becomes "Mix.m3u".
    if (name.endsWith(QStringLiteral(".m3u"), Qt::CaseInsensitive))
        return name;
    return name + QStringLiteral(".m3u");
}

bool isTooLongForAFile(const QString &fileName)
{
    // Both lengths count because file systems differ in limiting characters or bytes: 150 letters
    // "é" are 150 characters but 300 bytes in UTF-8.
    return fileName.size() > 255 || fileName.toUtf8().size() > 255;
}

QString savedListPath(const QString &fileName)
{
    return m3uFolder() + QDir::separator() + fileName;
}

void saveCurrentList(const QString &fileName)
{
    // Read first: a missing current list leaves no empty list behind.
    const QStringList lines = textfile::readLines(currentM3uPath());
    if (!QDir().mkpath(m3uFolder()))
        throw textfile::openError(savedListPath(fileName), true);
    textfile::writeLines(savedListPath(fileName), lines);
}

} // namespace corvane::playlists
