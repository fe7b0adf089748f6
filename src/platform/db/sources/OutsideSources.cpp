// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/db/sources/OutsideSources.h"

#include "platform/db/sources/AccessSource.h"
#include "platform/db/sources/FolderSource.h"

#include <mutex>

namespace dao {

// Connects outside databases to the engine through registerSource, with one entry per kind of
// source. The once flag makes the registration run a single time, however many callers or threads
// arrive here. The folder kinds hand the folder and the connect text on to openFolderSource and
// differ only in the FolderKind they ask for.
void registerOutsideSources()
{
    using namespace dao::sources;
    static std::once_flag once;
    std::call_once(once, [] {
        // This entry alone brings a second callback, a test of the path itself. Its opener ignores
        // the connect text.
        registerSource(
            QString(), [](const QString &path, const QString &, bool) { return openAccessDatabase(path); },
            [](const QString &path) { return isAccessDatabase(path); });
        registerSource(QStringLiteral("Text"), [](const QString &folder, const QString &connect, bool) {
            return openFolderSource(FolderKind::Text, folder, connect);
        });
        registerSource(QStringLiteral("dBASE III"), [](const QString &folder, const QString &connect, bool) {
            return openFolderSource(FolderKind::Dbase, folder, connect);
        });
        // The dBASE IV driver reads the same tables.
        registerSource(QStringLiteral("dBASE IV"), [](const QString &folder, const QString &connect, bool) {
            return openFolderSource(FolderKind::Dbase, folder, connect);
        });
    });
}

} // namespace dao
