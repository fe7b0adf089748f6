// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Settings.h"

#include "app/shared/AppState.h"
#include "support/TestEnvironment.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

// A settings file of 100 lines; lines given by number, the others "slotN".
QByteArray iniFile(const QMap<int, QByteArray> &lines, int count = 100)
{
    QByteArray out;
    for (int i = 1; i <= count; ++i)
        out += (lines.contains(i) ? lines[i] : "slot" + QByteArray::number(i)) + "\r\n";
    return out;
}

class GetiniTest : public CorvaneTest {};

} // namespace

TEST_F(GetiniTest, FirstStartTakesTheSettingsFileAndFillsTheStore)
{
    env.write("corvane.ini", iniFile({{31, ""}, {99, "   "}, {5, "\"quoted, with comma\""}}));
    getini();
    const AppState &s = state();
    EXPECT_EQ(s.ini[1], "slot1");
    EXPECT_EQ(s.ini[5], "quoted, with comma");
    EXPECT_EQ(s.ini[100], "slot100");
    EXPECT_EQ(s.ini[31], "music.mdb");
    EXPECT_EQ(s.ini[99], env.folder());
    EXPECT_EQ(s.dbfile, "music.mdb");
    EXPECT_EQ(s.dbbase, "music");
    EXPECT_EQ(env.settings.values.value("Name"), "CORVANE");
    EXPECT_EQ(env.settings.values.value("AppPath"), env.folder());
    EXPECT_EQ(env.settings.values.value("CurrentDatabaseName"), "music.mdb");
    EXPECT_EQ(env.settings.values.value("CurrentDatabasePath"), env.folder());
    EXPECT_EQ(env.settings.writes, 4); // the second pass finds the values and ends
    EXPECT_TRUE(env.dialogs.shown().isEmpty());
}

TEST_F(GetiniTest, FirstStartWithoutSettingsFile)
{
    getini();
    EXPECT_EQ(state().ini[31], "music.mdb");
    EXPECT_EQ(state().ini[99], "");
    // The default "unset" tells an empty text that was stored from a value that was never written.
    EXPECT_EQ(env.settings.values.value("CurrentDatabasePath", "unset"), "");
    EXPECT_EQ(state().catalogPath(), QString(QDir::separator()) + "music.mdb");
}

TEST_F(GetiniTest, LaterStartReadsOnlyTheStoreWithTheNameAsDefault)
{
    env.settings.values = {{"Name", "CORVANE"}, {"CurrentDatabaseName", "rock.mdb"}, {"CurrentDatabasePath", "/music"}};
    // Present only to be ignored: had it been read, ini[1] would hold slot1.
    env.write("corvane.ini", iniFile({}));
    getini();
    const AppState &s = state();
    EXPECT_EQ(s.ini[31], "rock.mdb");
    EXPECT_EQ(s.ini[99], "/music");
    EXPECT_EQ(s.ini[32], "CORVANE"); // never written: the Name text
    EXPECT_EQ(s.ini[1], "");
    EXPECT_EQ(s.dbbase, "rock");
    EXPECT_EQ(env.settings.writes, 0);
}

TEST_F(GetiniTest, CatalogueBaseNameIsTheTextBeforeTheFirstMdb)
{
    // The base is what stands before the first ".mdb" in exactly that case, so A.mdb.mdb gives A
    // and x.mdbz gives x. Without a match the former base stays, which is why each case sets one
    // beforehand.
    const struct {
        QString file;
        QString before;
        QString base;
    } cases[] = {
        {"music.mdb", "", "music"},
        {"MUSIC.MDB", "", ""},          // letter case counts: base keeps its value
        {"MUSIC.MDB", "old", "old"},
        {"A.mdb.mdb", "", "A"},
        {"x.mdbz", "", "x"},
        {"noext", "kept", "kept"},
    };
    for (const auto &c : cases) {
        state().dbbase = c.before;
        setDbfile(c.file);
        EXPECT_EQ(state().dbfile, c.file);
        EXPECT_EQ(state().dbbase, c.base) << c.file.toStdString();
    }
    // The same rule reached through getini: the upper-case name from the store leaves the cleared
    // base empty.
    env.settings.values = {{"Name", "CORVANE"}, {"CurrentDatabaseName", "MUSIC.MDB"}};
    state().dbbase.clear();
    getini();
    EXPECT_EQ(state().dbfile, "MUSIC.MDB");
    EXPECT_EQ(state().dbbase, "");
}

TEST_F(GetiniTest, StoreThatKeepsNothingIsReportedAfterTheSixthPass)
{
    env.settings.keepsNothing = true;
    env.write("corvane.ini", iniFile({{31, "jazz.mdb"}}));
    getini();
    // Four values written in each of six passes make 24.
    EXPECT_EQ(env.settings.writes, 24);
    EXPECT_EQ(env.dialogs.messages(), QStringList{"error accessing registry entries "});
    // The settings already read from the file stay in use although nothing could be stored.
    EXPECT_EQ(state().dbfile, "jazz.mdb");
}

TEST_F(GetiniTest, AValueWithACommaFillsTwoSlots)
{
    env.write("corvane.ini", iniFile({{31, "a.mdb"}, {98, "C:\\My Music, Old"}}));
    getini();
    EXPECT_EQ(state().ini[98], "C:\\My Music");
    EXPECT_EQ(state().ini[99], "Old");
    EXPECT_EQ(state().ini[100], "slot99");
    EXPECT_EQ(state().ini[101], "slot100");
}

TEST_F(GetiniTest, SettingsFileOfMoreThan200ItemsIsReportedAndTheStoreStaysEmpty)
{
    env.settings.values["Email"] = "dj@example.org";
    // One item over the limit of 200 is enough. The error goes to a dialog, whose answer is queued
    // first, and to error.txt, and getini ends before Name is stored.
    env.write("corvane.ini", iniFile({}, 201));
    env.dialogs.answer(Answer::No, "section= [welcome.getini]");
    getini();
    EXPECT_FALSE(env.settings.values.contains("Name"));
    EXPECT_TRUE(env.read("error.txt").contains("|welcome.getini|Subscript_out_of_range| 9| 0|"));
    EXPECT_TRUE(env.read("error.txt").endsWith("|-\r\n"));
}

TEST_F(GetiniTest, DateFormatFromTheSystemOrTheDefault)
{
    env.setDatePatterns("MM/DD/YYYY", "h:mm:ss AP");
    EXPECT_EQ(GetDateFormat(), "MM/DD/YYYY");
    // With empty system patterns the day comes first, not the month as in the pattern set above.
    env.setDatePatterns("", "");
    EXPECT_EQ(GetDateFormat(), "DD/MM/YYYY");
}
