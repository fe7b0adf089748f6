// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppState.h"
#include "app/ChooseCatalogue.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

class ChooseCatalogueTest : public CorvaneTest {
protected:
    ChooseCatalogueTest()
    {
        AppState &s = state();
        s.dbfile = QStringLiteral("music.mdb");
        s.dbbase = QStringLiteral("music");
        s.ini[31] = s.dbfile;
        s.ini[99] = env.folder();
    }
    QString in(const QString &name) const { return QDir(env.folder()).filePath(QStringLiteral("sub/") + name); }
};

} // namespace

TEST_F(ChooseCatalogueTest, ChosenFileBecomesTheCurrentCatalogue)
{
    env.dialogs.open(in(QStringLiteral("MUSIC.MDB")));
    EXPECT_EQ(chooseCatalogueFile(false), CatalogueChoice::Chosen);
    const AppState &s = state();
    EXPECT_EQ(s.dbfile, QStringLiteral("MUSIC.MDB"));
    EXPECT_EQ(s.dbbase, QStringLiteral("MUSIC"));
    EXPECT_EQ(s.ini[31], QStringLiteral("MUSIC.MDB"));
    EXPECT_EQ(s.ini[99], QDir::toNativeSeparators(QDir(env.folder()).filePath(QStringLiteral("sub"))));
    EXPECT_EQ(env.settings.values.value(QStringLiteral("CurrentDatabaseName")), QStringLiteral("MUSIC.MDB"));
    EXPECT_EQ(env.settings.values.value(QStringLiteral("CurrentDatabasePath")), s.ini[99]);
    const FileDialogRequest r = env.dialogs.fileRequests().value(0);
    EXPECT_EQ(r.filter, QStringLiteral("CORVANE Database (*.mdb)|*.mdb"));
    EXPECT_EQ(r.initialDir, env.folder());
}

TEST_F(ChooseCatalogueTest, ListingDatabasesAreRefusedByTheirFileName)
{
    // Refused names bring the dialog back; a name that merely contains one
    // (iceberg.mdb) is a catalogue like any other.
    env.dialogs.open(in(QStringLiteral("RPMFULL.mdb"))).open(in(QStringLiteral("erg.mdb"))).open(in(QStringLiteral("mms.mdb")))
        .open(in(QStringLiteral("iceberg.mdb")));
    EXPECT_EQ(chooseCatalogueFile(false), CatalogueChoice::Chosen);
    EXPECT_EQ(env.dialogs.messages(),
              (QStringList{"You can't open the RPM file directly. Choose another file",
                           "You can't open the ERG file directly. Choose another file",
                           "You can't open the MMS file directly. Choose another file"}));
    EXPECT_EQ(state().dbfile, QStringLiteral("iceberg.mdb"));
}

TEST_F(ChooseCatalogueTest, NotACatalogueNameOrCancelKeepsTheCurrentOne)
{
    env.dialogs.open(in(QStringLiteral("songs.txt")));
    EXPECT_EQ(chooseCatalogueFile(false), CatalogueChoice::Kept);
    EXPECT_TRUE(env.dialogs.lastMessage().startsWith(QStringLiteral("it needs to be a file that ends in .mdb")));
    env.dialogs.cancelFile();
    EXPECT_EQ(chooseCatalogueFile(false), CatalogueChoice::Kept);
    EXPECT_EQ(state().dbfile, QStringLiteral("music.mdb"));
    EXPECT_EQ(env.programEnd.ends, 0);
}

TEST_F(ChooseCatalogueTest, CancelOnTheRecoveryRoadEndsTheProgram)
{
    env.dialogs.cancelFile();
    EXPECT_TRUE(env.endsProgram([] { chooseCatalogueFile(true); }));
    EXPECT_TRUE(state().ini[31].isEmpty());
    EXPECT_EQ(env.settings.values.value(QStringLiteral("CurrentDatabaseName")), QString());
    EXPECT_EQ(env.settings.values.value(QStringLiteral("CurrentDatabasePath")), env.folder());
}
