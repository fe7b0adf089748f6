// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BackupFiles.h"
#include "platform/core/TextFile.h"

#include "platform/core/DateText.h"
#include "platform/core/Error.h"
#include "platform/core/Services.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStorageInfo>

namespace corvane {

namespace backupnames {

using datetext::stamp;

// The file name is put in whole, and the closing .mdb is added regardless: dbbase "songs" and
// dbfile "songs.mdb" give "songs_backup_songs.mdb", a space, the time stamp and ".mdb". The time
// is passed in, so a caller can use one moment throughout.
QString anotherLocation(const QString &dbbase, const QString &dbfile, const QDateTime &when)
{
    return dbbase + QStringLiteral("_backup_") + dbfile + QLatin1Char(' ') + stamp(when) + QStringLiteral(".mdb");
}

QString catalogueFolder(const QString &dbfile, const QDateTime &when)
{
    return QStringLiteral("data_backup_") + dbfile + QLatin1Char(' ') + stamp(when) + QStringLiteral(".mdb");
}

// Has the same form as oldBackupFile() apart from the stamp, which here comes from stampMonthName.
QString restoreSafetyCopy(const QString &dbbase, const QDateTime &when)
{
    return dbbase + QStringLiteral("_backup_") + datetext::stampMonthName(when) + QStringLiteral(".mdb");
}

QString repairSafetyCopy(const QString &dbbase, const QDateTime &when)
{
    return dbbase + QStringLiteral("_backupB4Repair_") + datetext::stampMonthName(when) + QStringLiteral(".mdb");
}

QString oldBackupFile(const QString &dbbase, const QDateTime &when)
{
    return dbbase + QStringLiteral("_backup_") + stamp(when) + QStringLiteral(".mdb");
}

// A blank answer, or one of spaces only, takes the proposal. The ending is tested after that
// choice, so the proposal gets it as well if it lacks it: "march" becomes "march.mdb".
QString typedBackupName(const QString &answer, const QString &proposal)
{
    QString name = answer.trimmed();
    if (name.isEmpty())
        name = proposal;
    if (!name.endsWith(QStringLiteral(".mdb")))
        name += QStringLiteral(".mdb");
    return name;
}

} // namespace backupnames

// Only builds the path; the disk is not touched until read() or write(). Since the name comes from
// dbbase, each catalogue base name has its own record: "songs" gives songs.bkp in the program
// folder.
LastBackupFile::LastBackupFile(const QString &programFolder, const QString &dbbase)
    : m_path(QDir(programFolder).filePath(dbbase + QStringLiteral(".bkp")))
{
}

// Returns the first item of the first line and ignores the rest. A file that cannot be opened
// gives no value, the same as an emptied one, so callers need not tell the two apart.
std::optional<QString> LastBackupFile::read() const
{
    QFile f(m_path);
    if (!textfile::openForReading(f))
        return std::nullopt;
    QString line = QString::fromUtf8(f.readLine());
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    line = line.trimmed();
    if (line.startsWith(QLatin1Char('"'))) {
        // Quotes are handled before commas, so a comma inside them belongs to the item. For
        // "2024-03-05" in quotes the closing quote is at index 11, and mid(1, 10) takes the ten
        // characters between. Without a closing quote the rest of the line is taken.
        const int end = line.indexOf(QLatin1Char('"'), 1);
        return end < 0 ? line.mid(1) : line.mid(1, end - 1);
    }
    const int comma = line.indexOf(QLatin1Char(','));
    const QString item = (comma < 0 ? line : line.left(comma)).trimmed();
    // An emptied file records no backup.
    if (item.isEmpty())
        return std::nullopt;
    return item;
}

std::optional<QDate> LastBackupFile::day(const QString &shortDatePattern) const
{
    const std::optional<QString> item = read();
    if (!item)
        return std::nullopt;
    const auto when = datetext::parseDateTime(*item, shortDatePattern);
    // Text that does not parse, an invalid date and the zero date all count as no day; Form_Load
    // then falls back on the raw text from read().
    if (!when || !when->date().isValid() || when->date() == datetext::zeroDate())
        return std::nullopt;
    return when->date();
}

// The date is stored in ISO form, whatever the user's display format is, as a plain line without
// quotes or commas that read() returns whole.
void LastBackupFile::write(const QDate &day) const
{
    const QString line = day.toString(Qt::ISODate);
    // QSaveFile writes to a temporary file and replaces the real one only in commit(). An error
    // during the write makes commit() fail, so the earlier record survives and the caller gets the
    // exception.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        throw Error(err::PathFileAccessError, f.errorString(), QStringLiteral("LastBackupFile"));
    f.write(line.toUtf8() + "\r\n");
    if (!f.commit())
        throw Error(err::PathFileAccessError, f.errorString(), QStringLiteral("LastBackupFile"));
}

namespace removabledrive {

QString detect()
{
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // The slash at the end of each prefix matters: it takes volumes mounted below these
        // folders, but not a path such as /mediafiles. The first match in the system's order wins,
        // and with none the result is empty.
        if (volume.isValid() && volume.isReady()
            && (root.startsWith(QStringLiteral("/media/")) || root.startsWith(QStringLiteral("/run/media/"))))
            return root;
    }
    return {};
}

// A folder the user chose earlier goes before detection. Without a settings store, or with an
// empty entry, the mounted volumes are searched anew on each call.
QString folder()
{
    if (services().settings) {
        const QString chosen = services().settings->get(QString::fromLatin1(kSettingKey));
        if (!chosen.isEmpty())
            return chosen;
    }
    return detect();
}

void setFolder(const QString &folder)
{
    // Without a settings store the choice is simply not kept, and folder() goes on detecting.
    if (services().settings)
        services().settings->set(QString::fromLatin1(kSettingKey), folder);
}

} // namespace removabledrive

} // namespace corvane
