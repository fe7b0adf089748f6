// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/PlaylistFiles.h"

#include "app/shared/ErrorReport.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/TextFile.h"

#include <QFile>

namespace corvane::playlists {

// Implements the handling that two playlist files share, and the test for characters that would
// split a line. Opening and deleting check that the file exists first, so a missing one gets the
// caller's message instead of an error.
bool breaksPlaylistLine(QChar c)
{
    const QChar::Category kind = c.category();
    return kind == QChar::Other_Control || kind == QChar::Separator_Line || kind == QChar::Separator_Paragraph;
}

void viewPlaylistFile(const QString &path, const QString &missing, const QString &location)
{
    try {
        if (!textfile::exists(path)) {
            say(missing);
            return;
        }
        openThroughDesktop(path);
    } catch (...) {
        const Error e = currentError();
        reportError(location, e, 0, QStringLiteral("-"));
    }
}

// An existing file that cannot be removed stays in place, and deleted is said only once the
// removal has succeeded.
void deletePlaylistFile(const QString &path, const QString &deleted, const QString &missing)
{
    if (!textfile::exists(path)) {
        say(missing);
        return;
    }
    QFile file(path);
    if (!file.remove()) {
        say(QStringLiteral("view playlist error ") + file.errorString());
        return;
    }
    say(deleted);
}

} // namespace corvane::playlists
