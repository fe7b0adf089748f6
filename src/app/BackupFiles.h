// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Names and small files of the backup commands: the dated names proposed for
// copies (stamps "YYYYMMDD_HHMMSS" and "YYYYMMMDD_HHMMSS", see DateText.h), the last-backup file (dbbase + ".bkp" in the program folder) and the
// folder that stands for the removable drive. Plain functions of their
// arguments; the Backup window and the maintenance run call them.

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvane {

namespace backupnames {

// Proposed name of a copy to another location:
// dbbase + "_backup_" + dbfile + " " + stamp + ".mdb".
QString anotherLocation(const QString &dbbase, const QString &dbfile, const QDateTime &when);
// Proposed name of a copy in the catalogue folder: "data_backup_" + dbfile + " " + stamp + ".mdb".
QString catalogueFolder(const QString &dbfile, const QDateTime &when);
// Safety copy made before a restore: dbbase + "_backup_" + month stamp + ".mdb".
QString restoreSafetyCopy(const QString &dbbase, const QDateTime &when);
// Safety copy made before the maintenance: dbbase + "_backupB4Repair_" + month stamp + ".mdb".
QString repairSafetyCopy(const QString &dbbase, const QDateTime &when);
// New name of an old ".bak" file: dbbase + "_backup_" + stamp + ".mdb".
QString oldBackupFile(const QString &dbbase, const QDateTime &when);

// The name typed for a copy in the catalogue folder: trimmed; empty takes the
// proposal; ".mdb" appended unless the name ends in exactly ".mdb".
QString typedBackupName(const QString &answer, const QString &proposal);

// The longest catalogue file name a copy to another location accepts.
constexpr int kMaxFileNameLength = 50;

} // namespace backupnames

// The last-backup file of a catalogue.
class LastBackupFile {
public:
    LastBackupFile(const QString &programFolder, const QString &dbbase);

    QString path() const { return m_path; }
    // First item of the file (text up to the first comma or line end, blanks
    // and quotes removed); nothing when the file does not exist or that
    // item is empty.
    std::optional<QString> read() const;
    // The day of the last backup: the first item read in the user's short
    // date pattern, or in the ISO form ("2026-12-17") whatever the pattern;
    // nothing when there is no file or its item is no date.
    std::optional<QDate> day(const QString &shortDatePattern) const;
    // Replaces the file with one line, the day in the ISO form, ended by
    // CR LF: every reader takes it, whatever the date settings of the day it
    // is read. Throws Error on failure.
    void write(const QDate &day) const;

private:
    QString m_path;
};

// The folder the floppy commands use in place of drive A:.
namespace removabledrive {

// Settings store value holding the chosen folder.
inline constexpr const char *kSettingKey = "RemovableDrive";

// The folder set by the user, else the first mounted removable medium, else
// empty.
QString folder();
// The first mounted removable medium (a volume mounted under /media or
// /run/media), or empty.
QString detect();
void setFolder(const QString &folder);

} // namespace removabledrive

} // namespace corvane
