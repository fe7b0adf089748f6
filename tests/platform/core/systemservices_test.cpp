// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/SystemServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;

namespace {
// Sets an environment variable for one scope.
class EnvVar {
public:
    EnvVar(const char *name, const QByteArray &value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~EnvVar()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};
} // namespace

TEST(ProgramFolder, HomeVariableThenWritableExecutableFolderThenUserData)
{
    QTemporaryDir tmp;
    const QString home = QDir(tmp.path()).filePath("home/corvane");
    {
        EnvVar h("CORVANE_HOME", home.toUtf8());
        EXPECT_EQ(resolveProgramFolder(tmp.path()), QDir::cleanPath(home));
        EXPECT_TRUE(QDir(home).exists());
    }
    EnvVar h("CORVANE_HOME", QByteArray());
    EXPECT_EQ(resolveProgramFolder(tmp.path()), QDir::cleanPath(tmp.path()));
    EnvVar data("XDG_DATA_HOME", QDir(tmp.path()).filePath("data").toUtf8());
    const QString fallback = resolveProgramFolder(QDir(tmp.path()).filePath("no/such/folder"));
    EXPECT_EQ(fallback, QDir::cleanPath(QDir(tmp.path()).filePath("data/CORVANE")));
    EXPECT_TRUE(QDir(fallback).exists());
}

TEST(UserFolder, AFolderOfTheUsersOwnNeverInsideTheProgramFolder)
{
    QTemporaryDir tmp;
    const auto at = [&tmp](const char *name) { return QDir::cleanPath(QDir(tmp.path()).filePath(name)); };
    QDir().mkpath(at("home/.config"));
    QDir().mkpath(at("elsewhere"));
    // A link to the configuration folder still names it.
    QFile::link(at("home/.config"), at("linked"));
    EnvVar home("HOME", at("home").toUtf8());
    EnvVar config("XDG_CONFIG_HOME", at("home/.config").toUtf8());
    const std::pair<QString, QString> cases[] = {
        {at("elsewhere"), at("home/.config/CORVANE")},
        {at("home/.config/CORVANE"), at("home/.corvane")},
        {at("home/.config"), at("home/.corvane")},
        {at("linked"), at("home/.corvane")},
        {at("home/.config/CORVANE/../CORVANE"), at("home/.corvane")},
        {at("home"), QString()},
    };
    for (const auto &[program, user] : cases)
        EXPECT_EQ(resolveUserFolder(program), user) << program.toStdString();
}

TEST(SettingsStore, KeepsValuesUnderSettingsAndGivesTheDefaultForMissingOnes)
{
    QTemporaryDir tmp;
    const QString file = QDir(tmp.path()).filePath("store.ini");
    {
        QSettingsStore store(file);
        EXPECT_EQ(store.get("Name", "fallback"), "fallback");
        store.set("Name", "CORVANE");
        store.set("CurrentDatabasePath", "");
    }
    QSettingsStore again(file);
    EXPECT_EQ(again.get("Name"), "CORVANE");
    EXPECT_EQ(again.get("CurrentDatabasePath", "x"), "");
    QSettings raw(file, QSettings::IniFormat);
    EXPECT_EQ(raw.value("Settings/Name").toString(), "CORVANE");
}

TEST(SettingsStore, EachProgramFolderNamedByTheHomeVariableKeepsItsOwnStore)
{
    QTemporaryDir tmp;
    const QString a = QDir(tmp.path()).filePath("a");
    const QString b = QDir(tmp.path()).filePath("b");
    {
        EnvVar h("CORVANE_HOME", a.toUtf8());
        EXPECT_EQ(settingsStoreFile(), QDir(a).filePath("corvane-settings.ini"));
        openSettingsStore()->set("CurrentDatabaseName", "other.mdb");
        EXPECT_EQ(openSettingsStore()->get("CurrentDatabaseName"), "other.mdb");
    }
    {
        // A fresh folder starts with nothing of the first one's choices.
        EnvVar h("CORVANE_HOME", b.toUtf8());
        EXPECT_EQ(openSettingsStore()->get("CurrentDatabaseName"), "");
    }
    QSettings raw(QDir(a).filePath("corvane-settings.ini"), QSettings::IniFormat);
    EXPECT_EQ(raw.value("Settings/CurrentDatabaseName").toString(), "other.mdb");

    EnvVar none("CORVANE_HOME", QByteArray());
    EXPECT_TRUE(settingsStoreFile().isEmpty());
}
