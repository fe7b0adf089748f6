// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/SettingsMigration.h"

#include "app/StepError.h"
#include "app/shared/AppState.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

// Runs the settings migration in a throwaway folder and checks which files it leaves there and
// what they hold. Tests on the first fixture put files in dir, call run() on a SettingsMigration
// for that folder and read the results back by name. The later fixture goes through fixfiles()
// instead, so it also covers the date recorded in the shared state and the settings, and the
// report written when a copy fails.
class SettingsMigrationTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    // A failed ASSERT_TRUE leaves just this helper, not the calling test. The file is closed when
    // f goes out of scope, so the data is on disk before the migration looks for it.
    void write(const QString &name, const QByteArray &data) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(path(name));
        // The marker text keeps a file that cannot be opened apart from an empty one, which reads
        // as an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    bool exists(const QString &name) const { return QFile::exists(path(name)); }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
};

} // namespace

TEST_F(SettingsMigrationTest, NoOldFilesMovesNothing)
{
    SettingsMigration(dir.path()).run();
    // The whole listing is compared, so a stray copy would fail here too. The run leaves
    // settingsmoved.txt even when there was nothing to copy.
    EXPECT_EQ(files(), QStringList{"settingsmoved.txt"});
}

TEST_F(SettingsMigrationTest, EveryOldFileIsCopiedUnderTheMusicNameAndKept)
{
    for (const QString &name : SettingsMigration::oldFiles())
        write(name, name.toUtf8() + " content");
    SettingsMigration(dir.path()).run();
    for (const QString &name : SettingsMigration::oldFiles()) {
        EXPECT_EQ(read(name), name.toUtf8() + " content") << name.toStdString();
        EXPECT_EQ(read("music_" + name), name.toUtf8() + " content") << name.toStdString();
    }
    // Without this count, an empty list would let both loops pass with nothing checked.
    EXPECT_EQ(SettingsMigration::oldFiles().size(), 11);
}

TEST_F(SettingsMigrationTest, FirstRunReplacesAnExistingCopy)
{
    write("fieldord.txt", "old order");
    write("music_fieldord.txt", "stale");
    SettingsMigration(dir.path()).run();
    EXPECT_EQ(read("music_fieldord.txt"), "old order");
}

TEST_F(SettingsMigrationTest, RerunAfterAnInterruptedRunKeepsFilesMadeSince)
{
    write("fieldord.txt", "old order");
    write("favorite.txt", "old favourites");
    SettingsMigration first(dir.path());
    first.run();
    // The user changes the catalogue's own file; then the migration runs again
    // (slot 32 was never recorded, or another user starts).
    write("music_fieldord.txt", "edited since");
    QFile::remove(path("music_favorite.txt"));
    // settingsmoved.txt is left from the first run, so an existing copy now wins over the old
    // file, and just the missing one is copied again.
    SettingsMigration(dir.path()).run();
    EXPECT_EQ(read("music_fieldord.txt"), "edited since");
    EXPECT_EQ(read("music_favorite.txt"), "old favourites");
}

TEST_F(SettingsMigrationTest, NumberedLayoutsMoveUnlessTheNewNameIsTaken)
{
    // Each file holds its own name, so its content tells where it came from: music_1.lay must read
    // "1.lay", while music_3.lay still reads "music_3.lay" because that name was taken.
    for (const char *name : {"1.lay", "1.grd", "3.lay", "music_3.lay", "50.grd", "51.lay", "07.lay", "12.LAY"})
        write(name, name);
    SettingsMigration(dir.path()).run();

    EXPECT_FALSE(exists("1.lay"));
    EXPECT_EQ(read("music_1.lay"), "1.lay");
    EXPECT_EQ(read("music_1.grd"), "1.grd");
    EXPECT_EQ(read("3.lay"), "3.lay");
    EXPECT_EQ(read("music_3.lay"), "music_3.lay");
    EXPECT_EQ(read("music_50.grd"), "50.grd");
    EXPECT_TRUE(exists("51.lay"));
    EXPECT_TRUE(exists("07.lay"));
    EXPECT_TRUE(exists("12.LAY"));
    EXPECT_FALSE(exists("music_51.lay"));
}

TEST_F(SettingsMigrationTest, ACopyThatCannotBeWrittenStopsAtStep100BeforeTheLayouts)
{
    write("fieldord.txt", "x");
    write("4.lay", "layout");
    ASSERT_TRUE(QDir(dir.path()).mkdir("music_fieldord.txt")); // a folder blocks the copy
    try {
        SettingsMigration(dir.path()).run();
        FAIL() << "no error";
    } catch (const StepError &e) {
        EXPECT_EQ(e.line, 100);
        EXPECT_EQ(e.error.number(), 75);
    }
    // The layout still has its old name, which shows that layouts are moved after the copies.
    EXPECT_TRUE(exists("4.lay"));
}

namespace {
class FixfilesTest : public corvane::test::CorvaneTest {};
} // namespace

TEST_F(FixfilesTest, RecordsTheDateOnceTheFilesAreMoved)
{
    env.write("fieldord.txt", "[ID]\r\n");
    env.write("2.lay", "layout");
    state().dbbase = "club"; // whatever is current, the copies are the music catalogue's
    fixfiles();
    EXPECT_EQ(env.read("music_fieldord.txt"), "[ID]\r\n");
    EXPECT_EQ(env.read("music_2.lay"), "layout");
    EXPECT_EQ(state().ini[32], "20260305");
    EXPECT_EQ(env.settings.values.value("FieldUpdateDate"), "20260305");
}

TEST_F(FixfilesTest, AFailureIsReportedAndLeavesTheDateEmptySoItRunsAgain)
{
    env.write("fieldord.txt", "[ID]\r\n");
    QDir(env.folder()).mkdir("music_fieldord.txt");
    env.settings.values["Email"] = "dj@example.org";
    env.dialogs.answer(Answer::No, "PROGRAM ERROR");
    fixfiles();
    // The empty slot and the absent setting go together: a date in them would mark the move as
    // done.
    EXPECT_TRUE(state().ini[32].isEmpty());
    EXPECT_FALSE(env.settings.values.contains("FieldUpdateDate"));
    EXPECT_TRUE(env.read("error.txt").contains("|frmmusic.fixfiles|"));
    EXPECT_TRUE(env.read("error.txt").contains("| 100|"));
}
