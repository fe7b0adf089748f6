// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shared/AppState.h"

#include "app/shared/MainWindowFiles.h"
#include "app/shared/PlaylistLogin.h"
#include "platform/core/Services.h"

#include <QDir>

namespace corvane {

namespace {
// Keeps the one AppState of the run in a function-local static, built on first use and handed out
// by reference. resetState assigns a fresh value to that same object, so references taken earlier
// stay valid and see the reset.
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

// The file sits in the program folder, not beside the catalogue: base "music" with "_fieldord.txt"
// gives "music_fieldord.txt" there.
QString AppState::catalogFile(const QString &suffix) const
{
    return programFile(dbbase + suffix);
}

// Meant for counts above the limit: 103 categories give 103 - 100 = 3 left out.
QString categoriesPastTheListMessage(int categories)
{
    const int past = categories - AppState::kMaxCategories;
    return QStringLiteral("This catalogue has ") + QString::number(categories)
           + QStringLiteral(" categories. The program uses the first ") + QString::number(AppState::kMaxCategories)
           + QStringLiteral(" of them; the other ") + QString::number(past)
           + QStringLiteral(" stay in the catalogue unchanged but cannot be searched, shown or edited here.");
}

QString categoryListFullMessage()
{
    return QStringLiteral("This catalogue already has ") + QString::number(AppState::kMaxCategories)
           + QStringLiteral(" categories, the most the program can use. Delete a category you no longer need "
                            "before you add another one.");
}

} // namespace corvane
