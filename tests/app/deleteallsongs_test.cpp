// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DeleteAllSongs.h"
#include "app/shared/AppState.h"
#include "support/TestCatalogue.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::CorvaneTest;

namespace {

// Runs the delete-everything command on a real catalogue file and counts the songs left in it and
// in its safety copy. Control passes the permission flags and the grid lock first, then the
// introduction and the typed word, then the safety copy, and only after that the deletion. Success
// ends the program, so run() returning true stands for a completed delete and false for a refusal.
// The fixture's fixed clock makes the copy's name predictable.
const QString kIntro = QStringLiteral(
    "This function will delete the data in the current database and allow you to start entering new songs RIGHT NOW");

class DeleteAllSongsTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        env.clock.at = QDateTime(QDate(2026, 12, 17), QTime(21, 5, 30));
        AppState &s = state();
        s.ini[99] = env.folder();
        s.dbfile = QStringLiteral("music.mdb");
        s.dbbase = QStringLiteral("music");
        fresh(12);
    }

    // Removes the old file first, so the song count comes from this call alone and not from an
    // earlier round.
    void fresh(int songs, const QString &password = {})
    {
        QFile::remove(env.path("music.mdb"));
        test::makeCatalogue(env.path("music.mdb"), songs, password);
    }

    // Counts calls of the callback handed to the command, to show whether the main window's
    // closing steps ran.
    int unloads = 0;
    bool run(bool gridAllowsDelete = true)
    {
        return env.endsProgram([&] { DeleteAllSongs::run(gridAllowsDelete, [this] { ++unloads; }); });
    }
    QString safetyCopy() const
    {
        // Built from dbbase and the clock: 17 December 2026, 21:05:30 gives 2026Dec17_210530. A
        // change to the time in SetUp must be repeated here.
        return QDir(env.folder()).filePath(QStringLiteral("backup/music_backupB4DeleteAll_2026Dec17_210530.mdb"));
    }
};

} // namespace

TEST_F(DeleteAllSongsTest, TypedDeleteInAnyCaseEmptiesTheCatalogueAfterASafetyCopy)
{
    for (const char *word : {"DELETE", "delete", "DeLeTe"}) {
        SCOPED_TRACE(word);
        // The round before emptied the catalogue, so each word needs a song to delete again.
        fresh(1);
        env.dialogs.input(QString::fromLatin1(word), QStringLiteral("type the word DELETE"));
        EXPECT_TRUE(run());
        EXPECT_EQ(test::songCount(env.path("music.mdb")), 0);
        // The one song in the copy proves that it was taken before the deletion.
        EXPECT_EQ(test::songCount(safetyCopy()), 1);
        EXPECT_EQ(env.dialogs.messages().first(), kIntro);
        EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("re-start program to initialize database"));
        EXPECT_EQ(unloads, 0); // the program ends without the main window's closing steps
        // The clock stands still, so the next round's copy has the same name. Left in place, this
        // one could pass for it.
        QFile::remove(safetyCopy());
        env.dialogs.clear();
    }
}

TEST_F(DeleteAllSongsTest, AnyOtherAnswerDeletesNothing)
{
    // The spaces show that the answer is not trimmed, and "DELET" that a beginning of the word is
    // not enough.
    for (const char *word : {"", " DELETE", "DELETE ", "yes", "DELET"}) {
        SCOPED_TRACE(word);
        env.dialogs.input(QString::fromLatin1(word));
        EXPECT_FALSE(run());
        EXPECT_EQ(env.dialogs.lastMessage(), QStringLiteral("The database was NOT deleted"));
        EXPECT_EQ(test::songCount(env.path("music.mdb")), 12);
    }
    env.dialogs.cancelInput();
    EXPECT_FALSE(run());
    EXPECT_EQ(test::songCount(env.path("music.mdb")), 12);
    // One look covers all six runs, as each would have used this same name.
    EXPECT_FALSE(QFile::exists(safetyCopy()));
}

TEST_F(DeleteAllSongsTest, FlagsAndLocksRefuseAsForOtherDeletes)
{
    struct Case {
        const char *perms;
        bool gridAllowsDelete;
        const char *message;
    } cases[] = {
        {"-R-", true, "sorry this database is marked read only"},
        {"-U-", true, "You do not have permissions to delete items in this database.  See your software administrator."},
        {"-A-", true, "You do not have permissions to delete items in this database.  See your software administrator."},
        {"", false, "grid is locked. unlock first to delete data"},
    };
    for (const Case &c : cases) {
        state().perms = QString::fromLatin1(c.perms);
        EXPECT_FALSE(run(c.gridAllowsDelete));
        // Comparing the whole list shows that the refusal comes before the introduction. No typed
        // answer is scripted either.
        EXPECT_EQ(env.dialogs.messages(), QStringList{QString::fromLatin1(c.message)}) << c.perms;
        EXPECT_EQ(test::songCount(env.path("music.mdb")), 12);
        env.dialogs.clear();
    }
}

TEST_F(DeleteAllSongsTest, NoSafetyCopyNoDelete)
{
    // A plain file of that name keeps the backup folder from being made, so the copy must fail
    // after the word was accepted.
    env.write("backup", "a file where the backup folder should be");
    env.dialogs.input(QStringLiteral("DELETE"));
    EXPECT_FALSE(run());
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("The database was NOT deleted: the safety copy")));
    EXPECT_EQ(test::songCount(env.path("music.mdb")), 12);
}

TEST_F(DeleteAllSongsTest, PasswordProtectedCatalogueIsEmptiedToo)
{
    fresh(3, QStringLiteral("pw"));
    // The command gets no password as an argument; the shared state holds the one for this file.
    state().dbpassword = QStringLiteral("pw");
    env.dialogs.input(QStringLiteral("delete"));
    EXPECT_TRUE(run());
    EXPECT_EQ(test::songCount(env.path("music.mdb"), QStringLiteral("pw")), 0);
}
