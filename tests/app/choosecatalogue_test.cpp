// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ChooseCatalogue.h"
#include "app/shared/AppState.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::CorvaneTest;

namespace {

// Feeds scripted file dialog answers to chooseCatalogueFile and checks that the shared state and
// the stored settings agree afterwards. A choice has to reach dbfile, dbbase, ini[31], ini[99] and
// two settings values together, while a kept catalogue leaves the settings empty. Each test starts
// with music.mdb as the current catalogue. The argument matters on a cancel: false returns Kept,
// true ends the program.
class ChooseCatalogueTest : public CorvaneTest {
protected:
    void SetUp() override
    {
        AppState &s = state();
        s.ini[99] = env.folder();
        s.ini[31] = s.dbfile = QStringLiteral("music.mdb");
        s.dbbase = QStringLiteral("music");
    }
    // Only builds a path. No test here creates a file there, so a choice is judged by its name.
    QString in(const char *name) const
    {
        return QDir(env.folder()).filePath(QString::fromLatin1(name));
    }
};

} // namespace

TEST_F(ChooseCatalogueTest, ListingServiceDatabasesAreRefusedByTheirWholeName)
{
    struct Case {
        const char *refused; // nullptr: accepted at once
        const char *message;
    } cases[] = {
        {"rpmfull.mdb", "You can't open the RPM file directly. Choose another file"},
        {"ERG.MDB", "You can't open the ERG file directly. Choose another file"},
        {"mms.mdb", "You can't open the MMS file directly. Choose another file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refused);
        // Two answers for one call: the first name is refused with a message, the second ends the
        // asking.
        env.dialogs.open(in(c.refused)).open(in("iceberg.mdb"));
        EXPECT_EQ(chooseCatalogueFile(false), CatalogueChoice::Chosen);
        EXPECT_EQ(env.dialogs.messages(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(state().dbfile, QStringLiteral("iceberg.mdb")); // merely holds "erg.mdb": fine
        env.dialogs.clear();
    }
    // Ends in "rpmfull.mdb" but is a longer name, so a comparison of endings would wrongly refuse
    // it.
    env.dialogs.open(in("myrpmfull.mdb"));
    EXPECT_EQ(chooseCatalogueFile(false), CatalogueChoice::Chosen);
    EXPECT_EQ(state().dbbase, QStringLiteral("myrpmfull"));
}

TEST_F(ChooseCatalogueTest, ChoiceBecomesCurrentAndIsSaved)
{
    const QString other = QDir(env.folder()).filePath(QStringLiteral("other"));
    env.dialogs.open(QDir(other).filePath(QStringLiteral("GIGS.MDB")));
    EXPECT_EQ(chooseCatalogueFile(false), CatalogueChoice::Chosen);
    const AppState &s = state();
    EXPECT_EQ(s.dbfile, QStringLiteral("GIGS.MDB"));
    // The base name loses its extension in capitals too, and keeps its own case.
    EXPECT_EQ(s.dbbase, QStringLiteral("GIGS"));
    EXPECT_EQ(s.ini[31], QStringLiteral("GIGS.MDB"));
    EXPECT_EQ(s.ini[99], QDir::toNativeSeparators(other));
    EXPECT_EQ(env.settings.values.value(QStringLiteral("CurrentDatabaseName")), QStringLiteral("GIGS.MDB"));
    EXPECT_EQ(env.settings.values.value(QStringLiteral("CurrentDatabasePath")), QDir::toNativeSeparators(other));
}

TEST_F(ChooseCatalogueTest, NotACatalogueNameChangesNothing)
{
    env.dialogs.open(in("songs.txt"));
    // Unlike a listing service's name, this one ends the call after a single answer.
    EXPECT_EQ(chooseCatalogueFile(false), CatalogueChoice::Kept);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("it needs to be a file that ends in .mdb")));
    EXPECT_EQ(state().dbfile, QStringLiteral("music.mdb"));
    EXPECT_TRUE(env.settings.values.isEmpty());
}

TEST_F(ChooseCatalogueTest, CancelFromTheMenuKeepsTheCatalogueAndTheRecoveryRoadEnds)
{
    env.dialogs.cancelFile();
    // The inner check covers the returned value, the outer one that the program went on.
    EXPECT_FALSE(env.endsProgram([] { EXPECT_EQ(chooseCatalogueFile(false), CatalogueChoice::Kept); }));
    EXPECT_EQ(state().ini[31], QStringLiteral("music.mdb"));
    EXPECT_TRUE(env.settings.values.isEmpty());

    env.dialogs.cancelFile();
    EXPECT_TRUE(env.endsProgram([] { chooseCatalogueFile(true); }));
    EXPECT_TRUE(state().ini[31].isEmpty());
    // The default "unset" tells a stored empty name from a key that was never written.
    EXPECT_EQ(env.settings.values.value(QStringLiteral("CurrentDatabaseName"), QStringLiteral("unset")), QString());
}
