// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shared/AppState.h"

#include "app/shared/MainWindowFiles.h"
#include "app/shared/PlaylistLogin.h"
#include "platform/core/Services.h"

#include <QDir>

namespace corvane {

namespace {
AppState &instance()
{
    static AppState s;
    return s;
}
} // namespace

AppState &state()
{
    return instance();
}

void resetState()
{
    instance() = AppState{};
    clearPlaylistLogin();
}

QString AppState::catalogPath() const
{
    return ini[99] + QDir::separator() + dbfile;
}

QString AppState::catalogFile(const QString &suffix) const
{
    return programFile(dbbase + suffix);
}

} // namespace corvane
