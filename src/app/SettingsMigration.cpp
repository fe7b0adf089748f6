// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SettingsMigration.h"
#include "platform/core/TextFile.h"

#include "app/shared/AppState.h"
#include "app/shared/ErrorReport.h"
#include "app/StepError.h"
#include "platform/core/DateText.h"
#include "platform/core/Services.h"
#include "platform/core/Step.h"
#include "platform/core/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace corvane {

namespace {

// Moves old settings files to prefixed names within one folder and stamps the date once that has
// worked. fixfiles builds the migrator and runs it; run first copies a fixed list of files and
// then renames two families of numbered layouts. A file failure becomes an Error in failOn, picks
// up a step number on its way out as a StepError, and is unpacked again in fixfiles for the
// report. Progress is kept on disk rather than in members, so the stages test which files exist
// before they act.
const QString kSource = QStringLiteral("fixfiles");
const QString kPrefix = QStringLiteral("music_");

// A permission failure keeps its own error number and all other file errors share one. Call it
// while file still holds the error of the failed operation, since both the number and the text are
// read from it.
[[noreturn]] void failOn(const QFileDevice &file, const QString &path)
{
    const int number = file.error() == QFileDevice::PermissionsError ? err::PermissionDenied
                                                                      : err::PathFileAccessError;
    throw Error(number, QStringLiteral("%1: %2").arg(path, file.errorString()), kSource);
}

// Copies src over dst; dst is replaced only by a finished copy.
void copyReplacing(const QString &src, const QString &dst)
{
    QFile in(src);
    if (!textfile::openForReading(in))
        failOn(in, src);
    QSaveFile out(dst);
    if (!out.open(QIODevice::WriteOnly))
        failOn(out, dst);
    const QByteArray data = in.readAll();
    // readAll does not signal failure through its result, so a read that broke off shows only in
    // error(); without this test a shortened copy would be committed over dst.
    if (in.error() != QFileDevice::NoError)
        failOn(in, src);
    if (out.write(data) != data.size() || !out.commit())
        failOn(out, dst);
}

} // namespace

SettingsMigration::SettingsMigration(const QString &programFolder) : m_folder(programFolder) {}

const QStringList &SettingsMigration::oldFiles()
{
    static const QStringList files{
        QStringLiteral("fieldord.txt"), QStringLiteral("searchord.txt"), QStringLiteral("col.txt"),
        QStringLiteral("fields.txt"),   QStringLiteral("favorite.txt"),  QStringLiteral("cdimport.txt"),
        QStringLiteral("cdask.txt"),    QStringLiteral("frequent.txt"),  QStringLiteral("addnew.txt"),
        QStringLiteral("item.cnt"),     QStringLiteral("rpimport.txt"),
    };
    return files;
}

QString SettingsMigration::markerPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("settingsmoved.txt"));
}

void SettingsMigration::run()
{
    // Must be read before the marker is written below. Afterwards the answer would be false even
    // on a first run, and existing targets would be kept instead of replaced.
    const bool firstRun = !QFileInfo::exists(markerPath());
    atStep(100, [&] {
        if (firstRun) {
            QSaveFile marker(markerPath());
            if (!marker.open(QIODevice::WriteOnly))
                failOn(marker, markerPath());
            marker.write("started\r\n");
            if (!marker.commit())
                failOn(marker, markerPath());
        }
        for (const QString &name : oldFiles())
            copyOldFile(name, firstRun);
    });
    renameLayouts(QStringLiteral(".lay"), 500);
    renameLayouts(QStringLiteral(".grd"), 600);
}

void SettingsMigration::copyOldFile(const QString &name, bool replace)
{
    const QDir dir(m_folder);
    const QString from = dir.filePath(name);
    const QString to = dir.filePath(kPrefix + name);
    if (!QFileInfo::exists(from))
        return;
    if (!replace && QFileInfo::exists(to))
        return;
    copyReplacing(from, to);
}

void SettingsMigration::renameLayouts(const QString &extension, int line)
{
    const QDir dir(m_folder);
    for (int n = 1; n <= kLastLayout; ++n) {
        const QString from = dir.filePath(QString::number(n) + extension);
        const QString to = dir.filePath(kPrefix + QString::number(n) + extension);
        // A vanished old file or a taken new name leaves that layout as it is.
        if (!QFileInfo::exists(from) || QFileInfo::exists(to))
            continue;
        // QFile::rename refuses a target that exists. Both tests are repeated after a failure
        // because another run in the same folder may have moved the file since the first check,
        // and that does not count as an error.
        QFile file(from);
        if (!file.rename(to)) {
            if (!QFileInfo::exists(from) || QFileInfo::exists(to))
                continue;
            try {
                // failOn serves here to build the Error, which is caught at once and given the
                // step number of this extension.
                failOn(file, from);
            } catch (const Error &e) {
                throw StepError{e, line};
            }
        }
    }
}

void fixfiles()
{
    Step at;
    try {
        try {
            SettingsMigration(services().programFolder).run();
        } catch (const StepError &s) {
            // The step number is saved before the plain Error is thrown on, because the outer
            // catch passes it to the report.
            at = s.line;
            throw s.error;
        }
        at = 700;
        const QString today = datetext::yyyymmdd(services().clock->today());
        // The store comes before the slot: if set throws, slot 32 is still as it was.
        services().settings->set(QStringLiteral("FieldUpdateDate"), today);
        state().ini[32] = today;
    } catch (...) {
        const Error e = currentError();
        reportError(QStringLiteral("frmmusic.fixfiles"), e, at, QStringLiteral("-"));
    }
}

} // namespace corvane
