// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/BackupFiles.h"

#include "platform/core/Error.h"
#include "platform/core/Services.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStorageInfo>
#include <QStringConverter>
#include <QTextStream>

namespace corvane {

namespace backupnames {

QString stamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

QString monthStamp(const QDateTime &when, const QLocale &locale)
{
    QString month = locale.monthName(when.date().month(), QLocale::ShortFormat);
    month.remove(QLatin1Char('.'));
    return when.toString(QStringLiteral("yyyy")) + month + when.toString(QStringLiteral("dd_HHmmss"));
}

QString anotherLocation(const QString &dbbase, const QString &dbfile, const QDateTime &when)
{
    return dbbase + QStringLiteral("_backup_") + dbfile + QLatin1Char(' ') + stamp(when) + QStringLiteral(".mdb");
}

QString catalogueFolder(const QString &dbfile, const QDateTime &when)
{
    return QStringLiteral("data_backup_") + dbfile + QLatin1Char(' ') + stamp(when) + QStringLiteral(".mdb");
}

QString restoreSafetyCopy(const QString &dbbase, const QDateTime &when, const QLocale &locale)
{
    return dbbase + QStringLiteral("_backup_") + monthStamp(when, locale) + QStringLiteral(".mdb");
}

QString repairSafetyCopy(const QString &dbbase, const QDateTime &when, const QLocale &locale)
{
    return dbbase + QStringLiteral("_backupB4Repair_") + monthStamp(when, locale) + QStringLiteral(".mdb");
}

QString oldBackupFile(const QString &dbbase, const QDateTime &when)
{
    return dbbase + QStringLiteral("_backup_") + stamp(when) + QStringLiteral(".mdb");
}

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

LastBackupFile::LastBackupFile(const QString &programFolder, const QString &dbbase)
    : m_path(QDir(programFolder).filePath(dbbase + QStringLiteral(".bkp")))
{
}

std::optional<QString> LastBackupFile::read() const
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString line = QString::fromUtf8(f.readLine());
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    line = line.trimmed();
    if (line.startsWith(QLatin1Char('"'))) {
        const int end = line.indexOf(QLatin1Char('"'), 1);
        return end < 0 ? line.mid(1) : line.mid(1, end - 1);
    }
    const int comma = line.indexOf(QLatin1Char(','));
    return (comma < 0 ? line : line.left(comma)).trimmed();
}

void LastBackupFile::write(const QString &line) const
{
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        throw Error(err::PathFileAccessError, f.errorString(), QStringLiteral("LastBackupFile"));
    f.write(line.toUtf8() + "\r\n");
    if (!f.commit())
        throw Error(err::PathFileAccessError, f.errorString(), QStringLiteral("LastBackupFile"));
}

QString formatShortDate(const QDate &date, const QString &pattern)
{
    QString qtPattern;
    for (const QChar c : pattern) {
        switch (c.unicode()) {
        case 'D': case 'd': qtPattern += QLatin1Char('d'); break;
        case 'M': case 'm': qtPattern += QLatin1Char('M'); break;
        case 'Y': case 'y': qtPattern += QLatin1Char('y'); break;
        default:
            if (c.isLetter())
                qtPattern += QLatin1Char('\'') + c + QLatin1Char('\'');
            else if (c == QLatin1Char('\''))
                qtPattern += QStringLiteral("''");
            else
                qtPattern += c;
        }
    }
    return date.toString(qtPattern);
}

namespace removabledrive {

QString detect()
{
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (volume.isValid() && volume.isReady()
            && (root.startsWith(QStringLiteral("/media/")) || root.startsWith(QStringLiteral("/run/media/"))))
            return root;
    }
    return {};
}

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
    if (services().settings)
        services().settings->set(QString::fromLatin1(kSettingKey), folder);
}

} // namespace removabledrive

} // namespace corvane
