// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/SystemServices.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cstdio>

namespace corvane {

// Settles where a run keeps its files and opens its settings store. CORVANE_HOME decides first:
// when set, it is both the program folder and the place of the INI store; otherwise the folders
// come from the executable or from QStandardPaths. openSettingsStore() moves anything that is no
// regular file off the store and lock paths before it builds a QSettingsStore. resolveUserFolder()
// compares resolved paths, so that links are seen through.
QSettingsStore::QSettingsStore()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("CORVANE"),
                 QStringLiteral("CORVANE"))
{
}

QSettingsStore::QSettingsStore(const QString &iniFile) : m_settings(iniFile, QSettings::IniFormat) {}

QString QSettingsStore::get(const QString &key, const QString &defaultValue) const
{
    // The prefix is a QSettings group, so in the INI file the keys stand under [Settings]; set()
    // has to use the same one.
    return m_settings.value(QStringLiteral("Settings/") + key, defaultValue).toString();
}

void QSettingsStore::set(const QString &key, const QString &value)
{
    m_settings.setValue(QStringLiteral("Settings/") + key, value);
    // Without sync(), QSettings would hold the change back and write it some time later.
    m_settings.sync();
}

namespace {
bool writableFolder(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Ask the file system rather than trust permission bits.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".corvane-probe-XXXXXX")));
    // QTemporaryFile fills the XXXXXX with a free name and deletes the file when probe goes out of
    // scope.
    return probe.open();
}
} // namespace

namespace {
// A relative CORVANE_HOME is made absolute against the current folder at the time of the call;
// unset and empty both give the empty text.
QString homeFolder()
{
    const QString home = qEnvironmentVariable("CORVANE_HOME");
    return home.isEmpty() ? QString() : QDir::cleanPath(QDir(home).absolutePath());
}
} // namespace

QString resolveProgramFolder(const QString &executableFolder)
{
    const QString home = homeFolder();
    if (!home.isEmpty()) {
        QDir().mkpath(home);
        return home;
    }
    if (writableFolder(executableFolder))
        return QDir::cleanPath(executableFolder);
    QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        data = QDir::home().filePath(QStringLiteral(".local/share"));
    const QString folder = QDir(data).filePath(QStringLiteral("CORVANE"));
    QDir().mkpath(folder);
    return QDir::cleanPath(folder);
}

QString settingsStoreFile()
{
    const QString home = homeFolder();
    return home.isEmpty() ? QString() : QDir(home).filePath(QStringLiteral("corvane-settings.ini"));
}

namespace {

// Where QSettings keeps the per-user store on this system.
QString nativeStoreFile()
{
    // Has to name the file the default QSettingsStore constructor uses, because
    // openSettingsStore() checks this path and then lets QSettings work out its own.
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::home().filePath(QStringLiteral(".config"));
    return QDir(config).filePath(QStringLiteral("CORVANE/CORVANE.conf"));
}

// True when path names something that is no regular file. Looks without
// opening: QSettings would open a pipe and wait for a writer that never
// comes.
bool existsAsNoFile(const QString &path)
{
    struct stat st {};
    // stat() follows links, so a link to a regular file passes. A path that does not exist gives
    // false and is left for QSettings to create.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode);
}

// Moves what stands at path aside under a free name; that name, or empty
// when it could not be moved.
QString setAside(const QString &path)
{
    QString aside = path + QStringLiteral(".not-a-file");
    // exists() is false for a dangling link, so isSymLink() is asked too; rename() would silently
    // replace a taken name. With the first name taken, the next one tried ends in .not-a-file2.
    for (int n = 2; QFileInfo(aside).exists() || QFileInfo(aside).isSymLink(); ++n)
        aside = path + QStringLiteral(".not-a-file%1").arg(n);
    return ::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0 ? aside
                                                                                                  : QString();
}

} // namespace

std::shared_ptr<SettingsStore> openSettingsStore(QString *problem)
{
    const QString file = settingsStoreFile();
    const QString store = file.isEmpty() ? nativeStoreFile() : file;
    // The store and the lock file QSettings takes beside it when it writes.
    for (const QString &path : {store, store + QStringLiteral(".lock")}) {
        if (!existsAsNoFile(path))
            continue;
        const QString aside = setAside(path);
        if (aside.isEmpty()) {
            if (problem)
                *problem = QStringLiteral("The settings file %1 is not a file and could not be moved aside. "
                                          "Remove it or rename it, then start the program again.")
                               .arg(QDir::toNativeSeparators(path));
            return nullptr;
        }
        if (problem)
            *problem = QStringLiteral("The settings file %1 is not a file. It was moved aside as %2, and the "
                                      "program starts on its default settings.")
                           .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(aside));
    }
    if (file.isEmpty())
        return std::make_shared<QSettingsStore>();
    QDir().mkpath(QFileInfo(file).path());
    return std::make_shared<QSettingsStore>(file);
}

namespace {
// A folder as an absolute path without "." or "..", links resolved (those
// of its parent folder when it does not exist yet).
QString realPath(const QString &folder)
{
    const QFileInfo info(QDir::cleanPath(QDir(folder).absolutePath()));
    if (info.exists())
        return info.canonicalFilePath();
    // canonicalFilePath() is empty for a missing folder, so the parent is resolved and the name
    // put back: if .config links to /data/cfg, a missing .config/CORVANE becomes
    // /data/cfg/CORVANE.
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    return parent.isEmpty() ? info.absoluteFilePath() : QDir(parent).filePath(info.fileName());
}

bool sameOrInside(const QString &folder, const QString &outer)
{
    const QString f = realPath(folder);
    const QString o = realPath(outer);
    // The slash keeps a mere name prefix from matching: /opt/corvane2 is not inside /opt/corvane.
    // The root folder already ends in one.
    return f == o || f.startsWith(o.endsWith(u'/') ? o : o + u'/');
}
} // namespace

QString resolveUserFolder(const QString &programFolder)
{
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::home().filePath(QStringLiteral(".config"));
    const QString candidates[] = {QDir(config).filePath(QStringLiteral("CORVANE")),
                                  QDir::home().filePath(QStringLiteral(".corvane"))};
    for (const QString &folder : candidates) {
        // An empty program folder rules nothing out, so the first candidate is taken.
        if (programFolder.isEmpty() || !sameOrInside(folder, programFolder))
            return QDir::cleanPath(folder);
    }
    return {};
}

} // namespace corvane
