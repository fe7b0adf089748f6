// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/SystemServices.h"
#include "support/Deadline.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace corvane;

namespace {
// Sets an environment variable for one scope.
class EnvVar {
public:
    // Checks where the program keeps its folders and settings. The locations follow from
    // environment variables and from what exists on disk, so the tests build a temporary tree,
    // point the variables into it through EnvVar and then ask for the folder or store. EnvVar
    // saves the old value before it changes anything and puts it back at the end of its scope, so
    // inner blocks decide how long a setting holds. The settings tests then reopen the store, or
    // read the file directly, to see what really reached the disk.
    EnvVar(const char *name, const QByteArray &value) : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        // A null array removes the variable; an empty but non-null one would set it to an empty
        // text.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // A variable that was not set before is removed again, not left behind as an empty one.
    ~EnvVar()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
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
        // The named folder did not exist before, so resolving it also creates it.
        EXPECT_TRUE(QDir(home).exists());
    }
    EnvVar h("CORVANE_HOME", QByteArray());
    EXPECT_EQ(resolveProgramFolder(tmp.path()), QDir::cleanPath(tmp.path()));
    EnvVar data("XDG_DATA_HOME", QDir(tmp.path()).filePath("data").toUtf8());
    // The given folder does not exist and so cannot be used, which leads to the user's data
    // folder.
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
    // The first choice is CORVANE under the configuration folder, the second .corvane in the home
    // folder. A choice that equals the program folder or lies inside it is passed over, also when
    // the path goes through a link or "..". With the home folder itself as program folder both
    // choices fall inside, and the result is empty.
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
        // The block ends the first store before the second opens the file, so the values below
        // come from disk.
        QSettingsStore store(file);
        EXPECT_EQ(store.get("Name", "fallback"), "fallback");
        store.set("Name", "CORVANE");
        store.set("CurrentDatabasePath", "");
    }
    QSettingsStore again(file);
    EXPECT_EQ(again.get("Name"), "CORVANE");
    // A value stored as empty is not a missing one, so the default is not used.
    EXPECT_EQ(again.get("CurrentDatabasePath", "x"), "");
    // Reading the file with plain QSettings pins the group name that existing files depend on.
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
    // The first folder's file still holds its value after the second folder was used.
    QSettings raw(QDir(a).filePath("corvane-settings.ini"), QSettings::IniFormat);
    EXPECT_EQ(raw.value("Settings/CurrentDatabaseName").toString(), "other.mdb");

    EnvVar none("CORVANE_HOME", QByteArray());
    // Without the variable there is no settings file of the program's own, which the empty name
    // tells the caller.
    EXPECT_TRUE(settingsStoreFile().isEmpty());
}

// A pipe named like the settings file or its lock file would be opened by
// QSettings, which then waits for a writer that never comes; a folder holds
// no settings either. It is moved aside and the run starts on defaults.
TEST(SettingsStore, AStoreThatIsNoFileIsMovedAsideAndNeverWaits)
{
    struct Case {
        const char *name;
        bool pipe;
    } cases[] = {{"corvane-settings.ini", true}, {"corvane-settings.ini.lock", true}, {"corvane-settings.ini", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.pipe ? " (a pipe)" : " (a folder)"));
        QTemporaryDir tmp;
        // Puts the pipe or folder where the settings or lock file belongs and returns its path.
        const auto makeOdd = [&](const QString &home) {
            QDir().mkpath(home);
            const QString odd = QDir(home).filePath(QString::fromLatin1(c.name));
            if (c.pipe)
                EXPECT_EQ(::mkfifo(QFile::encodeName(odd).constData(), 0600), 0);
            else
                EXPECT_TRUE(QDir().mkdir(odd));
            return odd;
        };
        const auto useStore = [] {
            auto store = openSettingsStore();
            if (store) {
                store->set("CurrentDatabaseName", "music.mdb");
                (void)store->get("CurrentDatabaseName");
            }
        };
        {
            const QString home = QDir(tmp.path()).filePath("first");
            makeOdd(home);
            EnvVar h("CORVANE_HOME", home.toUtf8());
            // This trial run has a time limit, so a store that waits on the pipe fails the test
            // instead of hanging it. It uses up its folder, because the odd entry is moved aside
            // there; the checks below need a second, untouched one.
            const bool returned = corvane::test::returnsWithin(3000, useStore);
            EXPECT_TRUE(returned);
            if (!returned)
                continue; // it would wait here too
        }
        const QString home = QDir(tmp.path()).filePath("second");
        const QString odd = makeOdd(home);
        EnvVar h("CORVANE_HOME", home.toUtf8());
        QString problem;
        auto store = openSettingsStore(&problem);
        ASSERT_TRUE(store);
        const QString aside = odd + ".not-a-file";
        EXPECT_EQ(problem, QStringLiteral("The settings file %1 is not a file. It was moved aside as %2, and the program "
                                          "starts on its default settings.")
                               .arg(odd, aside));
        QFileInfo moved(aside);
        // A moved pipe exists but is no regular file, which shows that the entry itself was
        // renamed and not replaced.
        EXPECT_TRUE(c.pipe ? !moved.isFile() && moved.exists() : moved.isDir());
        EXPECT_EQ(store->get("CurrentDatabaseName", "default"), "default");
        store->set("CurrentDatabaseName", "music.mdb");
        // Opening again finds the value, so the store works normally once the way is clear.
        EXPECT_EQ(openSettingsStore()->get("CurrentDatabaseName"), "music.mdb");
        EXPECT_TRUE(QFileInfo(QDir(home).filePath("corvane-settings.ini")).isFile());
    }
}
