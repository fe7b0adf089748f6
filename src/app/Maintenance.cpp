// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Maintenance.h"

#include "app/StepError.h"
#include "platform/core/Error.h"
#include "platform/db/Dao.h"
#include "platform/db/DatabaseFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace corvane {

Maintenance::Maintenance(const QString &catalogue, const QString &safetyCopy)
    : m_catalogue(catalogue), m_safetyCopy(safetyCopy)
{
}

QString Maintenance::workFolderPrefix()
{
    return QStringLiteral(".maintenance-");
}

void Maintenance::run()
{
    // Comes first because the repair changes the catalogue in place. A step that throws ends the
    // run, so each later step can count on the ones before it.
    atStep(SafetyCopy, [&] { dao::copyDatabaseFile(m_catalogue, m_safetyCopy); });
    atStep(Repair, [&] { m_refused = dao::Database::repairDatabase(m_catalogue); });

    const QDir folder = QFileInfo(m_catalogue).absoluteDir();
    // Held outside the lambda because the next steps need the folder. If one of them throws,
    // QTemporaryDir's destructor removes it.
    std::unique_ptr<QTemporaryDir> work;
    atStep(WorkFile, [&] {
        // The prefix starts with a dot, which hides the folders on Unix, so they are listed only
        // with QDir::Hidden. Listing comes before the new folder is made, which keeps that one off
        // the list.
        const QStringList stale =
            folder.entryList({workFolderPrefix() + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &name : stale)
            QDir(folder.filePath(name)).removeRecursively();
        work = std::make_unique<QTemporaryDir>(folder.filePath(workFolderPrefix() + QStringLiteral("XXXXXX")));
        if (!work->isValid())
            throw Error(err::PathFileAccessError,
                        QStringLiteral("Path/File access error: cannot make a work folder in %1: %2")
                            .arg(QDir::toNativeSeparators(folder.path()), work->errorString()),
                        QStringLiteral("maintenance"));
    });
    const QString workFile = work->filePath(QFileInfo(m_catalogue).fileName());
    // Compacts into the work file, so a failure here leaves the repaired catalogue in place.
    atStep(Compact, [&] { dao::Database::compactDatabase(m_catalogue, workFile); });
    atStep(CopyBack, [&] { dao::copyDatabaseFile(workFile, m_catalogue); });
    atStep(Cleanup, [&] {
        // Removed explicitly because a destructor could not report a failure. The compacted
        // catalogue is already back by then.
        if (!work->remove())
            throw Error(err::PathFileAccessError,
                        QStringLiteral("Path/File access error: cannot delete %1").arg(QDir::toNativeSeparators(work->path())),
                        QStringLiteral("maintenance"));
    });
}

} // namespace corvane
