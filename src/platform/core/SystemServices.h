// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real settings store, clock and program folder (no widgets). The
// dialogs, shell and program end are in platform/ui/RealServices.h.

#include "platform/core/Services.h"

#include <QSettings>

namespace corvane {

// Per-user settings: application "CORVANE", section "Settings" (QSettings
// in its native per-user place). Every value is written through at once.
class QSettingsStore final : public SettingsStore {
public:
    QSettingsStore();
    // A store kept in an INI file of our choosing.
    explicit QSettingsStore(const QString &iniFile);
    QString get(const QString &key, const QString &defaultValue = {}) const override;
    void set(const QString &key, const QString &value) override;

private:
    mutable QSettings m_settings;
};

class SystemClock final : public ClockService {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// The program folder: CORVANE_HOME when set (created when missing); else
// the executable's folder when it can be written; else the per-user data
// folder (created when missing).
QString resolveProgramFolder(const QString &executableFolder);

// The settings store of a run. A program folder named by CORVANE_HOME is an
// installation of its own: its store is the INI file settingsStoreFile()
// inside it, so a run there never reads the current catalogue another
// folder chose. Without CORVANE_HOME, the per-user store. A store file (or
// its lock file) that is no regular file, a pipe or a folder, is never
// opened: it is moved aside, the run starts on the default settings and
// *problem says so. When it cannot be moved, the result is null and
// *problem says why the program cannot start.
std::shared_ptr<SettingsStore> openSettingsStore(QString *problem = nullptr);
// That INI file ("corvane-settings.ini" in CORVANE_HOME); empty when
// CORVANE_HOME is not set.
QString settingsStoreFile();

// The per-user folder of what only this user may read: CORVANE in the
// user's configuration folder (~/.config/CORVANE), else ".corvane" in the
// home folder when the first is the program folder or lies inside it
// (the folder is made private to the user, which a program folder others
// share must not be); empty when both are. Not created here.
QString resolveUserFolder(const QString &programFolder);

} // namespace corvane
