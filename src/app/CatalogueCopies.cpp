// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CatalogueCopies.h"

#include "app/StepError.h"
#include "platform/core/Error.h"
#include "platform/db/DatabaseFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace corvane {

// Decides whether a file may take the place of the catalogue, and makes the copies in both
// directions. A restore calls checkRestoreSource first, shows restoreRefusal for a result other
// than Catalogue, and then calls restoreCatalogue; a backup can ask isCatalogueItself and
// checkWritable before backupCatalogue. The two copying functions test again that source and
// target are different files, so that rule does not depend on the earlier calls.
RestoreSource checkRestoreSource(const QString &chosen, const QString &catalogue)
{
    switch (dao::fileKind(chosen)) {
    case dao::FileKind::Missing:
        return RestoreSource::Missing;
    case dao::FileKind::Access:
        return RestoreSource::AccessFile;
    case dao::FileKind::SQLite:
        break;
    default:
        return RestoreSource::NotCatalogue;
    }
    // Must come before the table test, because the current catalogue would pass that one as a
    // normal source.
    if (dao::sameFile(chosen, catalogue))
        return RestoreSource::SameAsCatalogue;
    return dao::holdsMusicTable(chosen) ? RestoreSource::Catalogue : RestoreSource::NotCatalogue;
}

QString restoreRefusal(RestoreSource check, const QString &chosen)
{
    const QString file = QDir::toNativeSeparators(chosen);
    switch (check) {
    case RestoreSource::Catalogue:
        return {};
    case RestoreSource::Missing:
        return QStringLiteral("Can't find ") + file + QStringLiteral(".  Nothing was restored.");
    case RestoreSource::SameAsCatalogue:
        return file + QStringLiteral(" is the current database itself.  Nothing was restored.");
    case RestoreSource::AccessFile:
        return file + QStringLiteral(" is an MS Access database.  It was NOT copied over the current database.  "
                                     "To bring its songs in, use the Add/Import menu: Import another MDB database.");
    case RestoreSource::NotCatalogue:
        return file + QStringLiteral(" is not a CORVANE database (it has no MUSIC table).  "
                                     "Nothing was restored and the current database was not changed.");
    }
    return {};
}

bool isCatalogueItself(const QString &target, const QString &catalogue)
{
    return dao::sameFile(target, catalogue);
}

void backupCatalogue(const QString &catalogue, const QString &target)
{
    if (isCatalogueItself(target, catalogue))
        throw Error(err::PathFileAccessError,
                    QStringLiteral("%1 is the database itself").arg(QDir::toNativeSeparators(target)),
                    QStringLiteral("backup"));
    dao::copyDatabaseFile(catalogue, target);
}

void checkWritable(const QString &target)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo(folder).isDir())
        throw Error(err::PathNotFound, QStringLiteral("Path not found"), QStringLiteral("backup"));
    // The temporary file gets a unique name, so it replaces no existing file, and it is removed
    // when probe goes out of scope. Only the folder is tested, not an existing target file.
    QTemporaryFile probe(folder + QStringLiteral("/.write-test-XXXXXX"));
    if (!probe.open())
        throw Error(err::PathFileAccessError, QStringLiteral("Path/File access error"), QStringLiteral("backup"));
}

void restoreCatalogue(const QString &chosen, const QString &catalogue, const QString &safetyCopy,
                      int safetyLine, int restoreLine)
{
    // Without a current catalogue there is nothing to save. When this step throws, the overwrite
    // below is not reached.
    if (QFileInfo::exists(catalogue))
        atStep(safetyLine, [&] { dao::copyDatabaseFile(catalogue, safetyCopy); });
    atStep(restoreLine, [&] {
        // Tested inside the step so that the error carries restoreLine.
        if (dao::sameFile(chosen, catalogue))
            throw Error(err::PathFileAccessError, QStringLiteral("the file chosen is the database itself"),
                        QStringLiteral("restore"));
        dao::copyDatabaseFile(chosen, catalogue);
    });
}

} // namespace corvane
