// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/SystemServices.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace corvane {

QSettingsStore::QSettingsStore()
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("CORVANE"),
                 QStringLiteral("CORVANE"))
{
}

QSettingsStore::QSettingsStore(const QString &iniFile) : m_settings(iniFile, QSettings::IniFormat) {}

QString QSettingsStore::get(const QString &key, const QString &defaultValue) const
{
    return m_settings.value(QStringLiteral("Settings/") + key, defaultValue).toString();
}

void QSettingsStore::set(const QString &key, const QString &value)
{
    m_settings.setValue(QStringLiteral("Settings/") + key, value);
    m_settings.sync();
}

namespace {
bool writableFolder(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Ask the file system rather than trust permission bits.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".corvane-probe-XXXXXX")));
    return probe.open();
}
} // namespace

namespace {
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

std::shared_ptr<SettingsStore> openSettingsStore()
{
    const QString file = settingsStoreFile();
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
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    return parent.isEmpty() ? info.absoluteFilePath() : QDir(parent).filePath(info.fileName());
}

bool sameOrInside(const QString &folder, const QString &outer)
{
    const QString f = realPath(folder);
    const QString o = realPath(outer);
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
        if (programFolder.isEmpty() || !sameOrInside(folder, programFolder))
            return QDir::cleanPath(folder);
    }
    return {};
}

} // namespace corvane
