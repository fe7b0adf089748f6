// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ShippedFiles.h"

#include "platform/core/Services.h"
#include "platform/core/TextFile.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace corvane {

// Brings the files named in a list beside the executable into the program folder when the two
// folders differ. The first function turns the list into cleaned relative paths; the second tests
// and copies them one at a time, so a failed copy is logged and the rest still go ahead. A list
// that cannot be read acts like an empty one.
QStringList shippedFiles()
{
    QStringList out;
    try {
        for (const QString &line : textfile::readLines(QDir(services().installFolder).filePath(QStringLiteral("shipped.txt")))) {
            const QString entry = line.trimmed();
            // Only plain relative paths inside the folder.
            if (entry.isEmpty() || entry.startsWith(u'#') || QDir::isAbsolutePath(entry)
                || QDir::cleanPath(entry).startsWith(QStringLiteral("..")))
                continue;
            out << QDir::cleanPath(entry);
        }
    } catch (const Error &) {
        // No list: nothing was installed beside the executable.
    }
    return out;
}

QStringList ensureShippedFiles()
{
    const QDir install(services().installFolder);
    const QDir program(services().programFolder);
    QStringList copied;
    // Canonical paths resolve links, so one folder reached by two different paths counts as the
    // same and there is nothing to copy.
    if (QFileInfo(install.absolutePath()).canonicalFilePath() == QFileInfo(program.absolutePath()).canonicalFilePath())
        return copied;
    for (const QString &entry : shippedFiles()) {
        const QString target = program.filePath(entry);
        if (QFileInfo::exists(target) || !textfile::exists(install.filePath(entry)))
            continue;
        try {
            // An entry such as help/a.htm needs its subfolder to exist before the copy.
            QDir().mkpath(QFileInfo(target).absolutePath());
            textfile::copyFile(install.filePath(entry), target);
            copied << entry;
        } catch (const Error &e) {
            qWarning() << "could not copy shipped file" << entry << ":" << e.description();
        }
    }
    return copied;
}

} // namespace corvane
